/*
 * Builds Qt's file dialogs and message boxes, runs them, and turns what the user did into plain
 * answers. Each make function sets up one dialog and returns it unshown; a QtWindowDialogs method
 * then runs it with exec() and reads the result as a path, a bool or a SaveChoice. Message boxes
 * start in makeBox(), and file dialogs end in runFileDialog(), where cancelling becomes an empty
 * optional. The folder chooser and the web page go straight to Qt's static functions. Nothing is
 * remembered from one call to the next.
 */
#include "ui/qt_window_dialogs.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>

namespace tarsel::ui {
namespace {

// The caller owns the box through the unique_ptr, although `parent` is its Qt parent too. The
// unique_ptr must go first: deleting the box takes it off the parent's list of children, while a
// parent destroyed earlier would delete it and leave the pointer dangling.
std::unique_ptr<QMessageBox> makeBox(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons) {
  auto box = std::make_unique<QMessageBox>(icon, QString::fromUtf8(kApplicationTitle), text,
                                           buttons, parent);
  box->setTextFormat(Qt::PlainText);  // file names and messages are never markup
  return box;
}

std::optional<QString> runFileDialog(QFileDialog& dialog) {
  // An accepted dialog without a selection counts as cancelled, which also keeps constFirst() from
  // meeting an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

std::optional<QString> runOpenFileDialog(QWidget* parent, const QStringList& filters) {
  // The temporary pointer lives until the end of the whole return expression, so the dialog is
  // still there when its selected files are read.
  return runFileDialog(*makeOpenFileDialog(parent, filters));
}

}  // namespace

std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget* parent, const QStringList& filters) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::AnyFile);  // a name that does not exist may be confirmed
  dialog->setNameFilters(filters);
  // `filters` must hold at least one entry, since constFirst() may not be called on an empty list.
  dialog->selectNameFilter(filters.constFirst());
  return dialog;
}

std::unique_ptr<QMessageBox> makeInformBox(QWidget* parent, const QString& text) {
  return makeBox(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> makeConfirmBox(QWidget* parent, const QString& text) {
  return makeBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
}

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text) {
  return makeBox(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

std::unique_ptr<QMessageBox> makeAddressBox(QWidget* parent, const QString& text,
                                            const QString& address) {
  auto box = makeBox(parent, QMessageBox::Information, text, QMessageBox::Ok);
  QPushButton* copy = box->addButton(QStringLiteral("&Copy address"), QMessageBox::ActionRole);
  // The address is captured by value because the box is returned and may be run after the caller's
  // string is gone.
  QObject::connect(copy, &QPushButton::clicked,
                   [address] { QGuiApplication::clipboard()->setText(address); });
  return box;
}

std::unique_ptr<QFileDialog> makeOpenProjectDialog(QWidget* parent) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // Unlike makeOpenFileDialog(), this refuses a name that does not exist.
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilters(kProjectFileFilters);
  return dialog;
}

std::unique_ptr<QFileDialog> makeSaveProjectDialog(QWidget* parent, const QString& suggested) {
  auto dialog = std::make_unique<QFileDialog>(parent);
  dialog->setAcceptMode(QFileDialog::AcceptSave);  // asks before replacing a file
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilters(kProjectFileFilters);
  // Added just to a name typed without a suffix: "manual" becomes "manual.toml", while
  // "manual.txt" stays as it is.
  dialog->setDefaultSuffix(QStringLiteral("toml"));
  if (!suggested.isEmpty()) dialog->selectFile(suggested);
  return dialog;
}

std::unique_ptr<QMessageBox> makeSaveChangesBox(QWidget* parent, const QString& text) {
  auto box = makeBox(parent, QMessageBox::Warning, text,
                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box->setDefaultButton(QMessageBox::Save);
  // Escape and the title bar's close button report Cancel, so that closing the box is never taken
  // for Discard.
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

std::optional<QString> QtWindowDialogs::openMainFile(QWidget* parent) {
  return runOpenFileDialog(parent, kMainFileFilters);
}

std::optional<QString> QtWindowDialogs::openPicture(QWidget* parent) {
  return runOpenFileDialog(parent, kPictureFilters);
}

std::optional<QString> QtWindowDialogs::chooseFolder(QWidget* parent, const QString& caption,
                                                     bool allowNewFolders) {
  QFileDialog::Options options = QFileDialog::ShowDirsOnly;
  // ReadOnly takes away the dialog's means of creating folders.
  if (!allowNewFolders) options |= QFileDialog::ReadOnly;
  const QString folder = QFileDialog::getExistingDirectory(parent, caption, QString(), options);
  // An empty path means the user cancelled; the second test turns away a path that is not a folder
  // on disk.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
  return folder;
}

void QtWindowDialogs::inform(QWidget* parent, const QString& text) {
  makeInformBox(parent, text)->exec();
}

bool QtWindowDialogs::confirm(QWidget* parent, const QString& text) {
  // Just the Yes button gives true, so dismissing the box in another way counts as a refusal.
  return makeConfirmBox(parent, text)->exec() == QMessageBox::Yes;
}

void QtWindowDialogs::showError(QWidget* parent, const QString& text) {
  makeErrorBox(parent, text)->exec();
}

void QtWindowDialogs::openWebPage(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

void QtWindowDialogs::showAddress(QWidget* parent, const QString& text, const QString& address) {
  makeAddressBox(parent, text, address)->exec();
}

std::optional<QString> QtWindowDialogs::openProjectFile(QWidget* parent) {
  return runFileDialog(*makeOpenProjectDialog(parent));
}

std::optional<QString> QtWindowDialogs::saveProjectFile(QWidget* parent, const QString& suggested) {
  return runFileDialog(*makeSaveProjectDialog(parent, suggested));
}

// exec() returns the value of the standard button pressed. Whatever is neither Save nor Discard
// ends as Cancel, the answer that loses no changes.
SaveChoice QtWindowDialogs::askSaveChanges(QWidget* parent, const QString& text) {
  switch (makeSaveChangesBox(parent, text)->exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    default:  // Cancel, Escape, or the box closed
      return SaveChoice::Cancel;
  }
}

}  // namespace tarsel::ui
