/*
 * Lays out a scan's tree and counts as indented text through a fixed buffer. writeScan walks a
 * complete tree, while StreamedScanReport writes header files as they are placed and leaves the
 * rest to finish. ReportWriter sends nothing when it is destroyed, so its user must end with
 * flush, as both do.
 */
#include "cli/scan_report.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <utility>

namespace tarsel::cli {

using S = scan::ScanStatistics;
// Fewer than ten entries would still compile and leave a null `field` for the loops to follow, so
// change the size here and in the header with the list.
const std::array<ScanCount, 10> kScanCounts = {{{"Header files", "header_files", &S::headerFiles},
                                                {"Code files", "code_files", &S::codeFiles},
                                                {"Functions", "functions", &S::functions},
                                                {"Actions", "actions", &S::actions},
                                                {"Panels", "panels", &S::panels},
                                                {"Variables", "variables", &S::variables},
                                                {"Strings", "strings", &S::strings},
                                                {"Texts", "texts", &S::texts},
                                                {"Views", "views", &S::views},
                                                {"Lines", "lines", &S::lines}}};

ReportWriter::ReportWriter(std::ostream& stream) : stream_(stream) {
  // Sized once; used_, not the string's size, tells how much is filled.
  buffer_.resize(kPiece);
}

void ReportWriter::put(std::string_view text) {
  // With 65000 bytes used, 1000 more would pass 65536, so the buffer goes out first and the text
  // starts at 0. An exact fit stays.
  if (used_ + text.size() > kPiece) {
    flush();
    if (text.size() > kPiece) {
      // flush returns early on an empty buffer without clearing the progress line, so it is
      // cleared here too.
      if (progress_) progress_->clear();
      stream_.write(text.data(), static_cast<std::streamsize>(text.size()));
      return;
    }
  }
  std::memcpy(buffer_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

void ReportWriter::putLine(std::size_t indent, std::string_view text) {
  // The extra byte is the line break: indent 4 and ten characters take 15.
  if (used_ + indent + text.size() + 1 > kPiece) {
    flush();
    if (indent + text.size() + 1 > kPiece) {
      // Too long for the buffer even when empty; put passes on the parts in order, whatever their
      // size.
      put(std::string(indent, ' '));
      put(text);
      put("\n");
      return;
    }
  }
  char* out = buffer_.data() + used_;
  std::memset(out, ' ', indent);
  std::memcpy(out + indent, text.data(), text.size());
  out[indent + text.size()] = '\n';
  used_ += indent + text.size() + 1;
}

void ReportWriter::putNodes(const model::ProjectTree& tree, model::ProjectNode node) {
  tree.forEachBelow(node, [&](int level, std::string_view text) {
    putLine(static_cast<std::size_t>(level) * 2, text);
  });
}

void ReportWriter::putCounts(const scan::ScanState& state) {
  std::string out;
  // The tree's last line has already ended, so this break makes the blank line.
  out += '\n';
  for (const ScanCount& count : kScanCounts) {
    out += count.caption;
    out += ": ";
    out += std::to_string(state.statistics.*count.field);
    out += '\n';
  }
  for (const std::string& folder : state.searchFolders) {
    out += "Search folder: ";
    out += folder;
    out += '\n';
  }
  put(out);
}

void ReportWriter::flush() {
  if (used_ == 0) return;
  if (progress_) progress_->clear();
  stream_.write(buffer_.data(), static_cast<std::streamsize>(used_));
  used_ = 0;
}

std::string formatScan(const model::ProjectTree& tree, const scan::ScanState& state) {
  std::ostringstream out;
  writeScan(out, tree, state);
  return std::move(out).str();
}

void writeScan(std::ostream& stream, const model::ProjectTree& tree, const scan::ScanState& state) {
  ReportWriter writer(stream);
  tree.forEachInFlatOrder([&](int level, std::string_view text) {
    writer.putLine(static_cast<std::size_t>(level) * 2, text);
  });
  writer.putCounts(state);
  writer.flush();
}

void StreamedScanReport::start() {
  // finish calls this too, so a project without header files still gets its two opening lines.
  if (started_) return;
  started_ = true;
  writer_.putLine(0, tree_.text(tree_.projectNode()));
  writer_.putLine(2, tree_.text(tree_.headerSection()));
}

void StreamedScanReport::filePlaced(model::ProjectNode fileNode) {
  // Only the header files stand right after lines already written; a code file waits for them.
  if (tree_.parent(fileNode) != tree_.headerSection()) return;
  start();
  writer_.putNodes(tree_, fileNode);
  // Keeps finish from writing the file again; it must be the section's last child.
  tree_.dropLastChild(tree_.headerSection());
}

void StreamedScanReport::finish(const scan::ScanState& state) {
  start();
  for (model::ProjectNode file = tree_.firstChild(tree_.headerSection()); file.valid();
       file = tree_.nextSibling(file))
    writer_.putNodes(tree_, file);
  // The project's other children (the "Code" section) and any roots after it.
  for (model::ProjectNode section = tree_.nextSibling(tree_.headerSection()); section.valid();
       section = tree_.nextSibling(section))
    writer_.putNodes(tree_, section);
  // Siblings of the project node are further roots, which writeScan would also reach.
  for (model::ProjectNode root = tree_.nextSibling(tree_.projectNode()); root.valid();
       root = tree_.nextSibling(root))
    writer_.putNodes(tree_, root);
  writer_.putCounts(state);
  writer_.flush();
}

}  // namespace tarsel::cli
