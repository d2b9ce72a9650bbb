#include "ui/work_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "ui/byte_text.h"

namespace tarsel::ui {

namespace {
WorkProgress* runningNow = nullptr;
}  // namespace

WorkProgress::WorkProgress(QWidget* window, QString title)
    : window_(window), title_(std::move(title)), outer_(runningNow) {
  runningNow = this;
}

WorkProgress::~WorkProgress() {
  runningNow = outer_;
}

WorkProgress* WorkProgress::running() {
  return runningNow;
}

void WorkProgress::step(std::string_view file, std::int64_t lines) {
  ++files_;
  lines_ += lines;
  // The end of a long path says most; a label that grows with the path would make the dialog
  // grow and lay out again at every turn.
  constexpr std::size_t kShown = 80;
  file_ = file.size() > kShown
              ? QStringLiteral("...") + showBytes(file.substr(file.size() - kShown))
              : showBytes(file);
  takeTurn();
}

bool WorkProgress::cancelled() {
  takeTurn();
  return cancelled_;
}

void WorkProgress::takeTurn() {
  const auto now = std::chrono::steady_clock::now();
  if (!started_) {
    started_ = true;
    start_ = now;
    nextTurn_ = now + kTurn;
    return;
  }
  if (now < nextTurn_) return;
  nextTurn_ = now + kTurn;
  if (!dialog_ && now - start_ >= kShowAfter) {
    // Modal to the window: it keeps redrawing, but no second scan or export starts meanwhile.
    dialog_ = std::make_unique<QProgressDialog>(window_);
    dialog_->setObjectName(QStringLiteral("WorkProgress"));
    dialog_->setWindowTitle(title_);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setRange(0, 0);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    QObject::connect(dialog_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
    dialog_->show();
  }
  if (dialog_) {
    const QString counts = lines_ > 0 ? QStringLiteral("%1 files, %2 lines").arg(files_).arg(lines_)
                                      : QStringLiteral("%1 files").arg(files_);
    dialog_->setLabelText(counts + QLatin1Char('\n') + file_);
    QCoreApplication::processEvents();
  } else {
    // Before the dialog is there, clicks wait: only redraws and timers are served.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

}  // namespace tarsel::ui
