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

// The path with slashes between its names, and "." and ".." taken out where they can be; a ".."
// that climbs above the start stays. A leading slash stays; other empty names are left out.
std::string normalPath(std::string_view path);

// The text that every spelling of one path gives (backslashes or slashes, "." and "..", ASCII
// letter case): what tells a file that is not there, which has no identity on the disk, as the
// scripts' case-blind file system would; and names that such a file system takes for one.
std::string spellingKey(std::string_view path);

}  // namespace tarsel::platform
