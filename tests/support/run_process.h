// Runs a program and collects its exit code, standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace tarsel::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `args` (no shell), in `workingFolder` when it is not empty.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder = "");

#ifdef _WIN32
// The command line that starts `program` with `args` on Windows, each quoted as the C runtime
// splits it again.
std::string commandLineOf(const std::string& program, const std::vector<std::string>& args);
#endif

}  // namespace tarsel::testing
