// `tarseldoc init MAIN [--config FILE] [--force]`: writes a project file with every key and its
// default, `main` and `output` filled in.
#include <filesystem>
#include <ostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "project/effective_settings.h"
#include "project/project_file.h"

namespace tarsel::cli {

namespace {

// The export folder init writes, relative to the file's folder.
constexpr std::string_view kInitOutput = "site";

const OwnOption kOwn[] = {
    {"--config", "FILE", "the project file to write (default: tarseldoc.toml beside MAIN)",
     "Project file options"},
    {"--force", "", "replace FILE, keeping the old one as FILE.bak", "Project file options"},
};

}  // namespace

const std::span<const OwnOption> kInitOptions = kOwn;

int runInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            platform::Disk& disk) {
  CommandParser parser("init");
  std::string main, file;
  bool force = false;
  parser.app().add_option("MAIN", main);
  parser.own("--config", file);
  parser.own("--force", force);
  if (auto code = parser.parse(args, out, err)) return *code;
  if (main.empty()) {
    printUsageError(err, "init needs the main file");
    return kUsage;
  }
  // Beside the main script, unless told otherwise.
  if (file.empty()) file = project::joinPath(project::folderOf(main), project::kDefaultFileName);

  project::ProjectFile project;
  project.path = file;
  // main is stored relative to the file's folder, also when it was given as a whole path and the
  // file goes into the working folder.
  std::string folder = project::folderOf(file);
  if (folder.empty() && !main.empty() && main[0] == '/')
    folder = std::filesystem::current_path().string();
  project.settings.main = project::relativeTo(folder, main);
  // The site goes beside the file, so that `export` in its folder needs nothing more.
  project.settings.output = std::string(kInitOutput);
  try {
    if (disk.isFolder(file)) {
      err << "tarseldoc: \"" << file << "\" is a folder\n";
      return kFailed;
    }
    if (disk.isFile(file)) {
      if (!force) {
        err << "tarseldoc: \"" << file
            << "\" already exists; give --force to replace it (the old one is kept as \"" << file
            << ".bak\")\n";
        return kFailed;
      }
      const std::string backup = file + ".bak";
      if (!disk.copyFile(file, backup)) {
        err << "tarseldoc: \"" << file << "\" could not be kept as \"" << backup
            << "\"; nothing was written\n";
        return kFailed;
      }
    }
    project::saveProjectFile(disk, project);
    // Standard output stays free for what a command reports; this only says it is done.
    err << "tarseldoc: wrote \"" << file << "\"\n";
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace tarsel::cli
