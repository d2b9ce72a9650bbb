// Shows the real window and saves a picture of each tab: first as it opens, then after a scan of
// the bundled example. Fails when a control is cut off.
//   window_screenshots OUTPUT_FOLDER [MAIN_FILE] [--point-size N]
// --point-size gives the whole application a font of that size, as a desktop setting would.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <cstdio>

#include "fake_dialogs.h"
#include "layout_check.h"
#include "platform/disk.h"
#include "ui/main_window.h"

namespace {

bool shoot(tarsel::ui::TForm1& window, const QString& folder, const QString& prefix) {
  auto* tabs = window.findChild<QTabWidget*>();
  bool ok = true;
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    QTest::qWait(50);
    QString slug = tabs->tabText(i).toLower();
    slug.remove(' ');
    const QString file = QStringLiteral("%1/%2-%3-%4.png").arg(folder, prefix).arg(i + 1).arg(slug);
    if (!window.grab().save(file)) {
      std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
      ok = false;
    }
  }
  tabs->setCurrentIndex(0);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(tarsel::ui::kApplicationTitle));
  QStringList args = QApplication::arguments();
  if (const qsizetype at = args.indexOf(QStringLiteral("--point-size"));
      at > 0 && at + 1 < args.size()) {
    QFont font = QApplication::font();
    font.setPointSizeF(args[at + 1].toDouble());
    QApplication::setFont(font);
    args.remove(at, 2);
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: window_screenshots OUTPUT_FOLDER [MAIN_FILE]\n");
    return 2;
  }
  const QString folder = args[1];
  QDir().mkpath(folder);

  tarsel::platform::RealDisk disk;
  tarsel::testing::FakeDialogs dialogs;  // takes the ".wdl" file in, as a user would
  tarsel::ui::TForm1 window(dialogs, disk);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "the window was not shown\n");
    return 1;
  }
  std::printf("window %dx%d, font %s\n", window.width(), window.height(),
              qPrintable(QApplication::font().toString()));
  auto* tabs = window.findChild<QTabWidget*>();
  for (int i = 0; i < tabs->count(); ++i)
    std::printf("  tab %s needs %dx%d\n", qPrintable(tabs->tabText(i)),
                tabs->widget(i)->minimumSizeHint().width(),
                tabs->widget(i)->minimumSizeHint().height());
  bool ok = shoot(window, folder, QStringLiteral("start"));

  if (args.size() > 2) {
    dialogs.mainFile = args[2];
    window.Button1Click();
    window.Button2Click();
    for (const QString& text : dialogs.messages + dialogs.errors)
      std::printf("message: %s\n", qPrintable(text));
    ok = shoot(window, folder, QStringLiteral("scanned")) && ok;
  }

  const QStringList cutOff = tarsel::testing::cutOffControls(&window);
  for (const QString& problem : cutOff) std::fprintf(stderr, "cut off: %s\n", qPrintable(problem));
  return ok && cutOff.isEmpty() ? 0 : 1;
}
