// The window's controls, their defaults and captions, its size, and the handlers that work on the
// controls alone.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>

#include "layout_check.h"
#include "window_fixture.h"

using tarsel::testing::ProjectFolder;
using tarsel::testing::WindowFixture;

namespace {

// The text must match exactly, trailing spaces included. A missing label ends the whole test
// program through qFatal, so callers use the result without a null check.
QLabel* labelWithText(QWidget* in, const QString& text) {
  for (QLabel* label : in->findChildren<QLabel*>())
    if (label->text() == text) return label;
  qFatal("no label %s", qPrintable(text));
}

// Counts the requests for a new layout that reach a widget.
class LayoutRequests : public QObject {
 public:
  int count = 0;
  // Returning false lets the event go on to the widget; swallowing it would stop the very layout
  // work that is being counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
};

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the test of the same name, which then runs once per row. Each test builds its own
// WindowFixture, so changed controls and recorded dialogs do not carry over. The application font
// is shared by the whole process, so the tests that enlarge it have to put it back.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void tabsInOrderProjectFirst() {
    WindowFixture f;
    auto* tabs = f.control<QTabWidget>("PageControl1");
    QCOMPARE(tabs->count(), 4);
    const QStringList captions = {"Project", "Overview", "UML - Diagram", "Export"};
    for (int i = 0; i < 4; ++i) QCOMPARE(tabs->tabText(i), captions[i]);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Tarsel Documentation"));
  }

  void fixedSizeWithoutMaximise() {
    WindowFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Equal minimum and maximum sizes are what makes the window fixed. The size itself is only
    // bounded from below, because the desktop font may call for more than 494 x 366.
    QCOMPARE(f.window.minimumSize(), f.window.maximumSize());
    QVERIFY(f.window.width() >= 494 && f.window.height() >= 366);
    const Qt::WindowFlags flags = f.window.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    // The check skips hidden controls, so it has to come after the window is exposed.
    const QStringList cutOff = tarsel::testing::cutOffControls(&f.window);
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join('\n')));
  }

  void growsJustEnoughForALargeFont() {
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    // The font is set before the fixture exists, so the window is built with it from the start;
    // refitsWhenTheDesktopFontChanges covers a change while the window is open.
    QApplication::setFont(large);
    {
      // The inner block destroys the window before the normal font returns, so no refit to the old
      // font is mixed into this test.
      WindowFixture f;
      f.window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&f.window));
      QVERIFY(f.window.width() > 494 || f.window.height() > 366);
      // expandedTo takes the larger value for width and height separately: a hint of 700 x 300
      // gives 700 x 366. The window must therefore be no larger than its contents or the base size
      // call for.
      QCOMPARE(f.window.size(), QSize(494, 366).expandedTo(f.window.minimumSizeHint()));
      const QStringList cutOff = tarsel::testing::cutOffControls(&f.window);
      QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join('\n')));
    }
    QApplication::setFont(normal);
  }

  void refitsWhenTheDesktopFontChanges() {
    WindowFixture f;
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QSize before = f.window.size();
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    QApplication::setFont(large);
    // The refit follows from events that the font change sets off, so the test keeps polling while
    // the event loop runs instead of checking at once.
    QTRY_VERIFY(f.window.width() > before.width());
    // Once settled, no endless round of re-layouts.
    QTest::qWait(200);
    // The counter is attached after the 200 ms pause, so requests that belong to the refit itself
    // are not counted. A window that reacts to its own resize with another layout would show up in
    // the 300 ms that follow.
    LayoutRequests requests;
    f.window.installEventFilter(&requests);
    QTest::qWait(300);
    QCOMPARE(requests.count, 0);
    // The label has a bold font of its own, so it must take over the new point size without losing
    // the bold.
    QVERIFY(f.control<QLabel>("Label31")->font().bold());
    QCOMPARE(f.control<QLabel>("Label31")->font().pointSizeF(), large.pointSizeF());
    const QStringList cutOff = tarsel::testing::cutOffControls(&f.window);
    // The normal font returns before the verdict on the cut-off controls, because a failed
    // QVERIFY2 leaves the function at once and would skip the lines after it.
    QApplication::setFont(normal);
    QVERIFY2(cutOff.isEmpty(), qPrintable(cutOff.join('\n')));
    // Going back must also shrink the window: a refit that can only grow would pass the checks
    // above and fail here.
    QTRY_COMPARE(f.window.size(), before);
  }

  void editDefaults_data() {
    // The values of a row are streamed in the order of these columns, and QFETCH looks them up by
    // the column's name and type. The tab column is the zero-based page index, so 1 is "Overview".
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("Edit1") << "Edit1" << 0 << "C:\\"
                           << "Main file:";
    QTest::newRow("Edit3") << "Edit3" << 1 << "Game title - Purpose - Date"
                           << "Headline:";
    QTest::newRow("Edit2") << "Edit2" << 1 << ""
                           << "Project name:";
    QTest::newRow("Edit4") << "Edit4" << 1 << "Date - Place - Copyrights"
                           << "Footline:";
    QTest::newRow("Edit5") << "Edit5" << 2 << "C:\\"
                           << "Image file:";
  }
  void editDefaults() {
    QFETCH(QString, name);
    QFETCH(int, tab);
    QFETCH(QString, text);
    QFETCH(QString, label);
    WindowFixture f;
    auto* edit = f.control<QLineEdit>(qPrintable(name));
    QCOMPARE(edit->text(), text);
    QVERIFY(edit->isEnabled());
    QWidget* page = f.control<QTabWidget>("PageControl1")->widget(tab);
    QVERIFY(page->isAncestorOf(edit));
    // The buddy ties a caption to its field, so a label with the right text that points to another
    // control still fails.
    QCOMPARE(labelWithText(page, label)->buddy(), edit);
  }

  void memoDefaults_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("Memo1") << "Memo1" << 1
                           << "This is a temporary project description, that will\n"
                              "be displayed on the index page."
                           << "Project description:";
    // The box returns its lines joined by \n, so this row stands for three lines with no line
    // break after the last one.
    QTest::newRow("Memo2") << "Memo2" << 1 << "Team member 1\nTeam member 2\nTeam member 3"
                           << "Team:";
    QTest::newRow("Memo3") << "Memo3" << 2 << "This is a description for the UML - diagram!"
                           << "Description:";
  }
  void memoDefaults() {
    QFETCH(QString, name);
    QFETCH(int, tab);
    QFETCH(QString, text);
    QFETCH(QString, label);
    WindowFixture f;
    auto* memo = f.control<QPlainTextEdit>(qPrintable(name));
    QCOMPARE(memo->toPlainText(), text);
    QWidget* page = f.control<QTabWidget>("PageControl1")->widget(tab);
    QVERIFY(page->isAncestorOf(memo));
    QCOMPARE(labelWithText(page, label)->buddy(), memo);
  }

  void checkBoxDefaults_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("checked");
    QTest::newRow("CheckBox8") << "CheckBox8" << 0 << "Ignore functions in headers" << true;
    QTest::newRow("CheckBox10") << "CheckBox10" << 2 << "Include an UML - Diagram" << true;
    QTest::newRow("CheckBox1") << "CheckBox1" << 3 << "Export functions" << true;
    QTest::newRow("CheckBox2") << "CheckBox2" << 3 << "Export actions" << true;
    QTest::newRow("CheckBox3") << "CheckBox3" << 3 << "Export panels" << true;
    QTest::newRow("CheckBox7") << "CheckBox7" << 3 << "Export variables" << true;
    QTest::newRow("CheckBox11") << "CheckBox11" << 3 << "Export page titles" << true;
    QTest::newRow("CheckBox4") << "CheckBox4" << 3 << "Export texts" << true;
    QTest::newRow("CheckBox5") << "CheckBox5" << 3 << "Export views" << true;
    QTest::newRow("CheckBox6") << "CheckBox6" << 3 << "Export bitmaps" << true;
    // Starts unchecked although CheckBox6 starts checked: the tie between the two acts on a click,
    // as exportBitmapsSetsShowBitmaps shows, and not on the initial state.
    QTest::newRow("CheckBox12") << "CheckBox12" << 3 << "Show bitmaps in documentation" << false;
    QTest::newRow("CheckBox9") << "CheckBox9" << 3 << "Export strings" << true;
    QTest::newRow("CheckBoxSearch") << "CheckBoxSearch" << 3 << "Search box" << false;
    QTest::newRow("CheckBoxCrossLinks") << "CheckBoxCrossLinks" << 3 << "Link names" << false;
    QTest::newRow("CheckBoxSources") << "CheckBoxSources" << 3 << "Source pages" << false;
    QTest::newRow("CheckBoxAllFiles") << "CheckBoxAllFiles" << 3 << "All scripts" << false;
  }
  void checkBoxDefaults() {
    QFETCH(QString, name);
    QFETCH(int, tab);
    QFETCH(QString, caption);
    QFETCH(bool, checked);
    WindowFixture f;
    auto* box = f.control<QCheckBox>(qPrintable(name));
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->isChecked(), checked);
    QVERIFY(f.control<QTabWidget>("PageControl1")->widget(tab)->isAncestorOf(box));
  }

  void buttonCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Button1") << "Button1" << 0 << "...";
    // text() returns the caption with its ampersand, which marks E as the access key;
    // extractIncludesAnswersItsAccessKey relies on it.
    QTest::newRow("Button2") << "Button2" << 0 << "&Extract includes";
    QTest::newRow("Button3") << "Button3" << 2 << "...";
    QTest::newRow("Button4") << "Button4" << 3 << "Export as html";
  }
  void buttonCaptions() {
    QFETCH(QString, name);
    QFETCH(int, tab);
    QFETCH(QString, caption);
    WindowFixture f;
    auto* button = f.control<QPushButton>(qPrintable(name));
    QCOMPARE(button->text(), caption);
    QVERIFY(f.control<QTabWidget>("PageControl1")->widget(tab)->isAncestorOf(button));
  }

  void extractIncludesAnswersItsAccessKey() {
    WindowFixture f;
    QCOMPARE(f.control<QPushButton>("Button2")->shortcut(), QKeySequence(QStringLiteral("Alt+E")));
    f.window.show();
    // Key shortcuts are matched for the active window, so the key press has to wait until the
    // window is active and not merely shown.
    QApplication::setActiveWindow(&f.window);
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QTest::keyClick(&f.window, Qt::Key_E, Qt::AltModifier);
    // The button clicks itself a moment later; with the default main file "C:\" the scan refuses
    // to start.
    QTRY_COMPARE(f.dialogs.messages, QStringList{"Files does not exist!"});
  }

  void countRowsInOrderWithGaps() {
    WindowFixture f;
    f.window.show();
    auto* tabs = f.control<QTabWidget>("PageControl1");
    // The page with the counters is brought to the front first, since the positions read below are
    // only meaningful once its layout has run.
    tabs->setCurrentIndex(1);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QWidget* page = tabs->widget(1);
    // Listed from top to bottom, because the distances below are taken between neighbours in this
    // list. The space at the end of "Header files: " belongs to the caption and is needed for the
    // lookup.
    const std::pair<const char*, const char*> rows[] = {
        {"Header files: ", "Label18"}, {"Code files:", "Label19"}, {"Functions:", "Label11"},
        {"Actions:", "Label12"},       {"Panels:", "Label13"},     {"Variables:", "Label14"},
        {"Strings:", "Label15"},       {"Texts:", "Label16"},      {"Views:", "Label17"},
        {"Lines:", "Label21"}};
    QList<int> tops;
    for (const auto& [caption, name] : rows) {
      QLabel* captionLabel = labelWithText(page, QString::fromLatin1(caption));
      auto* count = f.control<QLabel>(name);
      QCOMPARE(count->text(), QStringLiteral("0"));
      QCOMPARE(count->y(), captionLabel->y());  // beside its caption
      QVERIFY(count->x() > captionLabel->x());
      tops.append(count->y());
    }
    QList<int> steps;
    // Ten rows give nine steps, where steps[i] is the distance from row i to row i + 1, counted
    // from zero. Tops of 10, 30, 60 and 80 give steps of 20, 30 and 20.
    for (int i = 1; i < tops.size(); ++i) steps.append(tops[i] - tops[i - 1]);
    // A gap after "Code files:" and before "Lines:", even steps elsewhere.
    const int step = steps[0];
    // The first step is the measure for the others; it must be positive, or rows lying on top of
    // each other would count as evenly spaced.
    QVERIFY(step > 0);
    for (int i = 1; i < steps.size(); ++i) {
      // steps[1] leads from "Code files:" to "Functions:" and steps[8] from "Views:" to "Lines:".
      // The message counts rows from one, so i + 2 names the lower row: 3 for the first gap and 10
      // for the second.
      if (i == 1 || i == 8)
        QVERIFY2(steps[i] > step, qPrintable(QStringLiteral("no gap before row %1").arg(i + 2)));
      else
        QCOMPARE(steps[i], step);
    }
  }

  void umlHintAndTemplateLink() {
    WindowFixture f;
    QWidget* uml = f.control<QTabWidget>("PageControl1")->widget(2);
    QVERIFY(labelWithText(uml, QStringLiteral("best width: 550 px"))->font().bold());
    auto* link = f.control<QLabel>("Label31");
    QCOMPARE(link->text(), QStringLiteral("https://html5up.net/"));
    QVERIFY(link->font().bold());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    QWidget* exportTab = f.control<QTabWidget>("PageControl1")->widget(3);
    QVERIFY(exportTab->isAncestorOf(labelWithText(exportTab, QStringLiteral("Templates:"))));
  }

  void instructions() {
    WindowFixture f;
    QCOMPARE(f.control<QGroupBox>("GroupBox1")->title(), QStringLiteral(" Instructions "));
    auto* box = f.control<QTextEdit>("RichEdit1");
    QVERIFY(!box->isReadOnly());
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const QStringList expected = {
        "Welcome to Tarsel Documentation",
        "===========================",
        "Version 0.8",
        "https://tarseldoc.org/",
        "",
        "Instructions",
        "------------------",
        "- All items (Functions, actions, panels,...) must be commented in the first",
        "line of their declaration.",
        "",
        "Examples:",
        "function testfunc() { //Comment",
        "action testaction() { //Comment",
        "BMAP* testbmp = { //Comment",
        "...",
        "",
        "- Page descriptions have to be placed on the beginning of each file and have",
        "to start with \"//\". Whenever a line does not start with \"//\" the page title will",
        "be seen as done."};
    // split keeps empty parts, so the blank lines of the text have to match the empty strings in
    // the list.
    QCOMPARE(box->toPlainText().split('\n'), expected);
  }

  void linkTurnsRedWhileThePointerIsOverIt() {
    WindowFixture f;
    auto* link = f.control<QLabel>("Label31");
    // The events are made by hand and sendEvent delivers them before it returns, so the colour can
    // be checked at once, without showing the window or moving the real pointer.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(link, &enter);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QCOMPARE(link->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // Hovering alone must not open the page; that takes the click tested in
    // linkOpensTheTemplateSite.
    QVERIFY(f.dialogs.webPages.isEmpty());
  }

  void linkOpensTheTemplateSite() {
    WindowFixture f;
    f.window.show();
    // The link lies on the "Export" page, which must be in front for the label to be visible and
    // laid out when the click arrives.
    f.control<QTabWidget>("PageControl1")->setCurrentIndex(3);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QTest::mouseClick(f.control<QLabel>("Label31"), Qt::LeftButton);
    // Comparing the whole list also proves that one click asks for the page once.
    QCOMPARE(f.dialogs.webPages, QList<QUrl>{QUrl(QStringLiteral("https://html5up.net/"))});
  }

  void exportBitmapsSetsShowBitmaps() {
    WindowFixture f;
    auto* exportBitmaps = f.control<QCheckBox>("CheckBox6");
    auto* showBitmaps = f.control<QCheckBox>("CheckBox12");
    // Both clicks are needed: the first turns "Export bitmaps" off while "Show bitmaps" is already
    // off, and the second must switch both on.
    exportBitmaps->click();
    QVERIFY(!exportBitmaps->isChecked() && !showBitmaps->isChecked());
    exportBitmaps->click();
    QVERIFY(exportBitmaps->isChecked() && showBitmaps->isChecked());
    QVERIFY(f.window.settings().exportBitmaps && f.window.settings().showBitmaps);
    showBitmaps->click();  // alone: "Export bitmaps" stays
    QVERIFY(exportBitmaps->isChecked() && !showBitmaps->isChecked());
    QVERIFY(f.window.settings().exportBitmaps && !f.window.settings().showBitmaps);
  }

  void umlOptionGreysItsControlsAndKeepsTheirTexts() {
    WindowFixture f;
    auto* include = f.control<QCheckBox>("CheckBox10");
    auto* image = f.control<QLineEdit>("Edit5");
    auto* description = f.control<QPlainTextEdit>("Memo3");
    auto* browse = f.control<QPushButton>("Button3");
    // The text is changed from its default first, so that a control reset to its default while
    // greyed would be noticed.
    image->setText(QStringLiteral("/tmp/diagram.png"));
    include->click();
    QVERIFY(!image->isEnabled() && !description->isEnabled() && !browse->isEnabled());
    QVERIFY(!f.window.settings().includeUmlDiagram);
    // The path stays in the settings while the option is off; whoever reads it has to look at
    // includeUmlDiagram as well.
    QCOMPARE(f.window.settings().umlImageFile, std::string("/tmp/diagram.png"));
    include->click();
    QVERIFY(image->isEnabled() && description->isEnabled() && browse->isEnabled());
    QCOMPARE(image->text(), QStringLiteral("/tmp/diagram.png"));
    QCOMPARE(description->toPlainText(),
             QStringLiteral("This is a description for the UML - diagram!"));
    QVERIFY(f.window.settings().includeUmlDiagram);
  }

  void mainFileDialog_data() {
    QTest::addColumn<QString>("chosen");  // "" for a cancelled dialog
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("existing file") << "main.c" << true << QStringList{};
    QTest::newRow("file that does not exist")
        << "nothing.c" << false << QStringList{"File does not exist!"};
    // "." names the project folder itself: the path exists, but it is refused with the same
    // message as a missing file.
    QTest::newRow("a folder") << "." << false << QStringList{"File does not exist!"};
    // A cancelled dialog differs from a refused choice in that no message appears; both leave the
    // edit as it was.
    QTest::newRow("cancelled") << "" << false << QStringList{};
  }
  void mainFileDialog() {
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    QFETCH(QStringList, messages);
    ProjectFolder project;
    project.write("main.c", "var a = 1;\r\n");
    WindowFixture f;
    auto* edit = f.control<QLineEdit>("Edit1");
    // A text other than the default shows whether a refused or cancelled choice really leaves the
    // edit alone.
    edit->setText(QStringLiteral("before.c"));
    const QString path = QString::fromStdString(project.path(chosen.toStdString()));
    // For the cancelled row mainFile keeps its initial value, which stands for a dialog closed
    // without a choice.
    if (!chosen.isEmpty()) f.dialogs.mainFile = path;
    // The handler is called directly, so the window need not be shown.
    f.window.Button1Click();
    QCOMPARE(f.dialogs.mainFileDialogs, 1);
    QCOMPARE(edit->text(), taken ? path : QStringLiteral("before.c"));
    // The settings must agree with the edit in every row, including those where the choice was not
    // taken.
    QCOMPARE(f.window.settings().mainFile, edit->text().toStdString());
    QCOMPARE(f.dialogs.messages, messages);
  }

  void pictureDialogTakesAnyName() {
    WindowFixture f;
    auto* edit = f.control<QLineEdit>("Edit5");
    f.window.Button3Click();  // cancelled
    QCOMPARE(edit->text(), QStringLiteral("C:\\"));
    // Unlike the main file, the picture is taken over without a check that it exists, so this path
    // must arrive unchanged and without a message.
    f.dialogs.picture = QStringLiteral("/no/such/diagram.png");
    f.window.Button3Click();
    QCOMPARE(edit->text(), QStringLiteral("/no/such/diagram.png"));
    QCOMPARE(f.window.settings().umlImageFile, std::string("/no/such/diagram.png"));
    QVERIFY(f.dialogs.messages.isEmpty());
  }

  void settingsFollowTheControls() {
    WindowFixture f;
    // Bound once and read after each change below, so the test relies on settings() giving access
    // to the live object and not to a copy.
    const auto& s = f.window.settings();
    QCOMPARE(s.mainFile, std::string("C:\\"));
    QVERIFY(s.projectName.empty());
    QCOMPARE(s.team, (std::vector<std::string>{"Team member 1", "Team member 2", "Team member 3"}));

    auto* headline = f.control<QLineEdit>("Edit3");
    headline->selectAll();
    headline->insert(QStringLiteral("Zoë's game"));  // as typed
    // Settings hold UTF-8: the single character ë becomes the two bytes C3 AB.
    QCOMPARE(s.headline, std::string("Zo\xC3\xAB's game"));
    f.control<QLineEdit>("Edit4")->setText(QStringLiteral("2024"));
    QCOMPARE(s.footline, std::string("2024"));
    f.control<QPlainTextEdit>("Memo2")->setPlainText(QStringLiteral("Ann\n\nBo\n"));
    // The text has four lines, "Ann", "", "Bo" and an empty one after the last line break. The
    // empty line in the middle is kept and the one at the end is dropped, which leaves three
    // entries.
    QCOMPARE(s.team, (std::vector<std::string>{"Ann", "", "Bo"}));
    f.control<QPlainTextEdit>("Memo1")->clear();
    QVERIFY(s.projectDescription.empty());
    f.control<QPlainTextEdit>("Memo3")->setPlainText(QStringLiteral("one"));
    QCOMPARE(s.umlDescription, std::vector<std::string>{"one"});

    // Each box is paired with the address of its field, so the loop reads the current value after
    // every click. CheckBox6 and CheckBox10 are left out here; the tests for the bitmaps and the
    // UML option cover their fields.
    const std::pair<const char*, const bool*> flags[] = {
        {"CheckBox8", &s.ignoreHeaderFunctions}, {"CheckBox1", &s.exportFunctions},
        {"CheckBox2", &s.exportActions},         {"CheckBox3", &s.exportPanels},
        {"CheckBox7", &s.exportVariables},       {"CheckBox11", &s.exportPageTitles},
        {"CheckBox4", &s.exportTexts},           {"CheckBox5", &s.exportViews},
        {"CheckBox9", &s.exportStrings},         {"CheckBox12", &s.showBitmaps},
        {"CheckBoxSearch", &s.search},           {"CheckBoxCrossLinks", &s.crossLinks},
        {"CheckBoxSources", &s.sources},

        {"CheckBoxAllFiles", &s.allFiles}};
    for (const auto& [name, field] : flags) {
      auto* box = f.control<QCheckBox>(name);
      // Two clicks take the box through both states whatever its default is, and leave it as it
      // was. A field that never changes fails on one of them, and the box's name is printed as the
      // message.
      box->click();
      QVERIFY2(*field == box->isChecked(), name);
      box->click();
      QVERIFY2(*field == box->isChecked(), name);
    }
  }

  void treeViewStartsEmptyWithItsIndent() {
    WindowFixture f;
    auto* tree = f.control<QTreeView>("TreeView1");
    // The tree must have a model from the start, before any scan, and rowCount without a parent
    // counts its top-level rows.
    QCOMPARE(tree->model()->rowCount(), 0);
    QCOMPARE(tree->indentation(), 19);
    // The triggers are a set of flags, so the test asks for this one and allows others beside it.
    QVERIFY(tree->editTriggers() & QAbstractItemView::EditKeyPressed);
  }
};

// Supplies main() with a QApplication and runs the slots. The .moc file has to be included because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
