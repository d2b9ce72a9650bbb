// The tree model over a ProjectTree: every row reaches its node whatever order the rows are asked
// in, leaves say that they never have children, and an index the view still holds after the tree
// was emptied reads as nothing.
#include "ui/project_tree_model.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

using tarsel::model::ProjectNode;
using tarsel::model::ProjectTree;
using tarsel::ui::ProjectTreeModel;

namespace {

// Two roots; the first has a wide level (a section of many files), files with children and a
// file without, the way a scan leaves them.
ProjectTree& build(ProjectTree& tree) {
  const ProjectNode project = tree.addRoot("main");
  const ProjectNode header = tree.addChild(project, "Header");
  for (int f = 0; f < 40; ++f) {
    const ProjectNode file = tree.addChild(header, "f" + std::to_string(f) + ".h");
    for (int d = 0; d < f % 4; ++d)
      tree.addChild(tree.addChild(file, "d" + std::to_string(d)), "// comment");
  }
  tree.addChild(project, "Code");
  tree.addRoot("second");
  return tree;
}

// Every node under `parent` in the model, depth first, with the node the tree has at that place.
void collect(const ProjectTreeModel& model, const ProjectTree& tree, const QModelIndex& parent,
             ProjectNode parentNode, std::vector<std::pair<QModelIndex, ProjectNode>>& out) {
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    const ProjectNode node = parentNode.valid()
                                 ? tree.child(parentNode, static_cast<std::size_t>(row))
                                 : (row == 0 ? ProjectNode(0) : tree.nextSibling(ProjectNode(0)));
    out.emplace_back(index, node);
    collect(model, tree, index, node, out);
  }
}

// The tree of build(), its model and every row of the model with the node it shows.
struct Shown {
  ProjectTree tree;
  ProjectTreeModel model{build(tree)};
  std::vector<std::pair<QModelIndex, ProjectNode>> rows;
  Shown() { collect(model, tree, {}, {}, rows); }
};

}  // namespace

class ProjectTreeModelTest : public QObject {
  Q_OBJECT

 private slots:
  void passesTheModelTester() {
    ProjectTree tree;
    build(tree);
    ProjectTreeModel model(tree);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    tree.clear();
    build(tree);
    model.refresh();
  }

  void rowsReachTheirNodesInAnyOrder_data() {
    QTest::addColumn<QString>("order");
    QTest::newRow("forward") << "forward";
    QTest::newRow("backward") << "backward";
    QTest::newRow("every other, then the rest") << "strided";
  }
  void rowsReachTheirNodesInAnyOrder() {
    QFETCH(QString, order);
    Shown s;
    const auto& expected = s.rows;
    QCOMPARE(expected.size(), s.tree.nodeCount());

    std::vector<std::size_t> visit;
    for (std::size_t i = 0; i < expected.size(); ++i) visit.push_back(i);
    if (order == "backward") std::reverse(visit.begin(), visit.end());
    if (order == "strided") {
      std::vector<std::size_t> strided;
      for (std::size_t start : {0u, 1u})
        for (std::size_t i = start; i < expected.size(); i += 2) strided.push_back(i);
      visit = strided;
    }
    for (const std::size_t i : visit) {
      const auto& [index, node] = expected[i];
      const QModelIndex again = s.model.index(index.row(), 0, index.parent());
      QCOMPARE(again, index);
      QCOMPARE(s.model.nodeOf(again).id(), node.id());
      QCOMPARE(s.model.indexOf(node), index);
      QCOMPARE(again.data().toString().toStdString(), std::string(s.tree.text(node)));
    }
  }

  // Qt keeps the persistent index of every node the view opens in a hash table: indexes that
  // hashed alike would pile up there and opening a large tree would take minutes.
  void everyNodeHashesApart() {
    Shown s;
    QSet<size_t> hashes;
    for (const auto& [index, node] : s.rows) hashes.insert(qHash(index));
    QCOMPARE(static_cast<std::size_t>(hashes.size()), s.rows.size());
  }

  void leavesNeverHaveChildren() {
    Shown s;
    int leaves = 0;
    for (const auto& [index, node] : s.rows) {
      const bool leaf = !s.tree.hasChildren(node);
      leaves += leaf;
      QCOMPARE(bool(s.model.flags(index) & Qt::ItemNeverHasChildren), leaf);
      QCOMPARE(s.model.hasChildren(index), !leaf);
      QVERIFY(s.model.flags(index) & Qt::ItemIsEditable);
    }
    QVERIFY(leaves > 0 && leaves < static_cast<int>(s.rows.size()));
  }

  void indexesOfAnEmptiedTreeReadAsNothing() {
    ProjectTree tree;
    build(tree);
    ProjectTreeModel model(tree);
    const QModelIndex header = model.index(0, 0, model.index(0, 0));
    const QModelIndex file = model.index(3, 0, header);
    QVERIFY(file.isValid());
    tree.clear();  // as a scan does before the model takes the new tree
    QCOMPARE(model.rowCount(header), 0);
    QVERIFY(!model.hasChildren(header));
    QVERIFY(!model.index(0, 0, header).isValid());
    QVERIFY(!model.parent(file).isValid());
    QVERIFY(!model.data(file, Qt::DisplayRole).isValid());
    QVERIFY(!model.data(file, Qt::ForegroundRole).isValid());
    QVERIFY(!model.setData(file, QStringLiteral("x"), Qt::EditRole));
  }
};

QTEST_MAIN(ProjectTreeModelTest)
#include "project_tree_model_test.moc"
