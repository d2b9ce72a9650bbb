// The Project tab showing a tree through the big tree view (its threshold lowered to one node):
// every node in its place, the keys and clicks of the tree view doing what they do there, an edit
// reaching the tree and the export, and a new scan replacing the rows or going back to the tree
// view.
#include "ui/big_tree_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <functional>

#include "ui/byte_text.h"
#include "ui/flat_tree_model.h"
#include "ui/project_tab.h"
#include "ui/work_progress.h"
#include "window_fixture.h"

using tarsel::testing::FakeDialogs;
using tarsel::testing::ProjectFolder;
using tarsel::ui::BigTreeView;

namespace {

void writeProject(const ProjectFolder& project) {
  project.write("main.c",
                "// The test game\r\n#include \"defs.h\"\r\n#include \"enemy.c\"\r\n"
                "function main() { // starts\r\nvar caf\xE9 = 1; // Windows-1252\r\n");
  project.write("defs.h", "PANEL* hud = { // the hud\r\nSTRING* name = \"x\"; // a name\r\n");
  project.write("enemy.c", "function attack() { // attacks\r\naction walk() { // walks\r\n");
}

// A disk that presses Cancel, when told, after a number of readings.
class CancellingDisk : public tarsel::platform::RealDisk {
 public:
  int cancelAfterRead = -1;
  std::string readStart(std::string_view path, std::size_t limit) override {
    std::string bytes = RealDisk::readStart(path, limit);
    if (--cancelAfterRead == 0)
      if (tarsel::ui::WorkProgress* running = tarsel::ui::WorkProgress::running())
        running->cancel();
    return bytes;
  }
};

struct Window {
  FakeDialogs dialogs;
  CancellingDisk disk;
  tarsel::ui::MemoryRecentProjectsStore recent;
  tarsel::ui::TForm1 window{dialogs, disk, recent};
  ProjectFolder project;
  ProjectFolder site;

  template <class Control>
  Control* control(const char* name) {
    auto* c = window.findChild<Control*>(QString::fromLatin1(name));
    if (!c) qFatal("no control %s", name);
    return c;
  }

  explicit Window(std::size_t bigFrom) {
    window.setBigTreeThreshold(bigFrom);
    writeProject(project);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("window not shown");
    scan();
  }
  void scan() {
    control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
    control<QPushButton>("Button2")->click();
  }
  BigTreeView* big() { return control<BigTreeView>("BigTreeView1"); }
  QTreeView* small() { return control<QTreeView>("TreeView1"); }
  // The view that shows the tree.
  QAbstractItemView* view() {
    return big()->isVisible() ? static_cast<QAbstractItemView*>(big()) : small();
  }
  // The index that shows a node, by its labels from the top ("main/Code/enemy.c").
  QModelIndex find(const QString& path) {
    QAbstractItemModel* model = view()->model();
    QModelIndex index;
    if (view() == big()) {
      const QStringList names = path.split(QLatin1Char('/'));
      int depth = 0;
      for (int row = 0; row < model->rowCount() && depth < names.size(); ++row) {
        if (big()->treeModel()->level(row) == depth &&
            model->index(row, 0).data().toString() == names[depth]) {
          index = model->index(row, 0);
          ++depth;
        }
      }
      return depth == names.size() ? index : QModelIndex();
    }
    for (const QString& name : path.split(QLatin1Char('/'))) {
      const QModelIndex parent = index;
      index = {};
      for (int row = 0; row < model->rowCount(parent) && !index.isValid(); ++row)
        if (model->index(row, 0, parent).data().toString() == name)
          index = model->index(row, 0, parent);
      if (!index.isValid()) return {};
    }
    return index;
  }
  // The rows shown, "level text" each, and the current one last, as either view shows them.
  QStringList shown() {
    QStringList rows;
    QString current;
    if (view() == big()) {
      const tarsel::ui::FlatTreeModel* model = big()->treeModel();
      for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringLiteral("%1 %2")
                    .arg(model->level(row))
                    .arg(model->index(row).data().toString());
      const QModelIndex at = big()->currentIndex();
      if (at.isValid()) current = rows[at.row()];
    } else {
      std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent,
                                                              int level) {
        for (int row = 0; row < small()->model()->rowCount(parent); ++row) {
          const QModelIndex index = small()->model()->index(row, 0, parent);
          rows << QStringLiteral("%1 %2").arg(level).arg(index.data().toString());
          if (index == small()->currentIndex()) current = rows.back();
          if (small()->isExpanded(index)) walk(index, level + 1);
        }
      };
      walk({}, 0);
    }
    return rows << QStringLiteral("current: ") + current;
  }
  // Clicks a node's open/close indicator, in the column before its label.
  void clickIndicator(const QModelIndex& index) {
    view()->scrollTo(index);
    const QRect label = view()->visualRect(index);
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                      QPoint(label.left() - BigTreeView::kIndentation / 2, label.center().y()));
  }
};

