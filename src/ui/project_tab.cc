#include "ui/project_tab.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeView>

#include "scan/scan_project.h"
#include "ui/big_tree_view.h"
#include "ui/controls.h"
#include "ui/work_progress.h"

namespace tarsel::ui {

ProjectTab::ProjectTab(WindowServices services, QObject* parent)
    : QObject(parent),
      services_(services),
      flatTreeModel_(services.document.treeModel(), services.document.tree()) {
  tab_ = named<QWidget>("TabSheet1");
  auto* grid = new QGridLayout(tab_);

  mainFileEdit_ = controlFor<QLineEdit>(project::Key::Main);
  auto* mainFileLabel = new QLabel(QStringLiteral("Main file:"));
  mainFileLabel->setBuddy(mainFileEdit_);
  chooseMainFileButton_ = browseButton("Button1");
  ignoreHeaderFunctionsBox_ = controlFor<QCheckBox>(project::Key::ScanIgnoreHeaderFunctions);
  scanButton_ = named<QPushButton>("Button2", QStringLiteral("&Extract includes"));

  treeView_ = named<QTreeView>("TreeView1");
  treeView_->setModel(&services_.document.treeModel());
  treeView_->setHeaderHidden(true);
  treeView_->setIndentation(19);
  treeView_->setUniformRowHeights(true);  // keeps a tree of many thousand nodes quick
  treeView_->setEditTriggers(QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
  treeView_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  treeView_->header()->setStretchLastSection(false);
  treeView_->viewport()->installEventFilter(this);
  // A tree too big for the tree view is shown in its place (showTree() puts it into the layout),
  // with the same edit triggers.
  bigTreeView_ = named<BigTreeView>("BigTreeView1");
  bigTreeView_->setParent(tab_);
  bigTreeView_->setTreeModel(&flatTreeModel_);
  bigTreeView_->setEditTriggers(treeView_->editTriggers());
  bigTreeView_->hide();
  roomFor(mainFileEdit_, 24);
  roomFor(treeView_, 24, 6);
  roomFor(bigTreeView_, 24, 6);

  grid->addWidget(mainFileLabel, 0, 0);
  grid->addWidget(mainFileEdit_, 0, 1);
  grid->addWidget(chooseMainFileButton_, 0, 2);
  auto* scanRow = new QHBoxLayout;
  scanRow->addWidget(ignoreHeaderFunctionsBox_);
  scanRow->addStretch();
  scanRow->addWidget(scanButton_);
  grid->addLayout(scanRow, 1, 0, 1, 3);
  grid->addWidget(treeView_, 2, 0, 1, 3);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(1, 1);

  connect(chooseMainFileButton_, &QPushButton::clicked, this, &ProjectTab::chooseMainFile);
  connect(scanButton_, &QPushButton::clicked, this, &ProjectTab::scan);
}

bool ProjectTab::eventFilter(QObject* watched, QEvent* event) {
  if (watched == treeView_->viewport() && event->type() == QEvent::Resize)
    treeView_->header()->setMinimumSectionSize(treeView_->viewport()->width());
  return QObject::eventFilter(watched, event);
}

void ProjectTab::showTree(FlatOrder order) {
  const model::ProjectTree& tree = services_.document.tree();
  const bool big = tree.nodeCount() >= bigTreeNodes_;
  if (big)
    flatTreeModel_.refresh(std::move(order));  // opened out as the tree view would be
  else
    flatTreeModel_.clear();
  if (treeView_->isHidden() != big) {
    QWidget* const shown = big ? static_cast<QWidget*>(bigTreeView_) : treeView_;
    QWidget* const gone = big ? static_cast<QWidget*>(treeView_) : bigTreeView_;
    // One view at a time in the layout, so that the tab looks as it did with the tree view alone.
    delete tab_->layout()->replaceWidget(gone, shown);
    gone->hide();
    shown->show();
  }
  if (!big && tree.nodeCount() > 0 && tree.expanded(tree.nodeAt(0))) {
    // Nothing listens to the view's signal for each node it opens.
    const QSignalBlocker quiet(treeView_);
    treeView_->expandAll();
  }
}

void ProjectTab::chooseMainFile() {
  const std::optional<QString> chosen = services_.dialogs.openMainFile(services_.window);
  if (!chosen) return;
  if (!services_.disk.isFile(QFile::encodeName(*chosen).toStdString())) {
    services_.prompts.inform("File does not exist!");
    return;
  }
  mainFileEdit_->setText(*chosen);
}

void ProjectTab::scan() {
  // The scan builds a tree of its own and the window takes it over at the end: the view shows
  // the previous tree meanwhile, and a cancelled scan leaves it as it was.
  ProjectDocument& document = services_.document;
  model::ProjectTree tree;
  scan::ScanState state;
  WorkProgress progress(services_.window, QStringLiteral("Scanning"));
  scan::ScanObservers observers;
  for (const auto& extension : services_.extensions)
    if (scan::ScanObserver* observer =
            extension->scanStarts(tree, services_.disk, document.settings()))
      observers.add(observer);
  WdlAnsweredPrompts prompts(services_.prompts, document.project().wdlAnswer());
  scan::ScanContext ctx{tree, state, document.settings(), prompts, services_.disk, &observers};
  ctx.progress = &progress;
  ctx.reuseFiles = true;
  scan::ScanOutcome outcome;
  FlatOrder order;
  std::vector<std::uint32_t> rows;
  const auto takeOver = [&] {
    document.takeScan(std::move(tree), std::move(state), std::move(rows));
    showTree(std::move(order));
  };
  const auto ended = [this](const model::ProjectTree* tree) {
    for (const auto& extension : services_.extensions) extension->scanEnded(tree);
  };
  try {
    outcome = scan::scanProject(ctx);
    if (outcome == scan::ScanOutcome::Completed) {
      // The rows of a big tree are worked out while the progress still lets the window answer.
      if (tree.nodeCount() >= bigTreeNodes_) {
        order = FlatOrder::of(tree, &progress);
        rows = ProjectTreeModel::rowsOf(tree, &progress);
      }
      for (const auto& extension : services_.extensions) extension->scanCompleted(tree, &progress);
    }
  } catch (const scan::Cancelled&) {
    return;
  } catch (const std::exception& error) {
    // The tree as far as it was built; the counts and the project name stay as they were.
    takeOver();
    ended(nullptr);
    services_.reportError(error);
    return;
  }
  if (outcome == scan::ScanOutcome::Refused) {
    ended(nullptr);
    return;
  }
  takeOver();
  document.scanNamedProject();
  ended(&document.tree());
  emit scanned();
}

}  // namespace tarsel::ui
