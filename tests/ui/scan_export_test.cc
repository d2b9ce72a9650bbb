// Scanning and exporting from the window: what it shows afterwards, what it says, what it writes,
// and how it carries on after a file that cannot be read or written.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <cerrno>
#include <cstring>

#include "window_fixture.h"

using tarsel::testing::ProjectFolder;
using tarsel::testing::WindowFixture;

namespace {

// Compared as a whole with the questions the dialogs recorded, so a change in the window's wording
// must be made here too.
constexpr char kWdlQuestion[] = "There exists a \".wdl\" file. Do you want to include it?";

// A project whose declaration counts all differ, so that a count shown in the wrong label shows.
// Functions 3, actions 1, panels 5, variables 4, strings 6, texts 7, views 8.
void writeProject(const ProjectFolder& project) {
  // main.c includes "missing.h", which is never written, so that a scan meets one file it cannot
  // find. Its functions main and tick, with attack from enemy.c, make the 3; walk is the one
  // action.
  std::string main =
      "// The test game\r\n#include \"defs.h\"\r\n#include \"missing.h\"\r\n"
      "#include \"enemy.c\"\r\nfunction main() { // starts\r\n"
      "function tick() { // ticks\r\naction walk() { // walks\r\n";
  // Gives v0 to v3, the 4 variables seen when main.wdl is left out; its fog makes them 5 when it
  // is taken in.
  for (int i = 0; i < 4; ++i)
    main += "var v" + std::to_string(i) + " = " + std::to_string(i) + ";\r\n";
  project.write("main.c", main);
  // The panels, strings, texts and views of this header are counted but its function is not: the
  // scan test expects 3 functions, where counting this one would give 4.
  std::string defs = "function ignored_in_header() {\r\n";
  // The loop below appends a number to each prefix, so the first row gives "PANEL* p0 = { // one"
  // up to p4. Changing a count here means changing the numbers the scan test expects, and they
  // should stay different from one another.
  const std::pair<const char*, int> kinds[] = {
      {"PANEL* p", 5}, {"STRING* s", 6}, {"TEXT* t", 7}, {"VIEW* w", 8}};
  for (const auto& [prefix, count] : kinds)
    for (int i = 0; i < count; ++i) defs += prefix + std::to_string(i) + " = { // one\r\n";
  project.write("defs.h", defs);
  project.write("enemy.c", "function attack() { // attacks\r\n");
  project.write("main.wdl", "path \"gfx\";\r\nvar fog = 1; // fog\r\n");
}

// Looks at the direct children only and returns the first match, so of two siblings with the same
// text the second is never found. An invalid parent stands for the root, as usual in Qt models,
// and no match gives an invalid index.
QModelIndex childNamed(const QAbstractItemModel* model, const QModelIndex& parent,
                       const QString& text) {
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (index.data().toString() == text) return index;
  }
  return {};
}

// The node at a path of labels from the top, e.g. {"main", "Code", "enemy.c"}.
QModelIndex find(const QTreeView* view, const QStringList& path) {
  // Starts at the invalid index, the root, so an empty path returns the root itself. A label that
  // is not found also ends in an invalid index, which is why the tests check isValid() when they
  // ask whether a node is there.
  QModelIndex index;
  for (const QString& text : path) {
    index = childNamed(view->model(), index, text);
    if (!index.isValid()) return {};
  }
  return index;
}

// The texts of the direct children in row order, so that a comparison checks the order of the
// nodes too. With an empty path it lists the top-level rows.
QStringList childTexts(const QTreeView* view, const QStringList& path) {
  const QModelIndex parent = find(view, path);
  QStringList texts;
  for (int row = 0; row < view->model()->rowCount(parent); ++row)
    texts << view->model()->index(row, 0, parent).data().toString();
  return texts;
}

// Rows without children are skipped, as there is nothing to open below them. The search stops at
// the first closed row, and a tree without rows counts as expanded.
bool allExpanded(const QTreeView* view, const QModelIndex& parent = {}) {
  for (int row = 0; row < view->model()->rowCount(parent); ++row) {
    const QModelIndex index = view->model()->index(row, 0, parent);
    if (view->model()->hasChildren(index) &&
        (!view->isExpanded(index) || !allExpanded(view, index)))
      return false;
  }
  return true;
}

