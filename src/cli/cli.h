// The command line, `tarseldoc`, for build scripts: no window, the same scan and export.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "scan/user_prompts.h"

namespace tarsel::cli {

// Exit codes.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;  // a missing main file, a file that cannot be read or written
inline constexpr int kUsage = 2;   // a bad command line
inline constexpr int kBelowThreshold = 3;  // coverage: fewer documented than --fail-under asks

// Runs `tarseldoc` with its arguments (the program name left out).
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        platform::Disk& disk);

// Messages go to the error stream, one line each; the ".wdl" question is answered beforehand.
class StreamPrompts : public scan::UserPrompts {
 public:
  StreamPrompts(std::ostream& err, bool takeWdl) : err_(err), takeWdl_(takeWdl) {}
  void inform(std::string_view text) override;
  bool confirm(std::string_view text) override;

 private:
  std::ostream& err_;
  bool takeWdl_;
};

// The commands, each given its own arguments (the command's name left out).
int runScan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            platform::Disk& disk);
// What one export leaves for the next one into the same folder in the same run (serve, export
// --watch): the include graph's pictures, so that a save redraws only those it changed.
class ExportMemory {
 public:
  struct Parts;
  ExportMemory();
  ~ExportMemory();
  ExportMemory(const ExportMemory&) = delete;
  ExportMemory& operator=(const ExportMemory&) = delete;
  Parts& parts() { return *parts_; }

 private:
  std::unique_ptr<Parts> parts_;
};

int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              platform::Disk& disk, ExportMemory* memory = nullptr);
class ProjectOptions;
// The export of a command line already parsed: settles it (reading the project file again, as
// each export of a watch must) and exports, into `into` instead of the folder settled when given.
int exportProject(ProjectOptions& project, std::ostream& err, platform::Disk& disk,
                  ExportMemory* memory = nullptr, const std::string* into = nullptr);
int runInit(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            platform::Disk& disk);
int runConfig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              platform::Disk& disk);
int runCoverage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                platform::Disk& disk);
#ifdef TARSEL_HAVE_GRAPH
int runGraph(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             platform::Disk& disk);
#endif
#ifdef TARSEL_HAVE_LSP
int runLsp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           platform::Disk& disk);
#endif
#ifdef TARSEL_HAVE_PREVIEW
// `export` with --watch, and `serve`: the export again after every change, the second with a
// server. runExportOrWatch is `export`: runExport, or the watch when --watch is given.
int runExportOrWatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     platform::Disk& disk);
int runServe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             platform::Disk& disk);
#endif

// Whether a file's name ends in `extension` (".svg"), in any letter case.
bool hasExtension(std::string_view name, std::string_view extension);

// The usage text, as `--help` prints it.
std::string usageText();
void printUsageError(std::ostream& err, std::string_view problem);

}  // namespace tarsel::cli
