// The project tree as the tree view sees it. The model reads the ProjectTree itself rather than a
// copy: it keeps only each node's row, taken again by refresh() after every scan, and reads the
// children and texts live. Editing a label replaces the node's text. A declaration that the
// check given to markUndocumented() finds undocumented is drawn in kUndocumentedColour.
#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/project_tree.h"
#include "scan/progress.h"

namespace tarsel::ui {

class ProjectTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  static constexpr int kDeclarationLevel = 4;
  static constexpr QRgb kUndocumentedColour = 0xffc0392b;

  // Whether a declaration's page would show no comment for it, the text as it stands.
  using UndocumentedCheck = std::function<bool(
      const model::ProjectTree& tree, model::DeclarationKind kind, model::ProjectNode declaration)>;

  explicit ProjectTreeModel(model::ProjectTree& tree, QObject* parent = nullptr);

  // Draws the declarations `check` finds undocumented in kUndocumentedColour; none are without.
  void markUndocumented(UndocumentedCheck check);

  // Takes the tree's shape again; call after the tree was rebuilt.
  void refresh();
  // The same with the rows worked out already (rowsOf(tree)).
  void refresh(std::vector<std::uint32_t> rows);
  // Each node's row among its siblings, what refresh() takes from the tree. Millions of nodes take
  // a tenth of a second: between slices of the work it asks `progress` whether to stop, which lets
  // the window answer, and throws scan::Cancelled when told to stop.
  static std::vector<std::uint32_t> rowsOf(const model::ProjectTree& tree,
                                           scan::Progress* progress = nullptr);
  // The node of a valid index.
  model::ProjectNode nodeOf(const QModelIndex& index) const;
  QModelIndex indexOf(model::ProjectNode node) const;
  // The nodes whose labels were edited since the last scan.
  std::vector<model::ProjectNode> editedNodes() const;
  // Whether a label shows other than the scan found it (one edited back counts as not edited).
  bool labelsEdited() const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  static constexpr std::uint32_t kNoParent = UINT32_MAX;

  QVariant undocumentedColour(const QModelIndex& index) const;
  // The index of a node; it carries the node's id shifted by its row (see the source for why).
  QModelIndex indexFor(int row, std::uint32_t id) const;
  // The node whose index the view holds, or none when the tree no longer has it.
  model::ProjectNode shownNode(const QModelIndex& index) const;
  // The number of children of a node, or of the root level for an invalid node.
  int childCount(model::ProjectNode node) const;

  model::ProjectTree& tree_;
  UndocumentedCheck undocumented_;
  int rootCount_ = 0;
  std::vector<std::uint32_t> row_;  // each node's row among its siblings
  // The child the view asked for last, one for each level of the tree: the view asks for the rows
  // of a parent in turn, going down into each row's children between two rows, and the next row
  // is then one step along the siblings rather than a walk from the first.
  struct Cursor {
    std::uint32_t parent = kNoParent;
    int row = -1;
    std::uint32_t node = kNoParent;
  };
  static constexpr int kLevels = 8;  // the tree has six, the root level one more
  mutable std::array<Cursor, kLevels> cursors_{};
  // The text each edited node had from the scan, so that a label edited back to what it showed
  // gets its original bytes again, whatever code page they were in.
  std::unordered_map<std::uint32_t, std::string> scannedTexts_;
};

}  // namespace tarsel::ui
