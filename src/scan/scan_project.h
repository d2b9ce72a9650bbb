// The scan driver: checks the main file, rebuilds the tree, takes in the main file, the optional
// ".wdl" file and everything the includes bring in, and publishes the counts and project name.
#pragma once

#include <string>
#include <string_view>

#include "scan/scan_context.h"

namespace tarsel::scan {

enum class ScanOutcome {
  Refused,   // the main file does not exist: nothing changed
  Completed  // the tree, the counts and the project name are new
};
// A file that exists but cannot be read stops the scan with platform::FileError, and a scan
// cancelled through ctx.progress stops with Cancelled; the nodes appended so far stay, the
// project name is not changed and the tree is not opened out.
ScanOutcome scanProject(ScanContext& ctx);

// The ".wdl" file that belongs to a main file: the main file's path less its last two
// characters, followed by ".wdl".
std::string wdlPathFor(std::string_view mainFile);

// The search folder that one line of a ".wdl" file names, if the line begins with "path".
bool isPathLine(std::string_view line);
std::string searchFolderOf(std::string_view mainFolder, std::string_view pathLine);

}  // namespace tarsel::scan
