#include "lsp/project_watch.h"

#include "platform/path.h"

namespace tarsel::lsp {

namespace {

// The files a scan reads: scripts, the .wdl file and the project file. The editor's own backup
// and swap files change often and count for nothing.
bool matters(const std::string& name) {
  if (name.empty()) return true;  // the folder itself
  std::string extension(platform::extension(name));
  for (char& c : extension) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return extension == ".c" || extension == ".h" || extension == ".wdl" || extension == ".toml";
}

}  // namespace

ProjectWatch::ProjectWatch(std::unique_ptr<platform::FolderWatch> watch)
    : watch_(std::move(watch)), thread_([this] { run(); }) {}

ProjectWatch::~ProjectWatch() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  watch_->wake();
  thread_.join();
}

void ProjectWatch::watch(std::vector<std::string> folders) {
  {
    const std::lock_guard lock(mutex_);
    if (folders == wanted_) return;
    wanted_ = std::move(folders);
    newFolders_ = true;
  }
  watch_->wake();
}

void ProjectWatch::run() {
  for (;;) {
    std::vector<std::string> folders;
    bool newFolders = false;
    {
      const std::lock_guard lock(mutex_);
      if (stop_) return;
      if (newFolders_) folders = wanted_;
      newFolders = std::exchange(newFolders_, false);
    }
    if (newFolders) watch_->watch(folders);
    const platform::FolderWatch::Changes changes = watch_->wait(std::nullopt);
    bool changed = changes.everything;
    for (const auto& [folder, name] : changes.entries) changed = changed || matters(name);
    if (changed) changed_ = true;
  }
}

}  // namespace tarsel::lsp
