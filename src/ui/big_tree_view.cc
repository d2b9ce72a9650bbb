/*
 * Lays out a flattened tree by arithmetic: a row's place is its distance from the first shown row
 * times one common row height, and a point is turned back into a row the same way. The vertical
 * scroll bar counts rows and the horizontal one pixels; with the cached height and the widest
 * label seen, they are the whole layout. Opening or closing a node changes the model, whose row
 * signals lead to rowsChanged(), which sets the bars and repaints. Painting then asks the model
 * about the exposed rows only, and mouse and keys go through indexAt() and moveCursor().
 */
#include "ui/big_tree_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "ui/flat_tree_model.h"

namespace tarsel::ui {

namespace {

// Rows above the first shown one lie at negative heights: round those down, not towards 0.
int floorDiv(int a, int b) {
  // With rows 20 high, -1 and -20 give -1 and -21 gives -2; plain division would put -1 in row 0.
  // b must be positive.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

BigTreeView::BigTreeView(QWidget* parent) : QAbstractItemView(parent) {
  setSelectionBehavior(SelectRows);
  // One step of the vertical bar is one row: firstShownRow(), scrollTo() and scrollContentsBy()
  // all depend on it.
  setVerticalScrollMode(ScrollPerItem);
  setHorizontalScrollMode(ScrollPerPixel);
}

void BigTreeView::setTreeModel(FlatTreeModel* model) {
  // The model before no longer speaks for the rows shown.
  for (const QMetaObject::Connection& connection : modelConnections_) disconnect(connection);
  modelConnections_.clear();
  // Set before setModel(), so that an override called in the course of it already works with the
  // new model.
  model_ = model;
  setModel(model);
  if (!model) return;
  // Connected after setModel(), so that the item view's own slots for these signals, connected
  // there, run before rowsChanged().
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    modelConnections_.push_back(connect(model, signal, this, &BigTreeView::rowsChanged));
  // The content width otherwise only grows, so a reset has to drop it, or the new tree would
  // scroll as far as the widest label of the old one.
  modelConnections_.push_back(connect(model, &QAbstractItemModel::modelReset, this, [this] {
    rowHeight_ = 0;
    contentWidth_ = 0;
    rowsChanged();
  }));
}

// The bars come first: a smaller range can pull the scroll value back, and the repaint has to
// start from the corrected first row.
void BigTreeView::rowsChanged() {
  updateGeometries();
  viewport()->update();
}

// Measured on first need and kept until updateGeometries() or a model reset sets it to 0. The
// result is at least 1, as the divisions by it require.
int BigTreeView::rowHeight() const {
  if (rowHeight_ > 0) return rowHeight_;
  if (model_ && model_->rowCount() > 0) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex first = model_->index(0);
    rowHeight_ = itemDelegateForIndex(first)->sizeHint(option, first).height();
  }
  if (rowHeight_ <= 0) return std::max(1, fontMetrics().height());
  return rowHeight_;
}

// Counts whole rows only: a viewport 105 high with rows of 20 gives 5, and callers that need the
// row cut off at the bottom go one further. At least 1, so that Page Up and Page Down move even in
// a tiny view.
int BigTreeView::rowsPerPage() const {
  return std::max(1, viewport()->height() / rowHeight());
}

int BigTreeView::firstShownRow() const {
  return verticalScrollBar()->value();
}

// A row of level 0 has its label at 19, one of level 2 at 57.
int BigTreeView::labelStart(int row) const {
  return (model_->level(row) + 1) * kIndentation;
}

int BigTreeView::rowWidth() const {
  return std::max(contentWidth_, viewport()->width());
}

int BigTreeView::horizontalOffset() const {
  return horizontalScrollBar()->value();
}

int BigTreeView::verticalOffset() const {
  return firstShownRow() * rowHeight();
}

// Rows inside closed nodes are not rows of the model at all, so there is nothing to hide.
bool BigTreeView::isIndexHidden(const QModelIndex&) const {
  return false;
}

// In viewport coordinates, from the label to the end of the row; the branch columns on the left
// are not included. With row 10 shown first and rows of 20, row 12 at level 1 starts at x 38 and y
// 40 when not scrolled sideways. Rows above the first shown get a negative y.
QRect BigTreeView::visualRect(const QModelIndex& index) const {
  if (!model_ || !index.isValid() || index.model() != model_) return {};
  const int row = index.row();
  const int start = labelStart(row);
  const int h = rowHeight();
  return QRect(start - horizontalOffset(), (row - firstShownRow()) * h,
               std::max(rowWidth() - start, kIndentation), h);
}

QModelIndex BigTreeView::indexAt(const QPoint& point) const {
  if (!model_) return {};
  // The reverse of visualRect(): with row 10 first and rows of 20, y 45 is row 12 and y -5 is row
  // 9. Unlike there, the branch columns count as part of the row, which lets the mouse handlers
  // find the indicator.
  const int row = firstShownRow() + floorDiv(point.y(), rowHeight());
  const int x = point.x() + horizontalOffset();
  // Right of the rows there is no item, as right of the tree view's column.
  if (row < 0 || row >= model_->rowCount() || x < 0 || x >= rowWidth()) return {};
  return model_->index(row);
}

// Moves the view up or down only, never sideways. Targets outside the range, such as a negative
// row near the top, are cut to it by the scroll bar.
void BigTreeView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!model_ || !index.isValid()) return;
  const int row = index.row();
  const int first = firstShownRow();
  const int page = rowsPerPage();
  QScrollBar* bar = verticalScrollBar();
  switch (hint) {
    case EnsureVisible:
      // A row already on the page moves nothing. With first 10 and a page of 5, row 17 sets the
      // bar to 13, so that rows 13 to 17 show.
      if (row < first)
        bar->setValue(row);
      else if (row >= first + page)
        bar->setValue(row - page + 1);
      break;
    case PositionAtTop:
      bar->setValue(row);
      break;
    case PositionAtBottom:
      bar->setValue(row - page + 1);
      break;
    case PositionAtCenter:
      bar->setValue(row - page / 2);
      break;
  }
}

