// The Project menu above the tabs: the project file that holds the window's settings (New,
// Open, Save, Save As, the recent files), the question before unsaved changes are lost, the
// title that names the file, and the exported site of the last export.
#pragma once

#include <QObject>
#include <QString>

#include "ui/recent_projects.h"
#include "ui/window_services.h"

class QAction;
class QMenu;
class QMenuBar;

namespace tarsel::ui {

class ProjectMenu : public QObject {
  Q_OBJECT

 public:
  ProjectMenu(WindowServices services, RecentProjects& recent, QObject* parent = nullptr);

  QMenuBar* menuBar() const { return menuBar_; }
  QMenu* menu() const { return menu_; }
  // "Open exported site", after which the menu's ways of looking at the pages go.
  QAction* openSiteAction() const { return openSiteAction_; }

  // Opens a project file in place of what the window holds, without asking; a file that cannot
  // be read or taken is reported and changes nothing. True when it was opened.
  bool openProject(const QString& path);
  // Asks whether to save the unsaved changes first; false when the user cancelled or the save
  // failed.
  bool maybeSaveChanges();

 public slots:
  void newProject();
  void chooseAndOpenProject();
  bool saveProject();
  bool saveProjectAs();
  void openRecentProject(const QString& path);
  void openExportedSite();
  // The title and the menu's entries after a change of the settings or the project.
  void showProjectState();

 private:
  bool saveProjectTo(const QString& path);
  void showRecentProjects();

  WindowServices services_;
  RecentProjects& recent_;
  QMenuBar* menuBar_ = nullptr;
  QMenu* menu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QAction* openSiteAction_ = nullptr;
};

}  // namespace tarsel::ui
