/*
 * Splits and rewrites path texts without asking the disk. fileNamePart and extension build on
 * folderPart, so all three agree on where the name begins, and the views they return point into
 * the caller's text. spellingKey is normalPath with the ASCII capitals lowered.
 */
#include "platform/path.h"

#include <vector>

namespace tarsel::platform {

namespace {
constexpr std::string_view kSeparators = "\\/:";
}

std::string_view folderPart(std::string_view path) {
  const std::size_t at = path.find_last_of(kSeparators);
  return at == std::string_view::npos ? std::string_view{} : path.substr(0, at + 1);
}

std::string_view fileNamePart(std::string_view path) {
  return path.substr(folderPart(path).size());
}

std::string_view extension(std::string_view path) {
  const std::string_view name = fileNamePart(path);
  // Only the name is searched, so the dot in "a.b\c" gives no extension.
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(dot);
}

std::string toDiskPath(std::string_view path) {
  std::string result;
  toDiskPath(path, result);
  return result;
}

void toDiskPath(std::string_view path, std::string& into) {
  into.assign(path);
  for (char& c : into)
    if (c == '\\') c = '/';
}

std::string normalPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t j = path.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = path.size();
    const std::string_view part = path.substr(i, j - i);
    if (part == "..") {
      // "a/../b" becomes "b", while in "../../a" both climbs stay, as there is no name to take
      // back.
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  const auto separator = [&](std::size_t at) {
    return at < path.size() && (path[at] == '/' || path[at] == '\\');
  };
  // Splitting dropped the leading empty names, so the root is read from the path again.
  std::string name = separator(0) ? (separator(1) ? "//" : "/") : "";  // a share: \\server\share
  for (std::string_view part : parts) {
    // A root already ends in a slash: "/" and "a" give "/a", not "//a".
    if (!name.empty() && name.back() != '/') name += '/';
    name += part;
  }
  return name;
}

std::string spellingKey(std::string_view path) {
  std::string key = normalPath(path);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return key;
}

}  // namespace tarsel::platform