// The item view makes the returned index current, so each case keeps the row between 0 and the
// last. Left and Right may also open or close the current node on the way, in which case the
// cursor stays on its row.
QModelIndex BigTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  if (!model_ || model_->rowCount() == 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return model_->index(0);
  const int last = model_->rowCount() - 1;
  int row = current.row();
  const bool intoChildren =
      style()->styleHint(QStyle::SH_ItemView_ArrowKeysNavigateIntoChildren, nullptr, this);
  switch (action) {
    case MoveUp:
    case MovePrevious:
      row = std::max(0, row - 1);
      break;
    case MoveDown:
    case MoveNext:
      row = std::min(last, row + 1);
      break;
    case MovePageUp:
      row = std::max(0, row - rowsPerPage());
      break;
    case MovePageDown:
      row = std::min(last, row + rowsPerPage());
      break;
    case MoveHome:
      row = 0;
      break;
    case MoveEnd:
      row = last;
      break;
    case MoveLeft:
      // As in the tree view: an open node closes, else the cursor goes up to its parent.
      if (model_->isOpen(row)) {
        setOpen(current, false);
      } else if (intoChildren) {
        const model::ProjectNode node = model_->nodeAt(row);
        // A negative row means there is no parent to go to, and the cursor stays.
        const int up = node.valid() ? model_->rowOf(model_->tree().parent(node)) : -1;
        if (up >= 0) row = up;
      }
      break;
    case MoveRight:
      // A closed node opens, else the cursor goes down to its first child.
      if (model_->hasChildren(row)) {
        // One press either opens or moves, not both. The first child of an open node is the row
        // right below it.
        if (!model_->isOpen(row))
          setOpen(current, true);
        else if (intoChildren)
          row = std::min(last, row + 1);
      }
      break;
  }
  return model_->index(row);
}

// The current item has to be moved before the model removes the rows, while its index still leads
// to a node. The check climbs from the current node through its parents, so it costs the depth of
// the tree and not the number of rows that close. If the closing node is itself current, nothing
// moves.
void BigTreeView::setOpen(const QModelIndex& index, bool open) {
  if (!model_ || !index.isValid()) return;
  if (!open) {
    // The current item would go with the rows: it moves up to the node that closes over it.
    const model::ProjectNode closing = model_->nodeAt(index.row());
    const model::ProjectTree& tree = model_->tree();
    for (model::ProjectNode n = model_->nodeAt(currentIndex().row()); n.valid(); n = tree.parent(n))
      if (n == closing && currentIndex() != index) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        break;
      }
  }
  model_->setOpen(index.row(), open);
}

// Selects the rows the rectangle touches whatever its x, as one range given by its two ends, so a
// large selection costs no more than a small one.
void BigTreeView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!model_) return;
  const int rows = model_->rowCount();
  const int h = rowHeight();
  const int first = firstShownRow();
  const QRect r = rect.normalized();
  const int top = std::max(0, first + floorDiv(r.top(), h));
  const int bottom = std::min(rows - 1, first + floorDiv(r.bottom(), h));
  // The rectangle misses all rows: with 3 rows of 20 unscrolled, a top of 80 gives top 4 and
  // bottom 2. The empty selection is still passed on, since the command may ask to clear what was
  // selected.
  if (top > bottom) {
    selectionModel()->select(QItemSelection(), command);
    return;
  }
  selectionModel()->select(QItemSelection(model_->index(top), model_->index(bottom)), command);
}

