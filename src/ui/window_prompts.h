// What the window supplies to scanning and export: the messages, the Yes/No question and the
// folder chooser, all shown through the window's dialogs and modal to it.
#pragma once

#include <optional>

#include "export/folder_chooser.h"
#include "scan/user_prompts.h"
#include "ui/window_dialogs.h"

namespace tarsel::ui {

class WindowPrompts : public scan::UserPrompts {
 public:
  WindowPrompts(WindowDialogs& dialogs, QWidget* window) : dialogs_(dialogs), window_(window) {}
  void inform(std::string_view text) override;
  bool confirm(std::string_view text) override;

 private:
  WindowDialogs& dialogs_;
  QWidget* window_;
};

// Prompts whose one question during a scan, whether to take in the ".wdl" file, is answered
// beforehand when the project file does; messages and any other question pass on.
class WdlAnsweredPrompts : public scan::UserPrompts {
 public:
  WdlAnsweredPrompts(scan::UserPrompts& prompts, std::optional<bool> answer)
      : prompts_(prompts), answer_(answer) {}
  void inform(std::string_view text) override { prompts_.inform(text); }
  bool confirm(std::string_view text) override {
    return answer_ ? *answer_ : prompts_.confirm(text);
  }

 private:
  scan::UserPrompts& prompts_;
  std::optional<bool> answer_;
};

class WindowFolderChooser : public site::FolderChooser {
 public:
  WindowFolderChooser(WindowDialogs& dialogs, QWidget* window)
      : dialogs_(dialogs), window_(window) {}
  std::optional<std::string> chooseFolder(std::string_view caption, bool allowNewFolders) override;
  // The folder chosen last, as chooseFolder returned it.
  const std::optional<std::string>& lastChosen() const { return lastChosen_; }

 private:
  WindowDialogs& dialogs_;
  QWidget* window_;
  std::optional<std::string> lastChosen_;
};

}  // namespace tarsel::ui
