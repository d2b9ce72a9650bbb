/*
 * Turns page names into link text in two ways. pageLink encodes each byte outside a small kept
 * set, looked up in a table built at compile time, while defaultPageLink encodes four characters
 * and leaves the rest.
 */
#include "export/page_link.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace tarsel::site {

namespace {

constexpr std::array<bool, 256> makeKept() {
  std::array<bool, 256> kept{};
  for (int c = 0; c < 256; ++c)
    kept[static_cast<std::size_t>(c)] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                                        (c >= 'A' && c <= 'Z') || c == '-' || c == '.' ||
                                        c == '_' || c == '~' || c == '/';
  return kept;
}
constexpr std::array<bool, 256> kKept = makeKept();

// The cast keeps bytes past ASCII from becoming negative indexes where char is signed.
bool kept(char c) {
  return kKept[static_cast<unsigned char>(c)];
}

bool brokenInDefaultLinks(char c) {
  return c == '#' || c == '%' || c == '?' || c == '"';
}

}  // namespace

bool plainInPageLinks(std::string_view name) {
  return std::all_of(name.begin(), name.end(), kept);
}

// "sub\a b.h" becomes "sub/a%20b.h". Pass a raw name only: a second pass would turn each '%' into
// "%25".
void appendPageLink(std::string& out, std::string_view name) {
  if (plainInPageLinks(name)) {
    out += name;
    return;
  }
  for (const char c : name) {
    if (kept(c))
      out += c;
    else if (c == '\\')
      out += '/';
    else
      platform::appendHexByte(out, '%', static_cast<unsigned char>(c));
  }
}

std::string pageLink(std::string_view name) {
  std::string out;
  appendPageLink(out, name);
  return out;
}

// "a b#1.h" becomes "a b%231.h", its blank left as it is.
std::string defaultPageLink(std::string_view name) {
  if (std::none_of(name.begin(), name.end(), brokenInDefaultLinks)) return std::string(name);
  std::string out;
  for (const char c : name) {
    if (brokenInDefaultLinks(c))
      platform::appendHexByte(out, '%', static_cast<unsigned char>(c));
    else
      out += c;
  }
  return out;
}

}  // namespace tarsel::site