// Types a new label into the view's in-place editor and confirms it.
void editLabel(QAbstractItemView* view, const QModelIndex& index, const QString& text) {
  view->setCurrentIndex(index);
  QTest::keyClick(view, Qt::Key_F2);
  auto* editor = view->viewport()->findChild<QLineEdit*>();
  QVERIFY(editor);
  editor->selectAll();
  editor->insert(text);
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY(!view->viewport()->findChild<QLineEdit*>() ||
              !view->viewport()->findChild<QLineEdit*>()->isVisible());
}

}  // namespace

class BigTreeViewTest : public QObject {
  Q_OBJECT

 private slots:
  void showsEveryNodeInFlatOrder() {
    Window w(1);
    QVERIFY(w.big()->isVisible());
    QVERIFY(!w.small()->isVisible());
    const tarsel::model::ProjectTree& tree = w.window.tree();
    const tarsel::ui::FlatTreeModel* model = w.big()->treeModel();
    QCOMPARE(static_cast<std::size_t>(model->rowCount()), tree.nodeCount());
    for (int row = 0; row < model->rowCount(); ++row) {
      const tarsel::model::ProjectNode node =
          tree.nodeAt(tarsel::model::FlatIndex(static_cast<std::size_t>(row)));
      QCOMPARE(model->index(row).data().toString(), tarsel::ui::showBytes(tree.text(node)));
      QCOMPARE(model->level(row), tree.level(node));
    }
  }