// Reads the labels in the order header files, code files, functions, actions, panels, variables,
// strings, texts, views, lines. The expected list in the scan test has the same order, which is
// not that of the label numbers.
QStringList shownCounts(WindowFixture& f) {
  QStringList counts;
  for (const char* name : {"Label18", "Label19", "Label11", "Label12", "Label13", "Label14",
                           "Label15", "Label16", "Label17", "Label21"})
    counts << f.control<QLabel>(name)->text();
  return counts;
}

// Types a new label for a node into the tree view's in-place editor and confirms it.
void editLabel(QTreeView* view, const QModelIndex& index, const QString& text) {
  view->setCurrentIndex(index);
  QTest::keyClick(view, Qt::Key_F2);  // the key that starts editing a label in place
  // An item view makes its editor a child of the viewport, so it can be found there without
  // knowing the delegate.
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  editor->selectAll();
  editor->insert(text);  // as typed over the selected label
  QTest::keyClick(editor, Qt::Key_Return);
  // Qt may delete the closed editor only when events are next handled. Without this wait, a second
  // editLabel() straight after could find the old editor and type into that.
  QTRY_VERIFY(!view->viewport()->findChild<QLineEdit*>() ||
              !view->viewport()->findChild<QLineEdit*>()->isVisible());
}

// The sources and the exported site lie in two folders, so that a file found in the site can only
// have come from an export.
struct ScanWindow : WindowFixture {
  ProjectFolder project;
  ProjectFolder site;

  ScanWindow() {
    // The window has to be on screen before a test sends keys to the in-place editor or measures
    // rows in the view.
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("window not shown");
  }
  QTreeView* tree() { return control<QTreeView>("TreeView1"); }
  // The click runs the scan before it returns, questions included, so a test sets dialogs.answer
  // and dialogs.whileAsking first and can check the result on the next line.
  void scan(const std::string& mainFile = "main.c") {
    control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path(mainFile)));
    control<QPushButton>("Button2")->click();
  }
  void exportSite() {
    // The folder is set before the click because the recorded dialogs hand it out as the user's
    // choice while the export runs.
    dialogs.folder = QString::fromStdString(site.path());
    control<QPushButton>("Button4")->click();
  }
};

}  // namespace

// Each test builds its own ScanWindow and folders, so no tree, disk setting or recorded dialog
// passes from one to the next. The application font is shared, which is why the test that enlarges
// it sets it back.
class ScanExportTest : public QObject {
  Q_OBJECT

 private slots:
  void scanShowsTreeCountsAndName_data() {
    QTest::addColumn<bool>("takeWdl");
    QTest::newRow(".wdl taken in") << true;
    QTest::newRow(".wdl left out") << false;
  }
  void scanShowsTreeCountsAndName() {
    QFETCH(bool, takeWdl);
    ScanWindow f;
    writeProject(f.project);
    f.dialogs.answer = takeWdl;
    // Typed before the scan to show that a finished scan replaces the name with that of the main
    // script, "main".
    f.control<QLineEdit>("Edit2")->setText(QStringLiteral("typed by the user"));
    f.scan();

    QCOMPARE(f.dialogs.questions, QStringList{kWdlQuestion});
    QCOMPARE(f.dialogs.messages.size(), 1);
    QVERIFY2(f.dialogs.messages[0].endsWith(
                 QStringLiteral("missing.h was not found! The file will be added anyway!")),
             qPrintable(f.dialogs.messages[0]));
    QVERIFY(f.dialogs.errors.isEmpty());

    QTreeView* view = f.tree();
    QCOMPARE(childTexts(view, {}), QStringList{"main"});
    QCOMPARE(childTexts(view, {"main"}), (QStringList{"Header", "Code"}));
    QCOMPARE(childTexts(view, {"main", "Header"}), (QStringList{"defs.h", "missing.h"}));
    // The ".wdl" file comes directly after the main script, ahead of the files that main.c
    // includes.
    const QStringList code =
        takeWdl ? QStringList{"main.c", "main.wdl", "enemy.c"} : QStringList{"main.c", "enemy.c"};
    QCOMPARE(childTexts(view, {"main", "Code"}), code);
    // A file that was not found still gets its eight sections.
    QCOMPARE(childTexts(view, {"main", "Header", "missing.h"}),
             (QStringList{"Functions", "Actions", "Panels", "Variables", "Texts", "Views",
                          "Bitmaps", "Strings"}));
    QCOMPARE(childTexts(view, {"main", "Code", "main.c", "Functions", "tick"}),
             QStringList{"// ticks"});
    QVERIFY(allExpanded(view));

    const auto& s = f.window.scanState().statistics;
    // The file and line counts are compared with the scan's own statistics, which shows that label
    // and state agree; the checks below then pin the two file counts to numbers.
    QCOMPARE(shownCounts(f),
             (QStringList{QString::number(s.headerFiles), QString::number(s.codeFiles), "3", "1",
                          "5", takeWdl ? "5" : "4", "6", "7", "8", QString::number(s.lines)}));
    QCOMPARE(s.headerFiles, 2);
    // Stays 2 for both rows of the test data, though the tree lists three files under "Code" when
    // main.wdl is taken in.
    QCOMPARE(s.codeFiles, 2);
    QVERIFY(s.lines > 0);
    QCOMPARE(f.control<QLineEdit>("Edit2")->text(), QStringLiteral("main"));
    QCOMPARE(f.window.settings().projectName, std::string("main"));
    // The one search folder comes from the line path "gfx"; in main.wdl.
    QCOMPARE(f.window.scanState().searchFolders.size(), takeWdl ? 1u : 0u);
  }

