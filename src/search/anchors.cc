#include "search/anchors.h"

#include <algorithm>
#include <array>
#include <functional>

#include "platform/text.h"

namespace tarsel::search {

namespace {

constexpr std::array<std::string_view, model::kDeclarationKindCount> kPrefixes = {
    "fn", "action", "panel", "var", "text", "view", "bitmap", "string"};

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void appendBase(std::string& id, model::DeclarationKind kind, std::string_view name) {
  id += kPrefixes[model::indexOf(kind)];
  id += '-';
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte))
      id += c;
    else
      platform::appendHexByte(id, '.', byte);
  }
}

}  // namespace

std::string_view anchorPrefix(model::DeclarationKind kind) {
  return kPrefixes[model::indexOf(kind)];
}

std::string anchorBase(model::DeclarationKind kind, std::string_view name) {
  std::string id;
  appendBase(id, kind, name);
  return id;
}

bool PageAnchors::taken(std::string_view id) {
  if ((count_ + 1) * 2 > slots_.size()) {
    // Grown, the ids taken are placed again.
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.size > 0) {
        const std::string_view text(lowered_.data() + slot.at, slot.size);
        std::size_t i = std::hash<std::string_view>{}(text) & (slots_.size() - 1);
        while (slots_[i].size > 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
      }
  }
  const std::size_t at = lowered_.size();
  for (const char c : id) lowered_ += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  const std::string_view lower(lowered_.data() + at, id.size());
  std::size_t i = std::hash<std::string_view>{}(lower) & (slots_.size() - 1);
  for (; slots_[i].size > 0; i = (i + 1) & (slots_.size() - 1))
    if (std::string_view(lowered_.data() + slots_[i].at, slots_[i].size) == lower) {
      lowered_.resize(at);
      return true;
    }
  slots_[i] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(id.size())};
  ++count_;
  return false;
}

void PageAnchors::append(model::DeclarationKind kind, std::string_view name, std::string& out) {
  scratch_.clear();
  appendBase(scratch_, kind, name);
  // A base never ends in "-N" (a dash in a name is escaped), so a numbered id meets only the
  // numbered ids of the same base.
  if (taken(scratch_)) {
    const std::size_t base = scratch_.size();
    for (int repeat = 2;; ++repeat) {
      scratch_.resize(base);
      scratch_ += '-';
      scratch_ += std::to_string(repeat);
      if (!taken(scratch_)) break;
    }
  }
  out += scratch_;
}

void PageAnchors::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  lowered_.clear();
  count_ = 0;
}

}  // namespace tarsel::search
