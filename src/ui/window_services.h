// What the window's tabs and menu share: the window they belong to, its dialogs and disk, the
// document they show, the prompts for scanning and export, the binding of controls to settings,
// and the extensions of the capabilities linked in.
#pragma once

#include <memory>
#include <vector>

#include "platform/disk.h"
#include "ui/project_document.h"
#include "ui/settings_binding.h"
#include "ui/window_dialogs.h"
#include "ui/window_extension.h"
#include "ui/window_prompts.h"

class QWidget;

namespace tarsel::ui {

struct WindowServices {
  QWidget* window;
  WindowDialogs& dialogs;
  platform::Disk& disk;
  ProjectDocument& document;
  WindowPrompts& prompts;
  SettingsBinding& binding;
  std::vector<std::unique_ptr<WindowExtension>>& extensions;

  // A file that could not be read or written, or any other failure, in a message box.
  void reportError(const std::exception& error) const;
};

}  // namespace tarsel::ui
