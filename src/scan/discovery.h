// Include discovery: every file that the main file brings in through #include, directly or
// through other included files, placed in the tree in the order the directives are followed.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/line_list.h"
#include "scan/scan_context.h"

namespace tarsel::scan {

// Whether this exact path text was met already in the running scan.
bool fileinlist(const ScanState& state, std::string_view path);
// The same for a path whose key discovery keeps, to record the path under it when it is new.
bool fileinlist(const ScanState& state, const KnownFiles::Key& path);

// One #include directive found in a file's text.
struct IncludeDirective {
  std::string_view name;  // between the delimiters, as written
  std::size_t resume;     // where the search for the next directive goes on (0-based)
  std::size_t at = 0;     // where its "#include" stands (0-based)
};

// The first directive at or after `from` (0-based): "#include", then the first "<" or '"' after
// it, then the first ">" or '"' after that. None when a delimiter is missing; a name that is
// never closed is dropped, and with it the rest of the file.
std::optional<IncludeDirective> nextInclude(std::string_view text, std::size_t from);

// Follows the directives from the file at `path`. A file met for the first time is recorded,
// its own directives are followed first, and then its node is appended under "Header" (".h") or
// "Code" (".c") with its declarations. Works with its own stack, so a chain of any length fits.
void extractIncludes(ScanContext& ctx, std::string_view path);
// The same with the file at `path` already read.
void extractIncludes(ScanContext& ctx, std::string_view path, platform::LineList lines);

}  // namespace tarsel::scan
