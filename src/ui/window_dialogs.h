// Everything the window shows outside itself: the file dialogs, the folder chooser, the message
// boxes and the web browser. The window reaches them only through this interface, so that a test
// can answer in the user's place.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace tarsel::ui {

// The application title, shown on the window, the task bar and every message box.
inline constexpr char kApplicationTitle[] = "Tarsel Documentation";

// The filter entries of the two file-open dialogs, the first one selected.
inline const QStringList kMainFileFilters = {QStringLiteral("*.c")};
inline const QStringList kPictureFilters = {QStringLiteral("*.jpg"), QStringLiteral("*.gif"),
                                            QStringLiteral("*.png"), QStringLiteral("*.bmp")};
// The filter entries of the project file dialogs.
inline const QStringList kProjectFileFilters = {QStringLiteral("Project files (*.toml)"),
                                                QStringLiteral("All files (*)")};

// The answers to "save the changes first?".
enum class SaveChoice { Save, Discard, Cancel };

class WindowDialogs {
 public:
  virtual ~WindowDialogs() = default;

  // A file-open dialog for the main script file; the chosen path, or nothing when cancelled. The
  // file need not exist.
  virtual std::optional<QString> openMainFile(QWidget* parent) = 0;
  // A file-open dialog for the UML diagram picture; as above.
  virtual std::optional<QString> openPicture(QWidget* parent) = 0;
  // A folder chooser; the path of an existing folder, or nothing.
  virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& caption,
                                              bool allowNewFolders) = 0;
  // A message with an OK button.
  virtual void inform(QWidget* parent, const QString& text) = 0;
  // A question with Yes and No; true only for Yes.
  virtual bool confirm(QWidget* parent, const QString& text) = 0;
  // A file that could not be read or written: the message names the file and the reason.
  virtual void showError(QWidget* parent, const QString& text) = 0;
  // Opens a web page in the default browser; whether it worked is not checked.
  virtual void openWebPage(const QUrl& url) = 0;
  // A message with an OK button and one that copies `address` to the clipboard.
  virtual void showAddress(QWidget* parent, const QString& text, const QString& address) {
    inform(parent, text);
    (void)address;
  }

  // A file-open dialog for a project file; the chosen path of an existing file, or nothing.
  virtual std::optional<QString> openProjectFile(QWidget* parent) = 0;
  // A file-save dialog for a project file, starting at `suggested`; the chosen path, or nothing.
  // Replacing an existing file has been confirmed when a path comes back.
  virtual std::optional<QString> saveProjectFile(QWidget* parent, const QString& suggested) = 0;
  // Asks whether to save the unsaved changes before they would be lost.
  virtual SaveChoice askSaveChanges(QWidget* parent, const QString& text) = 0;
};

}  // namespace tarsel::ui
