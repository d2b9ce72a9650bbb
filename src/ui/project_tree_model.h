// The project tree as the tree view sees it. The model reads the ProjectTree itself rather than a
// copy: it keeps only the shape (each node's children and its row), taken again by refresh()
// after every scan, and reads the texts live. Editing a label replaces the node's text. A
// declaration whose page would show no comment for it is drawn in kUndocumentedColour.
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/project_tree.h"

namespace tarsel::ui {

class ProjectTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  static constexpr int kDeclarationLevel = 4;
  static constexpr QRgb kUndocumentedColour = 0xffc0392b;

  explicit ProjectTreeModel(model::ProjectTree& tree, QObject* parent = nullptr);

  // Takes the tree's shape again; call after the tree was rebuilt.
  void refresh();
  // The node of a valid index.
  model::ProjectNode nodeOf(const QModelIndex& index) const;
  QModelIndex indexOf(model::ProjectNode node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  static constexpr std::uint32_t kNoParent = UINT32_MAX;

  QVariant undocumentedColour(const QModelIndex& index) const;
  // The index of a node; it carries the node's id scrambled (see the source for why).
  QModelIndex indexFor(int row, std::uint32_t id) const;

  // The children of the node with this id (or of the root level for kNoParent).
  const std::uint32_t* childrenOf(std::uint32_t id, int& count) const;

  model::ProjectTree& tree_;
  // Node ids of all children, grouped by parent; a parent's children start at firstChild_[id].
  std::vector<std::uint32_t> children_;
  std::vector<std::uint32_t> firstChild_;  // one more entry than nodes, for the end of the last
  std::vector<std::uint32_t> roots_;
  std::vector<std::uint32_t> parent_;
  std::vector<int> row_;
  // The text each edited node had from the scan, so that a label edited back to what it showed
  // gets its original bytes again, whatever code page they were in.
  std::unordered_map<std::uint32_t, std::string> scannedTexts_;
};

}  // namespace tarsel::ui
