// The real dialogs as the window sets them up, and the answers they give: the file dialogs'
// filters, the message boxes' title, icon and buttons, and the prompts handed to scanning and
// export.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTimer>

#include "fake_dialogs.h"
#include "ui/qt_window_dialogs.h"
#include "ui/window_prompts.h"

using tarsel::ui::QtWindowDialogs;

namespace {

// Presses a button of the message box that is about to open, as soon as it is shown.
void pressWhenShown(QMessageBox::StandardButton button) {
  // The zero timer fires only when an event loop runs, which here is the loop of the box itself.
  // So this has to be called before the call that opens the box and blocks.
  QTimer::singleShot(0, [button] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Without a box there is nothing to click, so the run ends here with a message instead of
    // dereferencing null.
    if (!box) qFatal("no message box is shown");
    // The button must be one the box offers, since button() returns null for others.
    box->button(button)->click();
  });
}

}  // namespace

// The real dialogs are tested in two ways. The make functions return a dialog that is not yet
// shown, so its settings can be read directly. The calls of QtWindowDialogs block until the user
// answers, so each test first queues a timer that presses a button or a key in the open box.
// WindowPrompts and WindowFolderChooser run on FakeDialogs instead, which opens nothing and
// records what it was asked.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void fileDialogs_data() {
    QTest::addColumn<QStringList>("filters");
    QTest::newRow("main file") << tarsel::ui::kMainFileFilters;
    QTest::newRow("picture") << tarsel::ui::kPictureFilters;
  }
  void fileDialogs() {
    QFETCH(QStringList, filters);
    const auto dialog = tarsel::ui::makeOpenFileDialog(nullptr, filters);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);  // a name that does not exist is taken
    QCOMPARE(dialog->nameFilters(), filters);
    // The first entry is the one selected at the start, so the order of the filter lists matters:
    // for pictures it is *.jpg.
    QCOMPARE(dialog->selectedNameFilter(), filters.first());
  }

  void filterEntries() {
    QCOMPARE(tarsel::ui::kMainFileFilters, QStringList{"*.c"});
    QCOMPARE(tarsel::ui::kPictureFilters, (QStringList{"*.jpg", "*.gif", "*.png", "*.bmp"}));
  }

  void messageBoxes() {
    // The tags are there on purpose: with Qt's automatic text format the box would show a bold
    // word in place of the characters typed here.
    const auto inform = tarsel::ui::makeInformBox(nullptr, QStringLiteral("Done <b>now</b>"));
    QCOMPARE(inform->windowTitle(), QStringLiteral("Tarsel Documentation"));
    QCOMPARE(inform->standardButtons(), QMessageBox::Ok);
    QCOMPARE(inform->text(), QStringLiteral("Done <b>now</b>"));
    QCOMPARE(inform->textFormat(), Qt::PlainText);  // file names are never taken for markup

    const auto confirm = tarsel::ui::makeConfirmBox(nullptr, QStringLiteral("Take it?"));
    QCOMPARE(confirm->windowTitle(), QStringLiteral("Tarsel Documentation"));
    QCOMPARE(confirm->icon(), QMessageBox::Question);
    QCOMPARE(confirm->standardButtons(), QMessageBox::Yes | QMessageBox::No);

    const auto error = tarsel::ui::makeErrorBox(nullptr, QStringLiteral("Cannot read"));
    QCOMPARE(error->windowTitle(), QStringLiteral("Tarsel Documentation"));
    QCOMPARE(error->icon(), QMessageBox::Critical);
    QCOMPARE(error->standardButtons(), QMessageBox::Ok);
  }

  void addressBoxCopiesTheAddress() {
    // Emptied first, so that an address left on the clipboard from before cannot make the last
    // check pass.
    QGuiApplication::clipboard()->clear();
    const auto box = tarsel::ui::makeAddressBox(nullptr, QStringLiteral("At http://127.0.0.1:8/"),
                                                QStringLiteral("http://127.0.0.1:8/"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Tarsel Documentation"));
    QCOMPARE(box->text(), QStringLiteral("At http://127.0.0.1:8/"));
    QAbstractButton* copy = nullptr;
    // The copy button is not a standard button, so it is looked up by its label, whose "&" marks
    // the keyboard shortcut.
    for (QAbstractButton* button : box->buttons())
      if (button->text() == QStringLiteral("&Copy address")) copy = button;
    QVERIFY(copy);
    // click() works on a box that was never shown, so no event loop is needed.
    copy->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("http://127.0.0.1:8/"));
  }

  void confirmIsTrueOnlyForYes_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("answer");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("No") << int(QMessageBox::No) << false;
  }
  void confirmIsTrueOnlyForYes() {
    QFETCH(int, button);
    QFETCH(bool, answer);
    QtWindowDialogs dialogs;
    // Queued before confirm, which does not return until the box is answered.
    pressWhenShown(QMessageBox::StandardButton(button));
    QCOMPARE(dialogs.confirm(nullptr, QStringLiteral("Take it?")), answer);
  }

  void closingTheQuestionIsNo() {
    QtWindowDialogs dialogs;
    // Escape closes the box without a press on Yes, and confirm must then answer false, so
    // dismissing a question does not count as agreeing.
    QTimer::singleShot(0,
                       [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    QVERIFY(!dialogs.confirm(nullptr, QStringLiteral("Take it?")));
  }

  void informReturnsWhenClosed() {
    QtWindowDialogs dialogs;
    QString shown;
    // Capturing shown by reference is sound because the timer fires inside inform, while this
    // function is still waiting. By the time inform returns, the text has been stored.
    QTimer::singleShot(0, [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      shown = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    dialogs.inform(nullptr, QStringLiteral("File does not exist!"));
    QCOMPARE(shown, QStringLiteral("File does not exist!"));
  }

  void promptsShowByteTexts() {
    tarsel::testing::FakeDialogs dialogs;
    tarsel::ui::WindowPrompts prompts(dialogs, nullptr);
    // E9 followed by "." is not valid UTF-8, so the prompt shows it as the Windows-1252 é.
    prompts.inform("caf\xE9.h was not found!");
    QCOMPARE(dialogs.messages, QStringList{"café.h was not found!"});
    dialogs.answer = false;
    QVERIFY(!prompts.confirm("Take it?"));
    dialogs.answer = true;
    QVERIFY(prompts.confirm("Take it?"));
    // Both questions reached the dialogs: the first answer is not reused for the second, although
    // the text is the same.
    QCOMPARE(dialogs.questions.size(), 2);
  }

  void folderChooserPassesOnTheFolderOrNothing() {
    tarsel::testing::FakeDialogs dialogs;
    tarsel::ui::WindowFolderChooser chooser(dialogs, nullptr);
    // The fake's folder is still unset, which stands for a cancelled dialog, and the chooser
    // passes that on as no value instead of an empty path.
    QCOMPARE(chooser.chooseFolder("Open folder", true), std::optional<std::string>());
    dialogs.folder = QStringLiteral("/tmp/sité");
    // The chosen path comes back as UTF-8, the é as C3 A9.
    QCOMPARE(chooser.chooseFolder("Open folder", false),
             std::optional<std::string>("/tmp/sit\xC3\xA9"));
    QCOMPARE(dialogs.folderRequests.size(), 2u);
    QCOMPARE(dialogs.folderRequests[1].caption, QStringLiteral("Open folder"));
    // The flag arrives as given in each call, true in the first and false in the second.
    QVERIFY(dialogs.folderRequests[0].allowNewFolders &&
            !dialogs.folderRequests[1].allowNewFolders);
  }

  void projectFileDialogs() {
    const auto open = tarsel::ui::makeOpenProjectDialog(nullptr);
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);  // only a file that is there opens
    QCOMPARE(open->nameFilters(), tarsel::ui::kProjectFileFilters);
    const auto save =
        tarsel::ui::makeSaveProjectDialog(nullptr, QStringLiteral("/tmp/game/tarseldoc.toml"));
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    // A name typed without an ending is saved with .toml.
    QCOMPARE(save->defaultSuffix(), QStringLiteral("toml"));
    QCOMPARE(save->nameFilters(), tarsel::ui::kProjectFileFilters);
    // With this option off, the dialog asks before an existing file is replaced.
    QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
  }

  void saveChangesAnswers_data() {
    QTest::addColumn<int>("button");  // 0: the box closed with Escape
    QTest::addColumn<int>("choice");
    QTest::newRow("Save") << int(QMessageBox::Save) << int(tarsel::ui::SaveChoice::Save);
    QTest::newRow("Discard") << int(QMessageBox::Discard) << int(tarsel::ui::SaveChoice::Discard);
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << int(tarsel::ui::SaveChoice::Cancel);
    // Closing the box counts as Cancel, so neither saving nor discarding happens by accident.
    QTest::newRow("Escape") << 0 << int(tarsel::ui::SaveChoice::Cancel);
  }
  void saveChangesAnswers() {
    QFETCH(int, button);
    QFETCH(int, choice);
    // This box is only inspected and never shown. The one answered below is opened by
    // askSaveChanges itself.
    const auto box = tarsel::ui::makeSaveChangesBox(nullptr, QStringLiteral("Save <b>it</b>?"));
    QCOMPARE(box->windowTitle(), QStringLiteral("Tarsel Documentation"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->standardButtons(),
             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QtWindowDialogs dialogs;
    // 0 is QMessageBox::NoButton, so it cannot be mistaken for a real button and is free to stand
    // for Escape.
    if (button)
      pressWhenShown(QMessageBox::StandardButton(button));
    else
      QTimer::singleShot(
          0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
    // The answer is compared as int because the choice column holds plain numbers, which need no
    // metatype of their own.
    QCOMPARE(int(dialogs.askSaveChanges(nullptr, QStringLiteral("Save?"))), choice);
  }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
