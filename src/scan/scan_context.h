// Everything one scan works on, handed to each step of it.
#pragma once

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/placed_files.h"
#include "scan/progress.h"
#include "scan/scan_observer.h"
#include "scan/scan_state.h"
#include "scan/user_prompts.h"

namespace tarsel::scan {

struct ScanContext {
  model::ProjectTree& tree;
  ScanState& state;
  model::DocumentationSettings& settings;  // the scan writes projectName alone
  UserPrompts& prompts;
  platform::Disk& disk;
  ScanObserver* observer = nullptr;  // told of files, declarations and directives when set
  // A file met again under another path, unchanged since it was read, is taken from that reading
  // instead of being read and cut again: the same tree, counts and messages with fewer readings.
  // Off, every path is read, as a scan always did; the command line and the window turn it on.
  bool reuseFiles = false;
  Progress* progress = nullptr;  // told of each file read, asked between files whether to stop
  PlacedFiles* placedFiles = nullptr;  // told of each file node once it is complete
};

}  // namespace tarsel::scan
