// The Project menu: opening and saving project files, the mark for unsaved changes and the
// question before they are lost, the recent projects, and the exported site.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "project/effective_settings.h"
#include "project/project_file.h"
#include "ui/recent_projects.h"
#include "window_fixture.h"

using tarsel::testing::ProjectFolder;
using tarsel::testing::WindowFixture;
using tarsel::ui::SaveChoice;

namespace {

constexpr char kTitle[] = "Tarsel Documentation";

// A project file with every key the window shows set away from its default.
constexpr char kEveryKey[] = R"(schema = 1
main = "starfall.c"
output = "site"

[scan]
wdl = false
ignore_header_functions = false

[site]
project_name = "Starfall"
headline = "Starfall - a space game - 2026"
footline = "Made in Zürich"
description = """
First line
Second line"""
team = ["Ann", "Bo"]

[uml]
enabled = false
image = "docs/classes.png"
description = "The classes"

[pages]
functions = false
actions = true
panels = false
variables = true
texts = false
views = true
bitmaps = false
strings = true
page_titles = false
show_bitmaps = true
)";

// The folder is a member here while the window belongs to the base, so the folder is made after
// the window and destroyed before it. A check that needs the files has to run while this object
// lives.
struct ProjectWindow : WindowFixture {
  ProjectFolder folder;

  // Looks the action up by object name among all children of the window. A missing one ends the
  // program with its name, so callers use the result without a null check.
  QAction* action(const char* name) {
    auto* a = window.findChild<QAction*>(QString::fromLatin1(name));
    if (!a) qFatal("no action %s", name);
    return a;
  }
  void trigger(const char* name) { action(name)->trigger(); }
  // An empty relative path gives the folder itself with its trailing separator; tests that need
  // the bare folder name cut off that one character.
  QString path(std::string_view relative) const {
    return QString::fromStdString(folder.path(relative));
  }
  // Writes a file, making its folder first.
  void put(std::string_view relative, std::string_view bytes) {
    // mkpath also succeeds when the folder is already there, so several files can be put in the
    // same place.
    QDir().mkpath(QFileInfo(path(relative)).path());
    folder.write(relative, bytes);
  }
  // Writes a project file and opens it; fails the test when that does not work.
  QString open(std::string_view relative, std::string_view text) {
    put(relative, text);
    // Goes straight to the window, past the Open action and its file dialog. qFatal ends the whole
    // test program and not just this test, so a file that is meant to be refused must be given to
    // openProject directly.
    if (!window.openProject(path(relative))) qFatal("cannot open %s", qPrintable(path(relative)));
    return path(relative);
  }
  // Returns the raw texts from top to bottom, with the ampersands that mark the shortcut keys
  // still in them.
  QStringList recentEntries() {
    QStringList texts;
    auto* menu = control<QMenu>("menuOpenRecent");
    for (QAction* a : menu->actions()) texts << a->text();
    return texts;
  }
  // setText emits textChanged but not textEdited, so this counts as an edit only as long as the
  // window does not rely on the latter.
  void setHeadline(const QString& text) { control<QLineEdit>("Edit3")->setText(text); }
};

// The settings a file holds, read back with the project file library.
tarsel::project::ProjectSettings savedSettings(const std::string& path) {
  // Reads through a real disk of its own, so failures simulated on the fixture's disk do not touch
  // the check. Paths come back as the file spells them, not yet resolved against its folder.
  tarsel::platform::RealDisk disk;
  return tarsel::project::loadProjectFile(disk, path).settings;
}

}  // namespace

