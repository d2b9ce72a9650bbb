/*
 * Searches and cuts byte strings, escapes markup, and converts between Windows-1252 and UTF-8.
 * Positions count from 1 in pos and copy, but from 0 in findText. toUtf8 and windows1252Bytes both
 * let validUtf8 decide first and share one table for the bytes 0x80 to 0x9F: the first indexes it
 * through windows1252, the second searches it for the way back.
 */
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/wide_scan.h"

namespace tarsel::platform {

std::size_t pos(std::string_view needle, std::string_view text) {
  if (needle.empty() || text.empty()) return 0;
  const std::size_t at = text.find(needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::size_t findText(std::string_view text, std::string_view needle, std::size_t from) {
  // A needle of one byte has no pair to test, and with less text left than the needle is long,
  // `last` would lie before `p`.
  if (needle.size() < 2 || from > text.size() || text.size() - from < needle.size())
    return text.find(needle, from);
  const char* const begin = text.data();
  const char* p = begin + from;
  // A whole step of places at a time, each tested for the needle's first two bytes; the rest of
  // the needle is compared only where both match. The last place tested lies a needle's length
  // before the end, so the search reads nothing past the text.
  const char* const last = begin + text.size() - needle.size();
  for (;;) {
    p = wide::findPair(p, last, needle[0], needle[1]);
    // Without a pair at `p`, or once `p` reaches `last`, the plain search below goes on from `p`,
    // so a match at `last` itself is still found.
    if (p >= last || p[0] != needle[0] || p[1] != needle[1]) break;  // the rest: below
    if (std::memcmp(p + 2, needle.data() + 2, needle.size() - 2) == 0)
      return static_cast<std::size_t>(p - begin);
    ++p;
  }
  return text.find(needle, static_cast<std::size_t>(p - begin));
}

std::string_view copy(std::string_view text, std::ptrdiff_t from, std::ptrdiff_t count) {
  if (from < 1) from = 1;
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  // Checked before the subtraction below, as substr throws for a start past the end. For "abcd",
  // from 2 and count 2 give start 1 and "bc".
  if (from > size || count < 1) return {};
  const std::size_t start = static_cast<std::size_t>(from - 1);
  return text.substr(start, static_cast<std::size_t>(count));
}

std::string escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendEscapedMarkup(out, text);
  return out;
}

void appendEscapedMarkup(std::string& out, std::string_view text) {
  // Built at compile time, so an ordinary byte costs one lookup and never reaches the switch.
  static constexpr auto kSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : std::string_view("&<>\"'")) special[c] = true;
    return special;
  }();
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!kSpecial[static_cast<unsigned char>(text[i])]) continue;
    std::string_view reference;
    switch (text[i]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        reference = "&quot;";
        break;
      case '\'':
        reference = "&#39;";
        break;
      default:
        continue;
    }
    // Plain text is copied in runs. In "a<b" the "<" at 1 appends "a" and its reference and sets
    // `from` to 2; the "b" follows after the loop.
    out.append(text.substr(from, i - from));
    out.append(reference);
    from = i + 1;
  }
  out.append(text.substr(from));
}

namespace {

// The characters of Windows-1252's bytes 0x80 to 0x9F.
constexpr std::uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool validUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t more;
    std::uint32_t code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      more = 1;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      code = c & 0x07;
    } else {
      return false;
    }
    // i + more is the place of the last byte of the sequence, so a character cut off by the end is
    // refused before it is read.
    if (i + more >= bytes.size()) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto d = static_cast<unsigned char>(bytes[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      code = (code << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no valid UTF-8.
    static constexpr std::uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    // C1 81 decodes to 0x41, below the 0x80 that two bytes must reach, and is refused.
    if (code < kSmallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return false;
    i += more + 1;
  }
  return true;
}

// Writes three bytes at most, so `code` must stay below 0x10000. The codes from windows1252 do:
// the largest is 0x2122.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::uint32_t windows1252(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

std::string toUtf8(std::string_view bytes) {
  if (validUtf8(bytes)) return std::string(bytes);
  std::string out;
  // A first guess only: a byte such as 0x80 becomes three bytes, and the string grows if needed.
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    appendUtf8(out, windows1252(c));
  }
  return out;
}

std::optional<std::string> windows1252Bytes(std::string_view text) {
  // The loop below relies on this: it takes the length from the first byte and reads the following
  // ones without a bounds check.
  if (!validUtf8(text)) return std::nullopt;
  std::string out;
  bool beyondAscii = false;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The shift leaves the payload bits of the first byte: 0x1F for length 2, 0x0F for 3, 0x07 for
    // 4.
    std::uint32_t code = length == 1 ? c : c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    if (code < 0x80) {
      out += static_cast<char>(code);
      continue;
    }
    beyondAscii = true;
    // From 0xA0 to 0xFF the byte and the character have the same number.
    if (code >= 0xA0 && code <= 0xFF) {
      out += static_cast<char>(code);
      continue;
    }
    // The place in the table gives the byte back: 0x20AC stands at 0, so it becomes 0x80.
    const auto* at = std::find(std::begin(kHighControls), std::end(kHighControls), code);
    if (at == std::end(kHighControls)) return std::nullopt;
    out += static_cast<char>(0x80 + (at - std::begin(kHighControls)));
  }
  // Plain ASCII has the same bytes in both encodings, so there is no second spelling to look for.
  if (!beyondAscii) return std::nullopt;
  return out;
}

}  // namespace tarsel::platform
