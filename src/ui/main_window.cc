#include "ui/main_window.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ui/byte_text.h"
#include "ui/controls.h"
#include "ui/export_tab.h"
#include "ui/overview_tab.h"
#include "ui/project_menu.h"
#include "ui/project_tab.h"
#include "ui/uml_tab.h"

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

void WindowServices::reportError(const std::exception& error) const {
  dialogs.showError(window, showBytes(error.what()));
}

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
      recent_(recent ? *recent : windowRecentStore_) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kApplicationTitle));
  // A fixed border with a system menu and a minimise button, but no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  const WindowServices services{this, dialogs_, disk_, document_, prompts_, binding_, extensions_};
  projectTab_ = new ProjectTab(services, this);
  overviewTab_ = new OverviewTab(services, this);
  umlTab_ = new UmlTab(services, this);
  exportTab_ = new ExportTab(services, this);
  tabs_ = named<QTabWidget>("PageControl1");
  tabs_->addTab(projectTab_->widget(), QStringLiteral("Project"));
  tabs_->addTab(overviewTab_->widget(), QStringLiteral("Overview"));
  tabs_->addTab(umlTab_->widget(), QStringLiteral("UML - Diagram"));
  tabs_->addTab(exportTab_->widget(), QStringLiteral("Export"));
  tabs_->setCurrentIndex(0);
  auto* client = new QVBoxLayout(this);
  client->setContentsMargins(0, 0, 0, 0);
  client->addWidget(tabs_);
  menu_ = new ProjectMenu(services, recent_, this);
  client->setMenuBar(menu_->menuBar());

  connect(projectTab_, &ProjectTab::scanned, this, [this] {
    overviewTab_->showScan();
    menu_->showProjectState();
  });
  connect(&document_, &ProjectDocument::projectReplaced, this, &TForm1::showProject);

  // The capabilities last, so that what they connect to the controls runs after the settings
  // took the edit.
  WindowParts parts{*this,         dialogs_, document_,   *menu_,     *projectTab_,
                    *overviewTab_, *umlTab_, *exportTab_, extensions_};
  // Each control the setting table names for a key is bound as soon as it exists: those of the
  // tabs now, those a capability adds right after it was made, before the next one listens.
  binding_.bindKeys(*this, document_.settings(), document_.values());
  for (const WindowExtensionMaker make : windowExtensionMakers()) {
    extensions_.push_back(make(parts));
    binding_.bindKeys(*this, document_.settings(), document_.values());
  }

  // The scan state starts empty: no known files, no search folders, every counter 0.
  overviewTab_->showCounts();
  fixSize();
}

TForm1::~TForm1() = default;

QMenuBar* TForm1::menuBar() const {
  return menu_->menuBar();
}

QMenu* TForm1::projectMenu() const {
  return menu_->menu();
}

bool TForm1::openProject(const QString& path) {
  return menu_->openProject(path);
}

void TForm1::setBigTreeThreshold(std::size_t nodes) {
  projectTab_->setBigTreeThreshold(nodes);
}

void TForm1::Button1Click() {
  projectTab_->chooseMainFile();
}

void TForm1::Button2Click() {
  projectTab_->scan();
}

void TForm1::Button3Click() {
  umlTab_->choosePicture();
}

void TForm1::Button4Click() {
  exportTab_->exportSite();
}

void TForm1::showProject() {
  projectTab_->showTree();
  overviewTab_->showCounts();
  for (const auto& extension : extensions_) extension->projectReplaced();
  binding_.showAll();
  umlTab_->showDiagramChoice();
}

void TForm1::fixSize() {
  fitRooms(this);
  // A hidden tab measures its controls again only when it is shown, and the window's layout
  // keeps the tab control's size as last measured: make the hidden tabs measure now and ask the
  // tab control itself, so that the window fits every tab at once.
  for (int i = 0; i < tabs_->count(); ++i)
    if (QWidget* tab = tabs_->widget(i); !tab->isVisible()) forgetMeasures(tab->layout());
  QSize size = QSize(kClientWidth, kClientHeight).expandedTo(tabs_->minimumSizeHint());
  // The menu bar stands above the client area: the window grows by its height.
  if (QMenuBar* bar = menu_ ? menu_->menuBar() : nullptr; bar && !bar->isNativeMenuBar())
    size.rheight() += bar->heightForWidth(size.width());
  setFixedSize(size);
}

bool TForm1::event(QEvent* event) {
  // A control asks for another size, as after a change of the desktop's font or style: measure
  // the text boxes again and fit the window around them, still at a fixed size.
  const bool relayout = event->type() == QEvent::LayoutRequest;
  const bool handled = QWidget::event(event);
  if (relayout && tabs_) fixSize();
  return handled;
}

void TForm1::closeEvent(QCloseEvent* event) {
  // The same question as before New or Open, project file or not: the settings typed into a
  // window that never held a project are as much the user's work.
  if (menu_->maybeSaveChanges())
    event->accept();
  else
    event->ignore();
}

}  // namespace tarsel::ui