QRegion BigTreeView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const int h = rowHeight();
  const int first = firstShownRow();
  const int beyond = first + rowsPerPage() + 1;
  for (const QItemSelectionRange& range : selection) {
    // Only the rows within the viewport, so that a range of millions of rows costs nothing.
    const int top = std::max(range.top(), first - 1);
    const int bottom = std::min(range.bottom(), beyond);
    if (top > bottom) continue;
    // Full width, because the highlight can cover the branch columns too. With first 10, a page of
    // 5 and rows of 20, a range from 0 to 1000000 is cut to rows 9 to 16: y -20, height 160.
    region += QRect(0, (top - first) * h, viewport()->width(), (bottom - top + 1) * h);
  }
  return region;
}

// Both ends are included and cut to the model's rows. Every row given is measured by its delegate,
// so callers pass about a page at most.
void BigTreeView::widenFor(int first, int last) {
  if (!model_) return;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // Starting from the width so far means it never shrinks here, and the horizontal range does not
  // jump as wide rows scroll out of sight.
  int widest = contentWidth_;
  for (int row = std::max(0, first); row <= last && row < model_->rowCount(); ++row) {
    const QModelIndex index = model_->index(row);
    widest = std::max(
        widest, labelStart(row) + itemDelegateForIndex(index)->sizeHint(option, index).width());
  }
  if (widest == contentWidth_) return;
  contentWidth_ = widest;
  horizontalScrollBar()->setRange(0, std::max(0, contentWidth_ - viewport()->width()));
}

void BigTreeView::updateGeometries() {
  if (model_) {
    rowHeight_ = 0;  // measured again: the font or the style may have changed
    const int rows = model_->rowCount();
    const int page = rowsPerPage();
    QScrollBar* vertical = verticalScrollBar();
    // With 100 rows and a page of 8 the bar ends at 92, where the last page is full.
    vertical->setRange(0, std::max(0, rows - page));
    vertical->setPageStep(page);
    vertical->setSingleStep(1);
    // Read after setRange(), which may have moved the first shown row.
    widenFor(firstShownRow(), firstShownRow() + page);
    QScrollBar* horizontal = horizontalScrollBar();
    // Set even if no label was wider, since the viewport's own width may have changed.
    horizontal->setRange(0, std::max(0, contentWidth_ - viewport()->width()));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(kIndentation);
  }
  QAbstractItemView::updateGeometries();
}

void BigTreeView::scrollContentsBy(int dx, int dy) {
  // The bar has already moved, so these are the rows coming into view. A sideways scroll brings no
  // new rows and needs no measuring. dy counts rows and dx pixels: three rows down at height 20
  // arrives as -3 and shifts by -60.
  if (dy != 0) widenFor(firstShownRow(), firstShownRow() + rowsPerPage());
  // The editor open on a label, a child of the viewport, moves with the rows.
  viewport()->scroll(dx, dy * rowHeight());
}

void BigTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                              const QList<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
  // A changed label may now be wider. Only the changed rows that are shown are measured; if there
  // are none, the first exceeds the last and nothing happens.
  widenFor(std::max(topLeft.row(), firstShownRow()),
           std::min(bottomRight.row(), firstShownRow() + rowsPerPage()));
}

void BigTreeView::drawBranches(QPainter& painter, const QStyleOptionViewItem& option,
                               int row) const {
  const model::ProjectTree& tree = model_->tree();
  const model::ProjectNode node = model_->nodeAt(row);
  if (!node.valid()) return;
  const int level = tree.level(node);
  // The rectangle in option begins at the label, so the left edge of the branches comes from the
  // scroll offset instead.
  const int x = -horizontalOffset();
  const QRect area(x, option.rect.y(), (level + 1) * kIndentation, option.rect.height());
  QStyleOptionViewItem branch = option;
  if (option.state & QStyle::State_Selected) {
    branch.rect = area;
    if (style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &branch, this))
      style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &branch, &painter, this);
  }
  // One column for each level: the node's own indicator in the last, and in those before, a line
  // going on down where the ancestor of that level has a sibling below.
  std::vector<model::ProjectNode> line(static_cast<std::size_t>(level) + 1);
  // Climbing from the node fills the slots from the last to the first, one ancestor for each
  // level.
  for (model::ProjectNode n = node; n.valid(); n = tree.parent(n))
    line[static_cast<std::size_t>(tree.level(n))] = n;
  const QStyle::State shared =
      option.state & (QStyle::State_Enabled | QStyle::State_Active | QStyle::State_Selected);
  // A node of level 2 gets columns at 0, 19 and 38, and its label follows at 57.
  for (int l = 0; l <= level; ++l) {
    const model::ProjectNode at = line[static_cast<std::size_t>(l)];
    branch.rect = QRect(x + l * kIndentation, area.y(), kIndentation, area.height());
    branch.state = shared;
    if (at.valid() && tree.nextSibling(at).valid()) branch.state |= QStyle::State_Sibling;
    if (l == level) {
      branch.state |= QStyle::State_Item;
      if (tree.hasChildren(node)) branch.state |= QStyle::State_Children;
      if (model_->isOpen(row)) branch.state |= QStyle::State_Open;
    }
    style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &painter, this);
  }
}

