// Runs the command line in a process of its own, with the limits a hostile row needs: a cap on
// the size of the files it may write, another user's rights, and the memory it used afterwards.
#pragma once

#include <string>
#include <vector>

namespace tarsel::hostile {

struct ChildLimits {
  long long fileSizeBytes = -1;  // RLIMIT_FSIZE, with SIGXFSZ ignored so writes fail with EFBIG
  bool asNobody = false;         // when run as root: drop to the user "nobody"
};

struct ChildResult {
  int exitCode = -1;  // 128 + signal when a signal ended it
  std::string out;
  std::string err;
  long maxRssKb = 0;  // the peak resident memory of the child alone
};

ChildResult runChild(const std::string& program, const std::vector<std::string>& args,
                     const ChildLimits& limits = {});

// The command line under test.
ChildResult runTarseldoc(const std::vector<std::string>& args, const ChildLimits& limits = {});

// Whether the process runs as root, for whom permission bits do not stop reading or writing.
bool runningAsRoot();
// Whether a child can be made to run as "nobody" (root only, with that user known).
bool canRunAsNobody();

}  // namespace tarsel::hostile
