/*
 * Finds the project that an opened script belongs to and scans it into an index for the editor.
 * findProject turns a file path into a ProjectSetup; scanScripts turns that setup into the scan's
 * settings, runs the scan and returns what outlives it. Problems with a project file and file
 * errors during the scan come back as text inside the result, so the caller still gets a setup or
 * an index to work with.
 */
#include "lsp/script_project.h"

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/path.h"
#include "project/effective_settings.h"
#include "project/project_file.h"
#include "scan/scan_project.h"
#include "scan/user_prompts.h"

namespace tarsel::lsp {

namespace {

// An empty folder stays empty, so that a name joined to it is not moved to the root.
std::string withSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

// The nearest project file in `folder` (ending in a slash) or a folder above it.
std::string projectFileAbove(platform::Disk& disk, std::string folder) {
  while (!folder.empty()) {
    const std::string candidate = folder + std::string(project::kDefaultFileName);
    if (disk.isFile(candidate)) return candidate;
    // Without its ending slash the folder reads as a file name, so its folder part is the parent:
    // "/a/b/" is cut to "/a/b", which gives "/a/".
    const std::string up(platform::folderPart(folder.substr(0, folder.size() - 1)));
    // Each step must give a shorter path; at a root, where the parent is no shorter, the loop
    // would otherwise not end.
    if (up.size() >= folder.size()) break;
    folder = up;
  }
  return {};
}

// The scan's messages kept for the editor; the .wdl question answered by the setting.
class KeptPrompts : public scan::UserPrompts {
 public:
  // Holds a reference to the list, which must outlive this object; scanScripts passes the messages
  // of the result it is building.
  KeptPrompts(std::vector<std::string>& kept, bool takeWdl) : kept_(kept), takeWdl_(takeWdl) {}
  void inform(std::string_view text) override { kept_.emplace_back(text); }
  // The question's text is not looked at: each confirmation in a scan gets the same answer.
  bool confirm(std::string_view) override { return takeWdl_; }

 private:
  std::vector<std::string>& kept_;
  bool takeWdl_;
};

}  // namespace

std::string ProjectSetup::folder() const {
  return std::string(platform::folderPart(projectFile.empty() ? main : projectFile));
}

ProjectSetup findProject(platform::Disk& disk, std::string_view filePath,
                         std::span<const std::string> workspaceFolders) {
  ProjectSetup setup;
  setup.main = std::string(filePath);
  std::string found = projectFileAbove(disk, std::string(platform::folderPart(filePath)));
  // Workspace folders are tried in their given order, and only when no folder above the file had a
  // project file.
  for (const std::string& folder : workspaceFolders) {
    if (!found.empty()) break;
    const std::string candidate = withSlash(folder) + std::string(project::kDefaultFileName);
    if (disk.isFile(candidate)) found = candidate;
  }
  if (found.empty()) return setup;
  try {
    const project::ProjectSettings settings = project::withPathsFrom(
        project::loadProjectFile(disk, found).settings, project::folderOf(found));
    // Returning here leaves projectFile empty and main as the opened file, so the file can still
    // be scanned alone, with the default settings.
    if (settings.main.empty()) {
      setup.problem = found + ": names no main script";
      return setup;
    }
    // Fields are filled only after loading and the check above have succeeded; a file that fails
    // to load leaves the defaults in place and sets only the problem.
    setup.projectFile = found;
    setup.main = settings.main;
    setup.wdl = settings.wdl;
    setup.ignoreHeaderFunctions = settings.ignoreHeaderFunctions;
    setup.undocumented = settings.lspUndocumented;
  } catch (const std::exception& e) {  // not readable, or not a good project file
    setup.problem = e.what();
  }
  return setup;
}

std::unique_ptr<ScannedProject> scanScripts(platform::Disk& disk, const ProjectSetup& setup) {
  // Made before the scan because the prompts and the context below point into it.
  auto scanned = std::make_unique<ScannedProject>(setup, disk);
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = setup.main;
  settings.ignoreHeaderFunctions = setup.ignoreHeaderFunctions;
  KeptPrompts prompts(scanned->messages, setup.wdl);
  scan::ScanContext ctx{tree, state, settings, prompts, disk, &scanned->index};
  disk.forgetListings();
  try {
    if (scan::scanProject(ctx) == scan::ScanOutcome::Refused)
      scanned->messages.push_back("the main script " + setup.main + " does not exist");
  } catch (const platform::FileError& e) {
    scanned->messages.emplace_back(e.what());
  }
  // Also reached after a refused scan or a file error, so whatever was indexed until then is
  // sorted too.
  scanned->index.sortNames();
  scanned->searchFolders = state.searchFolders;
  return scanned;
}

}  // namespace tarsel::lsp
