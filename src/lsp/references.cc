// References: every place in the project's code where the name under the cursor stands as a
// whole word, the declarations' own lines left out when the editor asks so.
#include <set>
#include <utility>

#include "lsp/features.h"

namespace tarsel::lsp {

std::optional<std::vector<protocol::Location>> references(FeatureContext& c,
                                                          const protocol::ReferenceParams& params) {
  const std::optional<Asked> a = c.asked(params);
  if (!a) return std::nullopt;
  std::size_t start = 0;
  const std::string name(wordAt(a->lineText(), a->byte, start));
  if (name.empty()) return std::nullopt;
  ScannedProject& project = c.projects.projectOf(a->path);
  const std::vector<const IndexedDeclaration*> declared = project.index.named(name);
  if (declared.empty()) return std::nullopt;
  std::set<std::pair<std::size_t, std::size_t>> declarationPlaces;  // file, line
  for (const IndexedDeclaration* d : declared) declarationPlaces.emplace(d->file, d->line);
  std::vector<protocol::Location> locations;
  for (std::size_t f = 0; f < project.index.files().size(); ++f) {
    const std::string& path = project.index.files()[f].path;
    const TextSnapshot text = c.documents.text(path);
    if (!text) continue;
    for (const BytePlace& place : wordPlaces(text->lines, name)) {
      if (!params.includeDeclaration && declarationPlaces.contains({f, place.line})) continue;
      locations.push_back(c.location(path, place, {place.line, place.byte + name.size()}));
    }
    c.documents.trimTexts();  // every file of the project is read
  }
  return locations;
}

}  // namespace tarsel::lsp
