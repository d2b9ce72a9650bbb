// Definition: an #include leads to the start of its file; a name to each of its declarations.
#include "lsp/features.h"

namespace tarsel::lsp {

protocol::Definition definition(FeatureContext& c, const protocol::PositionParams& params) {
  const std::optional<Asked> a = c.asked(params);
  if (!a) return {};
  for (const IncludeAt& include : includesOf(a->text->lines)) {
    if (!include.covers(a->line)) continue;
    const std::string target = Projects::includedPath(a->path, include);
    if (!c.exists(target)) return {};
    return c.location(target, {}, {});
  }
  std::size_t start = 0;
  const std::string_view name = wordAt(a->lineText(), a->byte, start);
  if (name.empty()) return {};
  ScannedProject& project = c.projects.projectOf(a->path);
  std::vector<protocol::Location> locations;
  for (const IndexedDeclaration* d : project.index.named(name))
    locations.push_back(c.nameLocation(*d, project));
  if (locations.empty()) return {};
  return locations;
}

}  // namespace tarsel::lsp
