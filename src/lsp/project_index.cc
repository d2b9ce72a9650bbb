#include "lsp/project_index.h"

#include <algorithm>

#include "scan/extract.h"

namespace tarsel::lsp {

void ProjectIndex::fileStarted(std::string_view path, model::ProjectNode) {
  std::string identity = disk_.fileIdentity(path).value_or(std::string(path));
  const auto [at, isNew] = fileByIdentity_.try_emplace(identity, files_.size());
  // The same file under another path brings the same declarations again.
  current_ = isNew ? files_.size() : kSkipped;
  if (isNew) files_.push_back({std::string(path), std::move(identity)});
}

void ProjectIndex::declarationFound(model::DeclarationKind kind, std::size_t line,
                                    const scan::Declaration& declaration) {
  if (current_ == kSkipped) return;
  const std::string_view name = scan::cleanstring(declaration.name);
  if (name.empty()) return;
  byName_.emplace(std::string(name), declarations_.size());
  declarations_.push_back({kind, static_cast<std::uint32_t>(line), std::string(name),
                           std::string(declaration.comment), current_});
}

std::vector<const IndexedDeclaration*> ProjectIndex::named(std::string_view name) const {
  std::vector<const IndexedDeclaration*> found;
  const auto [first, last] = byName_.equal_range(std::string(name));
  for (auto it = first; it != last; ++it) found.push_back(&declarations_[it->second]);
  std::ranges::sort(found);  // in the order they were met
  return found;
}

}  // namespace tarsel::lsp
