#include "ui/graph/graph_preview.h"

#include <QCheckBox>
#include <QLabel>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QVBoxLayout>

#include "graph/drawing.h"
#include "graph/graph_site.h"
#include "graph/layout.h"
#include "ui/controls.h"

namespace tarsel::ui {

GraphPreview::GraphPreview(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GraphPreview"));
  box_ = controlFor<QCheckBox>(project::Key::UmlIncludeGraph);
  picture_ = new QSvgWidget;
  picture_->setObjectName(QStringLiteral("GraphPicture"));
  // The preview has a height of its own and never asks for more width: the window keeps its
  // size, and the description above gives up room only while a graph is shown.
  picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  picture_->setFixedHeight(120);
  picture_->setVisible(false);
  note_ = new QLabel;
  note_->setObjectName(QStringLiteral("GraphNote"));
  note_->setWordWrap(true);
  note_->setVisible(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box_);
  layout->addWidget(picture_, 1);
  layout->addWidget(note_);
  connect(box_, &QCheckBox::toggled, this, [this] { redraw(); });
}

scan::ScanObserver* GraphPreview::scanStarts(platform::Disk& disk, const std::string& mainFile) {
  builder_.emplace(disk, mainFile);
  return &*builder_;
}

void GraphPreview::scanCompleted(const model::ProjectTree& tree, scan::Progress* progress) {
  completed_.reset();
  if (builder_) completed_ = builder_->finish(tree, progress);
}

void GraphPreview::scanEnded(const model::ProjectTree* tree) {
  graph_.reset();
  if (tree && completed_)
    graph_ = std::move(completed_);
  else if (tree && builder_)
    graph_ = builder_->finish(*tree);
  completed_.reset();
  builder_.reset();
  extras_.reset();
  redraw();
}

const site::SiteExtras* GraphPreview::extras() {
  if (!box_->isChecked() || !graph_) return nullptr;
  if (!extras_) redraw();
  return extras_ ? &*extras_ : nullptr;
}

void GraphPreview::redraw() {
  svg_.clear();
  note_->clear();
  if (box_->isChecked() && graph_ && !extras_) {
    graph::GraphSite site = graph::graphForSite(*graph_, true, chooseLayout_());
    note_->setText(
        QString::fromStdString(site.notes.empty() ? std::string() : site.notes.front() + "."));
    extras_ = std::move(site.extras);
  }
  if (box_->isChecked() && extras_) svg_ = extras_->files.front().bytes;
  picture_->load(QByteArray::fromStdString(svg_));
  // The drawing keeps its shape in the preview's box, however wide. Loading replaces the
  // renderer's document, and the mode with it: set for each drawing.
  picture_->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
  picture_->setVisible(!svg_.empty());
  note_->setVisible(!note_->text().isEmpty());
}

}  // namespace tarsel::ui
