#include "coverage/coverage_collector.h"

#include <algorithm>

#include "coverage/documented.h"
#include "platform/path.h"

namespace tarsel::coverage {

namespace {

std::string withSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

}  // namespace

std::string CoverageCollector::identityOf(std::string_view path) {
  if (auto known = identityOfPath_.find(std::string(path)); known != identityOfPath_.end())
    return known->second;
  return disk_.fileIdentity(path).value_or(std::string(path));
}

void CoverageCollector::includeMet(std::string_view, std::string_view included, Include what) {
  if (what == Include::Read) {
    // Discovery meets a file before the files it includes, but places it after them: the path it
    // is met under first is known here, before any of its readings is counted.
    std::string identity = identityOf(included);
    realFiles_.try_emplace(identity, RealFile{std::string(included)});
    identityOfPath_.emplace(std::string(included), std::move(identity));
  } else if (what == Include::NotFound) {
    // A file not found is listed once, by its path with "." and ".." taken out, however many
    // spellings lead to it. A spelling too long for the disk (a cycle across folders makes ever
    // longer ones) may still name a file that is there, and counted under the path it was read by.
    if (!missingFiles_.insert(platform::spellingKey(included)).second) return;
    std::string path = platform::normalPath(included);
    if (disk_.isFile(path)) return;
    Entry entry;
    entry.file.path = std::move(path);
    entry.file.found = false;
    entry.section = platform::extension(included) == ".h" ? 0 : 1;
    entry.place = tree_.nodeCount();  // its node, if it gets one, is the next to be added
    entries_.push_back(std::move(entry));
  }
}

void CoverageCollector::fileStarted(std::string_view path, model::ProjectNode fileNode) {
  const std::string identity = identityOf(path);
  RealFile& real = realFiles_.try_emplace(identity, RealFile{std::string(path)}).first->second;
  counting_ = !real.counted && real.firstPath == path;
  if (!counting_) return;
  real.counted = true;
  Entry entry;
  entry.file.path = withSlashes(path);
  entry.section = tree_.parent(fileNode) == tree_.headerSection() ? 0 : 1;
  entry.place = fileNode.id();
  entries_.push_back(std::move(entry));
}

void CoverageCollector::declarationFound(model::DeclarationKind kind, std::size_t line,
                                         const scan::Declaration& declaration) {
  if (!counting_ || !counted_[model::indexOf(kind)]) return;
  FileCoverage& file = entries_.back().file;
  const bool documented = isDocumented(kind, declaration);
  file.kinds[model::indexOf(kind)].add(documented);
  if (!documented) file.undocumented.push_back({line + 1, kind, std::string(declaration.name)});
}

CoverageResult CoverageCollector::result() const {
  std::vector<const Entry*> order;
  order.reserve(entries_.size());
  for (const Entry& e : entries_) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
    return a->section != b->section ? a->section < b->section : a->place < b->place;
  });
  CoverageResult result;
  result.counted = counted_;
  for (const Entry* e : order) {
    result.files.push_back(e->file);
    for (std::size_t k = 0; k < model::kDeclarationKindCount; ++k)
      result.kinds[k] += e->file.kinds[k];
  }
  for (const Tally& t : result.kinds) result.total += t;
  return result;
}

}  // namespace tarsel::coverage
