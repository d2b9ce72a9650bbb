// Where the export asks the user for its target folder. The window shows a folder dialog; the
// command line answers with the folder it was given; tests answer as they like.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarsel::site {

class FolderChooser {
 public:
  virtual ~FolderChooser() = default;
  // Shows the chooser with this caption, new folders allowed when asked; returns the path of the
  // chosen existing folder, or nothing when the user cancelled.
  virtual std::optional<std::string> chooseFolder(std::string_view caption,
                                                  bool allowNewFolders) = 0;
};

// What the export passes to the chooser.
inline constexpr std::string_view kChooseFolderCaption = "Open folder";

}  // namespace tarsel::site
