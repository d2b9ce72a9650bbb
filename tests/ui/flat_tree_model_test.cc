// The flat model of a big tree: after any opening and closing, its rows are the rows a walk of the
// tree shows with the same nodes closed, each node's row is found again, and the rows come and go
// through the model's insert and remove signals (checked by Qt's model tester).
#include "ui/flat_tree_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "coverage/documented.h"
#include "ui/big_tree_view.h"

using tarsel::model::ProjectNode;
using tarsel::model::ProjectTree;
using tarsel::ui::FlatOrder;
using tarsel::ui::FlatTreeModel;
using tarsel::ui::ProjectTreeModel;

namespace {

// Children are added to earlier nodes after later ones, as a scan adds declarations to a file's
// categories, so that node ids are not the flat order. The last node in flat order lies below a
// node with children.
//   p
//     a
//       a1
//         a1x
//       a2
//     b
//       b1
//     leaf
//     c
//       c1
ProjectNode named(const ProjectTree& tree, const std::string& text) {
  for (std::uint32_t id = 0; id < tree.nodeCount(); ++id)
    if (tree.text(ProjectNode(id)) == text) return ProjectNode(id);
  qFatal("no node %s", text.c_str());
}

void build(ProjectTree& tree) {
  const ProjectNode p = tree.addRoot("p");
  const ProjectNode a = tree.addChild(p, "a");
  const ProjectNode b = tree.addChild(p, "b");
  const ProjectNode a1 = tree.addChild(a, "a1");
  tree.addChild(b, "b1");
  tree.addChild(a, "a2");
  tree.addChild(a1, "a1x");
  tree.addChild(p, "leaf");
  tree.addChild(tree.addChild(p, "c"), "c1");
  tree.expandAll(p);
}

// The rows a tree view shows with the nodes `closed` closed: "level text" each.
QStringList walk(const ProjectTree& tree, const std::set<std::string>& closed) {
  QStringList rows;
  std::function<void(ProjectNode)> visit = [&](ProjectNode n) {
    rows << QStringLiteral("%1 %2")
                .arg(tree.level(n))
                .arg(QString::fromStdString(std::string(tree.text(n))));
    if (closed.count(std::string(tree.text(n)))) return;
    for (ProjectNode c = tree.firstChild(n); c.valid(); c = tree.nextSibling(c)) visit(c);
  };
  visit(ProjectNode(0));
  return rows;
}

QStringList shown(const FlatTreeModel& model) {
  QStringList rows;
  for (int row = 0; row < model.rowCount(); ++row)
    rows << QStringLiteral("%1 %2").arg(model.level(row)).arg(model.index(row).data().toString());
  return rows;
}

struct Flat {
  ProjectTree tree;
  ProjectTreeModel source{(build(tree), tree)};
  FlatTreeModel model{source, tree};
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
  Flat() { model.refresh(); }
};

}  // namespace

class FlatTreeModelTest : public QObject {
  Q_OBJECT

 private slots:
  void flatOrderIsTheWalksOrder() {
    ProjectTree tree;
    build(tree);
    const FlatOrder order = FlatOrder::of(tree);
    QCOMPARE(order.nodes.size(), tree.nodeCount());
    for (std::uint32_t i = 0; i < tree.nodeCount(); ++i) {
      QCOMPARE(order.nodes[i], tree.nodeAt(tarsel::model::FlatIndex(i)).id());
      QCOMPARE(order.places[order.nodes[i]], i);
    }
  }

  // Working out the rows of millions of nodes lets the window take turns, and a Cancel stops it.
  void workingOutTheRowsStopsWhenCancelled_data() {
    QTest::addColumn<bool>("flatOrder");
    QTest::newRow("the flat order") << true;
    QTest::newRow("the tree model's rows") << false;
  }
  void workingOutTheRowsStopsWhenCancelled() {
    QFETCH(bool, flatOrder);
    struct Cancel : tarsel::scan::Progress {
      bool cancelled() override { return true; }
    } cancel;
    ProjectTree tree;
    build(tree);
    const auto work = [&](tarsel::scan::Progress* progress) {
      if (flatOrder)
        FlatOrder::of(tree, progress);
      else
        ProjectTreeModel::rowsOf(tree, progress);
    };
    work(nullptr);  // no progress: never stops
    QVERIFY_THROWS_EXCEPTION(tarsel::scan::Cancelled, work(&cancel));
  }

