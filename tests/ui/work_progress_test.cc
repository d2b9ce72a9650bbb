// Cancelling a scan or an export in the window: a cancelled scan leaves the tree and counts of
// the scan before (or none), a cancelled export leaves every page it wrote whole.
#include "ui/work_progress.h"

#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "fake_dialogs.h"
#include "ui/main_window.h"
#include "window_fixture.h"

namespace tarsel::testing {
namespace {

// A disk that presses Cancel right after a chosen reading or writing.
class CancellingDisk : public platform::RealDisk {
 public:
  // Compared with a count that is already 1 at the first reading, so -1 never matches and nothing
  // is cancelled.
  int cancelAfterRead = -1;
  int cancelAfterWrite = -1;
  // The reading is finished before the cancel, so the caller still gets the full bytes and has to
  // notice the cancel afterwards.
  std::string readStart(std::string_view path, std::size_t limit) override {
    std::string bytes = RealDisk::readStart(path, limit);
    if (++reads_ == cancelAfterRead) cancel();
    return bytes;
  }
  // The pieces are on the disk before the cancel, so a page missing its end could not be blamed on
  // this class.
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override {
    RealDisk::writePieces(path, pieces);
    if (++writes_ == cancelAfterWrite) cancel();
  }
  // Restarts the counts only; the two chosen numbers stay as they were set.
  void reset() { reads_ = writes_ = 0; }

 private:
  static void cancel() {
    // Readings and writings may also happen while no work is running; the cancel is then dropped.
    if (ui::WorkProgress* running = ui::WorkProgress::running()) running->cancel();
  }
  int reads_ = 0;
  int writes_ = 0;
};

// `dialogs` and `disk` stand before `window` because it is built with them and must be destroyed
// first.
struct Window {
  FakeDialogs dialogs;
  CancellingDisk disk;
  ui::TForm1 window{dialogs, disk};
  ProjectFolder project;

  template <class Control>
  Control* control(const char* name) {
    return window.findChild<Control*>(QString::fromLatin1(name));
  }
  // Counts readings from the start of this scan. The callers look at the tree as soon as this
  // returns, so they rely on the click having run the scan to its end or its cancel.
  void scan(int cancelAfterRead) {
    disk.reset();
    disk.cancelAfterRead = cancelAfterRead;
    control<QLineEdit>("Edit1")->setText(QString::fromStdString(project.path("main.c")));
    control<QPushButton>("Button2")->click();
  }
  // Every row of the tree view's model, indented by depth, and the counts.
  QString shown() {
    QString out;
    auto* model = control<QTreeView>("TreeView1")->model();
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int depth) {
      for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // One space per level, so a node that moves to another depth changes the text even when
        // its label stays the same.
        out += QString(depth, QLatin1Char(' ')) + index.data().toString() + QLatin1Char('\n');
        walk(index, depth + 1);
      }
    };
    walk({}, 0);
    for (const char* label : {"Label18", "Label19", "Label14", "Label21"})
      out += control<QLabel>(label)->text() + QLatin1Char(' ');
    return out;
  }
};

// Four files, two levels deep: main.c includes a.h and b.c, and a.h includes c.h.
void writeFirst(const ProjectFolder& p) {
  p.write("main.c", "#include \"a.h\"\n#include \"b.c\"\nvar m; // main\n");
  p.write("a.h", "#include \"c.h\"\nvar a;\n");
  p.write("c.h", "var c;\n");
  p.write("b.c", "var b;\n");
}

QStringList filesIn(const QString& folder) {
  QStringList out;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) out << QDir(folder).relativeFilePath(it.next());
  // QDirIterator promises no order, so the names are sorted.
  out.sort();
  return out;
}

}  // namespace
}  // namespace tarsel::testing

class WorkProgressTest : public QObject {
  Q_OBJECT

 private slots:
  void cancelledScanLeavesThePreviousTree_data() {
    QTest::addColumn<int>("cancelAfterRead");
    QTest::newRow("after the main file") << 1;
    QTest::newRow("after the first include") << 2;
    QTest::newRow("after the last file") << 4;
  }
  void cancelledScanLeavesThePreviousTree() {
    QFETCH(int, cancelAfterRead);
    using tarsel::testing::Window;
    Window w;
    tarsel::testing::writeFirst(w.project);
    const QString empty = w.shown();
    w.scan(cancelAfterRead);  // the first scan cancelled: still no tree
    QCOMPARE(w.shown(), empty);
    w.scan(-1);
    const QString first = w.shown();
    QVERIFY(first.contains(QStringLiteral("c.h")));
    // Changes the project so that a finished scan would show e.h; otherwise an unchanged tree
    // would prove nothing about the cancel.
    w.project.write("c.h", "var c;\nvar d;\n#include \"e.h\"\n");
    w.project.write("e.h", "var e;\n");
    w.scan(cancelAfterRead);
    QCOMPARE(w.shown(), first);
    QVERIFY(w.dialogs.messages.isEmpty());
    // The same window scans to the end after a cancel, and now the new file appears.
    w.scan(-1);
    QVERIFY(w.shown().contains(QStringLiteral("e.h")));
  }

  void cancelledExportLeavesWholePages_data() {
    QTest::addColumn<int>("cancelAfterWrite");
    QTest::newRow("after the style sheet") << 1;
    QTest::newRow("after the index page") << 2;
    QTest::newRow("after the first file page") << 3;
  }
  void cancelledExportLeavesWholePages() {
    QFETCH(int, cancelAfterWrite);
    using tarsel::testing::Window;
    Window w;
    tarsel::testing::writeFirst(w.project);
    // Also sets `cancelAfterRead` to -1, so that only a writing can cancel the exports below.
    w.scan(-1);
    tarsel::testing::ProjectFolder whole, cut;
    w.dialogs.folder = QString::fromStdString(whole.path());
    w.control<QPushButton>("Button4")->click();
    const QStringList all = tarsel::testing::filesIn(QString::fromStdString(whole.path()));
    QVERIFY(all.contains(QStringLiteral("index.html")));
    // The whole export has already raised the count of writings; without this, a
    // `cancelAfterWrite` of 1 would never be met.
    w.disk.reset();
    w.disk.cancelAfterWrite = cancelAfterWrite;
    w.dialogs.folder = QString::fromStdString(cut.path());
    w.control<QPushButton>("Button4")->click();
    const QStringList written = tarsel::testing::filesIn(QString::fromStdString(cut.path()));
    // Fewer files than the whole export shows that the cancel took effect.
    QVERIFY(written.size() < all.size());
    for (const QString& name : written)
      QCOMPARE(cut.read(name.toStdString()), whole.read(name.toStdString()));
    QVERIFY(w.dialogs.messages.isEmpty());
    QVERIFY(w.dialogs.errors.isEmpty());
  }
};

QTEST_MAIN(WorkProgressTest)
#include "work_progress_test.moc"
