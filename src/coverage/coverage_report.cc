/*
 * Lays out a coverage result as plain text without changing or recounting it. formatText writes
 * the undocumented declarations, then the table of files, the table of kinds and the total. Each
 * table is built by addHeading and addRow, which must be given the same name width and agree on
 * the number columns; pad does the filling for both.
 */
#include "coverage/coverage_report.h"

#include <algorithm>

namespace tarsel::coverage {

namespace {

void pad(std::string& out, std::string_view text, std::size_t width, bool right) {
  // Text longer than the column is kept whole and pushes the rest of the row right; without this
  // test the unsigned difference would wrap to a huge fill.
  const std::size_t fill = width > text.size() ? width - text.size() : 0;
  if (right) out.append(fill, ' ');
  out += text;
  if (!right) out.append(fill, ' ');
}

// One row of a table: the name, then documented, total and percent in right-aligned columns.
void addRow(std::string& out, std::string_view name, std::size_t nameWidth, const Tally& tally) {
  pad(out, name, nameWidth, false);
  pad(out, countText(tally.documented), 12, true);
  pad(out, countText(tally.total), 10, true);
  pad(out, percentText(tally) + " %", 10, true);
  out += '\n';
}

void addHeading(std::string& out, std::string_view first, std::size_t nameWidth) {
  pad(out, first, nameWidth, false);
  // The titles are spaced to end where the columns of addRow end, 12, 10 and 10 wide; change both
  // together.
  out += "  Documented     Total   Percent\n";
}

}  // namespace

std::string totalLine(const Tally& total) {
  return "Documented: " + countText(total.documented) + " of " + countText(total.total) + " (" +
         percentText(total) + " %)";
}

std::string formatText(const CoverageResult& result) {
  std::string out;
  for (const FileCoverage& file : result.files) {
    for (const Undocumented& u : file.undocumented) {
      out += file.path;
      out += ':';
      out += std::to_string(u.line);
      out += ": ";
      out += kindName(u.kind);
      out += ' ';
      out += u.name;
      out += '\n';
    }
  }
  // The blank line only parts the list from the table, so a report with nothing undocumented
  // starts at the table.
  if (!out.empty()) out += '\n';

  // Starts at the length of "File", so the heading fits even when there are no files.
  std::size_t fileWidth = 4;
  for (const FileCoverage& file : result.files) fileWidth = std::max(fileWidth, file.path.size());
  addHeading(out, "File", fileWidth);
  for (const FileCoverage& file : result.files) {
    if (file.found) {
      addRow(out, file.path, fileWidth, file.total());
    } else {
      // An empty tally counts as 100.00 %, so figures here would make a missing file look fully
      // documented.
      pad(out, file.path, fileWidth, false);
      out += "  not found\n";
    }
  }
  out += '\n';

  addHeading(out, "Kind", 9);
  for (model::DeclarationKind kind : model::kAllDeclarationKinds)
    if (result.counted[model::indexOf(kind)])
      addRow(out, kindName(kind), 9, result.kinds[model::indexOf(kind)]);
  out += '\n';

  out += totalLine(result.total);
  out += '\n';
  return out;
}

}  // namespace tarsel::coverage
