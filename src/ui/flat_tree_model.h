// The project tree as a flat list of the rows a tree view would show, for trees too big for a
// QTreeView to open out. With every node open, row i is node i of the tree's flat order; closing
// a node hides one run of flat indexes (its subtree), so a row is found from the outermost closed
// runs before it, by a binary search. Nothing is kept per hidden row, and opening or closing a
// node costs the number of closed nodes, not the number of rows.
//
// Texts, colours and edits go through the ProjectTreeModel, so that an edit reaches the tree, the
// preview and the coverage colours exactly as one made in the tree view.
#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

#include "model/project_tree.h"
#include "ui/flat_order.h"
#include "ui/project_tree_model.h"

namespace tarsel::ui {

class FlatTreeModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // `source` must be a model over `tree`; this model empties itself whenever `source` is reset.
  FlatTreeModel(ProjectTreeModel& source, const model::ProjectTree& tree,
                QObject* parent = nullptr);

  // Takes the tree's shape again: opened out when the scan left its first node open (as the tree
  // view shows it then), else with every node closed.
  void refresh();
  // The same with the tree's order worked out already (FlatOrder::of(tree)).
  void refresh(FlatOrder order);
  // Lets go of the rows and their memory.
  void clear();

  const model::ProjectTree& tree() const { return tree_; }
  model::ProjectNode nodeAt(int row) const;
  // The row that shows `node`, or -1 when it lies inside a closed node.
  int rowOf(model::ProjectNode node) const;
  int level(int row) const;
  bool hasChildren(int row) const;
  bool isOpen(int row) const;
  // Opens or closes the node of a row: the rows below it that it shows appear or go. The nodes
  // closed inside it stay closed.
  void setOpen(int row, bool open);
  // Opens the node of a row and every node below it, as the tree view's `*` does.
  void openAllBelow(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  // A run of hidden flat indexes: the nodes below one outermost closed node.
  struct Hidden {
    std::uint32_t first;   // flat index of its first node
    std::uint32_t count;   // nodes in it
    std::uint32_t before;  // nodes hidden by the runs before it
  };

  // Lets go of the rows, between a beginResetModel() and its end.
  void forget();
  // The flat index one past the nodes below the node at flat index `flat`.
  std::uint32_t subtreeEnd(std::uint32_t flat) const;
  // The runs that the closed nodes `closed` (flat indexes, sorted) hide.
  std::vector<Hidden> hiddenRuns(const std::vector<std::uint32_t>& closed) const;
  std::uint32_t flatOfRow(int row) const;
  // The row of a flat index under `runs`, or -1 when it is hidden.
  static int rowOfFlat(const std::vector<Hidden>& runs, std::uint32_t flat);
  // Rows shown under `runs`.
  int shownRows(const std::vector<Hidden>& runs) const;
  void sourceChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles);

  ProjectTreeModel& source_;
  const model::ProjectTree& tree_;
  FlatOrder order_;
  std::vector<std::uint32_t> closed_;  // flat indexes of the closed nodes, sorted
  std::vector<Hidden> hidden_;         // the runs they hide, sorted
};

}  // namespace tarsel::ui
