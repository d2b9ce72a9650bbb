// The one seam between the program and the file system. Everything that reads, tests, writes or
// copies a file goes through a Disk, so that tests can put a failing or counting disk in its place.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_writer.h"
#include "platform/line_list.h"
#include "platform/path.h"
#ifndef _WIN32
#include "platform/folder_handles.h"
#endif

namespace tarsel::platform {

// A file that could not be read or written, with the system's reason. `what()` is the message a
// person sees: it names the file and says why.
class FileError : public std::runtime_error {
 public:
  FileError(std::string_view action, std::string path, std::string reason);
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// A regular file's identity (as Disk::fileIdentity gives it) with its size and the time of its
// last change, where the disk knows them: enough to tell that a file met again under another
// path is the one read before, unchanged.
struct FileStamp {
  std::string identity;
  std::optional<std::uint64_t> size;
  std::optional<std::int64_t> modified;  // nanoseconds since the epoch

  // Both known and equal: the same file, unchanged since the other stamp was taken.
  bool sameUnchanged(const FileStamp& other) const {
    return identity == other.identity && size && modified && size == other.size &&
           modified == other.modified;
  }
};

// One name in a folder, as Disk::list gives it.
struct FolderEntry {
  std::string name;
  bool folder = false;  // links followed
  friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

class Disk {
 public:
  static constexpr std::size_t kWholeFile = std::numeric_limits<std::size_t>::max();
  virtual ~Disk() = default;

  // A regular file (links followed); a folder never counts.
  virtual bool isFile(std::string_view path) = 0;
  virtual bool isFolder(std::string_view path) = 0;
  // The first `limit` bytes of the file, or all of it when it is shorter; throws FileError.
  virtual std::string readStart(std::string_view path, std::size_t limit) = 0;
  // The whole file; throws FileError.
  std::string readFile(std::string_view path) { return readStart(path, kWholeFile); }
  // Replaces the file at once with the pieces, one after another: they are written beside it and
  // then renamed over it, so an error never leaves a cut-off file in place of the old one; a new
  // file that cannot be written whole is removed again. A file that already holds exactly these
  // bytes is not written at all and keeps its modification time. Throws FileError.
  virtual void writePieces(std::string_view path, std::span<const std::string_view> pieces) = 0;
  void writeFile(std::string_view path, std::string_view bytes) {
    writePieces(path, std::span<const std::string_view>(&bytes, 1));
  }
  // Copies a file, replacing the destination unless it holds the same bytes already; false when it
  // could not (a copy onto itself too).
  virtual bool copyFile(std::string_view from, std::string_view to) = 0;
  // Copies the folder `from` with all it holds into `intoFolder`, as a folder of the same name;
  // files that hold the same bytes already are left as they are.
  virtual bool copyFolder(std::string_view from, std::string_view intoFolder) = 0;
  // Creates the folder and its missing parents; throws FileError.
  virtual void makeFolders(std::string_view path) = 0;
  // Forgets what it learnt of folder contents; called when a scan or an export starts.
  virtual void forgetListings() {}
  // For a regular file (as isFile tests it), a text that is the same for every path of that file,
  // however it is spelled; nothing when the path names no regular file. One look at the disk
  // answers both questions.
  virtual std::optional<std::string> fileIdentity(std::string_view path) {
    if (!isFile(path)) return std::nullopt;
    return std::string(path);
  }
  // The identity with size and time of change; a disk that does not know these leaves them
  // out, and its files are then never taken as unchanged.
  virtual std::optional<FileStamp> fileStamp(std::string_view path) {
    std::optional<std::string> identity = fileIdentity(path);
    if (!identity) return std::nullopt;
    return FileStamp{std::move(*identity), std::nullopt, std::nullopt};
  }
  // Tells the disk that the paths it is asked about next begin with this folder's text: discovery
  // asks about every directive of a file in the file's folder. A disk that can look names up from
  // the folder spares walking the folder's path again.
  virtual void willAskIn(std::string_view /*folder*/) {}
  // The folder's absolute path with every link and "." or ".." resolved, ending in a slash;
  // empty when it does not exist. Tells where a file would really land.
  virtual std::string canonicalFolder(std::string_view path) = 0;
  // The names in the folder (without "." and ".."), in byte order; throws FileError when it
  // cannot be listed. A disk without folders of its own lists none.
  virtual std::vector<FolderEntry> list(std::string_view /*folder*/) { return {}; }
  // The path as the disk spells the file it names ("ai/patrol.h" for "AI\Patrol.h"), for
  // messages and links a person follows; a disk that matches no names by case gives the path
  // with slashes.
  virtual std::string spelling(std::string_view path) { return toDiskPath(path); }