// The test library finds the tests through the meta-object, so a new one must be declared among
// the private slots. A slot ending in _data is not run as a test but supplies the rows for its
// namesake.
class ProjectMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void menuBarAboveTheTabs() {
    ProjectWindow f;
    f.window.show();
    // Positions and sizes are compared below, and they are settled only once the window has been
    // laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    auto* bar = f.control<QMenuBar>("menuBar");
    auto* menu = f.control<QMenu>("menuProject");
    QCOMPARE(f.window.menuBar(), bar);
    QCOMPARE(f.window.projectMenu(), menu);
    QCOMPARE(bar->actions(), QList<QAction*>{menu->menuAction()});
    QCOMPARE(menu->title(), QStringLiteral("&Project"));
    QStringList items;
    // Each entry becomes "objectName text" and each separator "-", so one comparison covers names,
    // texts and order together.
    for (QAction* a : menu->actions())
      items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + u' ' + a->text());
    // The recent projects entry stands for a submenu whose own action has no object name, hence
    // the leading space in its row.
    const QStringList expected = {"actionNewProject &New",
                                  "actionOpenProject &Open…",
                                  "actionSaveProject &Save",
                                  "actionSaveProjectAs Save &As…",
                                  " Open &Recent",
                                  "-",
                                  "actionOpenExportedSite Open &exported site",
                                  "actionPreviewInBrowser Preview in &browser",
                                  "-",
                                  "actionQuit &Quit"};
    QCOMPARE(items, expected);
    // Index 4 is the fifth row of the list above; an entry inserted before it moves this index.
    QCOMPARE(menu->actions()[4]->menu(), f.control<QMenu>("menuOpenRecent"));
    QVERIFY(!f.action("actionOpenExportedSite")->isEnabled());
    QVERIFY(!f.control<QMenu>("menuOpenRecent")->isEnabled());  // nothing opened yet

    // The bar is the only thing the window gained: the tabs keep their place and size below it.
    auto* tabs = f.control<QTabWidget>("PageControl1");
    QCOMPARE(tabs->y(), bar->height());
    QVERIFY(bar->height() > 0);
    QCOMPARE(f.window.height(), bar->height() + tabs->height());
    // expandedTo takes the larger value for width and height separately, so a style with bigger
    // controls still passes: a minimum hint of 520 x 300 would give 520 x 366.
    QCOMPARE(tabs->size(), QSize(494, 366).expandedTo(tabs->minimumSizeHint()));
    QCOMPARE(f.window.windowTitle(), QString::fromLatin1(kTitle));
  }

  void loadingFillsEveryControl() {
    ProjectWindow f;
    f.put("docs/classes.png", "png");
    f.open("tarseldoc.toml", kEveryKey);
    QVERIFY(f.dialogs.errors.isEmpty());
    // The file holds paths relative to its own folder while the window shows them in full:
    // "starfall.c" appears as the folder's path plus that name. No such script is written in this
    // test, so loading must not depend on it being there.
    const std::pair<const char*, QString> edits[] = {{"Edit1", f.path("starfall.c")},
                                                     {"Edit2", "Starfall"},
                                                     {"Edit3", "Starfall - a space game - 2026"},
                                                     {"Edit4", "Made in Zürich"},
                                                     {"Edit5", f.path("docs/classes.png")}};
    for (const auto& [name, text] : edits) QCOMPARE(f.control<QLineEdit>(name)->text(), text);
    const std::pair<const char*, QString> memos[] = {
        {"Memo1", "First line\nSecond line"}, {"Memo2", "Ann\nBo"}, {"Memo3", "The classes"}};
    for (const auto& [name, text] : memos)
      QCOMPARE(f.control<QPlainTextEdit>(name)->toPlainText(), text);
    // From the third pair on, the values run in the order of the [pages] keys in kEveryKey. They
    // alternate there, so two neighbouring boxes wired the wrong way round would show up.
    const std::pair<const char*, bool> boxes[] = {
        {"CheckBox8", false}, {"CheckBox10", false}, {"CheckBox1", false},  {"CheckBox2", true},
        {"CheckBox3", false}, {"CheckBox7", true},   {"CheckBox4", false},  {"CheckBox5", true},
        {"CheckBox6", false}, {"CheckBox9", true},   {"CheckBox11", false}, {"CheckBox12", true}};
    for (const auto& [name, on] : boxes)
      QVERIFY2(f.control<QCheckBox>(name)->isChecked() == on, name);
    // The diagram is left out: its controls are greyed, as after a click on its box.
    QVERIFY(!f.control<QLineEdit>("Edit5")->isEnabled());
    QVERIFY(!f.control<QPushButton>("Button3")->isEnabled());
    QVERIFY(!f.control<QPlainTextEdit>("Memo3")->isEnabled());

    const auto& s = f.window.settings();
    // The settings hold UTF-8 bytes, two for the "ü". A hex escape in a literal takes in every hex
    // digit that follows it, which works here because "r" is not one; take care when changing such
    // texts.
    QCOMPARE(s.footline, std::string("Made in Z\xC3\xBCrich"));
    QCOMPARE(s.team, (std::vector<std::string>{"Ann", "Bo"}));
    QVERIFY(!s.exportFunctions && s.exportActions && s.showBitmaps && !s.exportPageTitles);
    // Filling the controls changes their contents just as typing does, yet it must not leave the
    // project marked as edited.
    QVERIFY(!f.window.hasUnsavedChanges());
    // windowTitle() returns the text with Qt's "[*]" placeholder still in it, whether or not the
    // mark is shown. The title therefore compares equal in both states, and isWindowModified() has
    // to be checked separately.
    QCOMPARE(f.window.windowTitle(), QStringLiteral("tarseldoc.toml[*] - ") + kTitle);
    QVERIFY(!f.window.isWindowModified());
  }

  // The project file's [scan] wdl answers the scan's ".wdl" question; without it the window asks.
  void wdlKeyAnswersTheScansQuestion_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("taken");
    QTest::newRow("wdl = false") << "wdl = false" << false << false;
    QTest::newRow("wdl = true") << "wdl = true" << false << true;
    QTest::newRow("no key: asked, answered Yes") << "" << true << true;
  }
  void wdlKeyAnswersTheScansQuestion() {
    QFETCH(QString, key);
    QFETCH(bool, asked);
    QFETCH(bool, taken);
    ProjectWindow f;
    f.put("game.c", "var g; // game\n");
    f.put("game.wdl", "var w; // wdl\n");
    f.open("tarseldoc.toml",
           "schema = 1\nmain = \"game.c\"\n\n[scan]\n" + key.toStdString() + "\n");
    // Yes is prepared for every row. With "wdl = false" the file must still stay out, which proves
    // that the key decided and not the answer.
    f.dialogs.answer = true;
    f.control<QPushButton>("Button2")->click();
    QCOMPARE(!f.dialogs.questions.isEmpty(), asked);
    const auto& tree = f.window.tree();
    // The code section has one child for game.c and a second one when game.wdl was taken in as
    // well.
    QCOMPARE(tree.childCount(tree.codeSection()), std::size_t{taken ? 2u : 1u});
  }

  void textsFromFilesAreShownAsTheirBytes() {
    ProjectWindow f;
    // The byte E9 followed by a space is not valid UTF-8, so this file and the next one need
    // different decoding within the same project.
    f.put("about.txt", "Caf\xE9 on the moon\r\nSecond\r\n");  // Windows-1252
    f.put("team.txt", "Zo\xC3\xAB\n");                        // UTF-8
    f.open("tarseldoc.toml",
           "main = \"starfall.c\"\n[site]\ndescription_file = \"about.txt\"\n"
           "team_file = \"team.txt\"\n");
    // The memo shows decoded text: E9 has become "é", the CR LF pairs are plain line breaks, and
    // the line end closing the file adds no empty third line.
    QCOMPARE(f.control<QPlainTextEdit>("Memo1")->toPlainText(),
             QStringLiteral("Café on the moon\nSecond"));
    // Read as Windows-1252, the bytes C3 AB would have come out as two characters, "Ã«", instead
    // of "ë".
    QCOMPARE(f.control<QPlainTextEdit>("Memo2")->toPlainText(), QStringLiteral("Zoë"));
    // The bytes go to the pages as the file held them.
    QCOMPARE(f.window.settings().projectDescription,
             (std::vector<std::string>{"Caf\xE9 on the moon", "Second"}));
    QVERIFY(!f.window.hasUnsavedChanges());
  }

  void anEditedTextIsStoredAsShownTheRestAsTheFileHadIt() {
    ProjectWindow f;
    f.put("about.txt", "Caf\xE9 on the moon\r\nSecond\r\n");  // Windows-1252
    f.put("team.txt", "Ann\n");
    f.open("tarseldoc.toml",
           "main = \"starfall.c\"\noutput = \"site\"\n[scan]\nwdl = false\n[site]\n"
           "description_file = \"about.txt\"\nteam_file = \"team.txt\"\n");
    // Only this memo is touched; everything else in the project must come out of the save as it
    // was loaded.
    f.control<QPlainTextEdit>("Memo1")->appendPlainText(QStringLiteral("Third"));
    f.trigger("actionSaveProject");
    QCOMPARE(f.dialogs.errors, QStringList{});
    const auto saved = savedSettings(f.folder.path("tarseldoc.toml"));
    // An edited text no longer matches its file, so the save drops the reference and stores the
    // lines in the project file itself. They are written as UTF-8: the single byte E9 becomes C3
    // A9.
    QCOMPARE(saved.description.file, std::optional<std::string>());
    QCOMPARE(saved.description.lines,
             (std::vector<std::string>{"Caf\xC3\xA9 on the moon", "Second", "Third"}));
    // The team was not edited and keeps its file reference; its names are not copied into the
    // project file.
    QCOMPARE(saved.team.file, std::optional<std::string>("team.txt"));
    QCOMPARE(saved.output, std::optional<std::string>("site"));
    QVERIFY(!saved.wdl);
    QCOMPARE(saved.main, std::string("starfall.c"));
    // Saving the project does not write the edited text back to the text file it came from.
    QCOMPARE(f.folder.read("about.txt"), std::string("Caf\xE9 on the moon\r\nSecond\r\n"));
  }

  // Each row is a spelling that a save rebuilt from the controls would be likely to change. The
  // text files that some rows refer to are written by the test body.
  void saveWithoutEditsKeepsTheBytes_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("every key") << QByteArray(kEveryKey);
    QTest::newRow("only the main file") << QByteArray("main = \"starfall.c\"\n");
    QTest::newRow("comments, spacing, literal strings") << QByteArray(
        "# our game\nschema=1\n\nmain   =   'starfall.c'   # the start\n\n"
        "[site]\n  headline = 'Starfall'\n\n[pages]\nstrings=false\n");
    QTest::newRow("texts kept in files") << QByteArray(
        "main = \"starfall.c\"\n[site]\ndescription_file = \"about.txt\"\n"
        "team_file = \"team.txt\"\n[uml]\ndescription_file = \"uml.txt\"\n");
    // toPlainText() returns a plain space for a no-break space, so the memo's contents differ from
    // the file although nobody typed. The empty first and last team names and the closing blank
    // line must survive as well.
    QTest::newRow("texts the memos would change") << QByteArray(
        "main = \"starfall.c\"\n[site]\n"
        "description = \"\"\"\nnon\u00A0breaking\tand tab\n\n\"\"\"\n"
        "team = [\"\", \"Ann\", \"\"]\n");
    // Saved from the edit field, "./src/../starfall.c" would shrink to "starfall.c", as the path
    // test below shows for a typed path. Untouched, it has to keep its spelling.
    QTest::newRow("paths as written")
        << QByteArray("main = \"./src/../starfall.c\"\n[uml]\nimage = 'docs\\classes.png'\n");
    QTest::newRow("paths outside the folder")
        << QByteArray("main = \"/opt/games/starfall.c\"\n[uml]\nimage = \"../classes.png\"\n");
    // A key set to an empty text and a key that is absent must remain different things after a
    // save.
    QTest::newRow("empty and missing texts")
        << QByteArray("main = \"\"\n[site]\nproject_name = \"\"\nheadline = \"\"\n");
  }
  void saveWithoutEditsKeepsTheBytes() {
    QFETCH(QByteArray, text);
    ProjectWindow f;
    f.put("about.txt", "Caf\xE9\r\n");
    f.put("team.txt", "Ann\nBo\n");
    f.put("uml.txt", "Classes\n");
    const std::string original = text.toStdString();
    f.open("tarseldoc.toml", original);
    QVERIFY(!f.window.hasUnsavedChanges());
    f.trigger("actionSaveProject");
    QCOMPARE(f.dialogs.errors, QStringList{});
    QCOMPARE(f.dialogs.saveSuggestions, QStringList{});  // saved in place, nothing asked
    // Bytes are compared, not settings, so comments, spacing, quoting and key order count too.
    QCOMPARE(f.folder.read("tarseldoc.toml"), original);
    // Under another name too.
    f.dialogs.projectToSave = f.path("copy.toml");
    f.trigger("actionSaveProjectAs");
    QCOMPARE(f.folder.read("copy.toml"), original);
  }

  void savedFromTheWindowAsInitWritesIt() {
    ProjectWindow f;
    // The script lies one folder below the place where the project is finally saved, so the stored
    // path must contain "src/".
    f.put("src/starfall.c", "var a = 1;\r\n");
    f.trigger("actionNewProject");
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Untitled[*] - ") + kTitle);
    f.control<QLineEdit>("Edit1")->setText(f.path("src/starfall.c"));
    f.control<QLineEdit>("Edit2")->setText(QStringLiteral("Starfall"));
    f.setHeadline(QStringLiteral("Zoë's game"));  // typed: stored as UTF-8
    f.control<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("Ann\nBo"));
    f.control<QLineEdit>("Edit5")->setText(f.path("docs/classes.png"));
    // Each click flips a default, so these three lines depend on views being on, header functions
    // being ignored and bitmaps being hidden in a new project. The expected settings below state
    // the flipped values.
    f.control<QCheckBox>("CheckBox5")->click();   // no views
    f.control<QCheckBox>("CheckBox8")->click();   // functions in headers too
    f.control<QCheckBox>("CheckBox12")->click();  // bitmaps shown
    QVERIFY(f.window.isWindowModified());

    // projectToSave is not set yet, so this first Save only shows which place is suggested. The
    // second Save, with a name prepared, is the one that writes.
    f.trigger("actionSaveProject");  // no file yet: asks for one, beside the main script
    QCOMPARE(f.dialogs.saveSuggestions, QStringList{f.path("src/tarseldoc.toml")});
    f.dialogs.projectToSave = f.path("tarseldoc.toml");
    f.trigger("actionSaveProject");
    QCOMPARE(f.dialogs.errors, QStringList{});
    QVERIFY(!f.window.isWindowModified());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("tarseldoc.toml[*] - ") + kTitle);

    // Starts from the library's defaults and sets just what was changed in the window. Rendering
    // it gives the exact bytes expected, so a field the window filled in without need would show
    // as a difference.
    tarsel::project::ProjectSettings expected;
    expected.main = "src/starfall.c";
    expected.projectName = "Starfall";
    expected.headline = "Zo\xC3\xAB's game";
    expected.team.lines = {"Ann", "Bo"};
    expected.umlImage = "docs/classes.png";
    expected.pages[tarsel::model::indexOf(tarsel::model::DeclarationKind::Views)] = false;
    expected.ignoreHeaderFunctions = false;
    expected.showBitmaps = true;
    QCOMPARE(f.folder.read("tarseldoc.toml"), tarsel::project::renderProjectFile(expected));

    // Read back into a fresh window, it shows what was saved, and saves the same bytes.
    ProjectWindow g;
    // The second window opens and saves the file in the first one's folder, not in its own. The
    // bytes are therefore read back through f, which has to stay alive until the end.
    QVERIFY(g.window.openProject(f.path("tarseldoc.toml")));
    QCOMPARE(g.window.settings(), f.window.settings());
    g.trigger("actionSaveProject");
    QCOMPARE(f.folder.read("tarseldoc.toml"), tarsel::project::renderProjectFile(expected));
  }

  // The folder is known only once the test body has made it, so rows write {p} and the body puts
  // the real path in both columns.
  void pathsAreStoredRelativeInsideTheFolder_data() {
    QTest::addColumn<QString>("shown");  // {p}: the project's folder
    QTest::addColumn<QString>("stored");
    QTest::newRow("beside the file") << "{p}/starfall.c"
                                     << "starfall.c";
    QTest::newRow("below it") << "{p}/src/game/starfall.c"
                              << "src/game/starfall.c";
    // The path is cleaned up before it is made relative: "src/.." cancels out and leaves
    // "starfall.c".
    QTest::newRow("with dot-dot") << "{p}/src/../starfall.c"
                                  << "starfall.c";
    // Backslashes count as separators on every platform, and the stored path uses forward slashes.
    QTest::newRow("with backslashes") << "{p}\\src\\starfall.c"
                                      << "src/starfall.c";
    QTest::newRow("outside") << "/opt/games/starfall.c"
                             << "/opt/games/starfall.c";
    // This path begins with the folder's name but leads out of it. It is stored in full and just
    // as typed, neither shortened to "../other/starfall.c" nor cleaned up.
    QTest::newRow("beside the folder") << "{p}/../other/starfall.c"
                                       << "{p}/../other/starfall.c";
    // A drive letter makes the path absolute even where the system knows no drives; only its
    // slashes are turned.
    QTest::newRow("a Windows drive") << "D:\\games\\starfall.c"
                                     << "D:/games/starfall.c";
  }
  void pathsAreStoredRelativeInsideTheFolder() {
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    ProjectWindow f;
    // Takes off the trailing separator, since the rows bring their own after {p}; otherwise
    // "{p}/starfall.c" would hold two slashes.
    const QString folder = f.path("").chopped(1);
    shown.replace(QStringLiteral("{p}"), folder);
    stored.replace(QStringLiteral("{p}"), folder);
    // The main script and the UML picture follow the same rule, so one row checks both fields.
    f.control<QLineEdit>("Edit1")->setText(shown);
    f.control<QLineEdit>("Edit5")->setText(shown);
    f.dialogs.projectToSave = f.path("tarseldoc.toml");
    f.trigger("actionSaveProjectAs");
    QCOMPARE(f.dialogs.errors, QStringList{});
    const auto saved = savedSettings(f.folder.path("tarseldoc.toml"));
    QCOMPARE(QString::fromStdString(saved.main), stored);
    QCOMPARE(QString::fromStdString(saved.umlImage.value_or("")), stored);
  }

  void savedElsewhereThePathsLeadToTheSameFiles() {
    ProjectWindow f;
    f.put("game/about.txt", "About\n");
    f.open("game/tarseldoc.toml",
           "main = \"starfall.c\"\noutput = \"site\"\n[site]\ndescription_file = \"about.txt\"\n");
    f.dialogs.projectToSave = f.path("docs/tarseldoc.toml");
    // The target folder has to exist beforehand: saving does not create it, and the failed save
    // test below relies on that.
    QDir().mkpath(f.path("docs"));
    f.trigger("actionSaveProjectAs");
    QCOMPARE(f.dialogs.errors, QStringList{});
    const auto saved = savedSettings(f.folder.path("docs/tarseldoc.toml"));
    // Kept as "starfall.c", the path would now mean docs/starfall.c. The files lie outside the new
    // folder, so all three references are stored in full.
    QCOMPARE(QString::fromStdString(saved.main), f.path("game/starfall.c"));
    QCOMPARE(QString::fromStdString(saved.output.value_or("")), f.path("game/site"));
    QCOMPARE(QString::fromStdString(saved.description.file.value_or("")), f.path("game/about.txt"));
  }

  // The mark compares the present state with the saved one and does not just remember that
  // something was touched. That is why putting the headline back or clicking a box twice gives
  // false.
  void modifiedMark_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("modified");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("headline typed") << "headline" << true;
    QTest::newRow("headline typed and put back") << "headline back" << false;
    QTest::newRow("check box clicked") << "box" << true;
    QTest::newRow("check box clicked twice") << "box twice" << false;
    QTest::newRow("team line added") << "team" << true;
    QTest::newRow("UML picture chosen") << "picture" << true;
    QTest::newRow("main file chosen") << "main" << true;
    // The name the scan gives is the one a file without project_name means.
    QTest::newRow("scan names the project") << "scan" << false;
  }
  void modifiedMark() {
    QFETCH(QString, edit);
    QFETCH(bool, modified);
    ProjectWindow f;
    f.put("starfall.c", "function go() { // goes\r\n");
    f.open("tarseldoc.toml", "main = \"starfall.c\"\n");
    const QString clean = QStringLiteral("tarseldoc.toml[*] - ") + kTitle;
    QCOMPARE(f.window.windowTitle(), clean);
    QVERIFY(!f.window.isWindowModified());
    // The first word of the row's edit picks the control and the last one says whether to undo it:
    // "headline back" types "Another" and then restores the old text. The empty row matches no
    // branch.
    if (edit.startsWith(QStringLiteral("headline"))) {
      const QString before = f.control<QLineEdit>("Edit3")->text();
      f.setHeadline(QStringLiteral("Another"));
      if (edit.endsWith(QStringLiteral("back"))) f.setHeadline(before);
    } else if (edit.startsWith(QStringLiteral("box"))) {
      f.control<QCheckBox>("CheckBox3")->click();
      if (edit.endsWith(QStringLiteral("twice"))) f.control<QCheckBox>("CheckBox3")->click();
    } else if (edit == QStringLiteral("team")) {
      f.control<QPlainTextEdit>("Memo2")->appendPlainText(QStringLiteral("Cy"));
    } else if (edit == QStringLiteral("picture")) {
      f.dialogs.picture = f.path("classes.png");
      f.window.Button3Click();
    } else if (edit == QStringLiteral("main")) {
      f.put("other.c", "");
      f.dialogs.mainFile = f.path("other.c");
      f.window.Button1Click();
    } else if (edit == QStringLiteral("scan")) {
      f.window.Button2Click();
      // The scan did fill in a name, taken from starfall.c, so the row proves that this particular
      // change is left out of the comparison and not that nothing happened.
      QCOMPARE(f.window.settings().projectName, std::string("starfall"));
    }
    QCOMPARE(f.window.isWindowModified(), modified);
    QCOMPARE(f.window.hasUnsavedChanges(), modified);
    QCOMPARE(f.window.windowTitle(), clean);
    // Saving clears the mark in every row, including those where it was not set.
    f.trigger("actionSaveProject");
    QVERIFY(!f.window.isWindowModified());
  }

  void noMarkWithoutAProject() {
    ProjectWindow f;
    f.setHeadline(QStringLiteral("Typed"));
    // The two states part here: the text counts as unsaved, so closing will ask, but the title has
    // no "[*]" while no project is open. Qt warns when a window without that placeholder is set to
    // modified.
    QVERIFY(f.window.hasUnsavedChanges());
    QCOMPARE(f.window.windowTitle(), QString::fromLatin1(kTitle));
    QVERIFY(!f.window.isWindowModified());
  }

  void askBeforeLosingChanges_data() {
    QTest::addColumn<QString>("action");  // close, new or open
    QTest::addColumn<bool>("project");    // a project file is open
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QString>("question");  // "" when none is asked
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("savedEdit");  // the project file holds the edit afterwards
    const QString named =
        "The project \"tarseldoc.toml\" has unsaved changes. Do you want to save them?";
    const QString unnamed = "The project has unsaved changes. Do you want to save them?";
    // The choices travel through the table as int, a column type that needs no declaration, and
    // are cast back in the test body.
    const int save = int(SaveChoice::Save), discard = int(SaveChoice::Discard),
              cancel = int(SaveChoice::Cancel);
    // Without a project file, closing asks as New does.
    QTest::newRow("close, no project")
        << "close" << false << true << cancel << false << unnamed << false << false;
    QTest::newRow("close, no project, discarded")
        << "close" << false << true << discard << false << unnamed << true << false;
    // Cancel is prepared in the rows where no question is due. Should one be asked after all, the
    // action would stop and the row would fail twice.
    QTest::newRow("close, no project, unchanged")
        << "close" << false << false << cancel << false << "" << true << false;
    QTest::newRow("close, unchanged")
        << "close" << true << false << cancel << false << "" << true << false;
    QTest::newRow("close, cancelled")
        << "close" << true << true << cancel << false << named << false << false;
    QTest::newRow("close, discarded")
        << "close" << true << true << discard << false << named << true << false;
    QTest::newRow("close, saved") << "close" << true << true << save << false << named << true
                                  << true;
    // A save that fails must stop the action as Cancel does, or the edit would be lost right after
    // the error message.
    QTest::newRow("close, save failed")
        << "close" << true << true << save << true << named << false << false;
    QTest::newRow("new, cancelled")
        << "new" << true << true << cancel << false << named << false << false;
    QTest::newRow("new, discarded")
        << "new" << true << true << discard << false << named << true << false;
    QTest::newRow("new, no project")
        << "new" << false << true << discard << false << unnamed << true << false;
    QTest::newRow("new, unchanged")
        << "new" << true << false << cancel << false << "" << true << false;
    QTest::newRow("open, saved") << "open" << true << true << save << false << named << true
                                 << true;
    QTest::newRow("open, cancelled")
        << "open" << true << true << cancel << false << named << false << false;
    QTest::newRow("open, save failed")
        << "open" << true << true << save << true << named << false << false;
  }
  void askBeforeLosingChanges() {
    QFETCH(QString, action);
    QFETCH(bool, project);
    QFETCH(bool, edited);
    QFETCH(int, choice);
    QFETCH(bool, saveFails);
    QFETCH(QString, question);
    QFETCH(bool, goesOn);
    QFETCH(bool, savedEdit);
    ProjectWindow f;
    const std::string original = "main = \"starfall.c\"\n[site]\nheadline = \"Before\"\n";
    f.put("other.toml", "main = \"other.c\"\n[site]\nheadline = \"Other\"\n");
    if (project) f.open("tarseldoc.toml", original);
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    if (edited) f.setHeadline(QStringLiteral("After"));
    f.dialogs.saveChoice = SaveChoice(choice);
    // The failure is tied to this one path on the fixture's disk, so other.toml is not affected.
    if (saveFails) f.disk.unwritable.insert(f.folder.path("tarseldoc.toml"));
    f.dialogs.projectToOpen = f.path("other.toml");

    // Each action shows in its own way that it went through: the window is closed, the headline is
    // back at its default text, or it is the one from other.toml. "Before" and "After" match
    // neither of the two texts.
    bool wentOn = false;
    if (action == QStringLiteral("close")) {
      wentOn = f.window.close();
      QCOMPARE(f.window.isVisible(), !wentOn);
    } else if (action == QStringLiteral("new")) {
      f.trigger("actionNewProject");
      wentOn =
          f.control<QLineEdit>("Edit3")->text() == QStringLiteral("Game title - Purpose - Date");
    } else {
      f.trigger("actionOpenProject");
      wentOn = f.control<QLineEdit>("Edit3")->text() == QStringLiteral("Other");
      // The question comes before the file dialog, so a cancelled or failed save must leave the
      // count at zero.
      QCOMPARE(f.dialogs.projectOpenDialogs, wentOn ? 1 : 0);  // no dialog after Cancel
    }
    QCOMPARE(f.dialogs.saveQuestions, question.isEmpty() ? QStringList{} : QStringList{question});
    QCOMPARE(wentOn, goesOn);
    QCOMPARE(f.dialogs.errors.size(), saveFails ? 1 : 0);
    if (project) {
      const std::string now = f.folder.read("tarseldoc.toml");
      QCOMPARE(now.find("After") != std::string::npos, savedEdit);
      // Finding no "After" is not enough: a failed or refused save must leave every byte of the
      // old file in place.
      if (!savedEdit) QCOMPARE(now, original);
    }
    if (!wentOn && edited)  // what the user typed is still there
      QCOMPARE(f.control<QLineEdit>("Edit3")->text(), QStringLiteral("After"));
  }

  void newProjectStartsFromTheDefaults() {
    ProjectWindow f;
    f.put("starfall.c", "function go() { // goes\r\n");
    f.open("tarseldoc.toml", kEveryKey);
    // Scanned first, so that there is a tree and a count of 1 which New has to clear.
    f.window.Button2Click();
    QCOMPARE(f.control<QLabel>("Label11")->text(), QStringLiteral("1"));
    f.dialogs.saveChoice = SaveChoice::Discard;
    f.trigger("actionNewProject");
    QCOMPARE(f.window.settings(), tarsel::model::DocumentationSettings{});
    // The settings equal the defaults, yet the field shows "C:\", so this text belongs to the
    // control and must not count as an edit.
    QCOMPARE(f.control<QLineEdit>("Edit1")->text(), QStringLiteral("C:\\"));
    QVERIFY(f.control<QLineEdit>("Edit5")->isEnabled());  // the diagram is in again
    QCOMPARE(f.window.tree().nodeCount(), std::size_t{0});
    QCOMPARE(f.control<QLabel>("Label11")->text(), QStringLiteral("0"));
    QVERIFY(!f.window.hasUnsavedChanges());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Untitled[*] - ") + kTitle);
  }

  // Starts holds what follows the path in the message, such as ":3:" for an unknown key on the
  // third line. It is empty where a file cannot be read, since those messages have another form.
  void loadErrorsShowTheLibrarysMessage_data() {
    QTest::addColumn<QByteArray>("text");  // "" for no file at all
    QTest::addColumn<QString>("starts");   // the message begins so, after the file's path
    QTest::newRow("bad syntax") << QByteArray("main = \"starfall.c\"\nheadline = \n") << ":2:";
    QTest::newRow("unknown key") << QByteArray("main = \"a.c\"\n[site]\nheadlin = \"x\"\n")
                                 << ":3:";
    QTest::newRow("wrong type") << QByteArray("main = 3\n") << ":1:";
    QTest::newRow("no such file") << QByteArray() << "";
    // Here the project file itself is well formed; the error appears only when its text file is
    // read in the following step.
    QTest::newRow("its text file missing")
        << QByteArray("main = \"a.c\"\n[site]\ndescription_file = \"gone.txt\"\n") << "";
  }
  void loadErrorsShowTheLibrarysMessage() {
    QFETCH(QByteArray, text);
    QFETCH(QString, starts);
    ProjectWindow f;
    // A good project is opened first, so that there is something a failed open could damage.
    f.open("good.toml", "main = \"starfall.c\"\n[site]\nheadline = \"Good\"\n");
    const tarsel::model::DocumentationSettings before = f.window.settings();
    const std::string file = f.folder.path("tarseldoc.toml");
    if (!text.isEmpty()) f.put("tarseldoc.toml", text.toStdString());
    QString expected;
    // Repeats the loading with the library: parse the file, resolve its paths against its folder,
    // read the text files. The message thrown on the way is what the window must show word for
    // word. If nothing throws, expected stays empty and the check below fails.
    try {
      tarsel::platform::RealDisk disk;
      tarsel::project::toDocumentation(
          tarsel::project::withPathsFrom(tarsel::project::loadProjectFile(disk, file).settings,
                                         tarsel::project::folderOf(file)),
          disk);
    } catch (const std::exception& error) {
      expected = QString::fromUtf8(error.what());
    }
    QVERIFY(!expected.isEmpty());
    if (!starts.isEmpty())
      QVERIFY2(expected.startsWith(QString::fromStdString(file) + starts), qPrintable(expected));
    else
      QVERIFY2(expected.contains(QStringLiteral("Cannot read file")), qPrintable(expected));

    QVERIFY(!f.window.openProject(QString::fromStdString(file)));
    QCOMPARE(f.dialogs.errors, QStringList{expected});
    // Nothing changed: the project before is still open, unchanged.
    QCOMPARE(f.window.settings(), before);
    QCOMPARE(f.window.windowTitle(), QStringLiteral("good.toml[*] - ") + kTitle);
    QVERIFY(!f.window.hasUnsavedChanges());
    QCOMPARE(f.window.windowTitle(), QStringLiteral("good.toml[*] - ") + kTitle);
    // A file that could not be opened does not enter the recent projects.
    QCOMPARE(f.recent.paths, QStringList{f.path("good.toml")});
  }

  // The first two rows simulate the failure on the fixture's disk. The third needs no simulation,
  // because the folder gone/ is never made and the write fails by itself.
  void failedSaveKeepsTheOldFile_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("target");  // "" to save in place
    QTest::addColumn<int>("error");
    QTest::newRow("not allowed") << "unwritable"
                                 << "" << EACCES;
    QTest::newRow("disk full") << "full"
                               << "" << ENOSPC;
    QTest::newRow("folder not there") << ""
                                      << "gone/tarseldoc.toml" << ENOENT;
  }
  void failedSaveKeepsTheOldFile() {
    QFETCH(QString, failure);
    QFETCH(QString, target);
    QFETCH(int, error);
    ProjectWindow f;
    const std::string original = "main = \"starfall.c\"\n[site]\nheadline = \"Before\"\n";
    f.open("tarseldoc.toml", original);
    f.setHeadline(QStringLiteral("After"));
    if (failure == QStringLiteral("unwritable"))
      f.disk.unwritable.insert(f.folder.path("tarseldoc.toml"));
    if (failure == QStringLiteral("full")) f.disk.writesBeforeFull = 0;
    const QString written =
        target.isEmpty() ? f.path("tarseldoc.toml") : f.path(target.toStdString());
    f.dialogs.projectToSave = written;
    f.trigger(target.isEmpty() ? "actionSaveProject" : "actionSaveProjectAs");
    // The system's own wording for the error number is used, so the test does not depend on the
    // platform's texts.
    QCOMPARE(f.dialogs.errors,
             QStringList{QStringLiteral("Cannot write file \"%1\": %2")
                             .arg(written, QString::fromUtf8(std::strerror(error)))});
    QCOMPARE(f.folder.read("tarseldoc.toml"), original);
    // Save As must not leave a partial file at the new place. When saving in place the file exists
    // anyway, and its contents were compared just above.
    QVERIFY(!QFile::exists(written) || written == f.path("tarseldoc.toml"));
    QVERIFY(f.window.isWindowModified());
    // A failed Save As does not move the project either: title and recent list still name the old
    // file, so the next Save goes there.
    QCOMPARE(f.window.windowTitle(), QStringLiteral("tarseldoc.toml[*] - ") + kTitle);
    QCOMPARE(f.recent.paths, QStringList{f.path("tarseldoc.toml")});
    // Once the disk works again, the same project saves.
    f.disk.unwritable.clear();
    // -1 lifts the limit again, whereas 0 above let no write through at all.
    f.disk.writesBeforeFull = -1;
    f.trigger("actionSaveProject");
    QVERIFY(!f.window.isWindowModified());
    QVERIFY(f.folder.read("tarseldoc.toml").find("After") != std::string::npos);
  }

  void recentList_data() {
    QTest::addColumn<QStringList>("opened");    // in this order
    QTest::addColumn<QStringList>("expected");  // the menu, top down
    const QStringList letters = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    QTest::newRow("newest first") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
    QTest::newRow("opened again goes on top")
        << QStringList{"a", "b", "c", "a"} << QStringList{"a", "c", "b"};
    // Eleven files are opened and ten kept: "a", the oldest, falls out, and the rest is turned
    // round so that "k" comes first.
    QStringList lastTen = letters.mid(1);
    std::reverse(lastTen.begin(), lastTen.end());
    QTest::newRow("ten kept") << letters << lastTen;
    // Entries are the same when they lead to the same file, whatever their spelling. The later
    // spelling replaces the earlier one, so "a" gives way to "link-to-a".
    QTest::newRow("the same file by a link")
        << QStringList{"a", "link-to-a", "b"} << QStringList{"b", "link-to-a"};
    QTest::newRow("the same file through a linked folder")
        << QStringList{"a", "linked/a", "a"} << QStringList{"a"};
    QTest::newRow("an ampersand in the name") << QStringList{"a", "r&d"} << QStringList{"r&d", "a"};
  }
  void recentList() {
    QFETCH(QStringList, opened);
    QFETCH(QStringList, expected);
    ProjectWindow f;
    const auto file = [&f](const QString& name) { return f.path(name.toStdString() + ".toml"); };
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "r&d"})
      f.put(std::string(name) + ".toml", "main = \"starfall.c\"\n");
    QVERIFY(QFile::link(file("a"), file("link-to-a")));
    // The link points back at the project folder itself, so linked/a.toml is a.toml reached by
    // another way.
    QVERIFY(QFile::link(f.path("").chopped(1), f.path("linked")));
    for (const QString& name : opened) {
      f.dialogs.projectToOpen = file(name);
      f.trigger("actionOpenProject");
    }
    QCOMPARE(f.dialogs.errors, QStringList{});
    QStringList paths, entries;
    for (qsizetype i = 0; i < expected.size(); ++i) {
      paths << file(expected[i]);
      // The first nine entries get the keys 1 to 9 and the tenth, at i = 9, is written "1&0" so
      // that its key is 0. An ampersand in the path is doubled, or the menu would take it for a
      // key mark: "r&d" becomes "r&&d". Both arguments go into one arg call, so a "%2" inside a
      // path is not replaced.
      entries << QStringLiteral("%1 %2").arg(
          i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0"),
          QString(file(expected[i])).replace(u'&', QStringLiteral("&&")));
    }
    QCOMPARE(f.recent.paths, paths);
    QCOMPARE(f.recentEntries(), entries);
    QVERIFY(f.control<QMenu>("menuOpenRecent")->isEnabled());

    // Choosing an entry opens it.
    f.control<QMenu>("menuOpenRecent")->actions().constLast()->trigger();
    QCOMPARE(f.window.windowTitle(),
             QFileInfo(paths.constLast()).fileName() + QStringLiteral("[*] - ") + kTitle);
    QCOMPARE(f.recent.paths.constFirst(), paths.constLast());
  }

  void missingRecentEntryIsOfferedForDropping_data() {
    QTest::addColumn<bool>("drop");
    QTest::newRow("dropped") << true;
    QTest::newRow("kept") << false;
  }
  void missingRecentEntryIsOfferedForDropping() {
    QFETCH(bool, drop);
    ProjectWindow f;
    const QString gone = f.path("gone.toml");
    // The list is filled behind the window's back, after it was built. The comparison below shows
    // that opening a project adds to the stored list and does not overwrite it.
    f.recent.paths = {gone};
    f.open("tarseldoc.toml", "main = \"starfall.c\"\n");
    f.setHeadline(QStringLiteral("Typed"));
    QCOMPARE(f.recent.paths, (QStringList{f.path("tarseldoc.toml"), gone}));
    // The same field answers every yes or no question, so the one question recorded below is the
    // one this answer went to.
    f.dialogs.answer = drop;
    f.control<QMenu>("menuOpenRecent")->actions().constLast()->trigger();
    QCOMPARE(f.dialogs.questions,
             QStringList{QStringLiteral("The project file \"%1\" does not exist any more. Do you "
                                        "want to remove it from the recent projects?")
                             .arg(gone)});
    // Nothing else happens: no question about the changes, no error, the project stays open.
    QCOMPARE(f.dialogs.saveQuestions, QStringList{});
    QCOMPARE(f.dialogs.errors, QStringList{});
    QCOMPARE(f.control<QLineEdit>("Edit3")->text(), QStringLiteral("Typed"));
    QCOMPARE(f.recent.paths, drop ? QStringList{f.path("tarseldoc.toml")}
                                  : (QStringList{f.path("tarseldoc.toml"), gone}));
    QCOMPARE(f.recentEntries().size(), drop ? 1 : 2);
  }

  void recentProjectsOutliveTheWindow() {
    QTemporaryDir settings;
    const QString ini = settings.filePath(QStringLiteral("tarseldoc-gui.ini"));
    ProjectFolder folder;
    folder.write("tarseldoc.toml", "main = \"starfall.c\"\n");
    const QString path = QString::fromStdString(folder.path("tarseldoc.toml"));
    {
      // The store, dialogs and disk are declared before the window that is given them, so they
      // outlive it. When the block ends all of them are gone, and the list can come only from the
      // ini file.
      tarsel::ui::SettingsRecentProjectsStore store(ini);
      tarsel::testing::FakeDialogs dialogs;
      tarsel::platform::RealDisk disk;
      tarsel::ui::TForm1 window(dialogs, disk, store);
      QVERIFY(window.openProject(path));
    }
    tarsel::ui::SettingsRecentProjectsStore store(ini);
    QCOMPARE(tarsel::ui::RecentProjects(store).paths(), QStringList{path});
    // A list edited by hand keeps its first ten different files.
    QStringList listed;
    // Counting modulo 11 gives twelve entries with eleven different files, the last repeating the
    // first. Reading keeps numbers 0 to 9 in their order.
    for (int i = 0; i < 12; ++i) listed << QStringLiteral("/p/%1.toml").arg(i % 11);
    store.save(listed);
    QCOMPARE(tarsel::ui::RecentProjects(store).paths(), listed.mid(0, 10));
  }

  void openExportedSite_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("completed") << "completed" << true;
    QTest::newRow("cancelled") << "cancelled" << false;
    QTest::newRow("before a scan") << "refused" << false;
    QTest::newRow("failed") << "failed" << false;
  }
  void openExportedSite() {
    QFETCH(QString, how);
    QFETCH(bool, enabled);
    ProjectWindow f;
    ProjectFolder site;
    f.put("starfall.c", "function go() { // goes\r\n");
    f.open("tarseldoc.toml", "main = \"starfall.c\"\n");
    if (how != QStringLiteral("refused")) f.window.Button2Click();
    // In the cancelled row no folder is prepared, which stands for a folder dialog closed without
    // a choice.
    if (how != QStringLiteral("cancelled")) f.dialogs.folder = QString::fromStdString(site.path());
    // One write succeeds before the disk is full, so the export breaks off with part of the site
    // written. Such a site must not be offered for opening.
    if (how == QStringLiteral("failed")) f.disk.writesBeforeFull = 1;
    f.window.Button4Click();
    // A cancelled export and one asked for before a scan end without an error message; only the
    // broken one reports.
    QCOMPARE(f.dialogs.errors.size(), how == QStringLiteral("failed") ? 1 : 0);
    QAction* open = f.action("actionOpenExportedSite");
    QCOMPARE(open->isEnabled(), enabled);
    QVERIFY(f.dialogs.webPages.isEmpty());  // the export itself opens nothing
    if (!enabled) return;
    open->trigger();
    const QUrl index = QUrl::fromLocalFile(QString::fromStdString(site.path("index.html")));
    QCOMPARE(f.dialogs.webPages, QList<QUrl>{index});
    QVERIFY(QFile::exists(index.toLocalFile()));
    // The site belongs to the project it was exported from.
    f.dialogs.saveChoice = SaveChoice::Discard;  // the scan named the project
    f.trigger("actionNewProject");
    // The exported files are still on disk, but a new project has no site of its own, so the entry
    // is disabled again.
    QVERIFY(!open->isEnabled());
  }

  void quitClosesTheWindow() {
    ProjectWindow f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.trigger("actionQuit");
    QVERIFY(!f.window.isVisible());
    // Nothing was edited, so Quit closes the window without a question.
    QCOMPARE(f.dialogs.saveQuestions, QStringList{});
  }
};

// Supplies main() with a QApplication and runs the slots above. Because the Q_OBJECT class is
// defined in this source file, its generated moc code has to be included after the class.
QTEST_MAIN(ProjectMenuTest)
#include "project_menu_test.moc"
