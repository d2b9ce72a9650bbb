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

std::string keyOf(model::DeclarationKind kind, std::string_view name) {
  std::string key(1, static_cast<char>('0' + model::indexOf(kind)));
  key += name;
  return key;
}

}  // namespace

ScriptLines::ScriptLines(const platform::LineList& lines, model::ProjectTree& store) {
  store.clear();
  for (const scan::CutDeclaration& d : scan::cutDeclarations(store, lines))
    found_[keyOf(d.kind, store.text(d.name))].places.push_back(
        {static_cast<int>(d.line) + 1, endsInSemicolon(lines[d.line])});
}

DeclarationPlace ScriptLines::next(model::DeclarationKind kind, std::string_view name) {
  key_ = keyOf(kind, name);
  const auto at = found_.find(key_);
  if (at == found_.end() || at->second.taken >= at->second.places.size()) return {};
  return at->second.places[at->second.taken++];
}

}  // namespace tarsel::search
