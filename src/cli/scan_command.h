// The parts of the command line that `scan` and `export` share.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/placed_files.h"
#include "scan/scan_observer.h"
#include "scan/scan_state.h"

namespace tarsel::cli {

// Whether a long run shows its progress on `err`: only on the program's standard error, and only
// when that is a terminal.
bool showsProgress(const std::ostream& err);

class StreamedScanReport;

// Runs the scan of `settings.mainFile`, answering the .wdl question with `takeWdl`; returns kOk,
// or the exit code after the messages have been written. `observer`, when given, follows the scan;
// `report`, when given, is written while it runs; so is `placed`, another report told of each
// file placed.
int scanForCommand(bool takeWdl, model::ProjectTree& tree, scan::ScanState& state,
                   model::DocumentationSettings& settings, std::ostream& err, platform::Disk& disk,
                   scan::ScanObserver* observer = nullptr, StreamedScanReport* report = nullptr,
                   scan::PlacedFiles* placed = nullptr);

}  // namespace tarsel::cli
