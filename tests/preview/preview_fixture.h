// A small project for the preview's tests: a main script that includes a header and looks for a
// header that is missing, a description file, and templates of its own, all in a temp folder.
#pragma once

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "preview/live_export.h"
#include "support/temp_folder.h"

namespace tarsel::preview {

// The system's reason for a port that is taken.
#ifdef _WIN32
inline const std::string kAddressInUse = platform::systemReason(10048);  // WSAEADDRINUSE
#else
inline const std::string kAddressInUse = "Address already in use";
#endif

class PreviewProject {
 public:
  PreviewProject() {
    t.write("game/main.c",
            "// The game\n#include \"a.h\"\n#include \"missing.h\"\n"
            "function main() { // starts it\n}\n");
    t.write("game/a.h", "// Helpers\nfunction help() { // helps\n}\n");
    t.write("text/about.txt", "About the game.\n");
    std::filesystem::copy(TARSEL_SOURCE_DIR "/templates", t / "tpl",
                          std::filesystem::copy_options::recursive);
    t.makeFolder("site");
  }

  // The export's arguments, into `folder`.
  std::vector<std::string> exportArgs(const std::string& folder) const {
    return {t / "game/main.c",    "--templates", t / "tpl", "--description-file",
            t / "text/about.txt", "-o",          folder};
  }

  // The export that the preview runs again and again, into "site".
  ExportJob job() const {
    return [args = exportArgs(t / "site")](platform::Disk& disk, std::ostream& messages) {
      std::ostringstream out;
      return cli::runExport(args, out, messages, disk) == cli::kOk;
    };
  }

  // The preview of that export, quick to settle.
  LiveExportOptions options() const {
    LiveExportOptions o;
    o.exportFolder = t / "site";
    return o;
  }

  // Every file below `folder` with its bytes, by relative name.
  static std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (entry.is_regular_file())
        files[std::filesystem::relative(entry.path(), folder).string()] =
            testing::readFile(entry.path().string());
    return files;
  }

  // What a plain export writes for the project as it is now.
  std::map<std::string, std::string> plainExport() const {
    testing::TempFolder fresh;
    std::ostringstream out, err;
    platform::RealDisk disk;
    cli::runExport(exportArgs(fresh / "site"), out, err, disk);
    return filesIn(fresh / "site");
  }

  testing::TempFolder t;
};

}  // namespace tarsel::preview
