// The main window, the whole user interface: four tabs in which the user names the main script
// file, runs the scan, reads the counts, types the texts for the pages, picks the UML diagram and
// sets the export options, and from which the export starts, with the Project menu above them.
// The window is a shell: what it works on is a ProjectDocument, each tab has a controller of its
// own, and capabilities add to it through WindowExtension. Its controls keep the names under which
// the window is described (Edit1, Button2, ...), by which tests and the layout find them.
#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <vector>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_state.h"
#include "ui/project_document.h"
#include "ui/recent_projects.h"
#include "ui/settings_binding.h"
#include "ui/window_dialogs.h"
#include "ui/window_extension.h"
#include "ui/window_prompts.h"

class QMenu;
class QMenuBar;
class QTabWidget;

namespace tarsel::ui {

class ExportTab;
class OverviewTab;
class ProjectMenu;
class ProjectTab;
class UmlTab;

// The client area the window is designed for; it grows only where the font needs more room.
inline constexpr int kClientWidth = 494;
inline constexpr int kClientHeight = 366;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The list of recent projects lives as long as the window.
  TForm1(WindowDialogs& dialogs, platform::Disk& disk, QWidget* parent = nullptr);
  // The list of recent projects is kept in `recent`.
  TForm1(WindowDialogs& dialogs, platform::Disk& disk, RecentProjectsStore& recent,
         QWidget* parent = nullptr);
  ~TForm1() override;

  // What the window works on; scanning and export work on these.
  const ProjectDocument& document() const { return document_; }
  const model::ProjectTree& tree() const { return document_.tree(); }
  const model::DocumentationSettings& settings() const { return document_.settings(); }
  const scan::ScanState& scanState() const { return document_.scanState(); }
  bool hasUnsavedChanges() const { return document_.hasUnsavedChanges(); }

  // The menu bar above the tabs and its Project menu, where further commands may go.
  QMenuBar* menuBar() const;
  QMenu* projectMenu() const;
  // Opens a project file in place of what the window holds, without asking; a file that cannot
  // be read or taken is reported and changes nothing. True when it was opened.
  bool openProject(const QString& path);
  // For tests: the node count from which the tree is shown through BigTreeView.
  void setBigTreeThreshold(std::size_t nodes);

  // The buttons' clicks, as the user makes them: choose the main file, scan, choose the picture,
  // export.
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TForm1(WindowDialogs& dialogs, platform::Disk& disk, RecentProjectsStore* recent,
         QWidget* parent);
  // Every control and view shows the project the document took.
  void showProject();
  void fixSize();

  WindowDialogs& dialogs_;
  platform::Disk& disk_;
  ProjectDocument document_;
  SettingsBinding binding_;
  WindowPrompts prompts_;
  MemoryRecentProjectsStore windowRecentStore_;
  RecentProjects recent_;
  std::vector<std::unique_ptr<WindowExtension>> extensions_;

  QTabWidget* tabs_ = nullptr;
  ProjectTab* projectTab_ = nullptr;
  OverviewTab* overviewTab_ = nullptr;
  UmlTab* umlTab_ = nullptr;
  ExportTab* exportTab_ = nullptr;
  ProjectMenu* menu_ = nullptr;
};

}  // namespace tarsel::ui
