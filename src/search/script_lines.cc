#include "search/script_lines.h"

#include "scan/extract.h"

namespace tarsel::search {

namespace {

bool endsInSemicolon(std::string_view line) {
  const scan::LineMarks marks = scan::markLine(line);
  std::string_view code = marks.comment > 0 ? line.substr(0, marks.comment - 1) : line;
  while (!code.empty() && (code.back() == ' ' || code.back() == '\t' || code.back() == '\r'))
    code.remove_suffix(1);
  return code.ends_with(';');
}

}  // namespace

DeclarationPlace ScriptLines::next(model::DeclarationKind kind, std::string_view name) {
  std::size_t& after = after_[model::indexOf(kind)];
  for (std::size_t n = after; n < lines_.size(); ++n) {
    const std::string_view line = lines_[n];
    const auto cut = scan::cutDeclaration(kind, line);
    if (cut && cut->name == name) {
      after = n + 1;
      return {static_cast<int>(n) + 1, endsInSemicolon(line)};
    }
  }
  // Not in the script as it is now: the declarations after it are looked for from where it was.
  return {};
}

}  // namespace tarsel::search
