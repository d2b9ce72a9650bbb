#include "ui/preview/window_preview.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <random>

#include "export/export_site.h"
#include "scan/scan_project.h"
#include "search/site_search.h"
#include "sources/source_pages.h"

namespace tarsel::ui {

namespace fs = std::filesystem;

namespace {

// Messages go into the export's report; the ".wdl" question is answered as the project file
// answers it, else Yes, as by default.
class ReportPrompts : public scan::UserPrompts {
 public:
  ReportPrompts(std::ostream& out, std::optional<bool> wdlAnswer)
      : out_(out), wdlAnswer_(wdlAnswer) {}
  void inform(std::string_view text) override { out_ << text << '\n'; }
  bool confirm(std::string_view) override { return wdlAnswer_.value_or(true); }

 private:
  std::ostream& out_;
  std::optional<bool> wdlAnswer_;
};

}  // namespace

WindowPreview::WindowPreview() {
  std::random_device random;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  for (int attempt = 0; attempt < 100 && folder_.empty(); ++attempt) {
    const fs::path candidate = base / ("tarseldoc-preview-" + std::to_string(random()));
    if (fs::create_directory(candidate, ec)) folder_ = candidate.string() + "/";
  }
}

WindowPreview::~WindowPreview() {
  if (live_) live_->stop();
  if (thread_.joinable()) thread_.join();
  if (server_) server_->stop();
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::optional<std::string> WindowPreview::start(Snapshot snapshot,
                                                std::function<void(const std::string&)> stopped) {
  if (folder_.empty()) return "cannot create a temporary folder for the preview";
  snapshot_ = std::move(snapshot);
  server_ = std::make_unique<preview::PreviewServer>(folder_);
  if (auto problem = server_->start("127.0.0.1", std::nullopt)) return problem;
  watch_ = platform::makeFolderWatch();
  preview::LiveExportOptions options;
  options.exportFolder = folder_;
  live_ = std::make_unique<preview::LiveExport>(
      [this](platform::Disk& disk, std::ostream& messages) { return exportOnce(disk, messages); },
      options, disk_, *watch_);
  const preview::ExportReport first = live_->exportNow();
  if (!first.ok) server_->exportFailed(first.messages);
  thread_ = std::thread([this, stopped = std::move(stopped)] {
    // Nothing may leave the thread: it would end the program, and the window's unsaved work with
    // it. An export's own failure is its report; this is what fails around the exports.
    std::string reason;
    try {
      while (auto report = live_->next()) {
        if (report->ok)
          server_->exportSucceeded(report->siteChanged);
        else
          server_->exportFailed(report->messages);
      }
      return;
    } catch (const std::exception& e) {
      reason = e.what();
    } catch (...) {
      reason = "an unknown error";
    }
    reason = "The preview stopped following the files: " + reason;
    try {
      server_->exportFailed(reason + '\n');
    } catch (...) {  // the window hears of it all the same
    }
    if (stopped) stopped(reason);
  });
  return std::nullopt;
}

void WindowPreview::update(Snapshot snapshot, std::string what) {
  {
    std::lock_guard lock(snapshotMutex_);
    snapshot_ = std::move(snapshot);
  }
  if (live_) live_->exportSoon(std::move(what));
}

bool WindowPreview::exportOnce(platform::Disk& disk, std::ostream& messages) {
  Snapshot s;
  {
    std::lock_guard lock(snapshotMutex_);
    s = snapshot_;
  }
  // The scan names the project after the main file; the name shown in the window wins.
  const std::string projectName = s.settings.projectName;
  model::ProjectTree tree;
  scan::ScanState state;
  ReportPrompts prompts(messages, s.wdlAnswer);
  std::vector<std::unique_ptr<ExportAddition>> additions;
  scan::ScanObservers observers;
  for (const ExportAdditionMaker& make : s.additions) {
    additions.push_back(make());
    observers.add(additions.back()->scanStarts(disk, s.settings));
  }
  scan::ScanContext scan{tree, state, s.settings, prompts, disk, &observers};
  scan.reuseFiles = true;
  try {
    if (scan::scanProject(scan) == scan::ScanOutcome::Refused) {
      messages << "The main file \"" << s.settings.mainFile << "\" does not exist\n";
      return false;
    }
    if (!projectName.empty()) s.settings.projectName = projectName;
    // Labels edited in the tree: the same files give the same tree, node for node.
    if (tree.nodeCount() == s.treeSize)
      for (const auto& [node, text] : s.labels) tree.setText(node, text);
    site::ExportContext ctx{tree,    s.settings, state.searchFolders,
                            prompts, disk,       site::findTemplateFolder("", disk)};
    ctx.readScripts = &state.readScripts;
    // As the window's export takes them: the last extension that adds something.
    for (const auto& addition : additions)
      if (const site::SiteExtras* extras = addition->extras(tree)) ctx.extras = extras;
    std::optional<search::SiteSearch> siteSearch;
    std::optional<sources::SourcePages> sourcePages;
    sources::addToExport(ctx, siteSearch, sourcePages);
    auto hold = server_->holdFiles();
    return site::exportInto(ctx, folder_) == site::ExportOutcome::Completed;
  } catch (const platform::FileError& e) {
    messages << e.what() << '\n';
    return false;
  }
}

}  // namespace tarsel::ui