  // The same keys on the same node in the tree view and in the big view leave the same rows shown
  // and the same current node.
  void keysDoWhatTheyDoInTheTreeView_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<QList<int>>("keys");
    const QString file = QStringLiteral("main/Code/enemy.c");
    const QString leaf = QStringLiteral("main/Code/enemy.c/Panels");
    QTest::newRow("Left closes") << file << QList<int>{Qt::Key_Left};
    QTest::newRow("Left, Right opens again") << file << QList<int>{Qt::Key_Left, Qt::Key_Right};
    QTest::newRow("Left twice goes up") << file << QList<int>{Qt::Key_Left, Qt::Key_Left};
    QTest::newRow("Left on a leaf goes up") << leaf << QList<int>{Qt::Key_Left};
    QTest::newRow("Right on an open node") << file << QList<int>{Qt::Key_Right};
    QTest::newRow("Right on a leaf") << leaf << QList<int>{Qt::Key_Right};
    QTest::newRow("minus closes") << file << QList<int>{Qt::Key_Minus};
    QTest::newRow("minus, plus") << file << QList<int>{Qt::Key_Minus, Qt::Key_Plus};
    QTest::newRow("closed, then down past it")
        << QStringLiteral("main/Header") << QList<int>{Qt::Key_Left, Qt::Key_Down, Qt::Key_Down};
    QTest::newRow("the top node closed and opened")
        << QStringLiteral("main") << QList<int>{Qt::Key_Left, Qt::Key_Down, Qt::Key_Right};
    QTest::newRow("up, end, home") << file << QList<int>{Qt::Key_Up, Qt::Key_End, Qt::Key_Home};
    QTest::newRow("closed, then all below opened")
        << QStringLiteral("main/Header") << QList<int>{Qt::Key_Left, Qt::Key_Asterisk};
  }
  void keysDoWhatTheyDoInTheTreeView() {
    QFETCH(QString, node);
    QFETCH(QList<int>, keys);
    Window big(1);
    Window small(tarsel::ui::kBigTreeNodes);
    QVERIFY(small.small()->isVisible());
    QList<QStringList> results;
    for (Window* w : {&small, &big}) {
      const QModelIndex start = w->find(node);
      QVERIFY(start.isValid());
      w->view()->setCurrentIndex(start);
      w->view()->setFocus();
      for (const int key : keys) QTest::keyClick(w->view(), static_cast<Qt::Key>(key));
      results << w->shown();
    }
    QCOMPARE(results[1], results[0]);
  }

  void clicksOnTheIndicatorAsInTheTreeView() {
    Window big(1);
    Window small(tarsel::ui::kBigTreeNodes);
    for (Window* w : {&small, &big}) w->view()->setCurrentIndex(w->find("main/Code/main.c"));
    QList<QStringList> closed, opened;
    for (Window* w : {&small, &big}) {
      w->clickIndicator(w->find("main/Code/enemy.c"));
      closed << w->shown();
      w->clickIndicator(w->find("main/Code/enemy.c"));
      opened << w->shown();
    }
    QCOMPARE(closed[1], closed[0]);
    QCOMPARE(opened[1], opened[0]);
    QVERIFY(closed[0] != opened[0]);
    // A double click on a label edits it, in both.
    for (Window* w : {&small, &big}) {
      const QRect label = w->view()->visualRect(w->find("main/Code/main.c"));
      QTest::mouseClick(w->view()->viewport(), Qt::LeftButton, {}, label.center());
      QTest::mouseDClick(w->view()->viewport(), Qt::LeftButton, {}, label.center());
      QVERIFY(w->view()->viewport()->findChild<QLineEdit*>());
      QCOMPARE(w->shown(), opened[0]);
    }
  }

  // The rows are as wide as the widest label shown so far: a long one further down widens them
  // once it is scrolled to, rather than being cut off.
  void rowsWidenForLongLabelsScrolledTo() {
    Window w(1);
    const QString longName = QString(120, QLatin1Char('x'));
    w.project.write("enemy.c", "function " + longName.toStdString() + "() { // far down\r\n");
    w.scan();
    QScrollBar* bar = w.big()->horizontalScrollBar();
    const int before = bar->maximum();
    const QModelIndex far = w.find("main/Code/enemy.c/Functions/" + longName);
    QVERIFY(far.isValid());
    QVERIFY(!w.big()->viewport()->rect().intersects(w.big()->visualRect(far)));
    w.big()->scrollTo(far);
    QVERIFY(bar->maximum() > before);
    const QFontMetrics metrics = w.big()->fontMetrics();
    QVERIFY(w.big()->visualRect(far).width() > metrics.horizontalAdvance(longName));
  }

  // After the window widened for a larger font, and narrowed again, the selected row is still
  // highlighted across the view, in either view.
  void aSelectedRowIsHighlightedAcrossTheViewAtAnyWidth_data() {
    QTest::addColumn<bool>("big");
    QTest::newRow("tree view") << false;
    QTest::newRow("big tree view") << true;
  }
  void aSelectedRowIsHighlightedAcrossTheViewAtAnyWidth() {
    QFETCH(bool, big);
    Window w(big ? 1 : 1'000'000);
    QCOMPARE(w.view() == w.big(), big);
    const QModelIndex file = w.find("main/Code/enemy.c");
    QVERIFY(file.isValid());
    w.view()->setCurrentIndex(file);
    const auto spansTheView = [&] {
      return w.view()->visualRect(file).right() >= w.view()->viewport()->width() - 1;
    };
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    const int before = w.window.width();
    QApplication::setFont(large);
    QTRY_VERIFY(w.window.width() > before);
    QTRY_VERIFY(spansTheView());
    QApplication::setFont(normal);
    QTRY_COMPARE(w.window.width(), before);
    QTRY_VERIFY(spansTheView());
    // A click right of the label, still on the row, selects it, as in the tree view.
    w.view()->setCurrentIndex(w.find("main"));
    w.view()->scrollTo(file);
    const QRect row = w.view()->visualRect(file);
    QVERIFY(w.view()->viewport()->rect().contains(row.center()));
    QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {},
                      QPoint(w.view()->viewport()->width() - 2, row.center().y()));
    QCOMPARE(w.view()->currentIndex(), file);
  }

  void aModelReplacedNoLongerReachesTheView() {
    // Two models over one tree: once the view shows the second, a reset of the first must not
    // narrow what the view scrolls over.
    tarsel::model::ProjectTree tree;
    const tarsel::model::ProjectNode top = tree.addRoot("main");
    for (int i = 0; i < 40; ++i) tree.addChild(top, "short");
    tree.addChild(top, std::string(120, 'x'));
    tree.expandAll(top);
    tarsel::ui::ProjectTreeModel source(tree);
    tarsel::ui::FlatTreeModel before(source, tree);
    tarsel::ui::FlatTreeModel after(source, tree);
    before.refresh();
    after.refresh();
    BigTreeView view;
    view.setTreeModel(&before);
    view.setTreeModel(&after);
    view.resize(200, 120);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.scrollTo(after.index(after.rowCount() - 1));
    view.scrollTo(after.index(0));
    QScrollBar* bar = view.horizontalScrollBar();
    const int widest = bar->maximum();
    QVERIFY(widest > 0);
    before.clear();
    QCOMPARE(bar->maximum(), widest);
  }

  void anEditReachesTheTreeAndTheExport() {
    Window w(1);
    w.project.write("renamed.c", "// Renamed page\r\nfunction renamed_fn() { // r\r\n");
    w.scan();
    editLabel(w.big(), w.find("main/Code/enemy.c"), QStringLiteral("renamed.c"));
    QVERIFY(w.find("main/Code/renamed.c").isValid());
    const int row = w.find("main/Code/renamed.c").row();
    QCOMPARE(std::string(w.window.tree().text(w.big()->treeModel()->nodeAt(row))),
             std::string("renamed.c"));
    editLabel(w.big(), w.find("main/Code/main.c/Variables/café"), QStringLiteral("café"));
    QCOMPARE(std::string(w.window.tree().text(
                 w.big()->treeModel()->nodeAt(w.find("main/Code/main.c/Variables/café").row()))),
             std::string("caf\xE9"));  // confirmed unchanged: the bytes as read

    w.dialogs.folder = QString::fromStdString(w.site.path());
    w.control<QPushButton>("Button4")->click();
    QVERIFY(w.site.exists("renamed.c.html"));
    QVERIFY(!w.site.exists("enemy.c.html"));
  }

  void aNewScanReplacesTheRowsOrGoesBackToTheTreeView() {
    Window w(1);
    w.big()->setCurrentIndex(w.find("main/Code/enemy.c"));
    QTest::keyClick(w.big(), Qt::Key_Left);
    w.project.write("enemy.c", "function attack() { // attacks\r\nfunction flee() { // flees\r\n");
    w.scan();
    QVERIFY(w.find("main/Code/enemy.c/Functions/flee").isValid());  // opened out
    QCOMPARE(static_cast<std::size_t>(w.big()->model()->rowCount()), w.window.tree().nodeCount());

    const QStringList bigRows = w.shown();
    w.window.setBigTreeThreshold(tarsel::ui::kBigTreeNodes);
    w.scan();
    QVERIFY(w.small()->isVisible());
    QVERIFY(!w.big()->isVisible());
    QCOMPARE(w.big()->model()->rowCount(), 0);  // its rows let go of
    QCOMPARE(w.shown().mid(0, bigRows.size() - 1), bigRows.mid(0, bigRows.size() - 1));

    w.window.setBigTreeThreshold(1);
    w.scan();
    QVERIFY(w.big()->isVisible());
    QCOMPARE(w.shown().mid(0, bigRows.size() - 1), bigRows.mid(0, bigRows.size() - 1));
  }

  // Cancelled after the last file is read: the rows of the scan before stay, as they were left.
  void aCancelledScanKeepsTheRows() {
    Window w(1);
    w.big()->setCurrentIndex(w.find("main/Header"));
    QTest::keyClick(w.big(), Qt::Key_Left);
    const QStringList before = w.shown();
    w.project.write("enemy.c", "function flee() { // flees\r\n");
    w.disk.cancelAfterRead = 3;  // main.c, defs.h, enemy.c
    w.scan();
    QVERIFY(w.big()->isVisible());
    QCOMPARE(w.shown(), before);
    QVERIFY(!w.find("main/Code/enemy.c/Functions/flee").isValid());
  }
};

QTEST_MAIN(BigTreeViewTest)
#include "big_tree_view_test.moc"
