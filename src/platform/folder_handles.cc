#include "platform/folder_handles.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tarsel::platform {

namespace {

// Folder texts kept before they are all forgotten: discovery asks within the folders of the files
// on its way down, a few thousand at most, and each text may be thousands of characters long.
constexpr std::size_t kMaxTexts = 4096;
// Handles kept open: a project's real folders are few.
constexpr std::size_t kMaxHandles = 256;

bool isSlash(char c) {
  return c == '/' || c == '\\';
}

// Opens a folder below `from` along a relative path that crosses no link.
int openBelow(int from, const std::string& path, bool& refused) {
  open_how how{};
  how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  how.resolve = RESOLVE_NO_SYMLINKS;
  const long fd = ::syscall(SYS_openat2, from, path.c_str(), &how, sizeof how);
  // A system without openat2, or one that forbids it, never will allow it.
  if (fd < 0 && (errno == ENOSYS || errno == EPERM)) refused = true;
  return static_cast<int>(fd);
}

}  // namespace

FolderHandles::~FolderHandles() {
  clear();
}

void FolderHandles::clear() {
  for (const auto& [identity, fd] : open_) ::close(fd);
  open_.clear();
  byText_.clear();
  lastFolder_.clear();
  lastHandle_ = -1;
}

int FolderHandles::keep(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return -1;
  }
  const auto [it, added] = open_.try_emplace({st.st_dev, st.st_ino}, fd);
  if (!added) {
    ::close(fd);
  } else if (open_.size() > kMaxHandles) {
    open_.erase(it);
    ::close(fd);
    return -1;
  }
  return it->second;
}

int FolderHandles::handleOf(const std::string& folder) {
  if (const auto it = byText_.find(folder); it != byText_.end()) return it->second;
  // The folder's whole path, walked once, as the system walks it in every path that starts so.
  std::string disk(folder);
  for (char& c : disk)
    if (c == '\\') c = '/';
  const int fd = ::open(disk.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int kept = keep(fd);
  if (kept >= 0) {
    if (byText_.size() >= kMaxTexts) byText_.clear();
    byText_.emplace(folder, kept);
  }
  return kept;
}

FolderHandles::Answer FolderHandles::statIn(std::string_view folder, std::string_view name,
                                            struct stat& st) {
  if (!usable_ || folder.empty() || !isSlash(folder.back()) || name.empty() || isSlash(name[0]) ||
      folder.size() + name.size() >= PATH_MAX || folder.find('\0') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return {};
  std::size_t cut = name.size();
  while (cut > 0 && !isSlash(name[cut - 1])) --cut;
  const std::string_view file = name.substr(cut);
  if (file.empty() || file == "." || file == "..") return {};

  if (lastHandle_ < 0 || folder != lastFolder_) {
    lastFolder_.assign(folder);
    lastHandle_ = handleOf(lastFolder_);
    if (lastHandle_ < 0) return {};
  }
  int at = lastHandle_;
  if (cut > 0) {
    text_.assign(folder);
    // The folder the name leads into, known by its own text from now on: the files found there
    // are the folders asked in next.
    text_.append(name.substr(0, cut));
    if (const auto it = byText_.find(text_); it != byText_.end()) {
      at = it->second;
    } else {
      std::string below(name.substr(0, cut));
      for (char& c : below)
        if (c == '\\') c = '/';
      bool refused = false;
      const int fd = openBelow(at, below, refused);
      if (refused) usable_ = false;
      if (fd < 0) return {};
      at = keep(fd);
      if (at < 0) return {};
      if (byText_.size() >= kMaxTexts) byText_.clear();
      byText_.emplace(text_, at);
    }
  }
  const std::string fileName(file);
  if (::fstatat(at, fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Answer{Answer::Missing, at, file} : Answer{};
  if (S_ISLNK(st.st_mode)) return {};  // where a link ends, the whole path says
  return {Answer::Found, at, file};
}

}  // namespace tarsel::platform