  void treeViewRepaintsWhileTheScanAsksItsQuestion() {
    ScanWindow f;
    writeProject(f.project);
    f.dialogs.answer = false;
    f.scan();  // a tree of many nodes, shown opened out
    // The next scan clears the tree and asks about the ".wdl" file of a much smaller project
    // while the view still holds the old shape; the window repaints behind the question.
    f.project.write("small.c", "var a = 1;\r\n");
    f.project.write("small.wdl", "var b = 2;\r\n");
    int repaints = 0;
    f.dialogs.answer = true;
    // Runs while the scan is waiting for its answer. grab() draws the window and its children at
    // once, so the view has to ask the model for rows in the middle of the scan.
    f.dialogs.whileAsking = [&] {
      f.window.grab();
      ++repaints;
    };
    f.scan("small.c");
    // One repaint also proves that the question was asked, and asked once; without it the test
    // would pass with nothing drawn.
    QCOMPARE(repaints, 1);
    QCOMPARE(childTexts(f.tree(), {"small", "Code"}), (QStringList{"small.c", "small.wdl"}));
  }

  void refusedScanChangesNothing() {
    ScanWindow f;
    writeProject(f.project);
    f.scan();
    const QStringList counts = shownCounts(f);
    const QStringList code = childTexts(f.tree(), {"main", "Code"});
    // A collapsed row and a typed name are what a rebuilt tree or a finished scan would undo, so
    // they show that the refused scan touched neither.
    f.tree()->collapse(find(f.tree(), {"main", "Header"}));
    f.control<QLineEdit>("Edit2")->setText(QStringLiteral("kept"));
    // The first scan left its message about missing.h, which would spoil the exact comparison
    // below.
    f.dialogs.messages.clear();

    f.scan("nothing.c");
    QCOMPARE(f.dialogs.messages, QStringList{"Files does not exist!"});
    QCOMPARE(shownCounts(f), counts);
    QCOMPARE(childTexts(f.tree(), {"main", "Code"}), code);
    QVERIFY(!f.tree()->isExpanded(find(f.tree(), {"main", "Header"})));
    QCOMPARE(f.control<QLineEdit>("Edit2")->text(), QStringLiteral("kept"));
  }

