/*
 * Works on UTF-8 byte by byte, with ASCII tests written out by hand so that no locale changes a
 * result. The functions keep no state. Those that walk characters step by the size read from the
 * lead byte, while the rest judge single bytes, which works because every byte of a character
 * beyond ASCII is 0x80 or more. Index writer and ranking both call these, so a changed rule moves
 * what is stored and what is looked for together.
 */
#include "search/index_text.h"

#include <algorithm>

#include "platform/text.h"

namespace tarsel::search {

// Lowering in place keeps every byte offset, so a position that partStarts finds in the name also
// cuts the key. Parts must be sought in the name, as the key has lost its capitals.
std::string keyOf(std::string_view utf8) {
  std::string key(utf8);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

namespace {

// The length of the character that starts with this byte; a stray continuation byte counts as
// a character of its own (the texts come through platform::toUtf8, which leaves none).
std::size_t characterSize(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool separates(unsigned char c) {
  if (c >= 0x80) return false;
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
    return false;
  return true;
}

void appendUnit(std::string& out, std::uint32_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

std::vector<std::string_view> characters(std::string_view utf8) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < utf8.size();) {
    // A sequence broken off at the end gives a shorter last piece. The pieces are views into the
    // argument, which must outlive them.
    const std::size_t size =
        std::min(characterSize(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    out.push_back(utf8.substr(i, size));
    i += size;
  }
  return out;
}

std::size_t lengthOf(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string_view firstCharacters(std::string_view utf8, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < utf8.size(); ++n)
    i += characterSize(static_cast<unsigned char>(utf8[i]));
  // The last step can pass the end when the final sequence is incomplete, hence the clamp.
  return utf8.substr(0, std::min(i, utf8.size()));
}

std::vector<std::size_t> partStarts(std::string_view name) {
  std::vector<std::size_t> starts;
  partStarts(name, starts);
  return starts;
}

void partStarts(std::string_view name, std::vector<std::size_t>& starts) {
  starts.clear();
  const auto kind = [](unsigned char c) {
    if (c >= '0' && c <= '9') return 'd';
    if (c >= 'A' && c <= 'Z') return 'A';
    if ((c >= 'a' && c <= 'z') || c >= 0x80) return 'a';
    return '-';
  };
  for (std::size_t i = 1; i < name.size(); ++i) {
    const char before = kind(static_cast<unsigned char>(name[i - 1]));
    const char here = kind(static_cast<unsigned char>(name[i]));
    if (here == '-') continue;
    // In "player_move2" this gives 7 (after '_') and 11 (a digit begins). A capital after a
    // capital starts nothing, so "HTTPServer" has no later part.
    if (before == '-' || (before == 'd') != (here == 'd') || (before == 'a' && here == 'A'))
      starts.push_back(i);
  }
}

std::uint32_t spreadHash(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  // Without the unsigned cast, a signed char would extend its sign into the upper bits and change
  // the sum.
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

std::vector<std::string> wordsOf(std::string_view key) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < key.size()) {
    while (i < key.size() && separates(static_cast<unsigned char>(key[i]))) ++i;
    const std::size_t start = i;
    while (i < key.size() && !separates(static_cast<unsigned char>(key[i]))) ++i;
    // Separators at the end of the text leave an empty run.
    if (i == start) continue;
    std::string word(key.substr(start, i - start));
    if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
  }
  return words;
}

bool plainInJs(std::string_view utf8) {
  return std::all_of(utf8.begin(), utf8.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '<';
  });
}

void appendJsString(std::string& out, std::string_view utf8) {
  out += '"';
  // Most names and comments need no escape: those are copied whole.
  if (plainInJs(utf8)) {
    out += utf8;
    out += '"';
    return;
  }
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      ++i;
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20 || c == 0x7F || c == '<')
            appendUnit(out, c);
          else
            out += static_cast<char>(c);
      }
      continue;
    }
    const std::size_t size = std::min(characterSize(c), utf8.size() - i);
    // The mask keeps the lead byte's payload: E2 82 AC has size 3, so 2, then 0x82, then 0x20AC.
    std::uint32_t code = size == 1 ? c : c & (0xFF >> (size + 1));
    for (std::size_t k = 1; k < size; ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += size;
    if (code >= 0x10000) {
      code -= 0x10000;
      appendUnit(out, 0xD800 + (code >> 10));
      appendUnit(out, 0xDC00 + (code & 0x3FF));
    } else {
      appendUnit(out, code);
    }
  }
  out += '"';
}

std::string cut(std::string_view utf8, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++count) {
    // Reached only while a character remains, so "abcd" stays whole at limit 4 and becomes "abc…"
    // at 3.
    if (count == limit) return std::string(utf8.substr(0, i)) + "\xE2\x80\xA6";
    i += characterSize(static_cast<unsigned char>(utf8[i]));
  }
  return std::string(utf8);
}

}  // namespace tarsel::search
