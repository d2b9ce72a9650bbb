// What the window shows, marks as changed and saves agree: every control the setting table names
// for a key, the name a scan gives the project, and the labels edited in the tree.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>
#include <variant>

#include "project/project_file.h"
#include "project/setting_table.h"
#include "window_fixture.h"

using tarsel::project::FieldOf;
using tarsel::project::ProjectSettings;
using tarsel::project::Setting;
using tarsel::testing::findNode;
using tarsel::testing::ProjectFolder;
using tarsel::testing::WindowFixture;
using tarsel::ui::SaveChoice;

namespace {

constexpr char kLabelsLost[] =
    "The labels edited in the tree are lost: the project file does not keep them.";

struct StateWindow : WindowFixture {
  ProjectFolder folder;

  QString path(std::string_view relative) const {
    return QString::fromStdString(folder.path(relative));
  }
  void open(std::string_view text) {
    folder.write("tarseldoc.toml", text);
    if (!window.openProject(path("tarseldoc.toml"))) qFatal("cannot open the project");
  }
  void trigger(const char* name) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!action) qFatal("no action %s", name);
    action->trigger();
  }
  ProjectSettings saved() {
    tarsel::platform::RealDisk disk;
    return tarsel::project::loadProjectFile(disk, folder.path("tarseldoc.toml")).settings;
  }
  void scan() { control<QPushButton>("Button2")->click(); }
  QAbstractItemModel* tree() { return control<QTreeView>("TreeView1")->model(); }
};

const Setting* rowNamed(const QString& control) {
  for (const Setting& row : tarsel::project::settingTable())
    if (QString::fromLatin1(row.control.data(), qsizetype(row.control.size())) == control)
      return &row;
  return nullptr;
}

// The value a row's field gets: "loaded" from the file, or "typed" into its control. A true or
// false key takes the opposite of its default when loaded and is clicked back when typed.
struct Values {
  const Setting& row;
  bool typed;

  std::string text() const {
    const std::string word = typed ? "typed" : "loaded";
    return row.path ? word + ".c" : word;
  }
  void set(ProjectSettings& s) const {
    std::visit(
        [&](auto field) {
          auto& value = field(s);
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, bool>)
            value = !value;  // from the default when loaded, back to it when typed
          else if constexpr (std::is_same_v<T, std::string> ||
                             std::is_same_v<T, std::optional<std::string>>)
            value = text();
          else if constexpr (std::is_same_v<T, std::vector<std::string>>)
            value = {text()};
          else
            qFatal("a control for a key of another type");
        },
        row.field);
  }
};

}  // namespace

class ProjectStateTest : public QObject {
  Q_OBJECT

 private slots:
  // Each control the table names is loaded from its key, marks the project changed when edited,
  // and is saved to its key: the same rule for every one, including those added later.
  void everyControlWithAKeyIsLoadedMarkedAndSaved_data() {
    QTest::addColumn<QString>("control");
    for (const Setting& row : tarsel::project::settingTable())
      if (!row.control.empty())
        QTest::newRow(tarsel::project::dottedName(row.key).c_str())
            << QString::fromLatin1(row.control.data(), qsizetype(row.control.size()));
  }
  void everyControlWithAKeyIsLoadedMarkedAndSaved() {
    QFETCH(QString, control);
    StateWindow f;
    QWidget* widget = f.window.findChild<QWidget*>(control);
    if (!widget) QSKIP("the window is built without this control");
    const Setting& row = *rowNamed(control);

    ProjectSettings file;
    file.main = "starfall.c";
    Values{row, false}.set(file);
    f.open(tarsel::project::renderProjectFile(file));
    QVERIFY(!f.window.isWindowModified());

    const Values loaded{row, false}, typed{row, true};
    const auto shown = [&](const Values& v) {
      return row.path ? f.path(v.text()) : QString::fromStdString(v.text());
    };
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      ProjectSettings defaults;
      QCOMPARE(box->isChecked(), !tarsel::project::fieldOf<bool>(row, defaults));
      box->click();
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      QCOMPARE(edit->text(), shown(loaded));
      edit->setText(shown(typed));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
      QCOMPARE(memo->toPlainText(), shown(loaded));
      memo->setPlainText(shown(typed));
    } else {
      QFAIL("a control of a kind the test does not know");
    }
    QVERIFY(f.window.isWindowModified());

