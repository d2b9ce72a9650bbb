#include "ui/project_tree_model.h"

#include <QColor>

#include "coverage/documented.h"
#include "ui/byte_text.h"

namespace tarsel::ui {

using model::ProjectNode;

namespace {

// An index carries its node's id scrambled. Qt hashes a model index by adding its row to its
// internal id and keeps the tree view's expanded and persistent indexes in open-addressing tables:
// dense ids would fill long runs of neighbouring buckets there, and opening out a tree of half a
// million nodes would take minutes. Multiplying by an odd number spreads the ids over the whole
// word, and multiplying by its inverse gathers them again.
constexpr quintptr kSpread = quintptr(0x9E3779B97F4A7C15u);
constexpr quintptr inverseOf(quintptr odd) {
  quintptr inverse = odd;  // Newton's iteration: each step doubles the correct low bits
  for (int i = 0; i < 6; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}
constexpr quintptr kGather = inverseOf(kSpread);
static_assert(kSpread * kGather == 1);

}  // namespace

QModelIndex ProjectTreeModel::indexFor(int row, std::uint32_t id) const {
  return createIndex(row, 0, quintptr{id} * kSpread);
}

ProjectTreeModel::ProjectTreeModel(model::ProjectTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {
  refresh();
}

void ProjectTreeModel::refresh() {
  beginResetModel();
  const std::size_t count = tree_.nodeCount();
  children_.clear();
  roots_.clear();
  scannedTexts_.clear();
  firstChild_.assign(count + 1, 0);
  parent_.assign(count, kNoParent);
  row_.assign(count, 0);
  // Node ids are dense, 0 to count - 1; the roots are the first node and its siblings.
  if (count > 0) {
    int row = 0;
    for (ProjectNode n = tree_.nodeAt(0); n.valid(); n = tree_.nextSibling(n)) {
      roots_.push_back(n.id());
      row_[n.id()] = row++;
    }
  }
  children_.reserve(count);
  for (std::uint32_t id = 0; id < count; ++id) {
    firstChild_[id] = static_cast<std::uint32_t>(children_.size());
    int row = 0;
    for (ProjectNode c = tree_.firstChild(ProjectNode(id)); c.valid(); c = tree_.nextSibling(c)) {
      children_.push_back(c.id());
      parent_[c.id()] = id;
      row_[c.id()] = row++;
    }
  }
  firstChild_[count] = static_cast<std::uint32_t>(children_.size());
  endResetModel();
}

const std::uint32_t* ProjectTreeModel::childrenOf(std::uint32_t id, int& count) const {
  if (id == kNoParent) {
    count = static_cast<int>(roots_.size());
    return roots_.data();
  }
  count = static_cast<int>(firstChild_[id + 1] - firstChild_[id]);
  return children_.data() + firstChild_[id];
}

ProjectNode ProjectTreeModel::nodeOf(const QModelIndex& index) const {
  if (!index.isValid()) return {};
  return ProjectNode(static_cast<std::uint32_t>(index.internalId() * kGather));
}

QModelIndex ProjectTreeModel::indexOf(ProjectNode node) const {
  if (!node.valid() || node.id() >= row_.size()) return {};
  return indexFor(row_[node.id()], node.id());
}

QModelIndex ProjectTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const std::uint32_t parentId = parent.isValid() ? nodeOf(parent).id() : kNoParent;
  int count = 0;
  const std::uint32_t* children = childrenOf(parentId, count);
  if (column != 0 || row < 0 || row >= count) return {};
  return indexFor(row, children[row]);
}

QModelIndex ProjectTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const std::uint32_t parentId = parent_[nodeOf(child).id()];
  if (parentId == kNoParent) return {};
  return indexFor(row_[parentId], parentId);
}

int ProjectTreeModel::rowCount(const QModelIndex& parent) const {
  if (parent.column() > 0) return 0;
  int count = 0;
  childrenOf(parent.isValid() ? nodeOf(parent).id() : kNoParent, count);
  return count;
}

int ProjectTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

QVariant ProjectTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::ForegroundRole) return undocumentedColour(index);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // While a scan rebuilds the tree, a modal question may let the view repaint before refresh():
  // a node that is gone then shows nothing rather than failing.
  const ProjectNode node = nodeOf(index);
  if (node.id() >= tree_.nodeCount()) return {};
  return showBytes(tree_.text(node));
}

QVariant ProjectTreeModel::undocumentedColour(const QModelIndex& index) const {
  const ProjectNode node = nodeOf(index);
  if (node.id() >= tree_.nodeCount() || node.id() >= parent_.size()) return {};
  if (tree_.level(node) != kDeclarationLevel) return {};
  // A file's category nodes come in DeclarationKind order, so the category's row is the kind.
  const int kindRow = row_[parent_[node.id()]];
  if (kindRow < 0 || kindRow >= static_cast<int>(model::kDeclarationKindCount)) return {};
  const auto kind = model::kAllDeclarationKinds[static_cast<std::size_t>(kindRow)];
  // The text as it stands, edits included: what the page would show.
  if (coverage::isDocumented(tree_, kind, node)) return {};
  return QColor(kUndocumentedColour);
}

bool ProjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const ProjectNode node = nodeOf(index);
  if (node.id() >= tree_.nodeCount()) return false;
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

Qt::ItemFlags ProjectTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

}  // namespace tarsel::ui
