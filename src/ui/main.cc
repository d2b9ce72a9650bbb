// tarseldoc-gui [PROJECT]: the window, with every default or with the project file named.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include "platform/disk.h"
#include "ui/main_window.h"
#include "ui/qt_window_dialogs.h"
#include "ui/recent_projects.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The name and version are set before the options are processed because --version prints them.
  QApplication::setApplicationName(QStringLiteral("tarseldoc-gui"));
  QApplication::setApplicationVersion(QStringLiteral(TARSEL_VERSION));
  QApplication::setApplicationDisplayName(QString::fromUtf8(tarsel::ui::kApplicationTitle));
  QApplication::setDesktopFileName(QStringLiteral("org.tarseldoc.TarselDocumentation"));
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/tarseldoc-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);

  QCommandLineParser options;
  options.setApplicationDescription(QString::fromUtf8(tarsel::ui::kApplicationTitle));
  options.addHelpOption();
  options.addVersionOption();
  options.addPositionalArgument(QStringLiteral("project"),
                                QStringLiteral("A project file to open, such as tarseldoc.toml."),
                                QStringLiteral("[project]"));
  // Ends the program itself after --help, --version or an unknown option, so no window is built
  // then.
  options.process(app);
  // showHelp() does not return: two or more arguments print the help and exit with status 2,
  // leaving at most one project below.
  if (options.positionalArguments().size() > 1) options.showHelp(2);

  // These three are declared before the window that is given them, so they are destroyed after it.
  tarsel::platform::RealDisk disk;
  tarsel::ui::QtWindowDialogs dialogs;
  tarsel::ui::SettingsRecentProjectsStore recent;
  tarsel::ui::TForm1 window(dialogs, disk, recent);
  window.show();
  // Without an argument the window keeps its defaults; constFirst() needs a list that is not
  // empty.
  if (!options.positionalArguments().isEmpty())
    window.openProject(options.positionalArguments().constFirst());
  return QApplication::exec();
}
