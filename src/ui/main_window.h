// The main window, the whole user interface: four tabs in which the user names the main script
// file, runs the scan, reads the counts, types the texts for the pages, picks the UML diagram and
// sets the export options, and from which the export starts. Controls and handlers carry the names
// under which the window is described (Edit1, Button2Click, ...), so the two read side by side.
#pragma once

#include <QWidget>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_state.h"
#include "ui/project_tree_model.h"
#include "ui/window_dialogs.h"
#include "ui/window_prompts.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeView;

namespace tarsel::ui {

class GraphPreview;

// The client area the window is designed for; it grows only where the font needs more room.
inline constexpr int kClientWidth = 494;
inline constexpr int kClientHeight = 366;

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  TForm1(WindowDialogs& dialogs, platform::Disk& disk, QWidget* parent = nullptr);

  // What the window owns for the life of the process; scanning and export work on these.
  const model::ProjectTree& tree() const { return tree_; }
  const model::DocumentationSettings& settings() const { return settings_; }
  const scan::ScanState& scanState() const { return state_; }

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void FormCreate();
  QWidget* buildProjectTab();
  QWidget* buildOverviewTab();
  QWidget* buildUmlTab();
  QWidget* buildExportTab();
  void fixSize();
  void showCounts();
  void reportError(const std::exception& error);
  // Keeps a settings field equal to its control from now on.
  void bind(QLineEdit* edit, std::string& field);
  void bind(QPlainTextEdit* memo, std::vector<std::string>& field);
  void bind(QCheckBox* box, bool& field);

  WindowDialogs& dialogs_;
  platform::Disk& disk_;
  model::ProjectTree tree_;
  model::DocumentationSettings settings_;
  scan::ScanState state_;
  WindowPrompts prompts_;
  WindowFolderChooser folderChooser_;
  ProjectTreeModel treeModel_;

  QTabWidget* PageControl1 = nullptr;
  // "Project"
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* CheckBox8 = nullptr;
  QPushButton* Button2 = nullptr;
  QTreeView* TreeView1 = nullptr;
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
