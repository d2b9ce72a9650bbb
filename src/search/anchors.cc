#include "search/anchors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/text.h"
#include "search/ascii_case.h"
#include "search/text_numbers.h"

namespace tarsel::search {

namespace {

constexpr std::array<std::string_view, model::kDeclarationKindCount> kPrefixes = {
    "fn", "action", "panel", "var", "text", "view", "bitmap", "string"};
// The same with the dash that follows, appended in one piece.
constexpr std::array<std::string_view, model::kDeclarationKindCount> kPrefixesWithDash = {
    "fn-", "action-", "panel-", "var-", "text-", "view-", "bitmap-", "string-"};

constexpr std::array<bool, 256> makeKeptAsIs() {
  std::array<bool, 256> kept{};
  for (int c = 0; c < 256; ++c)
    kept[static_cast<std::size_t>(c)] =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return kept;
}
constexpr std::array<bool, 256> kKeptAsIs = makeKeptAsIs();

bool keptAsIs(unsigned char c) {
  return kKeptAsIs[c];
}

// The id's base, made in `id`.
void makeBase(ByteBuffer& id, model::DeclarationKind kind, std::string_view name) {
  const std::string_view prefix = kPrefixesWithDash[model::indexOf(kind)];
  id.clear();
  // Most names are kept whole: room for the whole name is made at once, and each byte is copied
  // as it is checked.
  char* out = id.grow(prefix.size() + name.size());
  std::memcpy(out, prefix.data(), prefix.size());
  out += prefix.size();
  std::size_t kept = 0;
  for (; kept < name.size() && keptAsIs(static_cast<unsigned char>(name[kept])); ++kept)
    out[kept] = name[kept];
  if (kept == name.size()) return;
  id.cut(prefix.size() + kept);
  std::string rest;
  for (char c : name.substr(kept)) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte))
      rest += c;
    else
      platform::appendHexByte(rest, '.', byte);
  }
  id.append(rest);
}

// The text copied to `to` with A-Z lowered: ids hold only ASCII.
void copyLowered(char* to, std::string_view text) {
  const auto lowerWord = [&](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    word = lowerAsciiWord(word);
    std::memcpy(to + at, &word, 8);
  };
  if (text.size() < 8) {
    for (std::size_t i = 0; i < text.size(); ++i)
      to[i] = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    return;
  }
  for (std::size_t i = 0; i + 8 <= text.size(); i += 8) lowerWord(i);
  // The last bytes as one more word, overlapping: lowering twice changes nothing.
  lowerWord(text.size() - 8);
}

}  // namespace

std::string_view anchorPrefix(model::DeclarationKind kind) {
  return kPrefixes[model::indexOf(kind)];
}

std::string anchorBase(model::DeclarationKind kind, std::string_view name) {
  ByteBuffer id;
  makeBase(id, kind, name);
  return std::string(id.view());
}

bool PageAnchors::taken(std::string_view id) {
  if ((count_ + 1) * 2 > slots_.size()) {
    // Grown, the ids taken are placed again by the hashes kept.
    std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.size > 0) {
        std::size_t i = slot.hash & (slots_.size() - 1);
        while (slots_[i].size > 0) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
      }
  }
  const std::size_t at = lowered_.size();
  char* lowered = lowered_.grow(id.size());
  copyLowered(lowered, id);
  const std::string_view lowerText(lowered, id.size());
  const auto hash = static_cast<std::uint32_t>(textHash(lowerText));
  std::size_t i = hash & (slots_.size() - 1);
  for (; slots_[i].size > 0; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].hash == hash &&
        std::string_view(lowered_.data() + slots_[i].at, slots_[i].size) == lowerText) {
      lowered_.cut(at);
      return true;
    }
  slots_[i] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(id.size()), hash};
  ++count_;
  return false;
}

void PageAnchors::append(model::DeclarationKind kind, std::string_view name, std::string& out) {
  makeBase(id_, kind, name);
  // A base never ends in "-N" (a dash in a name is escaped), so a numbered id meets only the
  // numbered ids of the same base.
  if (taken(id_.view())) {
    const std::size_t base = id_.size();
    for (int repeat = 2;; ++repeat) {
      id_.cut(base);
      id_.append("-" + std::to_string(repeat));
      if (!taken(id_.view())) break;
    }
  }
  out += id_.view();
}

void PageAnchors::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  lowered_.clear();
  count_ = 0;
}

}  // namespace tarsel::search
