// Helpers that the hostile rows share: a picture of a folder tree to prove that nothing changed
// where nothing may change, line-end rewriting, and a disk that counts its reads.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "support/run_process.h"

namespace tarsel::hostile {

using testing::canRunAsNobody;
using testing::ProcessLimits;
using testing::ProcessResult;
using testing::runningAsRoot;
using testing::runProcess;

// The command line under test, in a process of its own.
ProcessResult runTarseldoc(const std::vector<std::string>& args, const ProcessLimits& limits = {});

// Every entry below `folder` (its path relative to the folder) with what it is: "folder",
// "link -> target", or the file's bytes. Entries below `skip` (absolute, may be empty) are left
// out, so that the folder an export may write into can be told apart from the rest.
std::map<std::string, std::string> snapshot(const std::string& folder,
                                            const std::string& skip = "");

// The text with every line break (CR LF, lone CR, lone LF) replaced by `lineEnd`.
std::string withLineEnds(std::string_view text, std::string_view lineEnd);

// Copies a folder tree, rewriting the line ends of every ".c", ".h" and ".wdl" file.
void copyProject(const std::string& from, const std::string& to, std::string_view lineEnd);

// A real disk that counts how often each path is read.
class CountingDisk : public platform::RealDisk {
 public:
  std::string readStart(std::string_view path, std::size_t limit) override {
    ++reads[std::string(path)];
    return RealDisk::readStart(path, limit);
  }
  std::map<std::string, int> reads;
};

// The bytes of the bundled example project's folder.
std::string exampleFolder();

}  // namespace tarsel::hostile
