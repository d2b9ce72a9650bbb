// Numbers for texts, in the order they first come: the index and the A-Z pages number every name
// of an export, hundreds of thousands, so the table is flat and each text hashed once. The texts
// are not copied: they must outlive the table.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tarsel::search {

// The hash of a text for the tables here, which place texts by its low bits: the standard
// library's. One of our own, eight bytes at a time, saved 33 M of 1,390 M instructions of
// `export --search` on L: too little for a hash of our own to keep up.
inline std::uint64_t textHash(std::string_view text) {
  return std::hash<std::string_view>{}(text);
}

class TextNumbers {
 public:
  explicit TextNumbers(std::size_t expected = 0) {
    std::size_t size = 64;
    while (size < expected * 2) size *= 2;
    slots_.resize(size);
    texts_.reserve(expected);
  }
  // The text's number, and whether it is new: then it is the number of texts before it.
  std::pair<std::uint32_t, bool> number(std::string_view text) {
    if ((texts_.size() + 1) * 2 > slots_.size()) grow();
    // Half the hash is kept: enough to place a text and to tell most others apart, in a slot of
    // eight bytes.
    const auto h = static_cast<std::uint32_t>(textHash(text));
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
  // The same, taken away: the table numbers no more texts after.
  std::vector<std::string_view> takeTexts() { return std::move(texts_); }

 private:
  struct Slot {
    std::uint32_t hash = 0;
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
