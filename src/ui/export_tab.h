// The "Export" tab: which parts the pages show, the export button, the link to page templates
// and the instructions.
#pragma once

#include <QObject>
#include <array>

#include "ui/window_prompts.h"
#include "ui/window_services.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace tarsel::ui {

class ExportTab : public QObject {
  Q_OBJECT

 public:
  explicit ExportTab(WindowServices services, QObject* parent = nullptr);

  QWidget* widget() const { return tab_; }

 public slots:
  // "Export as html" (Button4): asks for a folder and writes the site into it.
  void exportSite();
  // "Export bitmaps" clicked: "Show bitmaps in documentation" follows it.
  void exportBitmapsClicked();
  void openTemplatesSite();

 protected:
  // The link to the templates: red while the pointer is over it, opened by a click.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void colourLink(Qt::GlobalColor colour);

  WindowServices services_;
  WindowFolderChooser folderChooser_;
  QWidget* tab_ = nullptr;
  QCheckBox* exportBitmapsBox_ = nullptr;
  QCheckBox* showBitmapsBox_ = nullptr;
  QPushButton* exportButton_ = nullptr;
  QLabel* templatesLink_ = nullptr;
  QGroupBox* instructionsGroup_ = nullptr;
  QTextEdit* instructionsText_ = nullptr;
};

}  // namespace tarsel::ui
