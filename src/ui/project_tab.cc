// The "Project" tab: the main file, the scan button and the tree of what the scan found.
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include "ui/big_tree_view.h"
#include "ui/controls.h"
#include "ui/main_window.h"

namespace tarsel::ui {

QWidget* TForm1::buildProjectTab() {
  auto* tab = named<QWidget>("TabSheet1");
  auto* grid = new QGridLayout(tab);

  Edit1 = named<QLineEdit>("Edit1");
  auto* mainFileLabel = new QLabel(QStringLiteral("Main file:"));
  mainFileLabel->setBuddy(Edit1);
  Button1 = browseButton("Button1");
  CheckBox8 = named<QCheckBox>("CheckBox8", QStringLiteral("Ignore functions in headers"));
  Button2 = named<QPushButton>("Button2", QStringLiteral("&Extract includes"));

  TreeView1 = named<QTreeView>("TreeView1");
  TreeView1->setModel(&treeModel_);
  TreeView1->setHeaderHidden(true);
  TreeView1->setIndentation(19);
  TreeView1->setUniformRowHeights(true);  // keeps a tree of many thousand nodes quick
  TreeView1->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  TreeView1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  TreeView1->header()->setStretchLastSection(false);
  // A tree too big for TreeView1 is shown in its place (showTree() puts it into the layout), with
  // the same edit triggers.
  BigTreeView1 = named<BigTreeView>("BigTreeView1");
  BigTreeView1->setParent(tab);
  BigTreeView1->setTreeModel(&flatTreeModel_);
  BigTreeView1->setEditTriggers(TreeView1->editTriggers());
  BigTreeView1->hide();
  roomFor(Edit1, 24);
  roomFor(TreeView1, 24, 6);
  roomFor(BigTreeView1, 24, 6);

  grid->addWidget(mainFileLabel, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(Button1, 0, 2);
  auto* scanRow = new QHBoxLayout;
  scanRow->addWidget(CheckBox8);
  scanRow->addStretch();
  scanRow->addWidget(Button2);
  grid->addLayout(scanRow, 1, 0, 1, 3);
  grid->addWidget(TreeView1, 2, 0, 1, 3);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(1, 1);

  bind(Edit1, settings_.mainFile);
  bind(CheckBox8, settings_.ignoreHeaderFunctions);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  return tab;
}

}  // namespace tarsel::ui
