// tarsel_window_scan: times a scan in the window, from the click to the tree shown, the part of it
// after the scan (from the moment the tree model takes the new tree), and the longest time the
// window went without answering meanwhile (a 10 ms timer that should tick on).
//   QT_QPA_PLATFORM=offscreen tarsel_window_scan [--again] [--toggle] MAIN
// With --again, it scans a second time over the tree of the first and times that too. With
// --toggle, it then closes and opens again the top node and the first file node, shown.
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
#include "ui/big_tree_view.h"
#include "ui/flat_tree_model.h"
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
  bool again = false;
  bool toggle = false;
  int arg = 1;
  for (; arg < argc - 1; ++arg) {
    if (std::strcmp(argv[arg], "--again") == 0)
      again = true;
    else if (std::strcmp(argv[arg], "--toggle") == 0)
      toggle = true;
    else
      break;
  }
  if (arg != argc - 1) {
    std::fprintf(stderr, "Usage: tarsel_window_scan [--again] [--toggle] MAIN\n");
    return 2;
  }
  SilentDialogs dialogs;
  tarsel::platform::RealDisk disk;
  tarsel::ui::TForm1 window(dialogs, disk);
  window.show();
  window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QString::fromLocal8Bit(argv[arg]));
  auto* view = window.findChild<QTreeView*>(QStringLiteral("TreeView1"));
  auto* bigView = window.findChild<tarsel::ui::BigTreeView*>(QStringLiteral("BigTreeView1"));
  // The view that shows the tree: the tree view, or the big one in its place.
  const auto shownView = [&]() -> QAbstractItemView* {
    return bigView && !bigView->isHidden() ? static_cast<QAbstractItemView*>(bigView) : view;
  };
  // Closes and opens again the node of a row of the big view, each time until it has painted.
  const auto timeToggle = [&](const char* what, int row) {
    const QModelIndex index = bigView->model()->index(row, 0);
    for (const bool open : {false, true}) {
      QElapsedTimer toggled;
      toggled.start();
      bigView->setOpen(index, open);
      bigView->repaint();
      std::printf("%s %s: %lld ms\n", open ? "open" : "close", what,
                  static_cast<long long>(toggled.elapsed()));
    }
  };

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
    shownView()->repaint();  // the tree shown
    const qint64 shown = clock.elapsed();
    QTimer::singleShot(0, [&, shown] {
      longestGap = std::max(longestGap, sinceTick.elapsed());
      std::printf(
          "%s%lld ms scan and tree shown (%lld ms scan, %lld ms after), %lld ms longest without "
          "an answer, %zu nodes\n",
          again && runs == 1 ? "again: " : "", static_cast<long long>(shown),
          static_cast<long long>(scanned), static_cast<long long>(shown - scanned),
          static_cast<long long>(longestGap), window.tree().nodeCount());
      if (--runs > 0) {
        QTimer::singleShot(0, run);
        return;
      }
      if (toggle && shownView() == bigView) {
        // The project node, then the first file of the first section below it.
        timeToggle("top node", 0);
        timeToggle("a file node", 2);
      }
      app.quit();
    });
  };
  QTimer::singleShot(0, run);
  return app.exec();
}
