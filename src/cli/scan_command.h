// The parts of the command line that `scan` and `export` share.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_state.h"

namespace tarsel::cli {

struct ScanOptions {
  std::string mainFile;
  bool takeWdl = true;
  bool ignoreHeaderFunctions = true;
};

// Takes the scan options at args[i] if it is one of them; returns false when args[i] is not a
// scan option, and sets `problem` when it is one but is malformed.
bool takeScanOption(const std::vector<std::string>& args, std::size_t& i, ScanOptions& options,
                    std::string& problem);

// Whether a long run shows its progress on `err`: only on the program's standard error, and only
// when that is a terminal.
bool showsProgress(const std::ostream& err);

// Runs the scan; returns kOk, or the exit code after the messages have been written.
int scanForCommand(const ScanOptions& options, model::ProjectTree& tree, scan::ScanState& state,
                   model::DocumentationSettings& settings, std::ostream& err, platform::Disk& disk);

// The tree and the counts as `tarseldoc scan` prints them.
std::string formatScan(const model::ProjectTree& tree, const scan::ScanState& state);
// The same written to `out` piece by piece, so that a large project's report is never held whole.
void writeScan(std::ostream& out, const model::ProjectTree& tree, const scan::ScanState& state);

}  // namespace tarsel::cli
