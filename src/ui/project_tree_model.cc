#include "ui/project_tree_model.h"

#include <QColor>
#include <algorithm>

#include "ui/byte_text.h"
#include "ui/sliced.h"

namespace tarsel::ui {

using model::ProjectNode;

// An index carries its node's id less its row times 16. Qt hashes a model index as its row times
// 16 plus its internal id and keeps the persistent indexes (one for each node the view opens) in
// an open-addressing table: the hash is then the node's id itself, so that no two nodes share a
// hash, and the nodes the view opens one after another, whose ids are close, sit in neighbouring
// buckets rather than all over a table of millions.
QModelIndex ProjectTreeModel::indexFor(int row, std::uint32_t id) const {
  return createIndex(row, 0, quintptr{id} - (quintptr(row) << 4));
}

ProjectTreeModel::ProjectTreeModel(model::ProjectTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {
  refresh();
}

void ProjectTreeModel::markUndocumented(UndocumentedCheck check) {
  undocumented_ = std::move(check);
}

void ProjectTreeModel::refresh() {
  refresh(rowsOf(tree_));
}

std::vector<std::uint32_t> ProjectTreeModel::rowsOf(const model::ProjectTree& tree,
                                                    scan::Progress* progress) {
  const auto count = static_cast<std::uint32_t>(tree.nodeCount());
  std::vector<std::uint32_t> rows = filledInSlices<std::uint32_t>(count, 0, progress);
  // A node's next sibling was added after it and has the larger id, so one pass in id order
  // finds every row from the one before.
  for (std::uint32_t id = 0; id < count; ++id) {
    turnAt(id, progress);
    if (const ProjectNode next = tree.nextSibling(ProjectNode(id)); next.valid())
      rows[next.id()] = rows[id] + 1;
  }
  return rows;
}

void ProjectTreeModel::refresh(std::vector<std::uint32_t> rows) {
  if (rows.size() != tree_.nodeCount()) rows = rowsOf(tree_);  // another tree's
  beginResetModel();
  scannedTexts_.clear();
  cursors_ = {};
  rootCount_ = 0;
  row_ = std::move(rows);
  const std::size_t count = row_.size();
  // The roots are the first node and its siblings.
  for (ProjectNode n = count > 0 ? ProjectNode(0) : ProjectNode(); n.valid();
       n = tree_.nextSibling(n))
    ++rootCount_;
  endResetModel();
}

ProjectNode ProjectTreeModel::shownNode(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  const ProjectNode node = nodeOf(index);
  // While a scan rebuilds the tree, a modal question may let the view ask before refresh().
  if (node.id() >= tree_.nodeCount() || node.id() >= row_.size()) return {};
  return node;
}

int ProjectTreeModel::childCount(ProjectNode node) const {
  if (node.valid()) return static_cast<int>(tree_.childCount(node));
  return tree_.nodeCount() > 0 ? rootCount_ : 0;
}

ProjectNode ProjectTreeModel::nodeOf(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  return ProjectNode(static_cast<std::uint32_t>(index.internalId() + (quintptr(index.row()) << 4)));
}

QModelIndex ProjectTreeModel::indexOf(ProjectNode node) const {
  if (!node.valid() || node.id() >= row_.size()) return {};
  return indexFor(static_cast<int>(row_[node.id()]), node.id());
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const ProjectNode parentNode = shownNode(parent);
  if (parent.isValid() && !parentNode.valid()) return {};
  if (row >= childCount(parentNode)) return {};
  const std::uint32_t parentId = parentNode.valid() ? parentNode.id() : kNoParent;
  const int level = parentNode.valid() ? tree_.level(parentNode) + 1 : 0;
  Cursor& c = cursors_[static_cast<std::size_t>(std::min(level, kLevels - 1))];
  if (c.parent != parentId || c.row < 0 || c.row > row)
    c = {parentId, 0, parentNode.valid() ? tree_.firstChild(parentNode).id() : 0};
  for (; c.row < row; ++c.row) c.node = tree_.nextSibling(ProjectNode(c.node)).id();
  return indexFor(row, c.node);
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
  const ProjectNode node = shownNode(child);
  if (!node.valid()) return {};
  const ProjectNode up = tree_.parent(node);
  if (!up.valid()) return {};
  return indexFor(static_cast<int>(row_[up.id()]), up.id());
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  const ProjectNode node = shownNode(parent);
  if (parent.isValid() && !node.valid()) return 0;
  return childCount(node);
}

bool ProjectTreeModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

int ProjectTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::ForegroundRole) return undocumentedColour(index);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // A node that is gone shows nothing rather than failing.
  const ProjectNode node = shownNode(index);
  if (!node.valid()) return {};
  return showBytes(tree_.text(node));
}

QVariant ProjectTreeModel::undocumentedColour(const QModelIndex& index) const {
  const ProjectNode node = shownNode(index);
  if (!undocumented_ || !node.valid() || tree_.level(node) != kDeclarationLevel) return {};
  // A file's category nodes come in DeclarationKind order, so the category's row is the kind.
  const int kindRow = static_cast<int>(row_[tree_.parent(node).id()]);
  if (kindRow < 0 || kindRow >= static_cast<int>(model::kDeclarationKindCount)) return {};
  const auto kind = model::kAllDeclarationKinds[static_cast<std::size_t>(kindRow)];
  // The text as it stands, edits included: what the page would show.
  if (!undocumented_(tree_, kind, node)) return {};
  return QColor(kUndocumentedColour);
}

bool ProjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole) return false;
  const ProjectNode node = shownNode(index);
  if (!node.valid()) return false;
  const std::string& scanned =
      scannedTexts_.try_emplace(node.id(), std::string(tree_.text(node))).first->second;
  const std::string bytes = bytesFor(value.toString(), scanned);
  if (bytes != tree_.text(node)) tree_.setText(node, bytes);
  // An edited comment can make its declaration documented, or no longer.
  const QModelIndex declaration = tree_.level(node) > kDeclarationLevel ? index.parent() : index;
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
  if (declaration != index) emit dataChanged(declaration, declaration, {Qt::ForegroundRole});
  return true;
}

std::vector<ProjectNode> ProjectTreeModel::editedNodes() const {
  std::vector<ProjectNode> nodes;
  nodes.reserve(scannedTexts_.size());
  for (const auto& [id, text] : scannedTexts_) nodes.emplace_back(id);
  return nodes;
}

bool ProjectTreeModel::labelsEdited() const {
  return std::any_of(scannedTexts_.begin(), scannedTexts_.end(), [this](const auto& edit) {
    return tree_.text(ProjectNode(edit.first)) != edit.second;
  });
}

Qt::ItemFlags ProjectTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  // A leaf says so: the view then keeps no expanded state for it when it opens the tree out.
  const ProjectNode node = shownNode(index);
  if (node.valid() && !tree_.hasChildren(node)) return flags | Qt::ItemNeverHasChildren;
  return flags;
}

}  // namespace tarsel::ui
