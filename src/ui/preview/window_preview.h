// Project ▸ "Preview in browser": the live preview of `tarseldoc serve` for the window's current
// settings. It exports into a temporary folder of its own, serves it on 127.0.0.1, follows the
// files the export read, and exports again after every edit in the window; it ends with the
// window. The exports run on a thread of their own, each on a copy of the settings.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "platform/folder_watch.h"
#include "preview/live_export.h"
#include "preview/preview_server.h"
#include "ui/window_extension.h"

namespace tarsel::ui {

class WindowPreview {
 public:
  // What the window shows now: its settings and the tree labels the user edited, by node, for a
  // tree of `treeSize` nodes; what the window's extensions add to its export, and the project
  // file's answer to the ".wdl" question, so that the preview's export is the window's.
  struct Snapshot {
    model::DocumentationSettings settings;
    std::size_t treeSize = 0;
    std::vector<std::pair<model::ProjectNode, std::string>> labels;
    std::vector<ExportAdditionMaker> additions;
    std::optional<bool> wdlAnswer;
  };

  WindowPreview();
  ~WindowPreview();
  WindowPreview(const WindowPreview&) = delete;
  WindowPreview& operator=(const WindowPreview&) = delete;

  // Exports once and starts serving; the problem when it cannot, else nothing. `stopped` is
  // called on the preview's own thread, with the reason, if it can no longer follow the files.
  std::optional<std::string> start(Snapshot snapshot,
                                   std::function<void(const std::string&)> stopped = {});
  bool running() const { return thread_.joinable(); }
  std::string url() const { return server_ ? server_->url() : std::string(); }
  const std::string& folder() const { return folder_; }
  // The window changed: export again soon with these settings.
  void update(Snapshot snapshot, std::string what);

 private:
  bool exportOnce(platform::Disk& disk, std::ostream& messages);

  std::string folder_;
  platform::RealDisk disk_;
  std::unique_ptr<platform::FolderWatch> watch_;
  std::unique_ptr<preview::PreviewServer> server_;
  std::unique_ptr<preview::LiveExport> live_;
  std::thread thread_;
  std::mutex snapshotMutex_;
  Snapshot snapshot_;
};

}  // namespace tarsel::ui