  // A file written piece by piece: the pieces go beside it and replace it at finish(), so that
  // a failure part of the way never leaves a cut-off file in its place. Throws FileError when
  // the file cannot be started. Unless a disk has a writer of its own, the pieces are held and
  // written with writeFile at the end.
  virtual std::unique_ptr<FileWriter> startFile(std::string_view path) {
    return std::make_unique<GatheringFileWriter>(*this, path);
  }
  // The path that a file isFile answers for is found at: as the disk spells it where the
  // scripts' spelling differs in letter case or in its slashes; the path itself by default.
  virtual std::string foundPath(std::string_view path) { return std::string(path); }

  LineList readLines(std::string_view path) { return LineList::fromBytes(readFile(path)); }
};

#ifdef _WIN32
}  // namespace tarsel::platform
#include "platform/windows_disk.h"
namespace tarsel::platform {
#else
// The POSIX disk. Paths come in as the scripts write them: backslashes become slashes, and a name
// that does not exist as written is looked up without regard to ASCII case, one component at a
// time (an exact match wins, otherwise the first match in byte order), because the scripts were
// written for a case-insensitive file system. Files it writes get exactly the name given; only
// the folders on the way are looked up.
class RealDisk : public Disk {
 public:
  bool isFile(std::string_view path) override;
  bool isFolder(std::string_view path) override;
  std::string readStart(std::string_view path, std::size_t limit) override;
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override;
  bool copyFile(std::string_view from, std::string_view to) override;
  bool copyFolder(std::string_view from, std::string_view intoFolder) override;
  void makeFolders(std::string_view path) override;
  void forgetListings() override {
    listings_.clear();
    writeFolder_ = {};
    folders_.clear();
    askedIn_.clear();
  }
  std::optional<std::string> fileIdentity(std::string_view path) override;
  std::optional<FileStamp> fileStamp(std::string_view path) override;
  void willAskIn(std::string_view folder) override { askedIn_.assign(folder); }
  std::string canonicalFolder(std::string_view path) override;
  std::unique_ptr<FileWriter> startFile(std::string_view path) override;
  std::string foundPath(std::string_view path) override { return resolve(path); }
  std::vector<FolderEntry> list(std::string_view folder) override;
  std::string spelling(std::string_view path) override;

  // The disk path that `path` names: as written when that exists, else matched by case.
  std::string resolve(std::string_view path);

  // A folder's names, sorted, and each lower-case spelling with the name that answers for it.
  struct Listing {
    std::vector<std::string> sorted;
    std::unordered_map<std::string, std::string> byLowerCase;
  };

 private:
  // Both fileIdentity and fileStamp, whichever of them a derived disk replaces.
  std::optional<FileStamp> statStamp(std::string_view path);
  // Folders looked up, the last component written exactly.
  std::string resolveForWriting(std::string_view path);
  const Listing& listing(const std::string& folder);
  const Listing& listing(int openFolder);
  void forget(std::string_view diskPath);

  // Kept by the folder's identity (device and inode), not its path text: discovery names one
  // folder under ever longer paths ("inc/../inc/../"), and each of them would list it again.
  std::unordered_map<std::string, Listing> listings_;
  // The regular file that fileIdentity() looked at last, as asked for and found as written, and its
  // size: read next, it is read without looking at it again.
  struct {
    std::string path;
    std::size_t size = 0;
  } justStatted_;
  // Folders held open, and the one that willAskIn named.
  FolderHandles folders_;
  std::string askedIn_;
  // The folder that files were last written into, as written and as found.
  struct {
    std::string written, resolved;
  } writeFolder_;
};

#endif

// The folder of the running executable, with a trailing slash (a backslash on Windows).
std::string programFolder();

}  // namespace tarsel::platform
