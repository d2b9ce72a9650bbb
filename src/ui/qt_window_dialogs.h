// The real dialogs: Qt's file dialogs and message boxes, and the desktop's web browser.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <memory>

#include "ui/window_dialogs.h"

namespace tarsel::ui {

class QtWindowDialogs : public WindowDialogs {
 public:
  std::optional<QString> openMainFile(QWidget* parent) override;
  std::optional<QString> openPicture(QWidget* parent) override;
  std::optional<QString> chooseFolder(QWidget* parent, const QString& caption,
                                      bool allowNewFolders) override;
  void inform(QWidget* parent, const QString& text) override;
  bool confirm(QWidget* parent, const QString& text) override;
  void showError(QWidget* parent, const QString& text) override;
  void openWebPage(const QUrl& url) override;
  void showAddress(QWidget* parent, const QString& text, const QString& address) override;
  std::optional<QString> openProjectFile(QWidget* parent) override;
  std::optional<QString> saveProjectFile(QWidget* parent, const QString& suggested) override;
  SaveChoice askSaveChanges(QWidget* parent, const QString& text) override;
};

// The dialogs as they are set up before they are shown, apart so that their set-up can be checked
// without showing them.
std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget* parent, const QStringList& filters);
std::unique_ptr<QMessageBox> makeInformBox(QWidget* parent, const QString& text);
std::unique_ptr<QMessageBox> makeConfirmBox(QWidget* parent, const QString& text);
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text);
// "Copy address" puts `address` on the clipboard; then, or with OK, the box closes.
std::unique_ptr<QMessageBox> makeAddressBox(QWidget* parent, const QString& text,
                                            const QString& address);
std::unique_ptr<QFileDialog> makeOpenProjectDialog(QWidget* parent);
std::unique_ptr<QFileDialog> makeSaveProjectDialog(QWidget* parent, const QString& suggested);
std::unique_ptr<QMessageBox> makeSaveChangesBox(QWidget* parent, const QString& text);

}  // namespace tarsel::ui
