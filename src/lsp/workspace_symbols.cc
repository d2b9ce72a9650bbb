// Workspace symbols: the declarations of the open projects, ranked as the site's search box
// ranks them.
#include "lsp/declaration_text.h"
#include "lsp/features.h"
#include "search/ranking.h"

namespace tarsel::lsp {

namespace {

// Long lists are cut: an editor shows a few dozen, and a big project declares tens of thousands.
constexpr std::size_t kMostSymbols = 500;

}  // namespace

std::vector<protocol::SymbolInformation> workspaceSymbols(
    FeatureContext& c, const protocol::WorkspaceSymbolParams& params) {
  struct Found {
    const IndexedDeclaration* declaration;
    ScannedProject* project;
  };
  std::vector<Found> found;
  std::vector<search::Candidate> candidates;
  for (ScannedProject* project : c.projects.openProjects())
    for (const IndexedDeclaration& d : project->index.declarations()) {
      found.push_back({&d, project});
      candidates.push_back({d.shown, commentText(d.comment), project->index.files()[d.file].path});
    }
  std::vector<protocol::SymbolInformation> symbols;
  for (std::size_t i : search::rank(params.query, candidates)) {
    if (symbols.size() == kMostSymbols) break;
    const auto& [d, project] = found[i];
    symbols.push_back({clientText(d->shown), protocol::symbolKind(d->kind),
                       c.nameLocation(*d, *project),
                       c.projects.shownPath(project->index.files()[d->file].path, project->setup)});
    c.documents.trimTexts();
  }
  return symbols;
}

}  // namespace tarsel::lsp
