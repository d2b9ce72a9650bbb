/*
 * Builds the Project menu and carries out its entries against the one ProjectDocument that the
 * window's parts share. New, Open and the recent entries put the question about unsaved changes
 * first, and go on only when maybeSaveChanges() returns true. Loading and saving then meet in
 * openProject() and saveProjectTo(), which report a failure, or else put the path on the recent
 * list and rebuild its submenu. The title and the exported site entry are never set by those
 * methods themselves: they follow the signals of the document and the settings binding through
 * showProjectState().
 */
#include "ui/project_menu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "ui/byte_text.h"

namespace tarsel::ui {
namespace {

// Made absolute, so that the file meant does not depend on the working directory at a later save.
// The bytes are in the file system's encoding, which shownPath() turns back.
std::string diskPath(const QString& path) {
  return QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString();
}

// Said wherever edited labels are about to go.
constexpr char kLabelsLost[] =
    "The labels edited in the tree are lost: the project file does not keep them.";

QString shownPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// "&1 /path" … "1&0 /path": the entry's number is its access key.
QString recentEntryText(qsizetype number, QString path) {
  // Qt takes the letter after a single & as the access key, so an & of the path is doubled: entry
  // 2 for "/a&b" becomes "&2 /a&&b". Entry 10 has 0 as its key.
  const QString key = number < 10 ? QStringLiteral("&%1").arg(number) : QStringLiteral("1&0");
  return key + u' ' + path.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

ProjectMenu::ProjectMenu(WindowServices services, RecentProjects& recent, QObject* parent)
    : QObject(parent), services_(services), recent_(recent) {
  menuBar_ = new QMenuBar(services_.window);
  menuBar_->setObjectName(QStringLiteral("menuBar"));
  menu_ = menuBar_->addMenu(QStringLiteral("&Project"));
  menu_->setObjectName(QStringLiteral("menuProject"));

  const auto item = [this](const char* name, const QString& text, QKeySequence::StandardKey key,
                           auto handler) {
    QAction* action = menu_->addAction(text);
    connect(action, &QAction::triggered, this, handler);
    action->setObjectName(QString::fromLatin1(name));
    // UnknownKey stands for an entry without a shortcut.
    if (key != QKeySequence::UnknownKey) action->setShortcut(key);
    return action;
  };
  item("actionNewProject", QStringLiteral("&New"), QKeySequence::New, &ProjectMenu::newProject);
  item("actionOpenProject", QStringLiteral("&Open…"), QKeySequence::Open,
       &ProjectMenu::chooseAndOpenProject);
  item("actionSaveProject", QStringLiteral("&Save"), QKeySequence::Save, &ProjectMenu::saveProject);
  item("actionSaveProjectAs", QStringLiteral("Save &As…"), QKeySequence::SaveAs,
       &ProjectMenu::saveProjectAs);
  recentMenu_ = menu_->addMenu(QStringLiteral("Open &Recent"));
  recentMenu_->setObjectName(QStringLiteral("menuOpenRecent"));
  menu_->addSeparator();
  openSiteAction_ = item("actionOpenExportedSite", QStringLiteral("Open &exported site"),
                         QKeySequence::UnknownKey, &ProjectMenu::openExportedSite);
  menu_->addSeparator();
  QAction* quit = menu_->addAction(QStringLiteral("&Quit"));
  quit->setObjectName(QStringLiteral("actionQuit"));
  quit->setShortcut(QKeySequence::Quit);
  // Goes through the window's close event, which can still refuse, rather than ending the
  // application outright.
  connect(quit, &QAction::triggered, services_.window, &QWidget::close);

  // Another window may have changed the list since.
  connect(menu_, &QMenu::aboutToShow, this, &ProjectMenu::showRecentProjects);
  connect(&services_.document, &ProjectDocument::stateChanged, this,
          &ProjectMenu::showProjectState);
  connect(&services_.binding, &SettingsBinding::edited, this, &ProjectMenu::showProjectState);
  // The first fill, before any signal has come. Both calls use recentMenu_ or openSiteAction_, so
  // they must stay after the entries are made.
  showRecentProjects();
  showProjectState();
}

void ProjectMenu::showRecentProjects() {
  recentMenu_->clear();
  const QStringList paths = recent_.paths();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QString path = paths[i];
    QAction* entry = recentMenu_->addAction(recentEntryText(i + 1, path));
    // The path is captured by value: the entry opens what it shows, even if the list has changed
    // since.
    connect(entry, &QAction::triggered, this, [this, path] { openRecentProject(path); });
  }
  recentMenu_->setEnabled(!paths.isEmpty());
}

void ProjectMenu::showProjectState() {
  const ProjectDocument& document = services_.document;
  // Until a project is in use, the window keeps the title it was given elsewhere.
  if (document.inUse()) {
    const std::string& path = document.project().path();
    const QString name =
        path.empty() ? QStringLiteral("Untitled") : QFileInfo(shownPath(path)).fileName();
    // Qt shows its modified mark in place of "[*]" and hides the placeholder otherwise;
    // setWindowModified() needs it in the title.
    services_.window->setWindowTitle(name + QStringLiteral("[*] - ") +
                                     QString::fromUtf8(kApplicationTitle));
    services_.window->setWindowModified(document.hasUnsavedChanges());
  }
  openSiteAction_->setEnabled(document.exportedSite().has_value());
}

bool ProjectMenu::openProject(const QString& path) {
  WindowProject loaded;
  try {
    // Loaded into a local first, so that a file that fails to load leaves the document and the
    // recent list as they were.
    loaded = WindowProject::load(services_.disk, diskPath(path));
  } catch (const std::exception& error) {
    services_.reportError(error);
    return false;
  }
  services_.document.replaceProject(std::move(loaded));
  recent_.add(path);
  showRecentProjects();
  return true;
}

bool ProjectMenu::maybeSaveChanges() {
  const ProjectDocument& document = services_.document;
  if (!document.hasUnsavedChanges()) return true;
  // The project file keeps settings, not the labels of one scan's tree: edited labels can only
  // be let go of, and the question says so.
  const bool labels = document.treeModel().labelsEdited();
  // With only labels edited, saving would keep nothing, so the choice is just to go on or to stay.
  if (!document.settingsChanged())
    return services_.dialogs.confirm(
        services_.window,
        QString::fromUtf8(kLabelsLost) + QStringLiteral(" Do you want to go on?"));
  const std::string& path = document.project().path();
  QString question = path.empty() ? QStringLiteral("The project has unsaved changes.")
                                  : QStringLiteral("The project \"%1\" has unsaved changes.")
                                        .arg(QFileInfo(shownPath(path)).fileName());
  question += labels ? u' ' + QString::fromUtf8(kLabelsLost) +
                           QStringLiteral(" Do you want to save the settings?")
                     : QStringLiteral(" Do you want to save them?");
  switch (services_.dialogs.askSaveChanges(services_.window, question)) {
    case SaveChoice::Save:
      // A failed save, or a file dialog that was cancelled, gives false here and so stops the
      // caller too: nothing is replaced before the settings are written.
      return saveProject();
    case SaveChoice::Discard:
      return true;
    case SaveChoice::Cancel:
      break;
  }
  return false;
}

void ProjectMenu::newProject() {
  if (!maybeSaveChanges()) return;
  services_.document.replaceProject(WindowProject());
}

void ProjectMenu::chooseAndOpenProject() {
  if (!maybeSaveChanges()) return;
  if (const std::optional<QString> chosen = services_.dialogs.openProjectFile(services_.window))
    openProject(*chosen);
}

void ProjectMenu::openRecentProject(const QString& path) {
  // Checked before the question about unsaved changes, so that nobody is asked to save for a
  // project that cannot be opened. A directory at that path counts as missing too.
  if (!QFileInfo(path).isFile()) {
    if (services_.dialogs.confirm(
            services_.window, QStringLiteral("The project file \"%1\" does not exist any more. "
                                             "Do you want to remove it from the recent projects?")
                                  .arg(path))) {
      recent_.remove(path);
      showRecentProjects();
    }
    return;
  }
  if (maybeSaveChanges()) openProject(path);
}

bool ProjectMenu::saveProject() {
  const std::string& path = services_.document.project().path();
  // A project without a file has nowhere to go yet, so Save turns into Save As.
  if (path.empty()) return saveProjectAs();
  return saveProjectTo(shownPath(path));
}

bool ProjectMenu::saveProjectAs() {
  // Beside the main script, where the command line looks for it, unless the project has a file.
  QString suggested = shownPath(services_.document.project().path());
  if (suggested.isEmpty()) {
    const QFileInfo main(showBytes(services_.document.settings().mainFile));
    suggested = QString::fromUtf8(project::kDefaultFileName.data(),
                                  static_cast<qsizetype>(project::kDefaultFileName.size()));
    // With the main script at "/src/main" the dialog starts at the default name in "/src"; when
    // there is no such file, it gets the bare name.
    if (main.isFile()) suggested = main.absoluteDir().filePath(suggested);
  }
  const std::optional<QString> chosen =
      services_.dialogs.saveProjectFile(services_.window, suggested);
  // No choice counts as not saved, which maybeSaveChanges() takes as a cancel.
  return chosen && saveProjectTo(*chosen);
}

bool ProjectMenu::saveProjectTo(const QString& path) {
  try {
    // Throws when the save fails, so a path reaches the recent list only after it was written.
    services_.document.saveTo(services_.disk, diskPath(path));
  } catch (const std::exception& error) {
    services_.reportError(error);
    return false;
  }
  recent_.add(path);
  showRecentProjects();
  return true;
}

void ProjectMenu::openExportedSite() {
  if (const std::optional<QString>& site = services_.document.exportedSite())
    services_.dialogs.openWebPage(QUrl::fromLocalFile(*site));
}

}  // namespace tarsel::ui
