// The server's own watch of the project's folders, for editors that do not tell it of files
// changed on the disk (workspace/didChangeWatchedFiles). A thread waits on the system's folder
// watch and raises a flag; the server looks at the flag before each message it handles, so a
// change is seen by the next answer.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_watch.h"

namespace tarsel::lsp {

class ProjectWatch {
 public:
  explicit ProjectWatch(std::unique_ptr<platform::FolderWatch> watch);
  ~ProjectWatch();
  ProjectWatch(const ProjectWatch&) = delete;
  ProjectWatch& operator=(const ProjectWatch&) = delete;

  // From now on watches these folders, in place of those before.
  void watch(std::vector<std::string> folders);
  // Whether a script or project file changed since the last call.
  bool takeChanged() { return changed_.exchange(false); }

 private:
  void run();

  std::unique_ptr<platform::FolderWatch> watch_;
  std::mutex mutex_;
  std::vector<std::string> wanted_;  // under mutex_, with the two flags
  bool newFolders_ = false;
  bool stop_ = false;
  std::atomic<bool> changed_{false};
  std::thread thread_;
};

}  // namespace tarsel::lsp
