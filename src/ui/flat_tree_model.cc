#include "ui/flat_tree_model.h"

#include <algorithm>
#include <utility>

namespace tarsel::ui {

using model::ProjectNode;

FlatTreeModel::FlatTreeModel(ProjectTreeModel& source, const model::ProjectTree& tree,
                             QObject* parent)
    : QAbstractListModel(parent), source_(source), tree_(tree) {
  // A new tree makes every row stale: show none until refresh() takes the new one.
  connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    beginResetModel();
    forget();
  });
  connect(&source_, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
  connect(&source_, &QAbstractItemModel::dataChanged, this, &FlatTreeModel::sourceChanged);
}

void FlatTreeModel::refresh() {
  refresh(FlatOrder::of(tree_));
}

void FlatTreeModel::refresh(FlatOrder order) {
  if (order.nodes.size() != tree_.nodeCount()) order = FlatOrder::of(tree_);  // another tree's
  beginResetModel();
  order_ = std::move(order);
  closed_.clear();
  const std::size_t count = order_.nodes.size();
  if (count > 0 && !tree_.expanded(ProjectNode(0)))
    for (std::uint32_t i = 0; i < count; ++i)
      if (tree_.hasChildren(ProjectNode(order_.nodes[i]))) closed_.push_back(i);
  hidden_ = hiddenRuns(closed_);
  endResetModel();
}

void FlatTreeModel::clear() {
  beginResetModel();
  forget();
  endResetModel();
}

void FlatTreeModel::forget() {
  order_ = {};
  closed_ = {};
  hidden_ = {};
}

std::uint32_t FlatTreeModel::subtreeEnd(std::uint32_t flat) const {
  // The node after a subtree is the next sibling of the node or of its nearest ancestor that has
  // one: a few steps, as the tree is six levels deep.
  for (ProjectNode n(order_.nodes[flat]); n.valid(); n = tree_.parent(n))
    if (const ProjectNode next = tree_.nextSibling(n); next.valid())
      return order_.places[next.id()];
  return static_cast<std::uint32_t>(order_.nodes.size());
}

std::vector<FlatTreeModel::Hidden> FlatTreeModel::hiddenRuns(
    const std::vector<std::uint32_t>& closed) const {
  std::vector<Hidden> runs;
  std::uint32_t hidden = 0;
  std::uint32_t coveredTo = 0;  // a closed node below an outer closed one hides nothing more
  for (const std::uint32_t flat : closed) {
    if (flat < coveredTo) continue;
    const std::uint32_t end = subtreeEnd(flat);
    if (end - flat > 1) {
      runs.push_back({flat + 1, end - flat - 1, hidden});
      hidden += end - flat - 1;
    }
    coveredTo = end;
  }
  return runs;
}

std::uint32_t FlatTreeModel::flatOfRow(int row) const {
  const auto r = static_cast<std::uint32_t>(row);
  // A run's first node would stand at row first - before; the rows from there on lie past it.
  const auto after = std::upper_bound(
      hidden_.begin(), hidden_.end(), r,
      [](std::uint32_t row, const Hidden& run) { return row < run.first - run.before; });
  if (after == hidden_.begin()) return r;
  const Hidden& run = *(after - 1);
  return r + run.before + run.count;
}

int FlatTreeModel::rowOfFlat(const std::vector<Hidden>& runs, std::uint32_t flat) {
  const auto after =
      std::upper_bound(runs.begin(), runs.end(), flat,
                       [](std::uint32_t flat, const Hidden& run) { return flat < run.first; });
  if (after == runs.begin()) return static_cast<int>(flat);
  const Hidden& run = *(after - 1);
  if (flat < run.first + run.count) return -1;
  return static_cast<int>(flat - run.before - run.count);
}

int FlatTreeModel::shownRows(const std::vector<Hidden>& runs) const {
  const std::uint32_t hidden = runs.empty() ? 0 : runs.back().before + runs.back().count;
  return static_cast<int>(order_.nodes.size() - hidden);
}

ProjectNode FlatTreeModel::nodeAt(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  const std::uint32_t id = order_.nodes[flatOfRow(row)];
  // A tree emptied or replaced before refresh() shows nothing rather than failing.
  return id < tree_.nodeCount() ? ProjectNode(id) : ProjectNode();
}

int FlatTreeModel::level(int row) const {
  const ProjectNode node = nodeAt(row);
  return node.valid() ? tree_.level(node) : 0;
}

