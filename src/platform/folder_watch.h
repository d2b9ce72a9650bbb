// Being told when something changes in a set of folders. Linux asks the kernel (inotify) and
// Windows the system (ReadDirectoryChangesW), so a watch that sees nothing costs nothing;
// elsewhere the folders are looked at now and then.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarsel::platform {

class FolderWatch {
 public:
  struct Changes {
    // Each folder where a name was created, written, moved or removed, with that name; an empty
    // name when the folder itself changed (it was removed, for one).
    std::set<std::pair<std::string, std::string>> entries;
    bool everything = false;  // events were lost: treat every folder as changed
    bool woken = false;       // wake() was called
    bool any() const { return everything || !entries.empty(); }
  };

  virtual ~FolderWatch() = default;
  // From now on watches exactly these folders (names inside them, not below). A folder that
  // cannot be watched is left out; the result says which were.
  virtual std::vector<std::string> watch(const std::vector<std::string>& folders) = 0;
  // Waits until something changes in a watched folder, wake() is called or the timeout passes
  // (no timeout: waits as long as it takes). Empty changes mean the time ran out.
  virtual Changes wait(std::optional<std::chrono::milliseconds> timeout) = 0;
  // Ends a wait at once, from any thread or from a signal handler.
  virtual void wake() = 0;
};

// The best watch this system has.
std::unique_ptr<FolderWatch> makeFolderWatch();
// A watch that compares the folders' listings (names, sizes, times) every `interval`: for
// systems without a kernel watch, and to test the watch's users against both.
std::unique_ptr<FolderWatch> makePollingFolderWatch(std::chrono::milliseconds interval);

}  // namespace tarsel::platform
