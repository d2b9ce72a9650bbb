// Builds the coverage of a project while its scan runs: a listener on the scan's one pass, so
// that no file is read a second time.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "coverage/coverage_result.h"
#include "model/project_tree.h"
#include "platform/disk.h"
#include "scan/scan_observer.h"

namespace tarsel::coverage {

class CoverageCollector : public scan::ScanObserver {
 public:
  // `tree` is the tree the scan fills; `disk` the one it reads through, asked only who a file is.
  CoverageCollector(const model::ProjectTree& tree, platform::Disk& disk,
                    KindSet counted = kEveryKind)
      : tree_(tree), disk_(disk), counted_(counted) {}

  void fileStarted(std::string_view path, model::ProjectNode fileNode) override;
  void declarationFound(model::DeclarationKind kind, std::size_t line,
                        const scan::Declaration& declaration) override;
  void includeMet(std::string_view includer, std::string_view included, Include what) override;

  // The files in the tree's order (headers, then code, each in the order placed) and the sums.
  CoverageResult result() const;
  // Whether the declarations told now are counted: those of a file's first path, once. A report
  // that lists declarations lists these, so that it says what coverage says.
  bool counting() const { return counting_; }

 private:
  struct Entry {
    FileCoverage file;
    int section = 0;          // 0 for the headers, 1 for the code files
    std::uint64_t place = 0;  // the file node's place in the tree
  };
  // A real file, however many paths lead to it: the path it was met under first, and whether its
  // declarations have been counted (under that path).
  struct RealFile {
    std::string firstPath;
    bool counted = false;
  };
  std::string identityOf(std::string_view path);

  const model::ProjectTree& tree_;
  platform::Disk& disk_;
  KindSet counted_;
  std::vector<Entry> entries_;
  bool counting_ = false;  // the declarations that come belong to the last entry
  std::unordered_map<std::string, RealFile> realFiles_;
  std::unordered_map<std::string, std::string> identityOfPath_;
  std::unordered_set<std::string> missingFiles_;  // platform::spellingKey of each listed
};

}  // namespace tarsel::coverage
