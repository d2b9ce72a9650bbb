// The answers to the editor's questions, one file each: what a name or an #include is (hover),
// where it leads (definition), where it is used (references), what may be typed (completion), a
// file's outline (document symbols) and the project's names (workspace symbols).
#pragma once

#include <optional>
#include <vector>

#include "lsp/feature_context.h"
#include "lsp/protocol.h"

namespace tarsel::lsp {

std::optional<protocol::Hover> hover(FeatureContext& c, const protocol::PositionParams& params);
protocol::Definition definition(FeatureContext& c, const protocol::PositionParams& params);
std::optional<std::vector<protocol::Location>> references(FeatureContext& c,
                                                          const protocol::ReferenceParams& params);
protocol::Completion completion(FeatureContext& c, const protocol::PositionParams& params);
std::vector<protocol::DocumentSymbol> documentSymbols(FeatureContext& c,
                                                      const protocol::DocumentParams& params);
std::vector<protocol::SymbolInformation> workspaceSymbols(
    FeatureContext& c, const protocol::WorkspaceSymbolParams& params);

}  // namespace tarsel::lsp
