// The text rules scripts are read by: 8-bit byte strings, positions counted from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarsel::platform {

// Position (from 1) of the first occurrence of `needle` in `text`; 0 when it does not occur or
// when either text is empty.
std::size_t pos(std::string_view needle, std::string_view text);

// `count` characters from position `from` (1-based). A start below 1 counts as 1; a start past
// the end or a count below 1 gives the empty text; a count past the end stops at the end.
std::string_view copy(std::string_view text, std::ptrdiff_t from, std::ptrdiff_t count);

// The characters from position `from` up to, not including, position `to`. A `to` of 0 (a search
// that found nothing) gives the empty text.
inline std::string_view between(std::string_view text, std::ptrdiff_t from, std::ptrdiff_t to) {
  return copy(text, from, to - from);
}

// The same as text.find(needle, from), for long texts in which the needle's first byte is common
// but its first two bytes together are rare (the "#" of "#include", which "#define" shares).
std::size_t findText(std::string_view text, std::string_view needle, std::size_t from = 0);

inline bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The text with &, <, >, " and ' written as character references, for a page or a picture in
// SVG that must show it as text.
std::string escapeMarkup(std::string_view text);
// The same, appended to `out`: for pages built from many short pieces.
void appendEscapedMarkup(std::string& out, std::string_view text);

// Appends `marker` and the byte in two upper-case hex digits: "%2F" in a link, ".2F" in an id.
inline void appendHexByte(std::string& out, char marker, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += marker;
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The bytes as UTF-8, for whatever shows names as text (JSON, SVG): valid UTF-8 stays as it is;
// anything else is read as Windows-1252, the code page the scripts were written in, as the pages
// and the window show it (its five undefined bytes become the control characters of that number).
std::string toUtf8(std::string_view bytes);
// The character toUtf8 reads a byte as, when its text is not UTF-8.
std::uint32_t windows1252(unsigned char byte);

// The bytes toUtf8 read as Windows-1252 to give `text`: for a name that was stored as text (in a
// project file) and is looked for on the disk. Nothing when `text` is plain ASCII or holds a
// character that Windows-1252 has not.
std::optional<std::string> windows1252Bytes(std::string_view text);

}  // namespace tarsel::platform
