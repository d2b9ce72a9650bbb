// The report of `tarseldoc scan`: the tree in flat order, two spaces of indent a level, a blank
// line, the counts and the search folders. Written piece by piece, so that the report of a large
// project is never held whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "cli/progress_line.h"
#include "model/project_tree.h"
#include "scan/placed_files.h"
#include "scan/scan_state.h"

namespace tarsel::cli {

// The counts a scan reports, in the order the reports give them: the text report's caption
// ("Header files") and the JSON model's key ("header_files") of each.
struct ScanCount {
  std::string_view caption;
  std::string_view key;
  std::int32_t scan::ScanStatistics::*field;
};
extern const std::array<ScanCount, 10> kScanCounts;

// The tree and the counts as `tarseldoc scan` prints them.
std::string formatScan(const model::ProjectTree& tree, const scan::ScanState& state);
// The same written to `out` piece by piece.
void writeScan(std::ostream& out, const model::ProjectTree& tree, const scan::ScanState& state);

// Gathers lines in a fixed buffer and hands them to the stream a piece at a time.
class ReportWriter {
 public:
  explicit ReportWriter(std::ostream& stream);
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  void put(std::string_view text);
  // One line of the tree: the indent of its level, its text and a line break.
  void putLine(std::size_t indent, std::string_view text);
  // Every node of `tree` from `node` down, as lines.
  void putNodes(const model::ProjectTree& tree, model::ProjectNode node);
  // The blank line, the counts and the search folders that end the report.
  void putCounts(const scan::ScanState& state);
  void flush();
  // A progress line on the same terminal is cleared before each piece is written.
  void besideProgress(ProgressLine* line) { progress_ = line; }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  std::ostream& stream_;
  std::string buffer_;
  std::size_t used_ = 0;
  ProgressLine* progress_ = nullptr;
};

// The report written while the scan runs. The header files come first in it, right after the
// "Header" line, in the order they are placed: each is written as soon as it stands in the tree,
// and then taken out of it. The code files, which come after all header files, are written when
// the scan is done. The bytes are those of writeScan on the whole tree; only a scan that fails
// part of the way can have written some of them. The piece not yet written is then dropped.
class StreamedScanReport : public scan::PlacedFiles {
 public:
  StreamedScanReport(std::ostream& out, model::ProjectTree& tree) : writer_(out), tree_(tree) {}

  void filePlaced(model::ProjectNode fileNode) override;
  // Writes the rest: what the tree still holds, the counts and the search folders.
  void finish(const scan::ScanState& state);
  void besideProgress(ProgressLine* line) { writer_.besideProgress(line); }

 private:
  void start();

  ReportWriter writer_;
  model::ProjectTree& tree_;
  bool started_ = false;  // the project's and the "Header" line are written
};

}  // namespace tarsel::cli
