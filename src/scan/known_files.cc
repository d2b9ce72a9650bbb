/*
 * Records paths as links: an entry holds its name and its includer's id, and path joins the pieces
 * again on request. contains narrows by hash, then spells settles the match by walking the links,
 * while keep owns the characters the entries point into. Ids are positions in entries_, so clear
 * ends their meaning. append does not look for duplicates; asking contains first is up to the
 * caller.
 */
#include "scan/known_files.h"

#include <algorithm>
#include <functional>

#include "platform/path.h"

namespace tarsel::scan {

KnownFiles::Key KnownFiles::keyOf(std::string_view path) {
  return {path, std::hash<std::string_view>{}(path)};
}

bool KnownFiles::contains(const Key& key) const {
  const auto [from, to] = index_.equal_range(key.hash);
  return std::any_of(from, to, [&](const auto& entry) { return spells(entry.second, key.path); });
}

std::string_view KnownFiles::keep(std::string_view text) {
  if (text.size() > kBlockSize / 2) {  // rare: a block of its own, kept before the last one
    auto own = std::make_unique_for_overwrite<char[]>(text.size());
    std::copy(text.begin(), text.end(), own.get());
    const std::string_view kept(own.get(), text.size());
    // It goes before the last block because blocks_.back() must stay the block that used_ counts
    // in.
    blocks_.insert(blocks_.empty() ? blocks_.end() : blocks_.end() - 1, std::move(own));
    return kept;
  }
  // With 65,500 of 65,536 bytes used, a 40-byte text finds 36 left and opens a new block, since a
  // text must lie in one piece.
  if (text.size() > kBlockSize - used_) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::copy(text.begin(), text.end(), at);
  used_ += text.size();
  return {at, text.size()};
}

KnownFiles::Id KnownFiles::append(Id includer, std::string_view name, const Key& key) {
  const std::string_view path = key.path;
  const Id id = static_cast<Id>(entries_.size());
  const std::string_view kept = keep(includer == kNoIncluder ? path : name);
  entries_.push_back(Entry{includer, kept, platform::folderPart(kept)});
  index_.emplace(key.hash, id);
  return id;
}

bool KnownFiles::spells(Id id, std::string_view path) const {
  const Entry& entry = entries_[id];
  if (!path.ends_with(entry.name)) return false;
  path.remove_suffix(entry.name.size());
  // What is left must be the includer's folder: its own folder, then the folder part of its name.
  for (Id at = entry.includer; at != kNoIncluder; at = entries_[at].includer) {
    // For "b.h" included by "sub\a.h", itself included by "C:\p\main.c", the path "C:\p\sub\b.h"
    // loses "b.h", then "sub\", then "C:\p\", and nothing is left over.
    const std::string_view folder = entries_[at].folder;
    if (!path.ends_with(folder)) return false;
    path.remove_suffix(folder.size());
  }
  return path.empty();
}

std::string KnownFiles::path(Id id) const {
  std::vector<std::string_view> pieces{entries_[id].name};
  for (Id at = entries_[id].includer; at != kNoIncluder; at = entries_[at].includer)
    pieces.push_back(entries_[at].folder);
  std::string out;
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) out += *piece;
  return out;
}

std::vector<std::string> KnownFiles::list() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (Id id = 0; id < entries_.size(); ++id) out.push_back(path(id));
  return out;
}

void KnownFiles::clear() {
  index_.clear();
  entries_.clear();
  blocks_.clear();
  // Counting the absent block as full makes the next non-empty text open a new one.
  used_ = kBlockSize;
}

}  // namespace tarsel::scan
