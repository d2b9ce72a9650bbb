// The main window, the whole user interface: four tabs in which the user names the main script
// file, runs the scan, reads the counts, types the texts for the pages, picks the UML diagram and
// sets the export options, and from which the export starts. Controls and handlers carry the names
// under which the window is described (Edit1, Button2Click, ...), so the two read side by side.
#pragma once

#include <QWidget>
#include <cstddef>
#include <memory>
#include <optional>

#include "coverage/coverage_result.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_state.h"
#include "ui/flat_tree_model.h"
#include "ui/project_tree_model.h"
#include "ui/recent_projects.h"
#include "ui/window_dialogs.h"
#include "ui/window_preview.h"
#include "ui/window_project.h"
#include "ui/window_prompts.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeView;

namespace tarsel::ui {

class BigTreeView;
class GraphPreview;

// The client area the window is designed for; it grows only where the font needs more room.
inline constexpr int kClientWidth = 494;
inline constexpr int kClientHeight = 366;
// From this many nodes on, the Project tab shows the tree through BigTreeView: the tree view takes
// about 0.6 to 0.9 µs a node to open a tree out in one go, and the window must answer within a
// tenth of a second (a project of 2,000 files with half a million nodes left it without an answer
// for 0.3 to 0.5 s).
inline constexpr std::size_t kBigTreeNodes = 100'000;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // The list of recent projects lives as long as the window.
  TForm1(WindowDialogs& dialogs, platform::Disk& disk, QWidget* parent = nullptr);
  // The list of recent projects is kept in `recent`.
  TForm1(WindowDialogs& dialogs, platform::Disk& disk, RecentProjectsStore& recent,
         QWidget* parent = nullptr);

  // What the window owns for the life of the process; scanning and export work on these.
  const model::ProjectTree& tree() const { return tree_; }
  const model::DocumentationSettings& settings() const { return settings_; }
  const scan::ScanState& scanState() const { return state_; }

  // The menu bar above the tabs and its Project menu, where further commands may go.
  QMenuBar* menuBar() const { return MainMenu; }
  QMenu* projectMenu() const { return ProjectMenu; }
  // Opens a project file in place of what the window holds, without asking; a file that cannot
  // be read or taken is reported and changes nothing. True when it was opened.
  bool openProject(const QString& path);
  // The live preview, once Project ▸ Preview in browser started it.
  const WindowPreview* preview() const { return preview_.get(); }
  // Whether the settings differ from the project file, or from the defaults when there is none.
  bool hasUnsavedChanges() const;
  // For tests: the node count from which the tree is shown through BigTreeView.
  void setBigTreeThreshold(std::size_t nodes) { bigTreeNodes_ = nodes; }

 public slots:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void CheckBox6Click();
  void CheckBox10Click();
  void Label31Click();
  void Label31MouseEnter();
  void Label31MouseLeave();
  // Project menu.
  void newProject();
  void openProjectClick();
  bool saveProject();
  bool saveProjectAs();
  void openRecentProject(const QString& path);
  void openExportedSite();
  // Project ▸ Preview in browser.
  void previewInBrowser();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  TForm1(WindowDialogs& dialogs, platform::Disk& disk, RecentProjectsStore* recent,
         QWidget* parent);
  void FormCreate();
  void buildMenuBar();
  void showRecentProjects();
  // Puts a project into the controls, with an empty tree and no counts.
  void showProject(WindowProject project);
  bool saveProjectTo(const QString& path);
  // Asks whether to save the unsaved changes first; false when the user cancelled or the save
  // failed.
  bool maybeSaveChanges();
  // The title and the Project menu after a change of the settings or the project.
  void showProjectState();
  QWidget* buildProjectTab();
  QWidget* buildOverviewTab();
  QWidget* buildUmlTab();
  QWidget* buildExportTab();
  void fixSize();
  // Shows the tree the models have just taken, in the view that suits its size; `order` is the
  // tree's flat order when it was worked out already.
  void showTree(FlatOrder order = {});
  void showCounts();
  void showDocumented(const coverage::Tally& total);
  void reportError(const std::exception& error);
  // Keeps a settings field equal to its control from now on.
  void bind(QLineEdit* edit, std::string& field);
  void bind(QPlainTextEdit* memo, std::vector<std::string>& field);
  void bind(QCheckBox* box, bool& field);
  // The preview: its menu entry, what it is told of the window, and an edit passed on to it.
  void addPreviewCommand();
  WindowPreview::Snapshot previewSnapshot() const;
  void previewEdited(const QString& what);

  WindowDialogs& dialogs_;
  platform::Disk& disk_;
  model::ProjectTree tree_;
  model::DocumentationSettings settings_;
  scan::ScanState state_;
  WindowPrompts prompts_;
  WindowFolderChooser folderChooser_;
  ProjectTreeModel treeModel_;
  FlatTreeModel flatTreeModel_;  // the rows BigTreeView1 shows, when the tree is big
  std::size_t bigTreeNodes_ = kBigTreeNodes;
  MemoryRecentProjectsStore windowRecentStore_;
  RecentProjects recent_;
  WindowProject project_;
  bool projectInUse_ = false;            // a project was opened, saved or begun with New
  bool showingProject_ = false;          // the controls are being filled from a project
  std::optional<QString> exportedSite_;  // the index page of the last export that completed

  QMenuBar* MainMenu = nullptr;
  QMenu* ProjectMenu = nullptr;
  QMenu* RecentMenu = nullptr;
  QAction* SaveAction = nullptr;
  QAction* OpenSiteAction = nullptr;
  QAction* PreviewAction = nullptr;
  std::unique_ptr<WindowPreview> preview_;  // while the preview runs; it ends with the window

  QTabWidget* PageControl1 = nullptr;
  // "Project"
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* CheckBox8 = nullptr;
  QPushButton* Button2 = nullptr;
  QTreeView* TreeView1 = nullptr;
  BigTreeView* BigTreeView1 = nullptr;  // in TreeView1's place when the tree is big
  // "Overview"
  QLabel* Label18 = nullptr;
  QLabel* Label19 = nullptr;
  QLabel* Label11 = nullptr;
  QLabel* Label12 = nullptr;
  QLabel* Label13 = nullptr;
  QLabel* Label14 = nullptr;
  QLabel* Label15 = nullptr;
  QLabel* Label16 = nullptr;
  QLabel* Label17 = nullptr;
  QLabel* Label21 = nullptr;
  QLabel* LabelDocumented = nullptr;  // "Documented: N of M (P %)", shown after a scan
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QLineEdit* Edit4 = nullptr;
  // "UML - Diagram"
  QCheckBox* CheckBox10 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QPushButton* Button3 = nullptr;
  QPlainTextEdit* Memo3 = nullptr;
  GraphPreview* graphPreview_ = nullptr;  // the include graph, where the program draws it
  // "Export"
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QCheckBox* CheckBox7 = nullptr;
  QCheckBox* CheckBox11 = nullptr;
  QCheckBox* CheckBox4 = nullptr;
  QCheckBox* CheckBox5 = nullptr;
  QCheckBox* CheckBox6 = nullptr;
  QCheckBox* CheckBox12 = nullptr;
  QCheckBox* CheckBox9 = nullptr;
  QPushButton* Button4 = nullptr;
  QLabel* Label31 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
};

}  // namespace tarsel::ui
