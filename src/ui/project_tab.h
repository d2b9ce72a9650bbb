// The "Project" tab: the main file, the scan and the tree of what it found, shown in a tree view
// or, for a big tree, in BigTreeView.
#pragma once

#include <QObject>
#include <cstddef>

#include "ui/flat_order.h"
#include "ui/flat_tree_model.h"
#include "ui/window_services.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tarsel::ui {

class BigTreeView;

// From this many nodes on, the Project tab shows the tree through BigTreeView: the tree view takes
// about 0.6 to 0.9 µs a node to open a tree out in one go, and the window must answer within a
// tenth of a second (a project of 2,000 files with half a million nodes left it without an answer
// for 0.3 to 0.5 s).
inline constexpr std::size_t kBigTreeNodes = 100'000;

class ProjectTab : public QObject {
  Q_OBJECT

 public:
  explicit ProjectTab(WindowServices services, QObject* parent = nullptr);

  QWidget* widget() const { return tab_; }
  // Shows the tree the document holds, in the view that suits its size; `order` is the tree's
  // flat order when it was worked out already.
  void showTree(FlatOrder order = {});
  // For tests: the node count from which the tree is shown through BigTreeView.
  void setBigTreeThreshold(std::size_t nodes) { bigTreeNodes_ = nodes; }

 protected:
  // The tree view's column is never narrower than the view, so that a selected row is
  // highlighted across it at any width of the window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  // "..." beside the main file (Button1).
  void chooseMainFile();
  // "Extract includes" (Button2): scans the project and shows what it found.
  void scan();

 signals:
  // A scan completed and the document holds its tree and counts.
  void scanned();

 private:
  WindowServices services_;
  FlatTreeModel flatTreeModel_;  // the rows the big tree view shows, when the tree is big
  std::size_t bigTreeNodes_ = kBigTreeNodes;

  QWidget* tab_ = nullptr;
  QLineEdit* mainFileEdit_ = nullptr;
  QPushButton* chooseMainFileButton_ = nullptr;
  QCheckBox* ignoreHeaderFunctionsBox_ = nullptr;
  QPushButton* scanButton_ = nullptr;
  QTreeView* treeView_ = nullptr;
  BigTreeView* bigTreeView_ = nullptr;  // in the tree view's place when the tree is big
};

}  // namespace tarsel::ui
