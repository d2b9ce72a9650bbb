#include "platform/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/path.h"
#include "platform/pieces_match.h"
#include "platform/temp_name.h"

namespace tarsel::platform {

namespace {

std::string reasonOf(int err) {
  return std::strerror(err);
}

char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = lowerAscii(c);
  return lower;
}

// Closes a descriptor on every way out.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

// Writes the pieces in order, as one file; several at a time, so a block shared by many files is
// written from where it lies instead of being copied into each file's bytes first.
bool writeAll(int fd, std::span<const std::string_view> pieces) {
  constexpr std::size_t kBatch = 64;
  std::size_t next = 0;  // the first piece not wholly written
  std::size_t done = 0;  // bytes of it already written
  while (next < pieces.size()) {
    iovec io[kBatch];
    int count = 0;
    for (std::size_t i = next; i < pieces.size() && count < static_cast<int>(kBatch); ++i) {
      const std::string_view piece = i == next ? pieces[i].substr(done) : pieces[i];
      if (piece.empty()) continue;
      io[count++] = {const_cast<char*>(piece.data()), piece.size()};
    }
    if (count == 0) break;
    const ssize_t n = ::writev(fd, io, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // no progress: give up rather than try for ever
      errno = EIO;
      return false;
    }
    // Step past what was written, piece by piece.
    auto left = static_cast<std::size_t>(n);
    while (next < pieces.size() && left >= pieces[next].size() - done) {
      left -= pieces[next].size() - done;
      done = 0;
      ++next;
    }
    done += left;
  }
  return true;
}

// Whether the regular file `target` holds exactly the pieces, one after another.
bool holdsPieces(const std::string& target, std::span<const std::string_view> pieces) {
  Fd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.fd < 0) return false;
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  PiecesMatch match(pieces);
  const std::size_t total = match.total();
  if (static_cast<std::size_t>(st.st_size) != total) return false;
  std::string buffer(std::min<std::size_t>(total, std::size_t{1} << 16), '\0');
  for (std::size_t left = total; left > 0;) {
    const ssize_t n = ::read(fd.fd, buffer.data(), std::min(buffer.size(), left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    left -= static_cast<std::size_t>(n);
    if (!match.next(std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return false;
  }
  return true;
}

// Writes the pieces as `target`. Returns 0 or errno. A file that already holds these bytes is
// left as it is, with its modification time, so that whatever watches the folder sees only real
// changes; its folder must still be writable, so that an export reports the same faults either
// way. A file already there is replaced only once the new bytes are whole: they are written
// beside it and renamed over it. A new file is written in place, which spares the rename, and
// removed again when the write fails.
int replaceFile(const std::string& target, std::span<const std::string_view> pieces) {
  if (holdsPieces(target, pieces)) {
    const std::string_view folder = folderPart(target);
    const std::string where = folder.empty() ? std::string(".") : std::string(folder);
    return ::faccessat(AT_FDCWD, where.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
  }
  const int created = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (created >= 0) {
    int err = 0;
    if (!writeAll(created, pieces)) err = errno;
    if (::close(created) != 0 && err == 0) err = errno;
    if (err != 0) ::unlink(target.c_str());
    return err;
  }
  if (errno != EEXIST) return errno;

  static const std::string process = std::to_string(::getpid());
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = target + ".tmp" + process + "-" + std::to_string(nextTempNumber());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return errno;
  }
  if (fd < 0) return EEXIST;
  int err = 0;
  if (!writeAll(fd, pieces)) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temp.c_str());
  return err;
}

int replaceFile(const std::string& target, std::string_view bytes) {
  return replaceFile(target, std::span<const std::string_view>(&bytes, 1));
}

// Reads the file, or its first `limit` bytes when it is longer.
// `knownSize`, when given, is the size of the regular file that was just looked at there.
int readWhole(const std::string& diskPath, std::string& out,
              std::size_t limit = std::numeric_limits<std::size_t>::max(),
              std::optional<std::size_t> knownSize = std::nullopt) {
  Fd fd(::open(diskPath.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.fd < 0) return errno;
  // A whole regular file is read into a buffer one byte longer than the size it had when it was
  // looked at: a read that stops at that size, short of the buffer, has met the end, which spares
  // the read that would only find it; a file that grew since is read on to its end. The start of
  // a file, or any other file, is read until it ends. Reading a folder fails with EISDIR either
  // way.
  std::optional<std::size_t> sizeSeen;
  if (limit == std::numeric_limits<std::size_t>::max() && knownSize) {
    if (*knownSize > 0) sizeSeen = knownSize;
  } else if (limit == std::numeric_limits<std::size_t>::max()) {
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode) && st.st_size > 0) sizeSeen = static_cast<std::size_t>(st.st_size);
  }
  std::size_t used = 0;
  out.resize(sizeSeen ? *sizeSeen + 1 : std::min(limit, std::size_t{1} << 16));
  while (used < limit) {
    if (used == out.size()) out.resize(std::min(limit, out.size() * 2));
    const ssize_t n = ::read(fd.fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
    if (sizeSeen && used >= *sizeSeen && used < out.size()) break;
  }
  out.resize(used);
  return 0;
}

// Stats the path as written, and only when that names nothing, as matched by case (resolve).
// `asWritten`, when given, tells whether the path as written answered.
bool statPath(RealDisk& disk, std::string_view path, struct stat& st, bool* asWritten = nullptr) {
  if (asWritten) *asWritten = false;
  if (path.empty()) return false;
  const std::string written = toDiskPath(path);
  if (::stat(written.c_str(), &st) == 0) {
    if (asWritten) *asWritten = true;
    return true;
  }
  if (errno != ENOENT && errno != ENOTDIR) return false;
  const std::string resolved = disk.resolve(path);
  return resolved != written && ::stat(resolved.c_str(), &st) == 0;
}

}  // namespace

namespace {

// A folder's identity, which keys its listing.
std::string identityKey(const struct stat& st) {
  std::string key(sizeof st.st_dev + sizeof st.st_ino, '\0');
  std::memcpy(key.data(), &st.st_dev, sizeof st.st_dev);
  std::memcpy(key.data() + sizeof st.st_dev, &st.st_ino, sizeof st.st_ino);
  return key;
}

// The key of a folder's listing: its identity, or nothing when it cannot be looked at.
std::optional<std::string> folderKey(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return std::nullopt;
  return identityKey(st);
}

}  // namespace

namespace {

// The names in an open folder, sorted, with the first in byte order answering for all the names
// that differ from it only in case. Takes the folder and closes it.
RealDisk::Listing listFolder(DIR* dir) {
  RealDisk::Listing result;
  if (dir) {
    while (const dirent* entry = ::readdir(dir)) {
      std::string_view name = entry->d_name;
      if (name != "." && name != "..") result.sorted.emplace_back(name);
    }
    ::closedir(dir);
  }
  std::sort(result.sorted.begin(), result.sorted.end());
  for (const std::string& name : result.sorted) result.byLowerCase.emplace(lowerAscii(name), name);
  return result;
}

}  // namespace

const RealDisk::Listing& RealDisk::listing(const std::string& folder) {
  static const Listing kNone;
  const std::optional<std::string> key = folderKey(folder);
  if (!key) return kNone;
  auto it = listings_.find(*key);
  if (it != listings_.end()) return it->second;
  return listings_.emplace(*key, listFolder(::opendir(folder.empty() ? "." : folder.c_str())))
      .first->second;
}

const RealDisk::Listing& RealDisk::listing(int folder) {
  static const Listing kNone;
  struct stat st {};
  if (::fstat(folder, &st) != 0) return kNone;
  const std::string key = identityKey(st);
  auto it = listings_.find(key);
  if (it != listings_.end()) return it->second;
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
  if (fd >= 0 && !dir) ::close(fd);
  return listings_.emplace(key, listFolder(dir)).first->second;
}

void RealDisk::forget(std::string_view diskPath) {
  std::string folder(folderPart(diskPath));
  if (folder.empty()) folder = ".";
  if (const std::optional<std::string> key = folderKey(folder)) listings_.erase(*key);
}

std::string RealDisk::resolve(std::string_view path) {
  std::string written = toDiskPath(path);
  if (written.empty()) return written;
  struct stat st {};
  if (::stat(written.c_str(), &st) == 0) return written;
  // Only a missing name is looked for by case; a path that is too long or not permitted stays.
  if (errno != ENOENT && errno != ENOTDIR) return written;

  // Start below the longest folder on the way that exists as written, so that a name missing in
  // a deep folder does not list every folder above it.
  std::size_t i = 0;
  std::string out;
  for (std::size_t cut = written.rfind('/'); cut != std::string::npos && cut > 0;
       cut = written.rfind('/', cut - 1)) {
    const std::string folder = written.substr(0, cut);
    if (::stat(folder.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return written;
      out = folder + "/";
      i = cut + 1;
      break;
    }
  }
  if (i == 0 && written[0] == '/') {
    out = "/";
    i = 1;
  }
  bool found = true;  // whether `out` still names something that exists
  for (;;) {
    std::size_t j = written.find('/', i);
    const bool last = j == std::string::npos;
    if (last) j = written.size();
    const std::string_view part(written.data() + i, j - i);
    if (part.empty() || part == "." || part == ".." || !found) {
      out += part;
    } else {
      const Listing& names = listing(out.empty() ? std::string(".") : out);
      if (std::binary_search(names.sorted.begin(), names.sorted.end(), part)) {
        out += part;
      } else if (auto match = names.byLowerCase.find(lowerAscii(part));
                 match != names.byLowerCase.end()) {
        out += match->second;
      } else {
        out += part;
        found = false;
      }
    }
    if (last) break;
    out += '/';
    i = j + 1;
  }
  return out;
}

std::string RealDisk::resolveForWriting(std::string_view path) {
  const std::string written = toDiskPath(path);
  const std::string_view folder = folderPart(written);
  if (folder.empty()) return written;
  // An export writes every page into one folder: look it up once.
  if (folder != writeFolder_.written) writeFolder_ = {std::string(folder), resolve(folder)};
  return writeFolder_.resolved + std::string(fileNamePart(written));
}

bool RealDisk::isFile(std::string_view path) {
  struct stat st {};
  return statPath(*this, path, st) && S_ISREG(st.st_mode);
}

bool RealDisk::isFolder(std::string_view path) {
  struct stat st {};
  return statPath(*this, path, st) && S_ISDIR(st.st_mode);
}

std::string RealDisk::readStart(std::string_view path, std::size_t limit) {
  std::string bytes;
  if (path.empty()) throw FileError("Cannot read file", std::string(path), reasonOf(ENOENT));
  // The path as written is tried first: resolving it costs a look at the disk of its own.
  std::string written = toDiskPath(path);
  std::optional<std::size_t> knownSize;
  if (path == justStatted_.path) knownSize = justStatted_.size;
  justStatted_.path.clear();
  int err = readWhole(written, bytes, limit, knownSize);
  if (err == ENOENT || err == ENOTDIR) err = readWhole(resolve(path), bytes, limit);
  if (err) throw FileError("Cannot read file", std::string(path), reasonOf(err));
  return bytes;
}

void RealDisk::writePieces(std::string_view path, std::span<const std::string_view> pieces) {
  const std::string target = resolveForWriting(path);
  const int err = target.empty() ? ENOENT : replaceFile(target, pieces);
  forget(target);
  if (err) throw FileError("Cannot write file", std::string(path), reasonOf(err));
}

namespace {

// The pieces go into a file of their own beside the target, which is renamed over the target at
// the end: whoever reads the target meanwhile finds the old file whole.
class PosixFileWriter : public FileWriter {
 public:
  PosixFileWriter(std::string shown, std::string target)
      : shown_(std::move(shown)), target_(std::move(target)) {
    static const std::string process = std::to_string(::getpid());
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
      temp_ = target_ + ".tmp" + process + "-" + std::to_string(nextTempNumber());
      fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ < 0 && errno != EEXIST) fail(errno);
    }
    if (fd_ < 0) fail(EEXIST);
  }
  ~PosixFileWriter() override {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
  }
  void write(std::string_view piece) override {
    if (!writeAll(fd_, std::span<const std::string_view>(&piece, 1))) fail(errno);
  }
  void finish() override {
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) fail(errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    temp_.clear();
  }

 private:
  [[noreturn]] void fail(int err) { throw FileError("Cannot write file", shown_, reasonOf(err)); }

  std::string shown_, target_, temp_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<FileWriter> RealDisk::startFile(std::string_view path) {
  const std::string target = resolveForWriting(path);
  if (target.empty()) throw FileError("Cannot write file", std::string(path), reasonOf(ENOENT));
  forget(target);
  return std::make_unique<PosixFileWriter>(std::string(path), target);
}

std::optional<std::string> RealDisk::fileIdentity(std::string_view path) {
  std::optional<FileStamp> stamp = statStamp(path);
  if (!stamp) return std::nullopt;
  return std::move(stamp->identity);
}

std::optional<FileStamp> RealDisk::fileStamp(std::string_view path) {
  return statStamp(path);
}

std::optional<FileStamp> RealDisk::statStamp(std::string_view path) {
  struct stat st {};
  bool asWritten = false;
  // Looked up from the folder named last when that can tell, else along the whole path.
  FolderHandles::Answer answer;
  if (!askedIn_.empty() && path.size() > askedIn_.size() && path.starts_with(askedIn_))
    answer = folders_.statIn(askedIn_, path.substr(askedIn_.size()), st);
  bool found = false;
  switch (answer.kind) {
    case FolderHandles::Answer::Found:
      found = asWritten = true;
      break;
    case FolderHandles::Answer::Missing: {
      // As resolve() would: the folder exists as written, so only the last name is matched by case.
      const Listing& names = listing(answer.folder);
      const auto match = names.byLowerCase.find(lowerAscii(answer.lastName));
      if (match == names.byLowerCase.end() || match->second == answer.lastName) break;
      found = ::fstatat(answer.folder, match->second.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
              !S_ISLNK(st.st_mode);
      if (!found) found = statPath(*this, path, st, &asWritten);  // a link: the whole path says
      break;
    }
    case FolderHandles::Answer::Unknown:
      found = statPath(*this, path, st, &asWritten);
      break;
  }
  // Include discovery reads the file next: its size is known now.
  if (!found || !S_ISREG(st.st_mode)) {
    justStatted_.path.clear();
    return std::nullopt;
  }
  if (asWritten)
    justStatted_.path.assign(path);
  else
    justStatted_.path.clear();
  justStatted_.size = static_cast<std::size_t>(st.st_size);
  return FileStamp{
      std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino),
      static_cast<std::uint64_t>(st.st_size),
      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool RealDisk::copyFile(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  const std::string source = resolve(from);
  const std::string target = resolveForWriting(to);
  struct stat src {
  }, dst{};
  if (::stat(source.c_str(), &src) != 0 || !S_ISREG(src.st_mode)) return false;
  if (::stat(target.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
    return false;  // onto itself: the file stays whole
  std::string bytes;
  if (readWhole(source, bytes) != 0) return false;
  const bool ok = replaceFile(target, bytes) == 0;
  forget(target);
  return ok;
}

namespace {

struct Entry {
  std::string relative;  // below the copied folder, "" for the folder itself
  bool folder;
};

// Lists the tree below `root` before anything is copied, so that a destination inside the source
// cannot feed the copy. Links are not followed or copied: a link could loop or lead out of the
// folder. The destination folder itself, when it lies inside the source, is left out.
void listTree(const std::string& root, const std::string& relative, dev_t skipDev, ino_t skipIno,
              std::vector<Entry>& out) {
  const std::string folder = relative.empty() ? root : root + "/" + relative;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    const std::string rel = relative.empty() ? name : relative + "/" + name;
    struct stat st {};
    if (::lstat((root + "/" + rel).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      if (st.st_dev == skipDev && st.st_ino == skipIno) continue;
      out.push_back({rel, true});
      listTree(root, rel, skipDev, skipIno, out);
    } else if (S_ISREG(st.st_mode)) {
      out.push_back({rel, false});
    }
  }
}

}  // namespace

bool RealDisk::copyFolder(std::string_view from, std::string_view intoFolder) {
  std::string source = resolve(from);
  while (source.size() > 1 && source.back() == '/') source.pop_back();
  struct stat st {};
  if (source.empty() || ::stat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  std::string target = resolve(intoFolder);
  if (!target.empty() && target.back() != '/') target += '/';
  target += fileNamePart(source);

  // A link where a folder should be could lead the copy out of the destination: not followed.
  if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) return false;
  struct stat dst {};
  if (::lstat(target.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) return false;
  if (dst.st_dev == st.st_dev && dst.st_ino == st.st_ino) return false;  // onto itself

  std::vector<Entry> entries;
  listTree(source, "", dst.st_dev, dst.st_ino, entries);
  bool ok = true;
  std::string failedFolder;  // entries below a folder that could not be made are not copied
  for (const auto& entry : entries) {
    if (!failedFolder.empty() && entry.relative.compare(0, failedFolder.size(), failedFolder) == 0)
      continue;
    const std::string to = target + "/" + entry.relative;
    if (entry.folder) {
      struct stat made {};
      if ((::mkdir(to.c_str(), 0777) != 0 && errno != EEXIST) || ::lstat(to.c_str(), &made) != 0 ||
          !S_ISDIR(made.st_mode)) {
        ok = false;
        failedFolder = entry.relative + "/";
      }
    } else {
      std::string bytes;
      if (readWhole(source + "/" + entry.relative, bytes) != 0 || replaceFile(to, bytes) != 0)
        ok = false;
    }
  }
  forget(target);
  return ok;
}

void RealDisk::makeFolders(std::string_view path) {
  writeFolder_ = {};
  const std::string target = resolve(path);
  for (std::size_t i = 1; i <= target.size(); ++i) {
    if (i < target.size() && target[i] != '/') continue;
    const std::string prefix = target.substr(0, i);
    struct stat st {};
    if (::stat(prefix.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode))
        throw FileError("Cannot create folder", std::string(path), reasonOf(ENOTDIR));
      continue;
    }
    if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
      throw FileError("Cannot create folder", std::string(path), reasonOf(errno));
  }
  listings_.clear();
}

std::string RealDisk::canonicalFolder(std::string_view path) {
  const std::string resolved = resolve(path.empty() ? std::string_view(".") : path);
  char* real = ::realpath(resolved.c_str(), nullptr);
  if (!real) return {};
  std::string result(real);
  ::free(real);
  struct stat st {};
  if (::stat(result.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (result.back() != '/') result += '/';
  return result;
}

std::vector<FolderEntry> RealDisk::list(std::string_view folder) {
  const std::string resolved = resolve(folder.empty() ? std::string_view(".") : folder);
  DIR* dir = ::opendir(resolved.c_str());
  if (!dir) throw FileError("Cannot list folder", std::string(folder), reasonOf(errno));
  std::vector<FolderEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat st {};
      isFolder = ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back({std::string(name), isFolder});
  }
  const int err = errno;
  ::closedir(dir);
  if (err) throw FileError("Cannot list folder", std::string(folder), reasonOf(err));
  std::ranges::sort(entries, {}, &FolderEntry::name);
  return entries;
}

std::string RealDisk::spelling(std::string_view path) {
  return isFile(path) ? resolve(path) : toDiskPath(path);
}

std::string programFolder() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0) return {};
  buffer.resize(static_cast<std::size_t>(n));
  return std::string(folderPart(buffer));
}

}  // namespace tarsel::platform
