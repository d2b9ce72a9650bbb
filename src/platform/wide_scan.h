// Byte scans over long texts in the processor's vector unit: the steps of line splitting and of
// the include search that look at every byte. Each has a 16-byte form (SSE2, on every x86-64)
// and, where the processor has AVX2, a 32-byte form, chosen when first used.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarsel::platform::wide {

// The CR and LF bytes of one 64-byte block as bit masks, and whether it holds a NUL.
struct BlockMasks {
  std::uint64_t cr = 0, lf = 0;
  bool nul = false;
};

enum class Unit { Bytes, Sse2, Avx2 };
// The widest unit this processor has; Bytes where no vector form is built.
Unit bestUnit();

// The masks of the `count` blocks of 64 bytes from p, into out[0 .. count).
void blockMasks(const char* p, std::size_t count, BlockMasks* out, Unit unit = bestUnit());

// From p on, the first place before `last` where the bytes are a then b, looked for a whole step
// of places at a time: such a place, or the first place from which less than a step remains
// before `last` (the caller looks at those itself). The bytes up to and including *last must be
// readable.
const char* findPair(const char* p, const char* last, char a, char b, Unit unit = bestUnit());

// From p on, the first NUL, CR or LF before `end`, looked for 16 bytes at a time (lines are
// short, so a wider step does not pay): such a place, or the first place from which less than a
// step remains before `end` (the caller looks at those itself).
const char* findBreak(const char* p, const char* end, Unit unit = bestUnit());

}  // namespace tarsel::platform::wide
