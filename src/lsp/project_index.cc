#include "lsp/project_index.h"

#include <algorithm>

#include "lsp/script_text.h"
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
  const std::string_view shown = scan::cleanstring(declaration.name);
  const std::string_view name = identifierOf(shown);
  if (name.empty()) return;
  byName_.push_back(
      {std::hash<std::string_view>{}(name), static_cast<std::uint32_t>(declarations_.size())});
  // The name is the start of the shown name: one text holds both.
  const std::string_view kept = texts_.keep(shown);
  declarations_.push_back({kind, coverage::whatIsMissing(kind, declaration),
                           static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(current_),
                           kept.substr(0, name.size()), kept, texts_.keep(declaration.comment)});
}

void ProjectIndex::sortNames() const {
  if (sortedNames_ == byName_.size()) return;
  std::ranges::sort(byName_);
  sortedNames_ = byName_.size();
}

std::vector<const IndexedDeclaration*> ProjectIndex::named(std::string_view name) const {
  sortNames();
  std::vector<const IndexedDeclaration*> found;
  const std::size_t hash = std::hash<std::string_view>{}(name);
  // std's classic algorithm: the fuzz build's clang cannot compile ranges::subrange.
  const auto [first, last] =
      std::equal_range(byName_.begin(), byName_.end(), Hashed{hash, 0},
                       [](const Hashed& a, const Hashed& b) { return a.hash < b.hash; });
  // In the order they were met: the declarations' numbers are sorted within one hash.
  for (auto h = first; h != last; ++h)
    if (declarations_[h->declaration].name == name) found.push_back(&declarations_[h->declaration]);
  return found;
}

void ProjectIndex::includeMet(std::string_view includer, std::string_view included, Include what) {
  if (what == Include::NotFound) return;
  includes_.emplace_back(includer, included);
  cycles_.reset();
}

const std::vector<IncludeCycle>& ProjectIndex::cycles(std::string_view main) {
  if (cycles_) return *cycles_;
  cycles_.emplace();
  // The scan meets one file under many paths: the cycles are between files, not paths.
  std::unordered_map<std::string, std::string> identities;
  std::unordered_map<std::string, std::string> pathOf;  // by identity, its first spelling
  const auto identity = [&](std::string_view path) -> const std::string& {
    const auto [at, isNew] = identities.try_emplace(std::string(path));
    if (isNew) {
      at->second = disk_.fileIdentity(path).value_or(at->first);
      pathOf.try_emplace(at->second, at->first);
    }
    return at->second;
  };
  std::unordered_map<std::string, std::vector<std::string>> next;
  for (const auto& [from, to] : includes_) {
    std::vector<std::string>& targets = next[identity(from)];
    const std::string& target = identity(to);
    if (std::ranges::find(targets, target) == targets.end()) targets.push_back(target);
  }
  // Depth first from the main script, in the scan's order: an edge back to a file on the stack
  // closes a cycle.
  enum class Mark { OnStack, Done };
  std::unordered_map<std::string, Mark> marks;
  struct Step {
    std::string file;
    std::size_t edge = 0;
  };
  std::vector<Step> stack{{identity(main)}};
  marks[stack.back().file] = Mark::OnStack;
  while (!stack.empty()) {
    Step& step = stack.back();
    const std::vector<std::string>& targets = next[step.file];
    if (step.edge == targets.size()) {
      marks[step.file] = Mark::Done;
      stack.pop_back();
      continue;
    }
    const std::string target = targets[step.edge++];
    const auto mark = marks.find(target);
    if (mark == marks.end()) {
      marks[target] = Mark::OnStack;
      stack.push_back({target});
    } else if (mark->second == Mark::OnStack) {
      IncludeCycle cycle{step.file, target, {}};
      const auto first = std::ranges::find(stack, target, &Step::file);
      for (auto it = first; it != stack.end(); ++it) cycle.chain.push_back(pathOf[it->file]);
      cycle.chain.push_back(pathOf[target]);
      cycles_->push_back(std::move(cycle));
    }
  }
  return *cycles_;
}

}  // namespace tarsel::lsp
