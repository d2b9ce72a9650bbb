#include "sources/keywords.h"

#include <algorithm>
#include <array>

namespace tarsel::sources {

namespace {

// Control flow, storage types, the engine's object types, modifiers and NULL, as the grammar
// groups them; kept in byte order.
constexpr std::array<std::string_view, 37> kKeywords = {
    "BMAP",    "ENTITY",  "FONT",   "NULL",  "PANEL",  "SOUND", "STRING", "TEXT",
    "VECTOR",  "VIEW",    "action", "break", "case",   "char",  "const",  "continue",
    "default", "do",      "double", "else",  "fixed",  "float", "for",    "function",
    "goto",    "if",      "int",    "long",  "return", "short", "static", "struct",
    "switch",  "typedef", "var",    "void",  "while"};
static_assert(std::is_sorted(kKeywords.begin(), kKeywords.end()));

}  // namespace

std::span<const std::string_view> keywords() {
  return kKeywords;
}

bool isKeyword(std::string_view word) {
  return std::binary_search(kKeywords.begin(), kKeywords.end(), word);
}

}  // namespace tarsel::sources
