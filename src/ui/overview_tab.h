// The "Overview" tab: the counts of the last scan on the left, the texts for the pages on the
// right, and room below the counts for what a capability adds to them.
#pragma once

#include <QObject>
#include <array>

#include "ui/window_services.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace tarsel::ui {

class OverviewTab : public QObject {
  Q_OBJECT

 public:
  explicit OverviewTab(WindowServices services, QObject* parent = nullptr);

  QWidget* widget() const { return tab_; }
  // The counts of the document's scan state.
  void showCounts();
  // After a scan: its counts and the project name it found.
  void showScan();
  // Puts a line across the tab below everything else.
  void addLine(QWidget* line);

 private:
  WindowServices services_;
  QWidget* tab_ = nullptr;
  QVBoxLayout* page_ = nullptr;
  // Header files, code files, functions, actions, panels, variables, strings, texts, views, lines.
  std::array<QLabel*, 10> countLabels_{};
  QLineEdit* headlineEdit_ = nullptr;
  QLineEdit* projectNameEdit_ = nullptr;
  QPlainTextEdit* descriptionMemo_ = nullptr;
  QPlainTextEdit* teamMemo_ = nullptr;
  QLineEdit* footlineEdit_ = nullptr;
};

}  // namespace tarsel::ui
