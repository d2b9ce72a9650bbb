#include "platform/text.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarsel::platform {

std::size_t pos(std::string_view needle, std::string_view text) {
  if (needle.empty() || text.empty()) return 0;
  const std::size_t at = text.find(needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t findText(std::string_view text, std::string_view needle, std::size_t from) {
  if (needle.size() < 2 || from > text.size() || text.size() - from < needle.size())
    return text.find(needle, from);
  const char* const begin = text.data();
  const char* p = begin + from;
#if defined(__SSE2__)
  // Sixteen places at a time, each tested for the needle's first two bytes; the rest of the
  // needle is compared only where both match. The last place tested lies a needle's length
  // before the end, so the second load stays inside the text.
  const char* const last = begin + text.size() - needle.size();
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i second = _mm_set1_epi8(needle[1]);
  for (; last - p >= 16; p += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    auto candidates = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, first)) &
                                            _mm_movemask_epi8(_mm_cmpeq_epi8(next, second)));
    for (; candidates != 0; candidates &= candidates - 1) {
      const char* at = p + std::countr_zero(candidates);
      if (std::memcmp(at + 2, needle.data() + 2, needle.size() - 2) == 0)
        return static_cast<std::size_t>(at - begin);
    }
  }
#endif
  return text.find(needle, static_cast<std::size_t>(p - begin));
}

std::string_view copy(std::string_view text, std::ptrdiff_t from, std::ptrdiff_t count) {
  if (from < 1) from = 1;
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  if (from > size || count < 1) return {};
  const std::size_t start = static_cast<std::size_t>(from - 1);
  return text.substr(start, static_cast<std::size_t>(count));
}

}  // namespace tarsel::platform
