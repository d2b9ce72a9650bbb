#include "cli/scan_command.h"

#include <iostream>
#include <optional>
#include <ostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/progress_line.h"
#include "cli/scan_report.h"
#include "platform/terminal.h"
#include "scan/scan_project.h"

namespace tarsel::cli {

bool showsProgress(const std::ostream& err) {
  // Only the program's own error stream can be a terminal; tests hand in string streams.
  return &err == &std::cerr && platform::standardErrorIsTerminal();
}

int scanForCommand(bool takeWdl, model::ProjectTree& tree, scan::ScanState& state,
                   model::DocumentationSettings& settings, std::ostream& err, platform::Disk& disk,
                   scan::ScanObserver* observer, StreamedScanReport* report) {
  StreamPrompts streamPrompts(err, takeWdl);
  std::optional<ProgressLine> progress;
  if (showsProgress(err)) progress.emplace(err);
  PromptsBesideProgress prompts(streamPrompts, progress ? &*progress : nullptr);
  scan::ScanContext ctx{tree, state, settings, prompts, disk, observer};
  ctx.progress = progress ? &*progress : nullptr;
  ctx.reuseFiles = true;
  ctx.placedFiles = report;
  // Only a report written to the same terminal clears the progress line before each piece.
  if (report && progress && platform::standardOutputIsTerminal())
    report->besideProgress(&*progress);
  // The progress line goes when this returns; the report must not clear it afterwards.
  struct Unhook {
    StreamedScanReport* report;
    ~Unhook() {
      if (report) report->besideProgress(nullptr);
    }
  } unhook{report};
  try {
    if (scan::scanProject(ctx) == scan::ScanOutcome::Refused) {
      // The window's message names no file; on the command line say which and why.
      err << "tarseldoc: the main file \"" << settings.mainFile << "\" "
          << (disk.isFolder(settings.mainFile) ? "is a folder" : "does not exist") << '\n';
      return kFailed;
    }
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return kOk;
}

int runScan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            platform::Disk& disk) {
  CommandParser parser("scan");
  ProjectOptions& project = parser.project();
  if (auto code = parser.parse(args, out, err)) return *code;
  if (auto code = project.settle(err, disk)) return *code;
  const project::ProjectSettings& values = project.settings().values;
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = values.main;
  settings.ignoreHeaderFunctions = values.ignoreHeaderFunctions;
  // The header files are written, and let go of, as the scan places them.
  StreamedScanReport report(out, tree);
  if (int code = scanForCommand(values.wdl, tree, state, settings, err, disk, nullptr, &report))
    return code;
  report.finish(state);
  out << std::flush;
  return kOk;
}

}  // namespace tarsel::cli
