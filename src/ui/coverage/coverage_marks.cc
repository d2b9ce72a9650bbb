// Documentation coverage in the window: the declarations whose page shows no comment for them
// drawn in their own colour in the tree, and after each scan the line "Documented: N of M (P %)"
// across the Overview tab, below the counts.
#include <QLabel>
#include <optional>

#include "coverage/coverage_collector.h"
#include "coverage/coverage_report.h"
#include "coverage/documented.h"
#include "ui/controls.h"
#include "ui/overview_tab.h"
#include "ui/project_document.h"
#include "ui/window_extension.h"

namespace tarsel::ui {
namespace {

class CoverageMarks : public WindowExtension {
 public:
  explicit CoverageMarks(WindowParts& parts) {
    parts.document.treeModel().markUndocumented(
        [](const model::ProjectTree& tree, model::DeclarationKind kind, model::ProjectNode node) {
          return !coverage::isDocumented(tree, kind, node);
        });
    // A line of its own across the tab, so that a long figure neither widens nor cuts the
    // counts; hidden, it takes no room.
    total_ = named<QLabel>("LabelDocumented");
    total_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    total_->hide();
    parts.overviewTab.addLine(total_);
  }

  scan::ScanObserver* scanStarts(model::ProjectTree& tree, platform::Disk& disk,
                                 const model::DocumentationSettings&) override {
    collector_.emplace(tree, disk);
    documented_.reset();
    return &*collector_;
  }

  void scanCompleted(const model::ProjectTree&, scan::Progress*) override {
    // Read while the collector's tree is still there.
    if (collector_) documented_ = collector_->result().total;
  }

  void scanEnded(const model::ProjectTree* tree) override {
    // A scan that failed leaves the line as it was, as it leaves the counts.
    if (tree && documented_) {
      total_->setText(QString::fromStdString(coverage::totalLine(*documented_)));
      total_->show();
    }
    collector_.reset();
    documented_.reset();
  }

  void projectReplaced() override {
    // The figure was the scan's of the project before; the counts go back to 0 with it.
    total_->hide();
    total_->clear();
  }

 private:
  QLabel* total_ = nullptr;
  std::optional<coverage::CoverageCollector> collector_;
  std::optional<coverage::Tally> documented_;
};

}  // namespace

std::unique_ptr<WindowExtension> makeCoverageMarks(WindowParts& parts) {
  return std::make_unique<CoverageMarks>(parts);
}

}  // namespace tarsel::ui
