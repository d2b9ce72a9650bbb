// The parts of the command line that `scan` and `export` share.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_observer.h"
#include "scan/scan_state.h"

namespace tarsel::cli {

// Runs the scan of `settings.mainFile`, answering the .wdl question with `takeWdl`; returns kOk,
// or the exit code after the messages have been written. `observer`, when given, follows the scan.
int scanForCommand(bool takeWdl, model::ProjectTree& tree, scan::ScanState& state,
                   model::DocumentationSettings& settings, std::ostream& err, platform::Disk& disk,
                   scan::ScanObserver* observer = nullptr);

// The tree and the counts as `tarseldoc scan` prints them.
std::string formatScan(const model::ProjectTree& tree, const scan::ScanState& state);
// The same written to `out` piece by piece, so that a large project's report is never held whole.
void writeScan(std::ostream& out, const model::ProjectTree& tree, const scan::ScanState& state);

}  // namespace tarsel::cli
