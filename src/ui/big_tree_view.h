// The view of a tree too big for a QTreeView to open out: it shows a FlatTreeModel's rows, all of
// one height, and keeps nothing per row, so that a tree of millions of nodes is shown at once and
// a node of millions of rows opens and closes at once. It draws each row as the tree view does (19
// pixels a level, the style's branch indicator, then the label through the item delegate) and
// answers the tree view's mouse and keys: a click on the indicator, Left and Right, + and -
// open and close; the edit triggers and the selection are the item view's own.
#pragma once

#include <QAbstractItemView>
#include <QPointer>
#include <vector>

#include "ui/flat_tree_model.h"

namespace tarsel::ui {

class BigTreeView : public QAbstractItemView {
  Q_OBJECT

 public:
  static constexpr int kIndentation = 19;  // as the tree view's

  explicit BigTreeView(QWidget* parent = nullptr);

  void setTreeModel(FlatTreeModel* model);
  FlatTreeModel* treeModel() const { return model_; }
  // Opens or closes a node. A current item inside a node that closes moves to that node.
  void setOpen(const QModelIndex& index, bool open);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = {}) override;

 private:
  // The rows' height, taken from the first row as a tree view of uniform rows does.
  int rowHeight() const;
  int rowsPerPage() const;
  int firstShownRow() const;
  // Where a row's label begins: one indentation for each level, and one for the indicator.
  int labelStart(int row) const;
  // The rows' width: that of the widest label shown so far, and never less than the view's, so
  // that a selected row is highlighted across the view at any width, as in the tree view.
  int rowWidth() const;
  // Whether a point lies on the open/close indicator of a row with children.
  bool onIndicator(const QPoint& point, int row) const;
  void drawBranches(QPainter& painter, const QStyleOptionViewItem& option, int row) const;
  // The labels grow the width that the view scrolls over as rows wider than any before are shown.
  void widenFor(int first, int last);
  // After rows came or went: the scroll bars and the rows shown.
  void rowsChanged();

  QPointer<FlatTreeModel> model_;  // none once the model is gone, as the item view's own
  std::vector<QMetaObject::Connection> modelConnections_;  // to model_
  mutable int rowHeight_ = 0;                              // 0: to be measured
  int contentWidth_ = 0;                                   // the widest row shown so far
  bool indicatorPressed_ = false;
};

}  // namespace tarsel::ui
