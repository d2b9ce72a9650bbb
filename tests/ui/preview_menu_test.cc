// Project ▸ "Preview in browser": the preview starts for the window's settings, the browser is
// sent to it, edits in the window reach the exported pages, and it ends with the window.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <filesystem>

#include "ui/preview/preview_command.h"
#include "window_fixture.h"

using tarsel::testing::findNode;
using tarsel::testing::ProjectFolder;
using tarsel::testing::WindowFixture;

namespace {

std::string pageIn(const std::string& folder, const char* name) {
  tarsel::platform::RealDisk disk;
  try {
    return disk.readFile(folder + name);
  } catch (const tarsel::platform::FileError&) {
    return {};
  }
}

}  // namespace

class PreviewMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void previewFollowsTheWindowAndEndsWithIt() {
    ProjectFolder project;
    project.write("main.c", "// The game\nfunction main() { // starts it\n}\n");
    std::string folder;
    {
      auto f = std::make_unique<WindowFixture>();
      f->control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
      auto* preview = f->window.findChild<QAction*>(QStringLiteral("actionPreviewInBrowser"));
      QVERIFY(preview);
      QCOMPARE(preview->text(), QStringLiteral("Preview in &browser"));
      preview->trigger();
      QVERIFY2(f->dialogs.errors.isEmpty(), qPrintable(f->dialogs.errors.join('\n')));
      QCOMPARE(f->dialogs.webPages.size(), 1);
      const QUrl url = f->dialogs.webPages.front();
      QCOMPARE(url.scheme(), QStringLiteral("http"));
      QCOMPARE(url.host(), QStringLiteral("127.0.0.1"));
      // The address is said, where it can be copied, should no browser have opened.
      QCOMPARE(f->dialogs.addresses, QStringList{url.toString()});
      QVERIFY(f->dialogs.messages.back().contains(url.toString()));
      // The page as exported into the preview's own folder.
      const auto* command = f->window.findChild<tarsel::ui::PreviewCommand*>();
      QVERIFY(command && command->preview());
      folder = command->preview()->folder();
      QCOMPARE(QString::fromStdString(command->preview()->url()), url.toString());
      QVERIFY(pageIn(folder, "main.c.html").find("starts it") != std::string::npos);
      QVERIFY(!folder.empty());
      // An edit in the window shows up in the preview.
      f->control<QLineEdit>("Edit3")->setText(QStringLiteral("Headline from the window"));
      QTRY_VERIFY_WITH_TIMEOUT(
          pageIn(folder, "index.html").find("Headline from the window") != std::string::npos,
          10000);
      // Asked again, the browser goes to the same preview.
      preview->trigger();
      QCOMPARE(f->dialogs.webPages.size(), 2);
      QCOMPARE(f->dialogs.webPages.back(), url);
      QCOMPARE(f->dialogs.addresses.size(), 1);  // said once
    }
    // The window is gone: so are the preview and its folder.
    QVERIFY(!std::filesystem::exists(folder));
  }

  // With "Draw the include graph" checked, the preview serves the graph and the UML page as
  // "Export as html" writes them, whether the box was checked before the preview started or
  // while it runs.
  void thePreviewDrawsTheIncludeGraphAsTheExportDoes_data() {
    QTest::addColumn<bool>("checkedFirst");
    QTest::newRow("checked before") << true;
    QTest::newRow("checked while it runs") << false;
  }
  void thePreviewDrawsTheIncludeGraphAsTheExportDoes() {
    QFETCH(bool, checkedFirst);
    ProjectFolder project;
    ProjectFolder site;
    project.write("main.c", "#include \"defs.h\"\nfunction main() { // starts it\n}\n");
    project.write("defs.h", "var speed = 1; // how fast\n");
    WindowFixture f;
    auto* box = f.window.findChild<QCheckBox*>(QStringLiteral("CheckBoxIncludeGraph"));
    if (!box) QSKIP("the window is built without the include graph");
    f.control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
    f.control<QPushButton>("Button2")->click();
    if (checkedFirst) box->setChecked(true);
    f.window.findChild<QAction*>(QStringLiteral("actionPreviewInBrowser"))->trigger();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    const std::string folder =
        f.window.findChild<tarsel::ui::PreviewCommand*>()->preview()->folder();
    if (!checkedFirst) {
      QVERIFY(pageIn(folder, "include-graph.svg").empty());
      box->setChecked(true);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!pageIn(folder, "include-graph.svg").empty(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!pageIn(folder, "uml.html").empty(), 10000);

    f.dialogs.folder = QString::fromStdString(site.path());
    f.control<QPushButton>("Button4")->click();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    QCOMPARE(pageIn(folder, "include-graph.svg"), pageIn(site.path(), "include-graph.svg"));
    QCOMPARE(pageIn(folder, "uml.html"), pageIn(site.path(), "uml.html"));
  }

  void labelsEditedInTheTreeReachTheirOwnNodes() {
    // The header is met after the code file: its nodes were added last but come first in the
    // tree, so a node's id is not its place in the tree's order.
    ProjectFolder project;
    project.write("main.c", "function main() { // starts it\n}\n#include \"defs.h\"\n");
    project.write("defs.h", "var speed = 1; // how fast\nvar size = 2; // how big\n");
    WindowFixture f;
    f.control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
    f.control<QPushButton>("Button2")->click();
    QAbstractItemModel* tree = f.control<QTreeView>("TreeView1")->model();
    const QStringList variables = {"main", "Header", "defs.h", "Variables"};
    const QModelIndex speed = findNode(tree, variables + QStringList{"speed"});
    QVERIFY(speed.isValid());
    QVERIFY(tree->setData(speed, QStringLiteral("velocity"), Qt::EditRole));

    // Edited before the preview starts, and while it runs.
    f.window.findChild<QAction*>(QStringLiteral("actionPreviewInBrowser"))->trigger();
    QVERIFY2(f.dialogs.errors.isEmpty(), qPrintable(f.dialogs.errors.join('\n')));
    const std::string folder =
        f.window.findChild<tarsel::ui::PreviewCommand*>()->preview()->folder();
    QVERIFY(pageIn(folder, "defs.h.html").find("velocity") != std::string::npos);
    QVERIFY(pageIn(folder, "main.c.html").find("starts it") != std::string::npos);
    QVERIFY(tree->setData(findNode(tree, variables + QStringList{"size"}), QStringLiteral("extent"),
                          Qt::EditRole));
    QTRY_VERIFY_WITH_TIMEOUT(pageIn(folder, "defs.h.html").find("extent") != std::string::npos,
                             10000);
    QVERIFY(pageIn(folder, "defs.h.html").find("velocity") != std::string::npos);
  }
};

QTEST_MAIN(PreviewMenuTest)
#include "preview_menu_test.moc"
