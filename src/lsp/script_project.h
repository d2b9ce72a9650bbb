// Which project an opened file belongs to, and its scan. The project file, tarseldoc.toml, is
// looked for in the file's folder and each folder above it, then in the workspace folders; its
// main script and [scan] settings apply. Without one, the file is its own main script.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/project_index.h"
#include "platform/disk.h"

namespace tarsel::lsp {

struct ProjectSetup {
  std::string projectFile;  // empty: none was found, or it could not be read
  std::string main;
  bool wdl = true;
  bool ignoreHeaderFunctions = true;
  bool undocumented = true;  // [lsp] undocumented: hints on declarations without a comment
  std::string problem;       // why the project file that was found is not used

  // The folder paths are shown from: the project file's, else the main script's.
  std::string folder() const;
};

ProjectSetup findProject(platform::Disk& disk, std::string_view filePath,
                         std::span<const std::string> workspaceFolders);

struct ScannedProject {
  explicit ScannedProject(ProjectSetup s, platform::Disk& disk)
      : setup(std::move(s)), index(disk) {}
  ProjectSetup setup;
  ProjectIndex index;
  std::vector<std::string> messages;       // what the scan said, as the command line would show it
  std::vector<std::string> searchFolders;  // the .wdl file's, each ending in a backslash
};

// Scans the project through `disk`; a file that cannot be read ends the scan with its message.
std::unique_ptr<ScannedProject> scanScripts(platform::Disk& disk, const ProjectSetup& setup);

}  // namespace tarsel::lsp
