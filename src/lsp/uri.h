// The editor names files by "file:" URIs; the scan by paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarsel::lsp {

// The path a "file:" URI names, its %XX escapes decoded ("file:///C:/x" is "C:/x"); nothing for
// another scheme or a broken escape.
std::optional<std::string> pathFromUri(std::string_view uri);
// The "file:" URI of an absolute path; backslashes become slashes.
std::string uriFromPath(std::string_view path);

}  // namespace tarsel::lsp
