// Progress of a scan or export run from the window: after a moment, a dialog with the files read,
// the lines and the file at hand, and a Cancel button. The work runs on the window's thread and
// lets the window redraw and answer between files, so the prompts it raises reach the user in
// the order they always did.
#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

#include "scan/progress.h"

class QProgressDialog;
class QWidget;

namespace tarsel::ui {

class WorkProgress : public scan::Progress {
 public:
  // How long the work runs before the dialog shows, and how often the window gets its turn.
  static constexpr std::chrono::milliseconds kShowAfter{400};
  static constexpr std::chrono::milliseconds kTurn{40};

  WorkProgress(QWidget* window, QString title);
  ~WorkProgress() override;
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  void step(std::string_view file, std::int64_t lines) override;
  bool cancelled() override;

  // As the dialog's Cancel button does: the work stops at the next file or page.
  void cancel() { cancelled_ = true; }
  // The progress of the work under way in the window, if any.
  static WorkProgress* running();

 private:
  void takeTurn();

  QWidget* window_;
  QString title_;
  std::int64_t files_ = 0;
  std::int64_t lines_ = 0;
  QString file_;
  bool cancelled_ = false;
  bool started_ = false;  // the clock starts at the first file, after any question or chooser
  std::chrono::steady_clock::time_point start_, nextTurn_;
  WorkProgress* outer_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace tarsel::ui
