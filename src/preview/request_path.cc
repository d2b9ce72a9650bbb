/*
 * Turns a request target into a file of the site in two steps: sitePathOf judges the text alone
 * and gives a relative path, then fileInside resolves such a path on the disk and drops what lies
 * outside the root. contentTypeOf works from the name only and reads nothing.
 */
#include "preview/request_path.h"

#include <httplib.h>

#include <filesystem>
#include <system_error>

namespace tarsel::preview {

namespace fs = std::filesystem;

std::optional<std::string> sitePathOf(std::string_view target) {
  const std::size_t end = target.find_first_of("?#");
  const std::string_view path = target.substr(0, end);
  if (path.empty() || path[0] != '/') return std::nullopt;
  if (path == "/") return "index.html";
  // Each part is decoded on its own, so that an encoded slash cannot make a part of two.
  std::string relative;
  std::size_t at = 1;
  for (;;) {
    const std::size_t slash = path.find('/', at);
    const std::string_view raw =
        path.substr(at, slash == std::string_view::npos ? path.npos : slash - at);
    // Decoded once, after the split: "a%2Fb" becomes a single part holding a slash and is refused
    // below, while "%252e" becomes the plain name "%2e". The false keeps a '+' as it is.
    const std::string part = httplib::detail::decode_url(std::string(raw), false);
    // The explicit length 3 makes the NUL one of the characters searched for. The test for an
    // empty part also refuses "/a//b" and "/a/".
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
      return std::nullopt;
    relative += part;
    if (slash == std::string_view::npos) break;
    relative += '/';
    at = slash + 1;
  }
  return relative;
}

std::optional<std::string> fileInside(const std::string& root, const std::string& relative) {
  std::error_code ec;
  const fs::path file = fs::canonical(fs::path(root) / relative, ec);
  if (ec) return std::nullopt;
  const std::string found = file.string();
  // The system's separator: canonical paths are spelled with it.
  constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);
  std::string prefix = root;
  // Without the closing separator, root "/site" would also accept "/site-old/x". Links are
  // resolved before the comparison, so a link that leads out of root fails it.
  if (prefix.empty() || prefix.back() != kSeparator) prefix += kSeparator;
  if (found.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return found;
}

std::string_view contentTypeOf(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},     {".htm", "text/html"},    {".css", "text/css"},
      {".js", "text/javascript"}, {".png", "image/png"},    {".gif", "image/gif"},
      {".jpg", "image/jpeg"},     {".jpeg", "image/jpeg"},  {".bmp", "image/bmp"},
      {".svg", "image/svg+xml"},  {".ico", "image/x-icon"}, {".txt", "text/plain"},
      {".pcx", "image/x-pcx"},    {".tga", "image/x-tga"},  {".webp", "image/webp"}};
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // In "a.b/c" the last dot belongs to a folder, so the file has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return "application/octet-stream";
  std::string extension(path.substr(dot));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  for (const auto& [ext, type] : kTypes)
    if (extension == ext) return type;
  return "application/octet-stream";
}

}  // namespace tarsel::preview
