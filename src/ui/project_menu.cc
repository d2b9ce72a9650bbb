// The Project menu: the project file that holds the window's settings (New, Open, Save, Save As,
// the recent files), the question before unsaved changes are lost, the title that names the file,
// and the exported site of the last export.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "ui/byte_text.h"
#include "ui/main_window.h"

namespace tarsel::ui {
namespace {

std::string diskPath(const QString& path) {
  return QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
}

QString shownPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// "&1 /path" … "1&0 /path": the entry's number is its access key.
QString recentEntryText(qsizetype number, QString path) {
  const QString key = number < 10 ? QStringLiteral("&%1").arg(number) : QStringLiteral("1&0");
  return key + u' ' + path.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

void TForm1::buildMenuBar() {
  MainMenu = new QMenuBar(this);
  MainMenu->setObjectName(QStringLiteral("menuBar"));
  ProjectMenu = MainMenu->addMenu(QStringLiteral("&Project"));
  ProjectMenu->setObjectName(QStringLiteral("menuProject"));

  const auto item = [this](const char* name, const QString& text, QKeySequence::StandardKey key,
                           auto handler) {
    QAction* action = ProjectMenu->addAction(text);
    connect(action, &QAction::triggered, this, handler);
    action->setObjectName(QString::fromLatin1(name));
    if (key != QKeySequence::UnknownKey) action->setShortcut(key);
    return action;
  };
  item("actionNewProject", QStringLiteral("&New"), QKeySequence::New, &TForm1::newProject);
  item("actionOpenProject", QStringLiteral("&Open…"), QKeySequence::Open,
       &TForm1::openProjectClick);
  SaveAction =
      item("actionSaveProject", QStringLiteral("&Save"), QKeySequence::Save, &TForm1::saveProject);
  item("actionSaveProjectAs", QStringLiteral("Save &As…"), QKeySequence::SaveAs,
       &TForm1::saveProjectAs);
  RecentMenu = ProjectMenu->addMenu(QStringLiteral("Open &Recent"));
  RecentMenu->setObjectName(QStringLiteral("menuOpenRecent"));
  ProjectMenu->addSeparator();
  OpenSiteAction = item("actionOpenExportedSite", QStringLiteral("Open &exported site"),
                        QKeySequence::UnknownKey, &TForm1::openExportedSite);
  ProjectMenu->addSeparator();
  item("actionQuit", QStringLiteral("&Quit"), QKeySequence::Quit, &QWidget::close);

  // Another window may have changed the list since.
  connect(ProjectMenu, &QMenu::aboutToShow, this, &TForm1::showRecentProjects);
  showRecentProjects();
  showProjectState();
}

void TForm1::showRecentProjects() {
  RecentMenu->clear();
  const QStringList paths = recent_.paths();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QString path = paths[i];
    QAction* entry = RecentMenu->addAction(recentEntryText(i + 1, path));
    connect(entry, &QAction::triggered, this, [this, path] { openRecentProject(path); });
  }
  RecentMenu->setEnabled(!paths.isEmpty());
}

bool TForm1::hasUnsavedChanges() const {
  return !(settings_ == project_.shown());
}

void TForm1::showProjectState() {
  if (showingProject_ || !OpenSiteAction) return;  // filling the controls, or still building
  if (projectInUse_) {
    const QString name = project_.path().empty() ? QStringLiteral("Untitled")
                                                 : QFileInfo(shownPath(project_.path())).fileName();
    setWindowTitle(name + QStringLiteral("[*] - ") + QString::fromUtf8(kApplicationTitle));
    setWindowModified(hasUnsavedChanges());
  }
  OpenSiteAction->setEnabled(exportedSite_.has_value());
}

void TForm1::showProject(WindowProject project) {
  project_ = std::move(project);
  projectInUse_ = true;
  exportedSite_.reset();
  // The tree and the counts belong to the project before.
  tree_.clear();
  state_ = {};
  treeModel_.refresh();
  showTree();
  showCounts();

  const model::DocumentationSettings& s = project_.shown();
  showingProject_ = true;
  for (const auto& [edit, text] : {std::pair{Edit1, &s.mainFile}, std::pair{Edit3, &s.headline},
                                   std::pair{Edit2, &s.projectName}, std::pair{Edit4, &s.footline},
                                   std::pair{Edit5, &s.umlImageFile}}) {
    edit->setText(showBytes(*text));
    edit->setCursorPosition(0);
  }
  for (const auto& [memo, lines] : {std::pair{Memo1, &s.projectDescription},
                                    std::pair{Memo2, &s.team}, std::pair{Memo3, &s.umlDescription}})
    memo->setPlainText(memoTextOf(*lines));
  for (const auto& [box, on] :
       {std::pair{CheckBox8, s.ignoreHeaderFunctions}, std::pair{CheckBox10, s.includeUmlDiagram},
        std::pair{CheckBox1, s.exportFunctions}, std::pair{CheckBox2, s.exportActions},
        std::pair{CheckBox3, s.exportPanels}, std::pair{CheckBox7, s.exportVariables},
        std::pair{CheckBox11, s.exportPageTitles}, std::pair{CheckBox4, s.exportTexts},
        std::pair{CheckBox5, s.exportViews}, std::pair{CheckBox6, s.exportBitmaps},
        std::pair{CheckBox12, s.showBitmaps}, std::pair{CheckBox9, s.exportStrings}})
    box->setChecked(on);
  CheckBox10Click();  // greys the diagram's controls when it is left out
  showingProject_ = false;
  // The settings are the project's exactly, whatever the controls made of them on the way.
  settings_ = s;
  showProjectState();
}

bool TForm1::openProject(const QString& path) {
  WindowProject loaded;
  try {
    loaded = WindowProject::load(disk_, diskPath(path));
  } catch (const std::exception& error) {
    reportError(error);
    return false;
  }
  showProject(std::move(loaded));
  recent_.add(path);
  showRecentProjects();
  return true;
}

bool TForm1::maybeSaveChanges() {
  if (!hasUnsavedChanges()) return true;
  const QString question =
      project_.path().empty()
          ? QStringLiteral("The project has unsaved changes. Do you want to save them?")
          : QStringLiteral("The project \"%1\" has unsaved changes. Do you want to save them?")
                .arg(QFileInfo(shownPath(project_.path())).fileName());
  switch (dialogs_.askSaveChanges(this, question)) {
    case SaveChoice::Save:
      return saveProject();
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

void TForm1::newProject() {
  if (!maybeSaveChanges()) return;
  showProject(WindowProject());
}

void TForm1::openProjectClick() {
  if (!maybeSaveChanges()) return;
  if (const std::optional<QString> chosen = dialogs_.openProjectFile(this)) openProject(*chosen);
}

void TForm1::openRecentProject(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    if (dialogs_.confirm(this, QStringLiteral("The project file \"%1\" does not exist any more. "
                                              "Do you want to remove it from the recent projects?")
                                   .arg(path))) {
      recent_.remove(path);
      showRecentProjects();
    }
    return;
  }
  if (maybeSaveChanges()) openProject(path);
}

bool TForm1::saveProject() {
  if (project_.path().empty()) return saveProjectAs();
  return saveProjectTo(shownPath(project_.path()));
}

bool TForm1::saveProjectAs() {
  // Beside the main script, where the command line looks for it, unless the project has a file.
  QString suggested = shownPath(project_.path());
  if (suggested.isEmpty()) {
    const QFileInfo main(showBytes(settings_.mainFile));
    suggested = QString::fromUtf8(project::kDefaultFileName.data(),
                                  static_cast<qsizetype>(project::kDefaultFileName.size()));
    if (main.isFile()) suggested = main.absoluteDir().filePath(suggested);
  }
  const std::optional<QString> chosen = dialogs_.saveProjectFile(this, suggested);
  return chosen && saveProjectTo(*chosen);
}

bool TForm1::saveProjectTo(const QString& path) {
  try {
    project_.save(disk_, diskPath(path), settings_);
  } catch (const std::exception& error) {
    reportError(error);
    return false;
  }
  projectInUse_ = true;
  recent_.add(path);
  showRecentProjects();
  showProjectState();
  return true;
}

void TForm1::openExportedSite() {
  if (exportedSite_) dialogs_.openWebPage(QUrl::fromLocalFile(*exportedSite_));
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A window that never held a project closes as it always has, without a question.
  if (!projectInUse_ || maybeSaveChanges())
    event->accept();
  else
    event->ignore();
}

}  // namespace tarsel::ui
