// `tarseldoc init MAIN [--config FILE] [--force]`: writes a project file with every key and its
// default, `main` filled in.
#include <ostream>

#include "cli/cli.h"
#include "cli/project_options.h"
#include "project/effective_settings.h"
#include "project/project_file.h"

namespace tarsel::cli {

int runInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            platform::Disk& disk) {
  CLI::App app;
  prepareApp(app);
  std::string main, file;
  bool force = false;
  app.add_option("MAIN", main);
  app.add_option("--config", file);
  app.add_flag("--force", force);
  if (auto code = parseCommandLine(app, args, out, err)) return *code;
  if (main.empty()) {
    printUsageError(err, "init needs the main file");
    return kUsage;
  }
  // Beside the main script, unless told otherwise.
  if (file.empty()) file = project::joinPath(project::folderOf(main), project::kDefaultFileName);

  project::ProjectFile project;
  project.path = file;
  project.settings.main = project::relativeTo(project::folderOf(file), main);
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
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace tarsel::cli
