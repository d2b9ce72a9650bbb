#include "cli/scan_command.h"

#include <iostream>
#include <optional>
#include <ostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/output_file.h"
#include "cli/progress_line.h"
#include "cli/scan_json.h"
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
                   scan::ScanObserver* observer, StreamedScanReport* report,
                   scan::PlacedFiles* placed) {
  StreamPrompts streamPrompts(err, takeWdl);
  std::optional<ProgressLine> progress;
  if (showsProgress(err)) progress.emplace(err);
  PromptsBesideProgress prompts(streamPrompts, progress ? &*progress : nullptr);
  scan::ScanContext ctx{tree, state, settings, prompts, disk, observer};
  ctx.progress = progress ? &*progress : nullptr;
  ctx.reuseFiles = true;
  ctx.placedFiles = report ? report : placed;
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

namespace {

const OwnOption kOwn[] = {
    {"--format", "text|json",
     "the tree and counts as text (the default), or the project as JSON for tools",
     "Scan output options"},
    {"-o,--output", "FILE", "write the report into FILE instead of standard output",
     "Scan output options"},
};

// The report into `out`: the text report, or the JSON model.
int writeScanReport(bool json, const project::ProjectSettings& values, std::ostream& out,
                    std::ostream& err, platform::Disk& disk) {
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = values.main;
  settings.ignoreHeaderFunctions = values.ignoreHeaderFunctions;
  if (json) {
    ScanModelSettings model{
        values.main, values.wdl, values.ignoreHeaderFunctions, values.pages, {}};
    for (model::DeclarationKind kind : values.coverageKinds)
      model.coverageKinds[model::indexOf(kind)] = true;
    ScanJson report(out, tree, disk, std::move(model));
    if (int code =
            scanForCommand(values.wdl, tree, state, settings, err, disk, &report, nullptr, &report))
      return code;
    report.finish(state, settings.projectName);
    return kOk;
  }
  // The header files are written, and let go of, as the scan places them.
  StreamedScanReport report(out, tree);
  if (int code = scanForCommand(values.wdl, tree, state, settings, err, disk, nullptr, &report))
    return code;
  report.finish(state);
  return kOk;
}

}  // namespace

const std::span<const OwnOption> kScanOptions = kOwn;

int runScan(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            platform::Disk& disk) {
  CommandParser parser("scan");
  ProjectOptions& project = parser.project();
  std::string format = "text", output;
  parser.own("--format", format);
  parser.own("-o,--output", output);
  if (auto code = parser.parse(args, out, err)) return *code;
  if (format != "text" && format != "json") {
    printUsageError(err, "--format takes text or json, not '" + format + "'");
    return kUsage;
  }
  if (auto code = project.settle(err, disk)) return *code;
  const project::ProjectSettings& values = project.settings().values;
  const bool json = format == "json";
  if (output.empty()) {
    const int code = writeScanReport(json, values, out, err, disk);
    out << std::flush;
    return code;
  }
  // Into a file, written as it goes, and put in place only when the report is whole.
  try {
    OutputFile file(disk, output);
    if (int code = writeScanReport(json, values, file.stream(), err, disk)) return code;
    file.finish();
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace tarsel::cli
