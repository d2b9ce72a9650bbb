// The include graph in the window: its check box and preview below the UML tab's controls, a
// graph built alongside each scan, and the graph's page files added to the export, the window's
// and the preview's alike.
#include "graph/graph_site.h"
#include "ui/graph/graph_preview.h"
#include "ui/project_document.h"
#include "ui/uml_tab.h"
#include "ui/window_extension.h"

namespace tarsel::ui {
namespace {

// The graph of an export that scans anew: built alongside its scan and drawn as the window's
// preview draws it for the window's own export.
class IncludeGraphAddition : public ExportAddition {
 public:
  explicit IncludeGraphAddition(graph::LayoutOptions layout) : layout_(std::move(layout)) {}

  scan::ScanObserver* scanStarts(platform::Disk& disk,
                                 const model::DocumentationSettings& settings) override {
    builder_.emplace(disk, settings.mainFile);
    return &*builder_;
  }
  const site::SiteExtras* extras(const model::ProjectTree& tree) override {
    if (!builder_) return nullptr;
    site_ = graph::graphForSite(builder_->finish(tree), true, layout_);
    return &site_->extras;
  }

 private:
  graph::LayoutOptions layout_;
  std::optional<graph::GraphBuilder> builder_;
  std::optional<graph::GraphSite> site_;
};

// The layout the project's [graph] keys choose, as `tarseldoc export` lays out with them.
graph::LayoutOptions layoutOf(const project::ProjectSettings& values) {
  return graph::chosenLayout(values.graphCache, values.graphQuickLayout);
}

class IncludeGraphExtension : public WindowExtension {
 public:
  explicit IncludeGraphExtension(WindowParts& parts)
      : document_(parts.document), preview_(new GraphPreview) {
    // The description above keeps the room that is left, and gives some of it up only while a
    // graph is shown.
    parts.umlTab.addBelow(preview_);
    preview_->chooseLayoutWith([this] { return layoutOf(document_.values()); });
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
  ExportAdditionMaker exportAddition() override {
    // The check box is bound to the key: the project's value is what the box shows.
    if (!document_.values().includeGraph) return {};
    return [layout = layoutOf(document_.values())] {
      return std::make_unique<IncludeGraphAddition>(layout);
    };
  }

 private:
  const ProjectDocument& document_;
  GraphPreview* preview_;  // the window's, in the UML tab
};

}  // namespace

std::unique_ptr<WindowExtension> makeIncludeGraphExtension(WindowParts& parts) {
  return std::make_unique<IncludeGraphExtension>(parts);
}

}  // namespace tarsel::ui
