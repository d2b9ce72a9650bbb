// A message about a file that could not be read or written ends in the system's reason. On
// Windows that is the system's own sentence, in its own words and language, so the tests that
// pin the POSIX sentences compare their messages there up to the reason.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace tarsel::testing {

// The text with every `Cannot ... "FILE": REASON` line (indented or not) cut after `"FILE": `.
inline std::string withoutSystemReasons(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    const std::size_t indent = std::min(line.find_first_not_of(' '), line.size());
    if (line.substr(indent).starts_with("Cannot ")) line = line.substr(0, line.rfind("\": ") + 3);
    out += line;
    if (end == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

// Messages as the tests pin them: whole on POSIX, up to the system's reason on Windows.
inline std::string asPinned(std::string_view text) {
#ifdef _WIN32
  return withoutSystemReasons(text);
#else
  return std::string(text);
#endif
}

}  // namespace tarsel::testing
