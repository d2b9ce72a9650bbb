// Which file of the site a request asks for. Everything a browser (or anyone on this machine)
// sends is checked here before the disk is looked at.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarsel::preview {

// The file below the site folder that the request target ("/a/b.html?x") names, as a relative
// path with slashes; "index.html" for "/". Nothing when the target is refused: it does not start
// with a slash, or one of its parts, once decoded, is empty, "." or "..", or holds a slash, a
// backslash or a NUL (an encoded slash or dot-dot included).
std::optional<std::string> sitePathOf(std::string_view target);

// The regular file `relative` names inside `root` (an absolute folder with every link resolved),
// with links resolved, when it stays inside; nothing otherwise.
std::optional<std::string> fileInside(const std::string& root, const std::string& relative);

// The Content-Type for a site file, from its extension.
std::string_view contentTypeOf(std::string_view path);

}  // namespace tarsel::preview
