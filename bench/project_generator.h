// A synthetic Tarsel project of any size, the same bytes for the same shape and seed, so that
// timings taken on different days and machines measure the same work.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace tarsel::bench {

// Where the headers of the long cycles lie. With None the project is the standard one. Otherwise
// a few header groups move into the folder "inc" and each closes a cycle: with Within, the whole
// group lies in "inc"; with Across, its first header stays beside main.c and the last one
// includes it as "../name", so that every turn of the cycle meets its headers under a longer
// path ("inc/../inc/../...") until the path is too long for the system.
enum class CycleFolders { None, Within, Across };

struct ProjectShape {
  int files = 200;  // script files, the main script included; the .wdl file not
  int linesPerFile = 500;
  std::uint64_t seed = 1;
  CycleFolders cycles = CycleFolders::None;
};

// The two standard sizes.
inline constexpr ProjectShape kSmall{200, 500, 1};
inline constexpr ProjectShape kLarge{2000, 1000, 1};
// The folder that the long cycles' headers lie in, and which header groups are theirs.
inline constexpr std::string_view kCycleFolder = "inc";
bool isLongCycleGroup(int group);

// One script file of the plan: where it lies and what it includes, in directive order.
struct ScriptFile {
  std::string path;                   // relative to the project folder, with '/' between folders
  std::vector<std::string> includes;  // each with its delimiters: "a.h", <b.h>, "sub\c.c"
  bool header = false;
  bool lfOnly = false;  // most files end lines with CR LF, as on Windows; a few with LF
};

// The files of a project, the main script "main.c" first. Root headers come in groups whose
// first member main.c includes and whose members include the next ones (a few groups close a
// cycle); code files are included by main.c and include headers already met; a few files include
// engine headers that do not exist; a subfolder "sub" is included through backslashed names.
std::vector<ScriptFile> planProject(const ProjectShape& shape);

// The text of one script file: "//" title lines, its directives, then code in which about one
// line in eight declares one of the eight kinds with a comment on the same line.
std::string scriptText(const ScriptFile& file, int lines, std::uint64_t seed);

struct ProjectSummary {
  int scriptFiles = 0;
  int pictures = 0;
  std::uint64_t lines = 0;  // of the script files, as the scan counts them
  std::uint64_t bytes = 0;  // of every file written
};

// Writes the project into `folder` (made when missing): the planned scripts, "main.wdl" with its
// path lines, and the pictures the bitmaps name. Throws platform::FileError.
ProjectSummary writeProject(const std::string& folder, const ProjectShape& shape,
                            platform::Disk& disk);

}  // namespace tarsel::bench
