/*
 * Converts between the editor's URIs and file paths byte by byte. Decoding returns nothing for
 * input it cannot read, while encoding has an answer for each byte.
 */
#include "lsp/uri.h"

namespace tarsel::lsp {

namespace {

// Gives -1 for anything but a hex digit, which pathFromUri() tests before it combines two digits.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDriveLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::optional<std::string> pathFromUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  // An authority ("localhost", a server's name) comes before the path's first slash.
  const std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view authority = uri.substr(0, slash);
  std::string path;
  if (!authority.empty() && authority != "localhost") path = "//" + std::string(authority);
  for (std::size_t i = slash; i < uri.size(); ++i) {
    if (uri[i] != '%') {
      path += uri[i];
      continue;
    }
    // Both digits must be there: for "%4" at the end, i + 2 equals the size.
    if (i + 2 >= uri.size()) return std::nullopt;
    const int high = hexValue(uri[i + 1]), low = hexValue(uri[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%2F" gives 2 * 16 + 15 = 47, a slash.
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // "/C:/x" is a Windows path with its drive.
  if (path.size() >= 3 && path[0] == '/' && isDriveLetter(path[1]) && path[2] == ':')
    path.erase(0, 1);
  return path;
}

std::string uriFromPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // Without this slash the "C:" of "C:/x" would stand where the authority goes.
  if (path.empty() || (path[0] != '/' && path[0] != '\\')) uri += '/';
  for (char ch : path) {
    // Unsigned, since a negative char would index before kHex; the bytes C3 A9 become "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == ':';
    if (ch == '\\') {
      uri += '/';
    } else if (plain) {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

}  // namespace tarsel::lsp
