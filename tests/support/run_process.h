// Runs a program and collects its exit code, standard output and standard error; on POSIX
// systems under the limits a hostile row needs, and with the memory it used.
#pragma once

#include <string>
#include <vector>

namespace tarsel::testing {

// What the child may do (POSIX only; Windows runs it without limits).
struct ProcessLimits {
  long long fileSizeBytes = -1;  // RLIMIT_FSIZE, with SIGXFSZ ignored so writes fail with EFBIG
  bool asNobody = false;         // when run as root: drop to the user "nobody"
};

struct ProcessResult {
  int exitCode = -1;  // 128 + signal when a signal ended it
  std::string out;
  std::string err;
  long maxRssKb = 0;  // the peak resident memory of the child alone (POSIX)
};

// Runs `program` with `args` (no shell), in `workingFolder` when it is not empty.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workingFolder = "", const ProcessLimits& limits = {});

#ifndef _WIN32
// Whether the process runs as root, for whom permission bits do not stop reading or writing.
bool runningAsRoot();
// Whether a child can be made to run as "nobody" (root only, with that user known).
bool canRunAsNobody();
#endif

#ifdef _WIN32
// The command line that starts `program` with `args` on Windows, each quoted as the C runtime
// splits it again.
std::string commandLineOf(const std::string& program, const std::vector<std::string>& args);
#endif

}  // namespace tarsel::testing
