// Document symbols: the file's declarations under the groups of their kinds, as the site lists
// them, cut from the editor's text without a scan.
#include <array>

#include "lsp/features.h"
#include "lsp/line_declarations.h"

namespace tarsel::lsp {

// Sorts the declarations into one bucket per kind, then wraps each bucket in a group symbol, in
// the order of kAllDeclarationKinds.
std::vector<protocol::DocumentSymbol> documentSymbols(FeatureContext& c,
                                                      const protocol::DocumentParams& params) {
  const std::string& path = params.path;
  const TextSnapshot text = c.documents.text(path);
  if (!text) return {};
  const ProjectSetup& setup = c.projects.setupOf(path);
  std::array<std::vector<protocol::DocumentSymbol>, model::kDeclarationKindCount> groups;
  model::ProjectTree store;
  for (const LineDeclaration& d : declarationsIn(store, path, text->lines, setup)) {
    protocol::DocumentSymbol symbol;
    symbol.name = clientText(d.shown);
    symbol.kind = protocol::symbolKind(d.kind);
    // The whole line, because the protocol wants selectionRange, here the name, to lie inside
    // range.
    symbol.range = c.range(path, {d.line, 0}, {d.line, text->lines[d.line].size()});
    symbol.selectionRange = c.range(path, {d.line, d.start}, {d.line, d.start + d.name.size()});
    if (!d.comment.empty()) symbol.detail = clientText(d.comment);
    groups[model::indexOf(d.kind)].push_back(std::move(symbol));
  }
  std::vector<protocol::DocumentSymbol> symbols;
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    std::vector<protocol::DocumentSymbol>& children = groups[model::indexOf(kind)];
    // Besides hiding empty groups, this guards front and back below, which need at least one
    // child.
    if (children.empty()) continue;
    protocol::DocumentSymbol group;
    group.name = model::categoryName(kind);
    group.kind = protocol::kGroupSymbolKind;
    group.range = {children.front().range.start, children.back().range.end};
    group.selectionRange = children.front().selectionRange;
    // Moved last, since the ranges above are read from the children.
    group.children = std::move(children);
    symbols.push_back(std::move(group));
  }
  return symbols;
}

}  // namespace tarsel::lsp