  void unreadableFileIsReportedAndTheWindowGoesOn() {
    ScanWindow f;
    writeProject(f.project);
    f.scan();
    const QStringList counts = shownCounts(f);
    f.control<QLineEdit>("Edit2")->setText(QStringLiteral("kept"));
    const std::string enemy = f.project.path("enemy.c");
    // The file is still in the folder, but the window's disk now refuses to read it, so the scan
    // fails on enemy.c after it has already added main.c.
    f.disk.unreadable.insert(enemy);

    f.scan();
    QCOMPARE(f.dialogs.errors.size(), 1);
    const QString error = f.dialogs.errors[0];
    QVERIFY2(error.contains(QString::fromStdString(enemy)), qPrintable(error));
    QVERIFY2(error.contains(QString::fromUtf8(std::strerror(EACCES))), qPrintable(error));
    // The tree as far as it was built, the counts and the name as they were.
    QVERIFY(find(f.tree(), {"main", "Code", "main.c"}).isValid());
    // The rows are new and therefore closed: they are opened out only once a scan has finished. A
    // refused scan, in contrast, leaves the old tree in place.
    QVERIFY(!f.tree()->isExpanded(find(f.tree(), {"main"})));
    QCOMPARE(shownCounts(f), counts);
    QCOMPARE(f.control<QLineEdit>("Edit2")->text(), QStringLiteral("kept"));

    f.disk.unreadable.clear();
    f.scan();
    // The list of errors is not cleared in between, so a size of still 1 means that the second try
    // reported nothing new.
    QCOMPARE(f.dialogs.errors.size(), 1);
    QCOMPARE(shownCounts(f), counts);
    QCOMPARE(f.control<QLineEdit>("Edit2")->text(), QStringLiteral("main"));
    QVERIFY(allExpanded(f.tree()));
  }

  void exportWritesTheSiteIntoTheChosenFolder() {
    ScanWindow f;
    writeProject(f.project);
    f.scan();
    // Set after the scan, so the headline on the page shows that the export uses what the field
    // holds at that time.
    f.control<QLineEdit>("Edit3")->setText(QStringLiteral("Headline of the test"));
    f.exportSite();

    QCOMPARE(f.dialogs.folderRequests.size(), 1u);
    QCOMPARE(f.dialogs.folderRequests[0].caption, QStringLiteral("Open folder"));
    QVERIFY(f.dialogs.folderRequests[0].allowNewFolders);
    QVERIFY(f.dialogs.errors.isEmpty());
    for (const char* file :
         {"doc.css", "img", "index.html", "main.c.html", "enemy.c.html", "defs.h.html"})
      QVERIFY2(f.site.exists(file), file);
    // A file that was not found is shown in the tree but gets no page.
    QVERIFY(!f.site.exists("missing.h.html"));
    QVERIFY(f.site.read("index.html").find("Headline of the test") != std::string::npos);
  }

  void exportCancelledOrBeforeAScan() {
    ScanWindow f;
    writeProject(f.project);
    f.exportSite();  // no scan yet
    QCOMPARE(f.dialogs.messages, QStringList{"Please click \"Extract excludes\" first!"});
    QVERIFY(!f.site.exists("index.html"));

    f.scan();
    f.dialogs.messages.clear();
    f.dialogs.folder.reset();
    // Clicked directly, since exportSite() would set the folder again and the chooser would no
    // longer be cancelled.
    f.control<QPushButton>("Button4")->click();  // the chooser cancelled
    // The first request is from the export before the scan: the folder is asked for even then, and
    // the message comes afterwards.
    QCOMPARE(f.dialogs.folderRequests.size(), 2u);
    QVERIFY(f.dialogs.messages.isEmpty() && f.dialogs.errors.isEmpty());
    QVERIFY(!f.site.exists("index.html"));
  }

  void unwritableSiteIsReportedAndTheWindowGoesOn() {
    ScanWindow f;
    writeProject(f.project);
    f.scan();
    // This relies on the export writing doc.css first and index.html second. If another file is
    // put ahead of them, the count and the names checked below have to follow.
    f.disk.writesBeforeFull = 1;  // the stylesheet, then the disk is full
    f.exportSite();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors[0].contains(QStringLiteral("index.html")),
             qPrintable(f.dialogs.errors[0]));
    QVERIFY2(f.dialogs.errors[0].contains(QString::fromUtf8(std::strerror(ENOSPC))),
             qPrintable(f.dialogs.errors[0]));
    QVERIFY(f.site.exists("doc.css") && !f.site.exists("index.html"));

