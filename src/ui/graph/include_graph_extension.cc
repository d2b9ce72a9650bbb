// The include graph in the window: its check box and preview below the UML tab's controls, a
// graph built alongside each scan, and the graph's page files added to the export.
#include "ui/graph/graph_preview.h"
#include "ui/uml_tab.h"
#include "ui/window_extension.h"

namespace tarsel::ui {
namespace {

class IncludeGraphExtension : public WindowExtension {
 public:
  explicit IncludeGraphExtension(WindowParts& parts) : preview_(new GraphPreview) {
    // The description above keeps the room that is left, and gives some of it up only while a
    // graph is shown.
    parts.umlTab.addBelow(preview_);
  }

  scan::ScanObserver* scanStarts(model::ProjectTree&, platform::Disk& disk,
                                 const model::DocumentationSettings& settings) override {
    return preview_->scanStarts(disk, settings.mainFile);
  }
  void scanCompleted(const model::ProjectTree& tree, scan::Progress* progress) override {
    preview_->scanCompleted(tree, progress);
  }
  void scanEnded(const model::ProjectTree* tree) override { preview_->scanEnded(tree); }
  const site::SiteExtras* exportExtras() override { return preview_->extras(); }

 private:
  GraphPreview* preview_;  // the window's, in the UML tab
};

}  // namespace

std::unique_ptr<WindowExtension> makeIncludeGraphExtension(WindowParts& parts) {
  return std::make_unique<IncludeGraphExtension>(parts);
}

}  // namespace tarsel::ui
