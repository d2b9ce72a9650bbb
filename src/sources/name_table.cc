/*
 * Finds names by linear probing from the low bits of their hash; the id in a slot indexes texts_.
 * Names are never removed, so a search may stop at the first free slot.
 */
#include "sources/name_table.h"

namespace tarsel::sources {

std::uint32_t NameTable::hashOf(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a: names are short, and this is cheap on them
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// Needs a free slot, or the probe never ends: add grows first, and find leaves an empty table
// alone.
std::size_t NameTable::slotOf(std::string_view text, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.id == kNone || (slot.hash == hash && texts_[slot.id] == text)) return i;
  }
}

void NameTable::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == kNone) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].id != kNone) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

std::pair<std::uint32_t, bool> NameTable::add(std::string_view name) {
  // With 1024 slots the 513th name doubles the table, since 1026 exceeds 1024. This must come
  // before the slot is taken by reference.
  if ((texts_.size() + 1) * 2 > slots_.size()) grow();
  const std::uint32_t hash = hashOf(name);
  Slot& slot = slots_[slotOf(name, hash)];
  if (slot.id != kNone) return {slot.id, false};
  slot = {hash, static_cast<std::uint32_t>(texts_.size())};
  texts_.push_back(name);
  return {slot.id, true};
}

std::uint32_t NameTable::find(std::string_view name) const {
  if (slots_.empty()) return kNone;
  return slots_[slotOf(name, hashOf(name))].id;
}

}  // namespace tarsel::sources
