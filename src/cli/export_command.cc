#include "cli/cli.h"

#include <ostream>

namespace tarsel::cli {

// Placeholder until the export lands.
int runExport(const std::vector<std::string>&, std::ostream&, std::ostream& err, platform::Disk&) {
  printUsageError(err, "export is not available yet");
  return kUsage;
}

}  // namespace tarsel::cli
