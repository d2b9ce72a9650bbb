#include "coverage/documented.h"

#include <algorithm>

namespace tarsel::coverage {

namespace {

using model::DeclarationKind;

// The kinds whose page shows the value first and the comment only as a second detail; a
// declaration of them without a value shows no comment at all, even when its line has one.
bool showsValueFirst(DeclarationKind kind) {
  return kind == DeclarationKind::Variables || kind == DeclarationKind::Bitmaps ||
         kind == DeclarationKind::Strings;
}

}  // namespace

bool saysSomething(std::string_view commentDetail) {
  const std::string_view shown =
      commentDetail.substr(std::min<std::size_t>(2, commentDetail.size()));
  return shown.find_first_not_of(" \t") != std::string_view::npos;
}

Missing whatIsMissing(DeclarationKind kind, const scan::Declaration& declaration) {
  if (declaration.comment.empty()) return Missing::Comment;
  if (showsValueFirst(kind) && declaration.value.empty()) return Missing::Value;
  return saysSomething(declaration.comment) ? Missing::Nothing : Missing::Text;
}

bool isDocumented(DeclarationKind kind, const scan::Declaration& declaration) {
  return whatIsMissing(kind, declaration) == Missing::Nothing;
}

bool isDocumented(const model::ProjectTree& tree, DeclarationKind kind,
                  model::ProjectNode declaration) {
  const std::size_t details = tree.childCount(declaration);
  if (details == 0) return false;
  const model::ProjectNode first = tree.firstChild(declaration);
  if (!showsValueFirst(kind)) return saysSomething(tree.text(first));
  return details == 2 && saysSomething(tree.text(tree.nextSibling(first)));
}

}  // namespace tarsel::coverage