void BigTreeView::paintEvent(QPaintEvent* event) {
  if (!model_) return;
  QPainter painter(viewport());
  const int rows = model_->rowCount();
  const int h = rowHeight();
  const int first = firstShownRow();
  const QRect area = event->rect();
  // An exposed area from y 40 to 79, with row 10 first and rows of 20, paints rows 12 and 13. In
  // an empty tree the last row is -1 and the loop does not run.
  const int from = std::max(0, first + floorDiv(area.top(), h));
  const int to = std::min(rows - 1, first + floorDiv(area.bottom(), h));
  QStyleOptionViewItem shared;
  initViewItemOption(&shared);
  shared.showDecorationSelected = true;  // whole rows are selected, as in the tree view
  const QModelIndex current = currentIndex();
  const bool focus = hasFocus() || viewport()->hasFocus();
  for (int row = from; row <= to; ++row) {
    const QModelIndex index = model_->index(row);
    // A fresh copy for each row, so that selection and focus do not carry over to the next.
    QStyleOptionViewItem option = shared;
    option.rect = visualRect(index);
    if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    if (option.state & QStyle::State_Enabled)
      option.palette.setCurrentColorGroup(option.state & QStyle::State_Active ? QPalette::Active
                                                                              : QPalette::Inactive);
    drawBranches(painter, option, row);
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

// The indicator fills the last column before the label: at level 1, x from 19 up to but not
// including 38. The row must exist, which callers ensure by checking the index first.
bool BigTreeView::onIndicator(const QPoint& point, int row) const {
  if (!model_->hasChildren(row)) return false;
  const int x = point.x() + horizontalOffset();
  return x >= labelStart(row) - kIndentation && x < labelStart(row);
}

void BigTreeView::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QModelIndex index = indexAt(point);
  // Kept until the release, so that the moves and the release of this click are withheld from the
  // item view, which never saw its press.
  indicatorPressed_ =
      event->button() == Qt::LeftButton && index.isValid() && onIndicator(point, index.row());
  if (!indicatorPressed_) {
    QAbstractItemView::mousePressEvent(event);
    return;
  }
  // A click on the indicator opens or closes the node and neither selects nor edits, as in the
  // tree view.
  setOpen(index, !model_->isOpen(index.row()));
}

void BigTreeView::mouseMoveEvent(QMouseEvent* event) {
  if (!indicatorPressed_) QAbstractItemView::mouseMoveEvent(event);
}

void BigTreeView::mouseReleaseEvent(QMouseEvent* event) {
  if (indicatorPressed_)
    indicatorPressed_ = false;
  else
    QAbstractItemView::mouseReleaseEvent(event);
}

void BigTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QModelIndex index = indexAt(point);
  if (event->button() == Qt::LeftButton && index.isValid() && onIndicator(point, index.row())) {
    // A quick second click arrives as a double click instead of a press. Handling it as a press
    // toggles the node again and marks the release that follows.
    mousePressEvent(event);  // the second click of two on the indicator
    return;
  }
  // Persistent, because handlers of the signals sent by the base class may add or remove rows.
  const QPersistentModelIndex shown = index;
  QAbstractItemView::mouseDoubleClickEvent(event);
  // As in the tree view: a double click that does not start editing opens or closes the node.
  if (event->button() == Qt::LeftButton && shown.isValid() && state() != EditingState &&
      model_->hasChildren(shown.row()))
    setOpen(shown, !model_->isOpen(shown.row()));
}

void BigTreeView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  // Taken before the item view, whose keyboard search would use the typed character.
  if (current.isValid() && state() != EditingState &&
      (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
    setOpen(current, event->key() == Qt::Key_Plus);
    event->accept();
    return;
  }
  if (current.isValid() && state() != EditingState && event->key() == Qt::Key_Asterisk) {
    // Opening removes no rows, so the current item needs none of the care setOpen() takes.
    model_->openAllBelow(current.row());
    event->accept();
    return;
  }
  QAbstractItemView::keyPressEvent(event);
}

}  // namespace tarsel::ui
