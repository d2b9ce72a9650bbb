/*
 * Turns the byte strings of scanning and export into text for the window's dialogs, and hands a
 * chosen folder back as bytes.
 */
#include "ui/window_prompts.h"

#include <QFile>

#include "ui/byte_text.h"

namespace tarsel::ui {

void WindowPrompts::inform(std::string_view text) {
  dialogs_.inform(window_, showBytes(text));
}

bool WindowPrompts::confirm(std::string_view text) {
  return dialogs_.confirm(window_, showBytes(text));
}

std::optional<std::string> WindowFolderChooser::chooseFolder(std::string_view caption,
                                                             bool allowNewFolders) {
  const std::optional<QString> folder =
      dialogs_.chooseFolder(window_, showBytes(caption), allowNewFolders);
  // Cleared before the check, so that a chooser closed without a choice leaves lastChosen() empty
  // instead of holding the folder from an earlier call.
  lastChosen_.reset();
  if (!folder) return {};
  // The name as the file system spells it.
  const QByteArray bytes = QFile::encodeName(*folder);
  lastChosen_ = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return lastChosen_;
}

}  // namespace tarsel::ui
