/*
 * Reports changes in a set of folders on POSIX systems: through inotify on Linux when that can be
 * set up, otherwise by comparing listings every half second. Both watches also poll a pipe while
 * they sleep, so wake() cuts a wait short. The inotify watch maps the kernel's watch numbers back
 * to the folder texts it was given and turns events into pairs of folder and name. The polling
 * watch supplies PollingFolderWatch with listings and an interruptible sleep.
 */
#include "platform/folder_watch.h"

#ifndef _WIN32  // the Windows side is windows_folder_watch.cc

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <unordered_map>

#ifdef __linux__
#include <sys/inotify.h>
#endif

#include "platform/polling_folder_watch.h"

namespace tarsel::platform {

namespace {

using Clock = std::chrono::steady_clock;

// A pipe that wake() writes a byte into and wait() listens on: writing is safe in a signal
// handler, and the byte stays until it is taken, so a wake before the wait is not lost.
class WakePipe {
 public:
  // Both ends are non-blocking: drain() has to stop at an empty pipe, and wake() must not hang in
  // a signal handler when the pipe is full.
  WakePipe() {
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) fds_[0] = fds_[1] = -1;
  }
  ~WakePipe() {
    for (int fd : fds_)
      if (fd >= 0) ::close(fd);
  }
  WakePipe(const WakePipe&) = delete;
  WakePipe& operator=(const WakePipe&) = delete;
  int fd() const { return fds_[0]; }
  void wake() {
    const char byte = 1;
    // A write that fails on a full pipe loses nothing, since the bytes already there end the wait.
    [[maybe_unused]] const ssize_t n = ::write(fds_[1], &byte, 1);
  }
  // Takes every byte written so far; true when there was one.
  bool drain() {
    char bytes[64];
    bool any = false;
    while (::read(fds_[0], bytes, sizeof bytes) > 0) any = true;
    return any;
  }

 private:
  int fds_[2] = {-1, -1};
};

// Milliseconds left for poll(): -1 waits for ever.
int pollTimeout(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  // A deadline already past gives 0, so poll() only looks. The cap, about 12 days in milliseconds,
  // keeps the count within an int.
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// A fixed point in time, so that going round in wait() does not start the timeout afresh: of 500
// ms, a round that took 200 leaves about 300.
std::optional<Clock::time_point> deadlineOf(std::optional<std::chrono::milliseconds> timeout) {
  if (!timeout) return std::nullopt;
  return Clock::now() + *timeout;
}

#ifdef __linux__

class InotifyWatch : public FolderWatch {
 public:
  InotifyWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~InotifyWatch() override {
    if (fd_ >= 0) ::close(fd_);
  }
  InotifyWatch(const InotifyWatch&) = delete;
  InotifyWatch& operator=(const InotifyWatch&) = delete;

  bool works() const { return fd_ >= 0 && wake_.fd() >= 0; }

  std::vector<std::string> watch(const std::vector<std::string>& folders) override {
    // Everything is watched anew: a folder removed and made again has a new watch.
    for (const auto& [wd, names] : byWatch_) ::inotify_rm_watch(fd_, wd);
    // Events still queued for the removed watches then find no entry, and readEvents() skips them.
    byWatch_.clear();
    std::vector<std::string> watched;
    constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE |
                                    IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                    IN_MOVE_SELF | IN_ONLYDIR;
    for (const std::string& folder : folders) {
      const int wd = ::inotify_add_watch(fd_, folder.empty() ? "." : folder.c_str(), kMask);
      if (wd < 0) continue;
      byWatch_[wd].push_back(folder);  // two spellings of one folder share a watch
      watched.push_back(folder);
    }
    return watched;
  }

  Changes wait(std::optional<std::chrono::milliseconds> timeout) override {
    Changes changes;
    const auto deadline = deadlineOf(timeout);
    for (;;) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_.fd(), POLLIN, 0}};
      const int n = ::poll(fds, 2, pollTimeout(deadline));
      // The signal's handler may itself have called wake(); if not, the wait goes on with the time
      // that is left.
      if (n < 0 && errno == EINTR) {
        if (wake_.drain()) changes.woken = true;
        if (changes.woken) return changes;
        continue;
      }
      if (n <= 0) return changes;
      if (fds[1].revents) {
        wake_.drain();
        changes.woken = true;
      }
      if (fds[0].revents) readEvents(changes);
      if (changes.woken || changes.any()) return changes;
      // Events for watches already removed: keep waiting.
    }
  }

  void wake() override { wake_.wake(); }

 private:
  void readEvents(Changes& changes) {
    // Aligned because the event records are read in place.
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // Records vary in length, as the name's padding counts in len. Stepping on before any
        // `continue` keeps the loop moving.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        // Tested before the lookup, because an overflow event belongs to no watch.
        if (event->mask & IN_Q_OVERFLOW) {
          changes.everything = true;
          continue;
        }
        const auto found = byWatch_.find(event->wd);
        if (found == byWatch_.end()) continue;
        const std::string name = event->len > 0 ? std::string(event->name) : std::string();
        for (const std::string& folder : found->second) changes.entries.emplace(folder, name);
        // The kernel has dropped this watch, as it does when the folder is deleted, so its number
        // goes too, after the change is recorded.
        if (event->mask & IN_IGNORED) byWatch_.erase(found);
      }
    }
  }

  int fd_;
  WakePipe wake_;
  std::unordered_map<int, std::vector<std::string>> byWatch_;
};

#endif

// Looks at the folders every `interval`, sleeping on the wake pipe in between.
class PollingWatch : public PollingFolderWatch {
 public:
  using PollingFolderWatch::PollingFolderWatch;
  void wake() override { wake_.wake(); }

 private:
  // Each name's inode, size, times and mode.
  std::optional<Listing> listingOf(const std::string& folder) override {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    Listing listing;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat st {};
      // A name removed since readdir() gave it counts as absent. A link is judged by itself, not
      // by its target.
      if (::lstat((prefix + name).c_str(), &st) != 0) continue;
      // The change time (ctim) shows a rewrite even where size and modification time were kept.
      listing[name] = {static_cast<long long>(st.st_ino), static_cast<long long>(st.st_size),
                       st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                       st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec,
                       static_cast<long long>(st.st_mode)};
    }
    ::closedir(dir);
    return listing;
  }

  bool sleepUnlessWoken(std::chrono::milliseconds step) override {
    pollfd fd{wake_.fd(), POLLIN, 0};
    // A sleep broken by a signal returns false, but a byte written by wake() stays in the pipe and
    // ends the next sleep at once.
    return ::poll(&fd, 1, static_cast<int>(step.count())) > 0 && wake_.drain();
  }

  WakePipe wake_;
};

}  // namespace

std::unique_ptr<FolderWatch> makeFolderWatch() {
#ifdef __linux__
  auto watch = std::make_unique<InotifyWatch>();
  // Without an inotify handle or a pipe, polling takes over.
  if (watch->works()) return watch;
#endif
  return makePollingFolderWatch(std::chrono::milliseconds(500));
}

std::unique_ptr<FolderWatch> makePollingFolderWatch(std::chrono::milliseconds interval) {
  return std::make_unique<PollingWatch>(interval);
}

}  // namespace tarsel::platform

#endif  // _WIN32
