// Coverage in the window: the total under the counts and the undocumented declarations marked in
// the tree, their labels untouched.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include "window_fixture.h"

using tarsel::testing::findNode;
using tarsel::testing::ProjectFolder;
using tarsel::testing::WindowFixture;

namespace {

// Fills a project folder with small sources, runs the window on it by setting Edit1 and clicking
// Button2, then compares LabelDocumented and the tree's model with what the sources hold. The
// fixture's dialogs are set beforehand, because the window asks them while the click or the action
// is still running. A node counts as marked when its index has any value for the foreground role,
// so the tests do not depend on the colour.
bool marked(const QModelIndex& index) {
  return index.data(Qt::ForegroundRole).isValid();
}

}  // namespace

class CoverageWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void totalAndMarks() {
    WindowFixture f;
    ProjectFolder project;
    // The total is counted over main, tick and speed here and name and t in defs.h. Only main and
    // name have a comment with words, which gives 2 of 5.
    project.write("main.c",
                  "#include \"defs.h\"\r\n#include \"defs.h\"\r\nfunction main() { // starts\r\n"
                  "function tick() {\r\nvar speed; // no value, so the page shows no comment\r\n");
    project.write("defs.h", "STRING* name = \"Hero\"; // the hero's name\r\nTEXT* t = { //\r\n");
    // Each question is answered No, and defs.h, though included twice, adds its two declarations
    // once. Added twice, they would make the total 3 of 7.
    f.dialogs.answer = false;
    auto* total = f.control<QLabel>("LabelDocumented");
    // No total is shown before the first run.
    QVERIFY(total->isHidden());
    f.control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
    f.control<QPushButton>("Button2")->click();

    QVERIFY(!total->isHidden());
    QCOMPARE(total->text(), QStringLiteral("Documented: 2 of 5 (40.00 %)"));

    const QAbstractItemModel* model = f.control<QTreeView>("TreeView1")->model();
    const struct {
      QStringList path;
      bool undocumented;
    } nodes[] = {
        {{"main", "Code", "main.c", "Functions", "main"}, false},
        {{"main", "Code", "main.c", "Functions", "tick"}, true},
        {{"main", "Code", "main.c", "Variables", "speed"}, true},
        {{"main", "Header", "defs.h", "Strings", "name"}, false},
        {{"main", "Header", "defs.h", "Texts", "t"}, true},
        // Only declarations are marked: not their details, files or categories.
        {{"main", "Code", "main.c", "Variables", "speed",
          "// no value, so the page shows no comment"},
         false},
        {{"main", "Code", "main.c", "Functions"}, false},
        {{"main", "Code", "main.c"}, false},
    };
    for (const auto& node : nodes) {
      const QModelIndex index = findNode(model, node.path);
      QVERIFY2(index.isValid(), qPrintable(node.path.join('/')));
      QCOMPARE(marked(index), node.undocumented);
      QCOMPARE(index.data().toString(), node.path.back());  // the label as it was
    }

    // A comment edited in place to say something makes its declaration documented on the page.
    QAbstractItemModel* editable = f.control<QTreeView>("TreeView1")->model();
    // The bare "//" is a child node of t. Giving it words through the model, as an edit in the
    // tree does, takes the mark off t without another click on Button2.
    const QModelIndex comment = findNode(model, {"main", "Header", "defs.h", "Texts", "t", "//"});
    QVERIFY(editable->setData(comment, QStringLiteral("// a greeting"), Qt::EditRole));
    QVERIFY(!marked(findNode(model, {"main", "Header", "defs.h", "Texts", "t"})));
  }

  void theTotalGoesWithTheProjectItWasFor_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("new") << "actionNewProject";
    QTest::newRow("open") << "actionOpenProject";
  }

  void theTotalGoesWithTheProjectItWasFor() {
    QFETCH(QString, action);
    WindowFixture f;
    ProjectFolder project;
    project.write("main.c", "function main() { // starts\r\nfunction tick() {\r\n");
    project.write("other.toml", "main = \"main.c\"\n");
    f.control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
    f.control<QPushButton>("Button2")->click();
    auto* total = f.control<QLabel>("LabelDocumented");
    QCOMPARE(total->text(), QStringLiteral("Documented: 1 of 2 (50.00 %)"));
    // The fake answers Cancel unless told otherwise. Discard lets the action go on without saving
    // the scanned project.
    f.dialogs.saveChoice = tarsel::ui::SaveChoice::Discard;
    f.dialogs.projectToOpen = QString::fromStdString(project.path("other.toml"));
    f.window.findChild<QAction*>(action)->trigger();
    // other.toml names the same main.c, yet after opening it the label reads 0 and the total is
    // hidden: the figures of the earlier run are not carried over.
    QCOMPARE(f.control<QLabel>("Label11")->text(), QStringLiteral("0"));
    QVERIFY(total->isHidden());
  }
};

QTEST_MAIN(CoverageWindowTest)
#include "coverage_window_test.moc"
