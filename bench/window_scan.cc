// tarsel_window_scan: times a scan in the window, from the click to the tree shown, the part of it
// after the scan (from the moment the tree model takes the new tree), and the longest time the
// window went without answering meanwhile (a 10 ms timer that should tick on).
//   QT_QPA_PLATFORM=offscreen tarsel_window_scan [--again] MAIN
// With --again, it scans a second time over the tree of the first and times that too.
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/disk.h"
#include "ui/main_window.h"
#include "ui/window_dialogs.h"

namespace {

// Answers the .wdl question with yes and takes every message without showing it.
class SilentDialogs : public tarsel::ui::WindowDialogs {
 public:
  std::optional<QString> openMainFile(QWidget*) override { return std::nullopt; }
  std::optional<QString> openPicture(QWidget*) override { return std::nullopt; }
  std::optional<QString> chooseFolder(QWidget*, const QString&, bool) override {
    return std::nullopt;
  }
  void inform(QWidget*, const QString&) override {}
  bool confirm(QWidget*, const QString&) override { return true; }
  void showError(QWidget*, const QString& text) override {
    std::fprintf(stderr, "error: %s\n", text.toLocal8Bit().constData());
  }
  void openWebPage(const QUrl&) override {}
  std::optional<QString> openProjectFile(QWidget*) override { return std::nullopt; }
  std::optional<QString> saveProjectFile(QWidget*, const QString&) override { return std::nullopt; }
  tarsel::ui::SaveChoice askSaveChanges(QWidget*, const QString&) override {
    return tarsel::ui::SaveChoice::Discard;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool again = argc == 3 && std::strcmp(argv[1], "--again") == 0;
  if (argc != 2 && !again) {
    std::fprintf(stderr, "Usage: tarsel_window_scan [--again] MAIN\n");
    return 2;
  }
  SilentDialogs dialogs;
  tarsel::platform::RealDisk disk;
  tarsel::ui::TForm1 window(dialogs, disk);
  window.show();
  window.findChild<QLineEdit*>(QStringLiteral("Edit1"))
      ->setText(QString::fromLocal8Bit(argv[argc - 1]));
  auto* view = window.findChild<QTreeView*>(QStringLiteral("TreeView1"));

  QElapsedTimer sinceTick;
  qint64 longestGap = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout,
                   [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
  ticker.start(10);
  QElapsedTimer clock;
  qint64 scanned = -1;
  QObject::connect(view->model(), &QAbstractItemModel::modelAboutToBeReset,
                   [&] { scanned = clock.elapsed(); });
  int runs = again ? 2 : 1;
  std::function<void()> run = [&] {
    clock.start();
    sinceTick.start();
    longestGap = 0;
    window.findChild<QPushButton*>(QStringLiteral("Button2"))->click();
    view->repaint();  // the tree shown
    const qint64 shown = clock.elapsed();
    QTimer::singleShot(0, [&, shown] {
      longestGap = std::max(longestGap, sinceTick.elapsed());
      std::printf(
          "%s%lld ms scan and tree shown (%lld ms scan, %lld ms after), %lld ms longest without "
          "an answer, %zu nodes\n",
          again && runs == 1 ? "again: " : "", static_cast<long long>(shown),
          static_cast<long long>(scanned), static_cast<long long>(shown - scanned),
          static_cast<long long>(longestGap), window.tree().nodeCount());
      if (--runs > 0)
        QTimer::singleShot(0, run);
      else
        app.quit();
    });
  };
  QTimer::singleShot(0, run);
  return app.exec();
}
