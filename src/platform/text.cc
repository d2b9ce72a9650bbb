#include "platform/text.h"

#include <cstring>

#include "platform/wide_scan.h"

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
  // A whole step of places at a time, each tested for the needle's first two bytes; the rest of
  // the needle is compared only where both match. The last place tested lies a needle's length
  // before the end, so the search reads nothing past the text.
  const char* const last = begin + text.size() - needle.size();
  for (;;) {
    p = wide::findPair(p, last, needle[0], needle[1]);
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
  if (from > size || count < 1) return {};
  const std::size_t start = static_cast<std::size_t>(from - 1);
  return text.substr(start, static_cast<std::size_t>(count));
}

std::string escapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace tarsel::platform
