// Path texts as the scripts write them (Windows style), and how they reach a POSIX disk.
#pragma once

#include <string>
#include <string_view>

namespace tarsel::platform {

// Everything up to and including the last backslash, slash or colon; empty when there is none.
std::string_view folderPart(std::string_view path);

// Everything after the folder part.
std::string_view fileNamePart(std::string_view path);

// From the last dot that stands after the folder part to the end, the dot included; empty when
// there is no such dot.
std::string_view extension(std::string_view path);

// The path as the disk sees it: every backslash becomes a slash.
std::string toDiskPath(std::string_view path);
// The same into `into`, whose room is used again.
void toDiskPath(std::string_view path, std::string& into);

}  // namespace tarsel::platform
