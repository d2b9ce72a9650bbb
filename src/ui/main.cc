// tarseldoc-gui: the window. It takes no command-line arguments and starts with every default.
#include <QApplication>
#include <QIcon>

#include "platform/disk.h"
#include "ui/main_window.h"
#include "ui/qt_window_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("tarseldoc-gui"));
  QApplication::setApplicationDisplayName(QString::fromUtf8(tarsel::ui::kApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("org.tarseldoc.TarselDocumentation"));
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/tarseldoc-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);

  tarsel::platform::RealDisk disk;
  tarsel::ui::QtWindowDialogs dialogs;
  tarsel::ui::TForm1 window(dialogs, disk);
  window.show();
  return QApplication::exec();
}