  // Steps "-x" close node x and "+x" open it, "*x" opens it and every node below it, each by its
  // row at that moment.
  void rowsAreTheWalksWithTheSameNodesClosed_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("all open") << QStringList{};
    QTest::newRow("a node") << QStringList{"-a"};
    QTest::newRow("a node inside a closed one") << QStringList{"-a1", "-a"};
    QTest::newRow("the outer reopened: the inner stays closed") << QStringList{"-a1", "-a", "+a"};
    QTest::newRow("the inner reopened too") << QStringList{"-a1", "-a", "+a", "+a1"};
    QTest::newRow("the last node") << QStringList{"-c"};
    QTest::newRow("the last node reopened") << QStringList{"-c", "+c"};
    QTest::newRow("neighbours") << QStringList{"-a", "-b", "-c", "+b"};
    QTest::newRow("the top node") << QStringList{"-a1", "-p"};
    QTest::newRow("the top node reopened") << QStringList{"-a1", "-b", "-p", "+p"};
    QTest::newRow("a leaf: nothing to open or close") << QStringList{"-leaf", "+leaf"};
    QTest::newRow("closed twice, opened twice") << QStringList{"-a", "-a", "+a", "+a"};
    QTest::newRow("all below a closed node") << QStringList{"-a1", "-a", "*a"};
    QTest::newRow("all below an open node") << QStringList{"-a1", "*a"};
    QTest::newRow("all below the top node") << QStringList{"-a1", "-b", "-c", "-p", "*p"};
    QTest::newRow("all below, a neighbour left closed") << QStringList{"-a1", "-b", "*a"};
    QTest::newRow("all below, nothing closed") << QStringList{"*p"};
    QTest::newRow("all below a leaf") << QStringList{"*leaf"};
  }
  void rowsAreTheWalksWithTheSameNodesClosed() {
    QFETCH(QStringList, steps);
    Flat f;
    std::set<std::string> closed;
    for (const QString& step : steps) {
      const std::string name = step.mid(1).toStdString();
      const bool open = !step.startsWith(QLatin1Char('-'));
      const int row = f.model.rowOf(named(f.tree, name));
      QVERIFY2(row >= 0, qPrintable(step));
      if (step.startsWith(QLatin1Char('*'))) {
        f.model.openAllBelow(row);
        const std::function<void(ProjectNode)> openBelow = [&](ProjectNode n) {
          closed.erase(std::string(f.tree.text(n)));
          for (ProjectNode c = f.tree.firstChild(n); c.valid(); c = f.tree.nextSibling(c))
            openBelow(c);
        };
        openBelow(named(f.tree, name));
        continue;
      }
      f.model.setOpen(row, open);
      if (f.tree.hasChildren(named(f.tree, name))) {
        if (open)
          closed.erase(name);
        else
          closed.insert(name);
      }
    }
    const QStringList expected = walk(f.tree, closed);
    QCOMPARE(shown(f.model), expected);
    // Every node is found at its row, or not at all when a closed node hides it.
    int shownNodes = 0;
    for (std::uint32_t id = 0; id < f.tree.nodeCount(); ++id) {
      const int row = f.model.rowOf(ProjectNode(id));
      if (row < 0) continue;
      ++shownNodes;
      QCOMPARE(f.model.nodeAt(row).id(), id);
      const bool open = f.tree.hasChildren(ProjectNode(id)) &&
                        !closed.count(std::string(f.tree.text(ProjectNode(id))));
      QCOMPARE(f.model.isOpen(row), open);
    }
    QCOMPARE(shownNodes, static_cast<int>(expected.size()));
  }

  void aTreeTheScanLeftClosedShowsItsTopNodeOnly() {
    ProjectTree tree;
    tree.addChild(tree.addRoot("p"), "a");  // not opened out, as after a scan that failed
    ProjectTreeModel source(tree);
    FlatTreeModel model(source, tree);
    model.refresh();
    QCOMPARE(shown(model), QStringList{"0 p"});
    model.setOpen(0, true);
    QCOMPARE(shown(model), (QStringList{"0 p", "1 a"}));
  }

  void textsColoursAndEditsAreTheTreeModels() {
    ProjectTree tree;
    const ProjectNode p = tree.addRoot("main");
    const ProjectNode file = tree.addFileNode(tree.addChild(p, "Code"), "main.c");
    const ProjectNode var = tree.addChild(
        tree.categoryNode(file, tarsel::model::DeclarationKind::Variables), "var v = 1;");
    tree.expandAll(p);
    ProjectTreeModel source(tree);
    source.markUndocumented(
        [](const ProjectTree& t, tarsel::model::DeclarationKind kind, ProjectNode node) {
          return !tarsel::coverage::isDocumented(t, kind, node);
        });
    FlatTreeModel model(source, tree);
    model.refresh();
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const int row = model.rowOf(var);
    QCOMPARE(model.index(row).data(Qt::ForegroundRole),
             source.indexOf(var).data(Qt::ForegroundRole));
    QVERIFY(model.index(row).data(Qt::ForegroundRole).isValid());  // undocumented: coloured
    QVERIFY(model.setData(model.index(row), QStringLiteral("var w = 2;"), Qt::EditRole));
    QCOMPARE(std::string(tree.text(var)), std::string("var w = 2;"));
    QCOMPARE(source.editedNodes(), std::vector<ProjectNode>{var});
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), row);
  }

  // As the tree model's indexes: rows whose tree was emptied before the models heard of it are
  // drawn and read as nothing, rather than failing.
  void rowsOfAnEmptiedTreeReadAsNothing() {
    Flat f;
    tarsel::ui::BigTreeView view;
    view.setTreeModel(&f.model);
    view.resize(200, 200);
    const int rows = f.model.rowCount();
    f.tree.clear();
    f.tree.addRoot("new");
    QCOMPARE(f.model.rowCount(), rows);
    QVERIFY(!f.model.nodeAt(rows - 1).valid());
    QCOMPARE(f.model.level(rows - 1), 0);
    QVERIFY(!f.model.hasChildren(rows - 1));
    QVERIFY(!f.model.index(rows - 1).data().isValid());
    view.setCurrentIndex(f.model.index(rows - 1));
    QTest::keyClick(&view, Qt::Key_Left);
    QVERIFY(!view.grab().isNull());
  }

  void aNewTreeEmptiesTheRowsUntilRefreshed() {
    Flat f;
    f.model.setOpen(f.model.rowOf(named(f.tree, "a")), false);
    f.tree.clear();
    f.tree.addRoot("new");
    f.source.refresh();
    QCOMPARE(f.model.rowCount(), 0);
    f.model.refresh();
    QCOMPARE(shown(f.model), QStringList{"0 new"});
  }
};

QTEST_MAIN(FlatTreeModelTest)
#include "flat_tree_model_test.moc"
