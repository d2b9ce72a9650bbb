#include "ui/main_window.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "coverage/coverage_collector.h"
#include "coverage/coverage_report.h"
#include "export/export_site.h"
#include "scan/scan_project.h"
#include "ui/big_tree_view.h"
#include "ui/byte_text.h"
#include "ui/controls.h"
#include "ui/instructions_text.h"
#ifdef TARSEL_HAVE_GRAPH
#include "ui/graph_preview.h"
#endif
#include "ui/work_progress.h"

namespace tarsel::ui {

namespace {

// Makes a layout and the layouts inside it measure their controls again when next asked.
void forgetMeasures(QLayout* layout) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QLayout* inner = item->layout())
      forgetMeasures(inner);
    else
      item->invalidate();
  }
  layout->invalidate();
}

}  // namespace

TForm1::TForm1(WindowDialogs& dialogs, platform::Disk& disk, QWidget* parent)
    : TForm1(dialogs, disk, nullptr, parent) {}

TForm1::TForm1(WindowDialogs& dialogs, platform::Disk& disk, RecentProjectsStore& recent,
               QWidget* parent)
    : TForm1(dialogs, disk, &recent, parent) {}

TForm1::TForm1(WindowDialogs& dialogs, platform::Disk& disk, RecentProjectsStore* recent,
               QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      disk_(disk),
      prompts_(dialogs, this),
      folderChooser_(dialogs, this),
      treeModel_(tree_),
      flatTreeModel_(treeModel_, tree_),
      recent_(recent ? *recent : windowRecentStore_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  // A fixed border with a system menu and a minimise button, but no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  PageControl1 = named<QTabWidget>("PageControl1");
  PageControl1->addTab(buildProjectTab(), QStringLiteral("Project"));
  PageControl1->addTab(buildOverviewTab(), QStringLiteral("Overview"));
  PageControl1->addTab(buildUmlTab(), QStringLiteral("UML - Diagram"));
  PageControl1->addTab(buildExportTab(), QStringLiteral("Export"));
  PageControl1->setCurrentIndex(0);
  auto* client = new QVBoxLayout(this);
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(PageControl1);
  buildMenuBar();
  addPreviewCommand();
  client->setMenuBar(MainMenu);

  FormCreate();
  fixSize();
}

void TForm1::FormCreate() {
  // The scan state starts empty: no known files, no search folders, every counter 0.
  state_ = {};
  showCounts();
}

void TForm1::fixSize() {
  fitRooms(this);
  // A hidden tab measures its controls again only when it is shown, and the window's layout
  // keeps the tab control's size as last measured: make the hidden tabs measure now and ask the
  // tab control itself, so that the window fits every tab at once.
  for (int i = 0; i < PageControl1->count(); ++i)
    if (QWidget* tab = PageControl1->widget(i); !tab->isVisible()) forgetMeasures(tab->layout());
  QSize size = QSize(kClientWidth, kClientHeight).expandedTo(PageControl1->minimumSizeHint());
  // The menu bar stands above the client area: the window grows by its height.
  if (MainMenu && !MainMenu->isNativeMenuBar())
    size.rheight() += MainMenu->heightForWidth(size.width());
  setFixedSize(size);
}

bool TForm1::event(QEvent* event) {
  // A control asks for another size, as after a change of the desktop's font or style: measure
  // the text boxes again and fit the window around them, still at a fixed size.
  const bool relayout = event->type() == QEvent::LayoutRequest;
  const bool handled = QWidget::event(event);
  if (relayout) fixSize();
  return handled;
}

void TForm1::bind(QLineEdit* edit, std::string& field) {
  edit->setText(showBytes(field));
  edit->setCursorPosition(0);  // a text longer than the box shows its beginning
  connect(edit, &QLineEdit::textChanged, this,
          [&field](const QString& text) { field = bytesFor(text, field); });
  connect(edit, &QLineEdit::textChanged, this, &TForm1::showProjectState);
}

void TForm1::bind(QPlainTextEdit* memo, std::vector<std::string>& field) {
  memo->setPlainText(memoTextOf(field));
  connect(memo, &QPlainTextEdit::textChanged, this,
          [memo, &field] { field = linesOf(memo->toPlainText()); });
  connect(memo, &QPlainTextEdit::textChanged, this, &TForm1::showProjectState);
}

void TForm1::bind(QCheckBox* box, bool& field) {
  box->setChecked(field);
  connect(box, &QCheckBox::toggled, this, [&field](bool on) { field = on; });
  connect(box, &QCheckBox::toggled, this, &TForm1::showProjectState);
}

void TForm1::showTree(FlatOrder order) {
  const bool big = tree_.nodeCount() >= bigTreeNodes_;
  if (big)
    flatTreeModel_.refresh(std::move(order));  // opened out as the tree view would be
  else
    flatTreeModel_.clear();
  if (TreeView1->isHidden() != big) {
    QWidget* const shown = big ? static_cast<QWidget*>(BigTreeView1) : TreeView1;
    QWidget* const gone = big ? static_cast<QWidget*>(TreeView1) : BigTreeView1;
    // One view at a time in the layout, so that the tab looks as it did with the tree view alone.
    delete TreeView1->parentWidget()->layout()->replaceWidget(gone, shown);
    gone->hide();
    shown->show();
  }
  if (!big && tree_.nodeCount() > 0 && tree_.expanded(tree_.nodeAt(0))) {
    // Nothing listens to the view's signal for each node it opens.
    const QSignalBlocker quiet(TreeView1);
    TreeView1->expandAll();
  }
}

void TForm1::showCounts() {
  const scan::ScanStatistics& s = state_.statistics;
  const std::pair<QLabel*, std::int32_t> counts[] = {
      {Label18, s.headerFiles}, {Label19, s.codeFiles}, {Label11, s.functions},
      {Label12, s.actions},     {Label13, s.panels},    {Label14, s.variables},
      {Label15, s.strings},     {Label16, s.texts},     {Label17, s.views},
      {Label21, s.lines},
  };
  for (const auto& [label, count] : counts) label->setText(QString::number(count));
}

void TForm1::showDocumented(const coverage::Tally& total) {
  LabelDocumented->setText(QString::fromStdString(coverage::totalLine(total)));
  LabelDocumented->show();
}

void TForm1::reportError(const std::exception& error) {
  dialogs_.showError(this, showBytes(error.what()));
}

void TForm1::Button1Click() {
  const std::optional<QString> chosen = dialogs_.openMainFile(this);
  if (!chosen) return;
  if (!disk_.isFile(QFile::encodeName(*chosen).toStdString())) {
    prompts_.inform("File does not exist!");
    return;
  }
  Edit1->setText(*chosen);
}

void TForm1::Button2Click() {
  // The scan builds a tree of its own and the window takes it over at the end: the view shows
  // the previous tree meanwhile, and a cancelled scan leaves it as it was.
  model::ProjectTree tree;
  scan::ScanState state;
  WorkProgress progress(this, QStringLiteral("Scanning"));
  coverage::CoverageCollector collector(tree, disk_);
  scan::ScanObservers observers;
  observers.add(&collector);
#ifdef TARSEL_HAVE_GRAPH
  if (graphPreview_) observers.add(graphPreview_->scanStarts(disk_, settings_.mainFile));
#endif
  WdlAnsweredPrompts prompts(prompts_, project_.wdlAnswer());
  scan::ScanContext ctx{tree, state, settings_, prompts, disk_, &observers};
  ctx.progress = &progress;
  ctx.reuseFiles = true;
  scan::ScanOutcome outcome;
  FlatOrder order;
  std::vector<std::uint32_t> rows;
  const auto takeOver = [&] {
    tree_ = std::move(tree);
    state_ = std::move(state);
    treeModel_.refresh(std::move(rows));
    showTree(std::move(order));
  };
  try {
    outcome = scan::scanProject(ctx);
    // The rows of a big tree are worked out while the progress still lets the window answer.
    if (outcome == scan::ScanOutcome::Completed && tree.nodeCount() >= bigTreeNodes_) {
      order = FlatOrder::of(tree, &progress);
      rows = ProjectTreeModel::rowsOf(tree, &progress);
    }
#ifdef TARSEL_HAVE_GRAPH
    if (outcome == scan::ScanOutcome::Completed && graphPreview_)
      graphPreview_->scanCompleted(tree, &progress);
#endif
  } catch (const scan::Cancelled&) {
    return;
  } catch (const std::exception& error) {
    // The tree as far as it was built; the counts and the project name stay as they were.
    takeOver();
#ifdef TARSEL_HAVE_GRAPH
    if (graphPreview_) graphPreview_->scanEnded(nullptr);
#endif
    reportError(error);
    return;
  }
  if (outcome == scan::ScanOutcome::Refused) {
#ifdef TARSEL_HAVE_GRAPH
    if (graphPreview_) graphPreview_->scanEnded(nullptr);
#endif
    return;
  }
  const coverage::Tally documented = collector.result().total;  // read while its tree is there
  takeOver();
#ifdef TARSEL_HAVE_GRAPH
  if (graphPreview_) graphPreview_->scanEnded(&tree_);
#endif
  showCounts();
  showDocumented(documented);
  Edit2->setText(showBytes(settings_.projectName));
  showProjectState();
}

void TForm1::Button3Click() {
  const std::optional<QString> chosen = dialogs_.openPicture(this);
  if (chosen) Edit5->setText(*chosen);
}

void TForm1::Button4Click() {
  try {
    site::ExportContext ctx{tree_,    settings_, state_.searchFolders,
                            prompts_, disk_,     site::findTemplateFolder("", disk_)};
#ifdef TARSEL_HAVE_GRAPH
    if (graphPreview_) ctx.extras = graphPreview_->extras();
#endif
    WorkProgress progress(this, QStringLiteral("Exporting"));
    ctx.progress = &progress;
    if (site::exportSite(ctx, folderChooser_) == site::ExportOutcome::Completed) {
      const QString folder =
          QFile::decodeName(QByteArray::fromStdString(*folderChooser_.lastChosen()));
      exportedSite_ = QDir::cleanPath(QDir(folder).filePath(QStringLiteral("index.html")));
      showProjectState();
    }
  } catch (const scan::Cancelled&) {
    // Stopped between two pages: each page written is whole.
  } catch (const std::exception& error) {
    reportError(error);
  }
}

void TForm1::CheckBox6Click() {
  CheckBox12->setChecked(CheckBox6->isChecked());
}

void TForm1::CheckBox10Click() {
  const bool on = CheckBox10->isChecked();
  for (QWidget* control :
       {static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Memo3), static_cast<QWidget*>(Button3)})
    control->setEnabled(on);
}

void TForm1::Label31Click() {
  dialogs_.openWebPage(QUrl(QString::fromUtf8(kTemplatesSite)));
}

void TForm1::Label31MouseEnter() {
  QPalette palette = Label31->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  Label31->setPalette(palette);
}

void TForm1::Label31MouseLeave() {
  QPalette palette = Label31->palette();
  palette.setColor(QPalette::WindowText, Qt::blue);
  Label31->setPalette(palette);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label31) {
    switch (event->type()) {
      case QEvent::Enter:
        Label31MouseEnter();
        break;
      case QEvent::Leave:
        Label31MouseLeave();
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Label31Click();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tarsel::ui
