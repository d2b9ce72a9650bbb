// A-Z lowered eight bytes at a time: the ids of a page are told apart without case, and the A-Z
// pages order names without case, hundreds of thousands of them in a big export.
#pragma once

#include <cstdint>

namespace tarsel::search {

// A-Z lowered in each byte of a word, eight bytes at a time; other bytes are left as they are.
constexpr std::uint64_t lowerAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t low = word & (0x7F * kOnes);
  // The top bit of each byte from 'A' to 'Z', moved down to 0x20.
  const std::uint64_t capital =
      ((low + (0x80 - 'A') * kOnes) ^ (low + (0x80 - 'Z' - 1) * kOnes)) & ~word & (0x80 * kOnes);
  return word | capital >> 2;
}

}  // namespace tarsel::search
