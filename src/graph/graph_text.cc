/*
 * Encodes file names and paths byte by byte for use in links, so "a b/c" as a path becomes
 * "a%20b/c".
 */
#include "graph/graph_text.h"

namespace tarsel::graph {

std::string percentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : bytes) {
    // Unsigned, because a negative char would index before kHex; byte 0xC3 gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string percentEncodePath(std::string_view path) {
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t slash = path.find('/', at);
    // For the last name `slash` is npos, and substr clips the huge length to the end.
    out += percentEncode(path.substr(at, slash - at));
    if (slash == std::string_view::npos) return out;
    out += '/';
    at = slash + 1;
  }
}

}  // namespace tarsel::graph