bool FlatTreeModel::hasChildren(int row) const {
  const ProjectNode node = nodeAt(row);
  return node.valid() && tree_.hasChildren(node);
}

int FlatTreeModel::rowOf(ProjectNode node) const {
  if (!node.valid() || node.id() >= order_.places.size()) return -1;
  return rowOfFlat(hidden_, order_.places[node.id()]);
}

bool FlatTreeModel::isOpen(int row) const {
  const ProjectNode node = nodeAt(row);
  if (!node.valid() || !tree_.hasChildren(node)) return false;
  return !std::binary_search(closed_.begin(), closed_.end(), order_.places[node.id()]);
}

void FlatTreeModel::setOpen(int row, bool open) {
  const ProjectNode node = nodeAt(row);
  if (!node.valid() || !tree_.hasChildren(node) || isOpen(row) == open) return;
  const std::uint32_t flat = order_.places[node.id()];
  const std::uint32_t end = subtreeEnd(flat);
  // The rows the node shows below it: up to the row of the node after its subtree, which is
  // shown whenever the node is.
  const auto shownBelow = [&](const std::vector<Hidden>& runs) {
    const int next = end < order_.nodes.size() ? rowOfFlat(runs, end) : shownRows(runs);
    return next - row - 1;
  };
  std::vector<std::uint32_t> closed = closed_;
  const auto at = std::lower_bound(closed.begin(), closed.end(), flat);
  if (open)
    closed.erase(at);
  else
    closed.insert(at, flat);
  std::vector<Hidden> hidden = hiddenRuns(closed);
  const int rows = open ? shownBelow(hidden) : shownBelow(hidden_);
  if (open)
    beginInsertRows({}, row + 1, row + rows);
  else
    beginRemoveRows({}, row + 1, row + rows);
  closed_ = std::move(closed);
  hidden_ = std::move(hidden);
  if (open)
    endInsertRows();
  else
    endRemoveRows();
}

void FlatTreeModel::openAllBelow(int row) {
  const ProjectNode node = nodeAt(row);
  if (!node.valid() || !tree_.hasChildren(node)) return;
  const std::uint32_t flat = order_.places[node.id()];
  const std::uint32_t end = subtreeEnd(flat);
  const auto from = std::lower_bound(closed_.begin(), closed_.end(), flat);
  const auto to = std::lower_bound(from, closed_.end(), end);
  if (from == to) return;
  std::vector<std::uint32_t> opened(closed_.begin(), from);
  opened.insert(opened.end(), to, closed_.end());
  std::vector<Hidden> openedRuns = hiddenRuns(opened);
  // The new rows fall between the ones shown now: those go first, leaving the node closed for a
  // moment, and then its whole subtree comes in. Thousands of closed nodes inside cost one pass,
  // not one opening each.
  const int next = end < order_.nodes.size() ? rowOfFlat(hidden_, end) : shownRows(hidden_);
  if (const int shown = next - row - 1; shown > 0) {
    std::vector<std::uint32_t> closedForNow = opened;
    closedForNow.insert(std::lower_bound(closedForNow.begin(), closedForNow.end(), flat), flat);
    beginRemoveRows({}, row + 1, row + shown);
    hidden_ = hiddenRuns(closedForNow);
    closed_ = std::move(closedForNow);
    endRemoveRows();
  }
  beginInsertRows({}, row + 1, row + static_cast<int>(end - flat - 1));
  closed_ = std::move(opened);
  hidden_ = std::move(openedRuns);
  endInsertRows();
}

int FlatTreeModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows(hidden_);
}

QVariant FlatTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  return source_.data(source_.indexOf(nodeAt(index.row())), role);
}

bool FlatTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid()) return false;
  return source_.setData(source_.indexOf(nodeAt(index.row())), value, role);
}

Qt::ItemFlags FlatTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return source_.flags(source_.indexOf(nodeAt(index.row()))) | Qt::ItemNeverHasChildren;
}

void FlatTreeModel::sourceChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                  const QList<int>& roles) {
  // An edit changes the label and perhaps its declaration's colour: the same rows here.
  for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
    const int row = rowOf(source_.nodeOf(topLeft.siblingAtRow(r)));
    if (row >= 0) emit dataChanged(index(row), index(row), roles);
  }
}

}  // namespace tarsel::ui
