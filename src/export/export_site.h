// The export driver: copies the templates into the chosen folder and writes the pages in their
// fixed order: index, UML diagram, one page per script file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/folder_chooser.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/progress.h"
#include "scan/user_prompts.h"

namespace tarsel::site {

// What a capability beside the core adds to the UML page (the include graph does): files written
// into the export folder, and lines of HTML shown on the UML page, under the picture when one is
// chosen and in its place otherwise. With extras, the UML page is written even without a picture.
struct SiteExtras {
  struct File {
    std::string name;  // below the export folder
    std::string bytes;
  };
  std::vector<File> files;
  std::vector<std::string> umlLines;
};

struct ExportContext {
  const model::ProjectTree& tree;
  const model::DocumentationSettings& settings;
  const std::vector<std::string>& searchFolders;  // from the last scan
  scan::UserPrompts& prompts;
  platform::Disk& disk;
  std::string templateFolder;          // holds "img" and "doc.css"; ends in a slash
  const SiteExtras* extras = nullptr;  // none: every page as without the capabilities
  // Told of each page written, asked after each whether to stop (scan::Cancelled).
  scan::Progress* progress = nullptr;
  // Filled by the export: each file that the site leaves out although it was asked for (a
  // picture that is not copied, a page another one was written over), with the reason. The
  // command line says them on standard error; the window shows what it always showed.
  std::vector<std::string> leftOut{};
};

enum class ExportOutcome {
  Cancelled,  // no existing folder was chosen: nothing written, nothing said
  Refused,    // no scan yet: the user was told, nothing written
  Completed
};

// "Export as html": asks the chooser for the folder, then exports into it. A file that cannot be
// read or written ends the export with platform::FileError; what was written before stays.
ExportOutcome exportSite(ExportContext& ctx, FolderChooser& chooser);
// The same into a folder already chosen; a folder that does not exist cancels.
ExportOutcome exportInto(ExportContext& ctx, std::string_view folder);

// Whether the UML page is written and linked: the option is on and the picture is a file.
bool umlPageIncluded(const model::DocumentationSettings& settings, platform::Disk& disk);

// Where the templates come from: `chosen` when given; else the running program's folder when it
// holds "doc.css"; else the installed data folder, found beside the program first (so that a
// moved installation works) and then where it was installed. Ends in a slash.
std::string findTemplateFolder(std::string_view chosen, platform::Disk& disk);

}  // namespace tarsel::site
