// The "UML - Diagram" tab: whether to include the diagram, its picture and its description, and
// room below them for what a capability adds.
#pragma once

#include <QObject>

#include "ui/window_services.h"

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarsel::ui {

class UmlTab : public QObject {
  Q_OBJECT

 public:
  explicit UmlTab(WindowServices services, QObject* parent = nullptr);

  QWidget* widget() const { return tab_; }
  // Puts a control across the tab below everything else, so that no control above it moves.
  void addBelow(QWidget* control);

 public slots:
  // "..." beside the picture (Button3).
  void choosePicture();
  // Greys the diagram's controls while the diagram is left out, keeping their texts.
  void showDiagramChoice();

 private:
  WindowServices services_;
  QWidget* tab_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QCheckBox* includeDiagramBox_ = nullptr;
  QLineEdit* pictureEdit_ = nullptr;
  QPushButton* choosePictureButton_ = nullptr;
  QPlainTextEdit* descriptionMemo_ = nullptr;
};

}  // namespace tarsel::ui
