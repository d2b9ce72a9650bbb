// What a scan keeps besides the tree: the files met, the picture search folders and the counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/project_tree.h"
#include "scan/known_files.h"

namespace tarsel::scan {

struct ScanStatistics {
  std::int32_t headerFiles = 0;
  std::int32_t codeFiles = 0;
  std::int32_t functions = 0;
  std::int32_t actions = 0;
  std::int32_t panels = 0;
  std::int32_t variables = 0;
  std::int32_t strings = 0;
  std::int32_t texts = 0;
  std::int32_t views = 0;
  std::int32_t lines = 0;

  friend bool operator==(const ScanStatistics&, const ScanStatistics&) = default;
};

// Raises a counter; a project too large for 32 bits stops at the largest count instead of wrapping.
inline void raise(std::int32_t& counter, std::int64_t by = 1) {
  const std::int64_t sum = static_cast<std::int64_t>(counter) + by;
  counter = sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum);
}

// A file whose declarations the scan took, with the path it read them under (spelled as the
// scan built it): the site's pages of every script are placed by these.
struct ReadScript {
  model::ProjectNode node;
  std::string path;
};

struct ScanState {
  KnownFiles knownFiles;
  std::vector<ReadScript> readScripts;     // in the order read; kept only for settings.allFiles
  std::vector<std::string> searchFolders;  // each ends in a backslash
  ScanStatistics statistics;
};

}  // namespace tarsel::scan