    // A count of -1 lifts the limit. The second export goes into the same folder, over the
    // stylesheet left by the first.
    f.disk.writesBeforeFull = -1;
    f.exportSite();
    QCOMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.site.exists("index.html") && f.site.exists("main.c.html"));
  }

  void editedLabelIsUsedByTheExportUntilTheNextScan() {
    ScanWindow f;
    writeProject(f.project);
    // main.c does not include renamed.c, so the scan does not list it; it is there for the export
    // to read once a label names it.
    f.project.write("renamed.c", "// Renamed page\r\nfunction renamed_fn() { // r\r\n");
    f.scan();
    editLabel(f.tree(), find(f.tree(), {"main", "Code", "enemy.c"}), QStringLiteral("renamed.c"));
    QVERIFY(find(f.tree(), {"main", "Code", "renamed.c"}).isValid());

    f.exportSite();
    QVERIFY(f.site.exists("renamed.c.html"));
    QVERIFY(!f.site.exists("enemy.c.html"));
    // The text stands only in renamed.c, so the export read the file named by the edited label and
    // did not just rename the page of enemy.c.
    QVERIFY(f.site.read("renamed.c.html").find("Renamed page") != std::string::npos);

    f.scan();  // rebuilds the tree: the edit is gone
    QCOMPARE(childTexts(f.tree(), {"main", "Code"}),
             (QStringList{"main.c", "main.wdl", "enemy.c"}));
  }

  void aSelectedRowIsHighlightedAcrossTheTreeAtAnyWidth() {
    ScanWindow f;
    writeProject(f.project);
    f.dialogs.answer = false;
    f.scan();
    QTreeView* view = f.tree();
    const QModelIndex file = find(view, {"main", "Code", "enemy.c"});
    view->setCurrentIndex(file);
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    const int before = f.window.width();
    QApplication::setFont(large);
    QTRY_VERIFY(f.window.width() > before);  // the window widens for the larger font
    // QRect::right() is the last column inside the rectangle: in a viewport 200 wide, a row that
    // fills it ends at 199. The check is retried because the new layout arrives through the event
    // loop.
    QTRY_VERIFY(view->visualRect(file).right() >= view->viewport()->width() - 1);
    QApplication::setFont(normal);
    QTRY_COMPARE(f.window.width(), before);
    QTRY_VERIFY(view->visualRect(file).right() >= view->viewport()->width() - 1);
  }

  void labelsRoundTripTheirCodePage() {
    ScanWindow f;
    // One file mixes both encodings: \xE9 alone is é in Windows-1252, while \xC3\xAB is ë in
    // UTF-8. Both have to be shown properly and keep their own bytes.
    f.project.write("main.c",
                    "var caf\xE9 = 1; // Windows-1252\r\nvar zo\xC3\xAB = 2; // UTF-8\r\n");
    f.scan();
    QTreeView* view = f.tree();
    const QStringList variables = {"main", "Code", "main.c", "Variables"};
    QCOMPARE(childTexts(view, variables), (QStringList{"café", "zoë"}));
    // Returns the bytes stored in the tree, not the text on screen, as "café" looks the same in
    // either encoding.
    const auto nodeText = [&](const QString& label) {
      const QModelIndex index = find(view, variables + QStringList{label});
      const auto* model = qobject_cast<const tarsel::ui::ProjectTreeModel*>(view->model());
      return std::string(f.window.tree().text(model->nodeOf(index)));
    };

    editLabel(view, find(view, variables + QStringList{"café"}), QStringLiteral("café"));
    QCOMPARE(nodeText("café"), std::string("caf\xE9"));  // confirmed unchanged: same bytes
    editLabel(view, find(view, variables + QStringList{"café"}), QStringLiteral("café2"));
    // The literal is split because a hex escape takes in as many hex digits as follow: "\xA92"
    // would be read as one character.
    QCOMPARE(nodeText("café2"), std::string("caf\xC3\xA9"
                                            "2"));  // typed: UTF-8
    editLabel(view, find(view, variables + QStringList{"café2"}), QStringLiteral("café"));
    QCOMPARE(nodeText("café"), std::string("caf\xE9"));  // edited back: the original bytes
    editLabel(view, find(view, variables + QStringList{"zoë"}), QStringLiteral("zoë"));
    QCOMPARE(nodeText("zoë"), std::string("zo\xC3\xAB"));

    f.exportSite();
    const std::string page = f.site.read("main.c.html");
    QVERIFY(page.find("caf\xE9") != std::string::npos);
    // The UTF-8 form of é must not reach the page after the label was edited back. The ë of zoë
    // does not disturb this search, as its second byte is \xAB.
    QVERIFY(page.find("caf\xC3\xA9") == std::string::npos);
  }
};

// Creates the QApplication that the widgets need and runs the private slots, using a slot ending
// in _data to supply the rows for the test of that name.
QTEST_MAIN(ScanExportTest)
#include "scan_export_test.moc"
