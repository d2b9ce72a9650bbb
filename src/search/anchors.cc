#include "search/anchors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/text.h"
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

void appendBase(std::string& id, model::DeclarationKind kind, std::string_view name) {
  id += kPrefixesWithDash[model::indexOf(kind)];
  // Most names are kept whole: those are appended at once.
  std::size_t kept = 0;
  while (kept < name.size() && keptAsIs(static_cast<unsigned char>(name[kept]))) ++kept;
  id.append(name.data(), kept);
  for (char c : name.substr(kept)) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte))
      id += c;
    else
      platform::appendHexByte(id, '.', byte);
  }
}

// A-Z lowered in place: ids hold only ASCII.
void lowerAscii(std::span<char> text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    word = lowerAsciiWord(word);
    std::memcpy(text.data() + i, &word, 8);
  }
  for (; i < text.size(); ++i)
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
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
  lowered_ += id;
  lowerAscii(std::span(lowered_).subspan(at));
  const std::string_view lowerText(lowered_.data() + at, id.size());
  const auto hash = static_cast<std::uint32_t>(textHash(lowerText));
  std::size_t i = hash & (slots_.size() - 1);
  for (; slots_[i].size > 0; i = (i + 1) & (slots_.size() - 1))
    if (slots_[i].hash == hash &&
        std::string_view(lowered_.data() + slots_[i].at, slots_[i].size) == lowerText) {
      lowered_.resize(at);
      return true;
    }
  slots_[i] = {static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(id.size()), hash};
  ++count_;
  return false;
}

void PageAnchors::append(model::DeclarationKind kind, std::string_view name, std::string& out) {
  // The id is made where it goes and looked up there.
  const std::size_t start = out.size();
  appendBase(out, kind, name);
  // A base never ends in "-N" (a dash in a name is escaped), so a numbered id meets only the
  // numbered ids of the same base.
  if (taken(std::string_view(out).substr(start))) {
    const std::size_t base = out.size();
    for (int repeat = 2;; ++repeat) {
      out.resize(base);
      out += '-';
      out += std::to_string(repeat);
      if (!taken(std::string_view(out).substr(start))) break;
    }
  }
}

void PageAnchors::clear() {
  std::fill(slots_.begin(), slots_.end(), Slot{});
  lowered_.clear();
  count_ = 0;
}

}  // namespace tarsel::search