    f.trigger("actionSaveProject");
    QCOMPARE(f.dialogs.errors, QStringList{});
    QVERIFY(!f.window.isWindowModified());
    ProjectSettings expected = file;
    typed.set(expected);
    // "Show bitmaps in documentation" follows a click on "Export bitmaps".
    if (row.key == tarsel::project::Key::PagesBitmaps)
      expected.showBitmaps =
          expected.pages[tarsel::model::indexOf(tarsel::model::DeclarationKind::Bitmaps)];
    QVERIFY2(f.saved() == expected, qPrintable(f.folder.read("tarseldoc.toml").c_str()));
  }

  // A scan names the project after the main script, which is what a file without project_name
  // means: nothing to save, and Save keeps the key commented out as `init` wrote it.
  void aScanAloneChangesNothing_data() {
    QTest::addColumn<QString>("projectName");  // "" for none
    QTest::addColumn<bool>("typedFirst");
    QTest::addColumn<bool>("modified");
    QTest::newRow("written by init") << "" << false << false;
    QTest::newRow("a name typed, then replaced by the scan") << "" << true << false;
    QTest::newRow("the file names it otherwise") << "Other" << false << true;
  }
  void aScanAloneChangesNothing() {
    QFETCH(QString, projectName);
    QFETCH(bool, typedFirst);
    QFETCH(bool, modified);
    StateWindow f;
    f.folder.write("starfall.c", "function go() { // goes\r\n");
    ProjectSettings init;
    init.main = "starfall.c";
    if (!projectName.isEmpty()) init.projectName = projectName.toStdString();
    const std::string original = tarsel::project::renderProjectFile(init);
    QVERIFY(projectName.isEmpty() ==
            (original.find("# project_name = \"starfall\"") != std::string::npos));
    f.open(original);
    if (typedFirst) f.control<QLineEdit>("Edit2")->setText(QStringLiteral("Typed"));

    f.scan();
    QCOMPARE(f.control<QLineEdit>("Edit2")->text(), QStringLiteral("starfall"));
    QCOMPARE(f.window.isWindowModified(), modified);
    QCOMPARE(f.window.hasUnsavedChanges(), modified);
    f.trigger("actionSaveProject");
    if (modified) {
      QCOMPARE(f.saved().projectName, std::optional<std::string>("starfall"));
    } else {
      QCOMPARE(f.folder.read("tarseldoc.toml"), original);
    }
    // Typed after the scan, the name is an edit like any other.
    f.control<QLineEdit>("Edit2")->setText(QStringLiteral("Starfall Deluxe"));
    QVERIFY(f.window.isWindowModified());
  }

  // A label edited in the tree marks the project; closing or New asks before the edit is lost.
  void editedLabelsAreMarkedAndAskedFor_data() {
    QTest::addColumn<QString>("action");  // close or new
    QTest::addColumn<bool>("settingsToo");
    QTest::addColumn<bool>("answer");  // Yes / Save: go on
    QTest::newRow("new, kept") << "new" << false << false;
    QTest::newRow("new, let go") << "new" << false << true;
    QTest::newRow("close, kept") << "close" << false << false;
    QTest::newRow("close, let go") << "close" << false << true;
    QTest::newRow("close, with a setting, cancelled") << "close" << true << false;
    QTest::newRow("new, with a setting, discarded") << "new" << true << true;
  }
  void editedLabelsAreMarkedAndAskedFor() {
    QFETCH(QString, action);
    QFETCH(bool, settingsToo);
    QFETCH(bool, answer);
    StateWindow f;
    f.folder.write("starfall.c", "function go() { // goes\r\n");
    f.open("main = \"starfall.c\"\n");
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.scan();
    QVERIFY(!f.window.isWindowModified());

    const QStringList path = {"starfall", "Code", "starfall.c", "Functions", "go"};
    QVERIFY(f.tree()->setData(findNode(f.tree(), path), QStringLiteral("run"), Qt::EditRole));
    QVERIFY(f.window.isWindowModified());
    QVERIFY(f.tree()->setData(findNode(f.tree(), path.mid(0, 4) + QStringList{"run"}),
                              QStringLiteral("go"), Qt::EditRole));
    QVERIFY(!f.window.isWindowModified());  // edited back
    QVERIFY(f.tree()->setData(findNode(f.tree(), path), QStringLiteral("run"), Qt::EditRole));
    QVERIFY(f.window.isWindowModified());
    if (settingsToo) f.control<QLineEdit>("Edit3")->setText(QStringLiteral("Edited"));

    f.dialogs.answer = answer;
    f.dialogs.saveChoice = answer ? SaveChoice::Discard : SaveChoice::Cancel;
    bool wentOn = false;
    if (action == QStringLiteral("close")) {
      wentOn = f.window.close();
    } else {
      f.trigger("actionNewProject");
      wentOn = f.window.tree().nodeCount() == 0;
    }
    QCOMPARE(wentOn, answer);
    if (settingsToo) {
      QCOMPARE(f.dialogs.questions, QStringList{});
      QCOMPARE(f.dialogs.saveQuestions,
               QStringList{QStringLiteral("The project \"tarseldoc.toml\" has unsaved changes. ") +
                           kLabelsLost + QStringLiteral(" Do you want to save the settings?")});
    } else {
      QCOMPARE(f.dialogs.saveQuestions, QStringList{});
      QCOMPARE(f.dialogs.questions,
               QStringList{kLabelsLost + QStringLiteral(" Do you want to go on?")});
    }
    if (!answer) QVERIFY(findNode(f.tree(), path.mid(0, 4) + QStringList{"run"}).isValid());
  }

  // A save keeps the settings; the labels stay marked, as the file cannot keep them.
  void aSaveLeavesEditedLabelsMarked() {
    StateWindow f;
    f.folder.write("starfall.c", "function go() { // goes\r\n");
    f.open("main = \"starfall.c\"\n");
    f.scan();
    const QStringList path = {"starfall", "Code", "starfall.c", "Functions", "go"};
    QVERIFY(f.tree()->setData(findNode(f.tree(), path), QStringLiteral("run"), Qt::EditRole));
    f.control<QLineEdit>("Edit3")->setText(QStringLiteral("Edited"));
    f.trigger("actionSaveProject");
    QCOMPARE(f.saved().headline, std::string("Edited"));
    QVERIFY(f.window.isWindowModified());
    f.scan();  // a new tree: the edit is gone, and nothing is left to lose
    QVERIFY(!f.window.isWindowModified());
  }
};

QTEST_MAIN(ProjectStateTest)
#include "project_state_test.moc"
