// The include graph on the "UML - Diagram" tab: the check box that puts it on the UML page of the
// site and a preview of it. It follows each scan of the window and draws the graph when the box
// is checked.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "export/export_site.h"
#include "graph/include_graph.h"
#include "graph/layout.h"
#include "model/project_tree.h"
#include "platform/disk.h"

class QCheckBox;
class QLabel;
class QSvgWidget;

namespace tarsel::ui {

class GraphPreview : public QWidget {
  Q_OBJECT

 public:
  explicit GraphPreview(QWidget* parent = nullptr);

  // The listener for the scan that starts now.
  scan::ScanObserver* scanStarts(platform::Disk& disk, const std::string& mainFile);
  // The scan is complete with this tree: the graph is put together now, while the progress
  // still lets the window answer (Cancel throws scan::Cancelled). Optional before scanEnded.
  void scanCompleted(const model::ProjectTree& tree, scan::Progress* progress);
  // The scan ended with this tree (or failed: then the old graph is dropped).
  void scanEnded(const model::ProjectTree* tree);
  // What the export adds to the site: the graph when the box is checked and a scan has run.
  const site::SiteExtras* extras();

  // Where the layout options come from when the graph is drawn: the project's [graph] keys.
  void chooseLayoutWith(std::function<graph::LayoutOptions()> choose) {
    chooseLayout_ = std::move(choose);
  }

  QCheckBox* checkBox() const { return box_; }
  // The SVG the preview shows; empty when none.
  const std::string& previewSvg() const { return svg_; }

 private:
  void redraw();

  QCheckBox* box_ = nullptr;
  QSvgWidget* picture_ = nullptr;
  QLabel* note_ = nullptr;
  std::optional<graph::GraphBuilder> builder_;
  std::optional<graph::IncludeGraph> graph_;
  std::optional<graph::IncludeGraph> completed_;  // by scanCompleted, for scanEnded
  std::optional<site::SiteExtras> extras_;
  std::string svg_;
  std::function<graph::LayoutOptions()> chooseLayout_ = [] { return graph::LayoutOptions(); };
};

}  // namespace tarsel::ui
