/*
 * Scans text for line ends, NULs and byte pairs, with a byte loop and vector forms behind each
 * public function, which picks one by `unit`. The masks come out the same in every form. The two
 * finders may stop earlier in a vector form, leaving a tail shorter than a step, so the caller has
 * to test the bytes at the returned place. Where the vector forms are not compiled, `unit` has no
 * effect.
 */
#include "platform/wide_scan.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TARSEL_WIDE_X86 1
#include <immintrin.h>
#endif

namespace tarsel::platform::wide {

namespace {

// Plain byte loops: the unit every processor has, and the answer the others must give.
void blockMasksBytes(const char* p, std::size_t count, BlockMasks* out) {
  for (std::size_t b = 0; b < count; ++b, p += 64) {
    BlockMasks m;
    for (int i = 0; i < 64; ++i) {
      // Widened before the shift, since i runs to 63 and an int cannot be shifted that far. Byte i
      // becomes bit i.
      m.cr |= std::uint64_t{p[i] == '\r'} << i;
      m.lf |= std::uint64_t{p[i] == '\n'} << i;
      m.nul = m.nul || p[i] == '\0';
    }
    out[b] = m;
  }
}

// A step is one place here, so without a pair the result is `last` and no tail remains.
const char* findPairBytes(const char* p, const char* last, char a, char b) {
  for (; p < last; ++p)
    if (p[0] == a && p[1] == b) return p;
  return p;
}

const char* findBreakBytes(const char* p, const char* end) {
  while (p < end && *p != '\0' && *p != '\r' && *p != '\n') ++p;
  return p;
}

#if defined(TARSEL_WIDE_X86)
// The 16-byte masks of c among the 16 bytes of v.
inline std::uint64_t mask16(__m128i v, char c) {
  return static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}

void blockMasksSse2(const char* p, std::size_t count, BlockMasks* out) {
  for (std::size_t b = 0; b < count; ++b, p += 64) {
    BlockMasks m;
    __m128i lowest = _mm_set1_epi8(-1);
    for (int i = 0; i < 4; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
      // A CR at byte 5 of piece 2 gives bit 5, shifted by 32 to bit 37.
      m.cr |= mask16(v, '\r') << (16 * i);
      m.lf |= mask16(v, '\n') << (16 * i);
      lowest = _mm_min_epu8(lowest, v);  // a NUL makes the lowest byte zero
    }
    m.nul = _mm_movemask_epi8(_mm_cmpeq_epi8(lowest, _mm_setzero_si128())) != 0;
    out[b] = m;
  }
}

const char* findPairSse2(const char* p, const char* last, char a, char b) {
  const __m128i first = _mm_set1_epi8(a);
  const __m128i second = _mm_set1_epi8(b);
  // Sixteen places must remain because the load from p + 1 reaches p + 16, which may be `last` but
  // not beyond it.
  for (; last - p >= 16; p += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // One byte further on, so bit i of both masks concerns the pair at p[i] and p[i + 1], even
    // when that pair straddles two steps. Looking for 'a', 'b' in "xab", both masks have bit 1 set
    // and the result is p + 1.
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const auto both = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, first)) &
                                            _mm_movemask_epi8(_mm_cmpeq_epi8(next, second)));
    if (both != 0) return p + std::countr_zero(both);
  }
  return p;
}

const char* findBreakSse2(const char* p, const char* end) {
  // With 40 bytes and no break, two steps pass and p + 32 is returned, 8 bytes before `end`.
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
    if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(hits)))
      return p + std::countr_zero(found);
  }
  return p;
}

// The same with 32-byte steps. Only these functions are built for AVX2: nothing they call is
// shared with code that runs on processors without it.
__attribute__((target("avx2"))) void blockMasksAvx2(const char* p, std::size_t count,
                                                    BlockMasks* out) {
  const __m256i cr = _mm256_set1_epi8('\r');
  const __m256i lf = _mm256_set1_epi8('\n');
  for (std::size_t b = 0; b < count; ++b, p += 64) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    BlockMasks m;
    // The mask is a signed int, negative when its byte 31 matches; uint32_t keeps that sign from
    // spreading into bits 32 to 63, which belong to the high half.
    m.cr =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, cr))) |
        std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, cr)))}
            << 32;
    m.lf =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf))) |
        std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)))}
            << 32;
    // The minimum of bytes k and k + 32 is zero exactly when one of them is, so one compare covers
    // the block.
    const __m256i lowest = _mm256_min_epu8(low, high);
    m.nul = _mm256_movemask_epi8(_mm256_cmpeq_epi8(lowest, _mm256_setzero_si256())) != 0;
    out[b] = m;
  }
}

__attribute__((target("avx2"))) const char* findPairAvx2(const char* p, const char* last, char a,
                                                         char b) {
  const __m256i first = _mm256_set1_epi8(a);
  const __m256i second = _mm256_set1_epi8(b);
  for (; last - p >= 32; p += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const auto both =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(here, first)) &
                                   _mm256_movemask_epi8(_mm256_cmpeq_epi8(next, second)));
    if (both != 0) return p + std::countr_zero(both);
  }
  return p;
}
#endif

}  // namespace

Unit bestUnit() {
#if defined(TARSEL_WIDE_X86)
  // The processor is asked once; later calls, default arguments included, reuse the answer.
  static const Unit unit = __builtin_cpu_supports("avx2") ? Unit::Avx2 : Unit::Sse2;
  return unit;
#else
  return Unit::Bytes;
#endif
}

void blockMasks(const char* p, std::size_t count, BlockMasks* out, Unit unit) {
#if defined(TARSEL_WIDE_X86)
  // The processor is not checked here: pass Unit::Avx2 only where AVX2 is present.
  if (unit == Unit::Avx2) return blockMasksAvx2(p, count, out);
  if (unit == Unit::Sse2) return blockMasksSse2(p, count, out);
#endif
  blockMasksBytes(p, count, out);
}

const char* findPair(const char* p, const char* last, char a, char b, Unit unit) {
#if defined(TARSEL_WIDE_X86)
  if (unit == Unit::Avx2) return findPairAvx2(p, last, a, b);
  if (unit == Unit::Sse2) return findPairSse2(p, last, a, b);
#endif
  return findPairBytes(p, last, a, b);
}

const char* findBreak(const char* p, const char* end, Unit unit) {
#if defined(TARSEL_WIDE_X86)
  // Avx2 takes the SSE2 form too, so its tail is under 16 bytes, not 32.
  if (unit != Unit::Bytes) return findBreakSse2(p, end);
#endif
  (void)unit;
  return findBreakBytes(p, end);
}

}  // namespace tarsel::platform::wide
