// WindowDialogs for tests: answers as told and records what the window asked and said.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

#include "ui/window_dialogs.h"

namespace tarsel::testing {

class FakeDialogs : public ui::WindowDialogs {
 public:
  struct FolderRequest {
    QString caption;
    bool allowNewFolders;
  };

  // The answers: a path, or nothing for a cancelled dialog.
  std::optional<QString> mainFile;
  std::optional<QString> picture;
  std::optional<QString> folder;
  bool answer = true;                 // to every Yes/No question
  std::function<void()> whileAsking;  // runs while a question is open, as the user waits
  std::optional<QString> projectToOpen;
  std::optional<QString> projectToSave;
  ui::SaveChoice saveChoice = ui::SaveChoice::Cancel;  // to "save the changes first?"

  // What the window did.
  int mainFileDialogs = 0;
  int pictureDialogs = 0;
  std::vector<FolderRequest> folderRequests;
  QStringList messages;
  QStringList questions;
  QStringList errors;
  QList<QUrl> webPages;
  QStringList addresses;  // offered for copying
  int projectOpenDialogs = 0;
  QStringList saveSuggestions;  // one for each save dialog shown
  QStringList saveQuestions;

  std::optional<QString> openMainFile(QWidget*) override {
    ++mainFileDialogs;
    return mainFile;
  }
  std::optional<QString> openPicture(QWidget*) override {
    ++pictureDialogs;
    return picture;
  }
  std::optional<QString> chooseFolder(QWidget*, const QString& caption,
                                      bool allowNewFolders) override {
    folderRequests.push_back({caption, allowNewFolders});
    return folder;
  }
  void inform(QWidget*, const QString& text) override { messages.append(text); }
  bool confirm(QWidget*, const QString& text) override {
    questions.append(text);
    if (whileAsking) whileAsking();
    return answer;
  }
  void showError(QWidget*, const QString& text) override { errors.append(text); }
  void openWebPage(const QUrl& url) override { webPages.append(url); }
  void showAddress(QWidget*, const QString& text, const QString& address) override {
    messages.append(text);
    addresses.append(address);
  }
  std::optional<QString> openProjectFile(QWidget*) override {
    ++projectOpenDialogs;
    return projectToOpen;
  }
  std::optional<QString> saveProjectFile(QWidget*, const QString& suggested) override {
    saveSuggestions.append(suggested);
    return projectToSave;
  }
  ui::SaveChoice askSaveChanges(QWidget*, const QString& text) override {
    saveQuestions.append(text);
    return saveChoice;
  }
};

}  // namespace tarsel::testing
