/*
 * Holds the vector scans to a byte-by-byte answer on random text. The block masks are compared
 * with those of the byte unit. The pair and break searches are checked against the text itself,
 * since a wider unit may stop early and hand a short tail back to its caller. The generators have
 * fixed seeds, so a failing round comes back on the next run.
 */
#include "platform/wide_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarsel::platform::wide {
namespace {

// Every unit this processor can run, the plain byte loop first: it is the answer.
std::vector<Unit> unitsHere() {
  std::vector<Unit> units = {Unit::Bytes};
  // Units add up: where Avx2 is the best, the list is Bytes, Sse2, Avx2, so the narrower path is
  // tested there too.
  if (bestUnit() != Unit::Bytes) units.push_back(Unit::Sse2);
  if (bestUnit() == Unit::Avx2) units.push_back(Unit::Avx2);
  return units;
}

TEST(WideScan, EveryUnitFindsTheSameBlockMasks) {
  std::mt19937 random(3);
  std::string text(64 * 9, 'x');
  for (int round = 0; round < 300; ++round) {
    // Dense breaks and NULs in some rounds, sparse ones without NULs in the others.
    for (char& c : text)
      c = round % 2 ? "\r\n\0ab"[random() % 5] : random() % 8 ? 'a' : "\r\n"[random() % 2];
    std::vector<BlockMasks> expected(9);
    // The count is in blocks, not bytes: 9 blocks read all 576 bytes of the text.
    blockMasks(text.data(), 9, expected.data(), Unit::Bytes);
    for (Unit unit : unitsHere()) {
      std::vector<BlockMasks> got(9);
      blockMasks(text.data(), 9, got.data(), unit);
      for (std::size_t b = 0; b < 9; ++b) {
        ASSERT_EQ(got[b].cr, expected[b].cr) << static_cast<int>(unit) << " block " << b;
        ASSERT_EQ(got[b].lf, expected[b].lf) << static_cast<int>(unit) << " block " << b;
        ASSERT_EQ(got[b].nul, expected[b].nul) << static_cast<int>(unit) << " block " << b;
      }
    }
  }
}

TEST(WideScan, EveryUnitFindsTheFirstPairOrLeavesTheRestToTheCaller) {
  std::mt19937 random(4);
  for (int round = 0; round < 2000; ++round) {
    // At least one byte, so that the remainder below has a divisor and `last` points into the
    // text.
    std::string text(random() % 100 + 1, 'a');
    for (char& c : text) c = "#iab"[random() % 4];
    const std::size_t from = random() % text.size();
    const char* const last = text.data() + text.size() - 1;  // *last is readable
    const char* const p = text.data() + from;
    for (Unit unit : unitsHere()) {
      const char* found = findPair(p, last, '#', 'i', unit);
      ASSERT_GE(found, p);
      ASSERT_LE(found, last);
      // Nothing before the answer is a pair, and the answer is one or the start of a rest
      // shorter than a step.
      for (const char* q = p; q < found; ++q) ASSERT_FALSE(q[0] == '#' && q[1] == 'i') << text;
      // A pair can start no later than `last - 1`; testing `found < last` first keeps `found[1]`
      // inside the text.
      const bool pair = found < last && found[0] == '#' && found[1] == 'i';
      const std::ptrdiff_t step = unit == Unit::Avx2 ? 32 : unit == Unit::Sse2 ? 16 : 1;
      // Without a pair, Sse2 may stop with 15 bytes before `last` but not 16, while Bytes must
      // reach `last` itself.
      ASSERT_TRUE(pair || last - found < step) << text << " unit " << static_cast<int>(unit);
    }
  }
}

TEST(WideScan, EveryUnitFindsTheFirstBreakOrLeavesTheRestToTheCaller) {
  std::mt19937 random(6);
  for (int round = 0; round < 2000; ++round) {
    // The length may be 0: then `found` must equal `end`, and the rest of 0 passes for each unit.
    std::string text(random() % 80, 'a');
    for (char& c : text) c = random() % 12 ? 'a' : "\r\n\0"[random() % 3];
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (Unit unit : unitsHere()) {
      const char* found = findBreak(begin, end, unit);
      ASSERT_LE(found, end);
      for (const char* q = begin; q < found; ++q)
        ASSERT_TRUE(*q != '\r' && *q != '\n' && *q != '\0') << static_cast<int>(unit);
      const bool isBreak = found < end && (*found == '\r' || *found == '\n' || *found == '\0');
      // Avx2 is held to 16 here, not 32 as in the pair search: it too may leave at most 15 bytes.
      const std::ptrdiff_t step = unit == Unit::Bytes ? 1 : 16;
      ASSERT_TRUE(isBreak || end - found < step) << static_cast<int>(unit);
    }
  }
}

}  // namespace
}  // namespace tarsel::platform::wide
