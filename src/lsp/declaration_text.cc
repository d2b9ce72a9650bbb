/*
 * Puts declaration kinds, comments and names into the words and positions an editor shows. The
 * messages take their noun from singular, and their case from the reason coverage gave.
 */
#include "lsp/declaration_text.h"

#include "scan/extract.h"

namespace tarsel::lsp {

// Cuts the last letter off the plural, "functions" giving "function", so it relies on kind names
// that end in a bare "s".
std::string singular(model::DeclarationKind kind) {
  const std::string_view plural = model::kindName(kind);
  return std::string(plural.substr(0, plural.size() - 1));
}

std::string_view commentText(std::string_view comment) {
  if (comment.starts_with("//")) comment.remove_prefix(2);
  return scan::cleanstring(comment);
}

std::string markdownEscaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\`*_{}[]<>#|").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// Searching from the keyword's length on keeps a short name from matching inside the keyword.
std::size_t nameStart(model::DeclarationKind kind, std::string_view line, std::string_view name) {
  const std::size_t at = line.find(name, scan::ruleFor(kind).keyword.size());
  return at == std::string_view::npos ? 0 : at;
}

std::string undocumentedMessage(model::DeclarationKind kind, std::string_view name,
                                coverage::Missing missing) {
  const std::string what = singular(kind) + " " + std::string(name);
  switch (missing) {
    case coverage::Missing::Value:
      return what + " has no value, and the site shows a " + singular(kind) +
             "'s comment only beside its value";
    case coverage::Missing::Text:
      return what + "'s comment is empty";
    // Missing::Nothing would land here too, so callers skip documented declarations first, as
    // Diagnostics::partsOf does.
    default:
      return what + " has no comment";
  }
}

std::string notShownNote(model::DeclarationKind kind, coverage::Missing missing) {
  if (missing != coverage::Missing::Value) return {};
  return "*Not shown on the site: a " + singular(kind) + "'s comment shows only beside its value.*";
}

}  // namespace tarsel::lsp
