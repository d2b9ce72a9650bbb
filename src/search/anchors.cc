#include "search/anchors.h"

#include <array>

#include "platform/text.h"

namespace tarsel::search {

namespace {

constexpr std::array<std::string_view, model::kDeclarationKindCount> kPrefixes = {
    "fn", "action", "panel", "var", "text", "view", "bitmap", "string"};

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::string_view anchorPrefix(model::DeclarationKind kind) {
  return kPrefixes[model::indexOf(kind)];
}

std::string anchorBase(model::DeclarationKind kind, std::string_view name) {
  std::string id(anchorPrefix(kind));
  id += '-';
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (keptAsIs(byte))
      id += c;
    else
      platform::appendHexByte(id, '.', byte);
  }
  return id;
}

std::string PageAnchors::take(model::DeclarationKind kind, std::string_view name) {
  const std::string base = anchorBase(kind, name);
  std::string id = base;
  // A base never ends in "-N" (a dash in a name is escaped), so a numbered id meets only the
  // numbered ids of the same base.
  for (int repeat = 2; !taken_.insert(lowerCase(id)).second; ++repeat)
    id = base + "-" + std::to_string(repeat);
  return id;
}

}  // namespace tarsel::search
