// Numbers for texts, in the order they first come: the index and the A-Z pages number every name
// of an export, hundreds of thousands, so the table is flat and each text is hashed a word at a
// time. The texts are not copied: they must outlive the table.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tarsel::search {

// A hash of a text's bytes, taken eight at a time.
inline std::uint64_t textHash(std::string_view text) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  if (i < text.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, text.size() - i);
    h = (h ^ word) * 0xC4CEB9FE1A85EC53ull;
  }
  return h ^ (h >> 29);
}

class TextNumbers {
 public:
  explicit TextNumbers(std::size_t expected = 0) {
    std::size_t size = 64;
    while (size < expected * 2) size *= 2;
    slots_.resize(size);
  }
  // The text's number, and whether it is new: then it is the number of texts before it.
  std::pair<std::uint32_t, bool> number(std::string_view text) {
    if ((texts_.size() + 1) * 2 > slots_.size()) grow();
    const std::uint64_t h = textHash(text);
    for (std::size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.number == 0) {
        texts_.push_back(text);
        slot = {h, static_cast<std::uint32_t>(texts_.size())};
        return {slot.number - 1, true};
      }
      if (slot.hash == h && texts_[slot.number - 1] == text) return {slot.number - 1, false};
    }
  }
  // The texts by number.
  const std::vector<std::string_view>& texts() const { return texts_; }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t number = 0;  // from 1; 0 when free
  };
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.number == 0) continue;
      std::size_t i = slot.hash & (slots_.size() - 1);
      while (slots_[i].number != 0) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }
  std::vector<Slot> slots_;
  std::vector<std::string_view> texts_;
};

}  // namespace tarsel::search
