// From a project file and a command line to the settings of one run.
#pragma once

#include <string>
#include <string_view>

#include "model/settings.h"
#include "platform/disk.h"
#include "project/project_settings.h"

namespace tarsel::project {

// A path from the file joined to the file's folder, so that it can be used from the working
// folder. Absolute paths and paths joined to a folder of "" or "." stay exactly as written.
std::string joinPath(std::string_view folder, std::string_view path);
// The folder of a project file as given: "proj" for "proj/tarseldoc.toml", "" for a bare name.
std::string folderOf(std::string_view filePath);
// The paths of a file in `folder` that were written as text from names that are not UTF-8: each
// that names nothing as written but names a file or folder in its Windows-1252 bytes takes them.
void findPathsWrittenAsText(ProjectSettings& settings, std::string_view folder,
                            platform::Disk& disk);
// Every path in the settings joined to `folder`.
ProjectSettings withPathsFrom(ProjectSettings settings, std::string_view folder);
// `path` (used from the working folder) as seen from `folder`, with '/': what a file in `folder`
// stores for it.
std::string relativeTo(std::string_view folder, std::string_view path);

// The main script's name less its extension: the site's name when project_name is left out.
std::string defaultProjectName(std::string_view main);

// The settings in effect for one run, with where each one came from.
struct EffectiveSettings {
  ProjectSettings values;  // every path usable from the working folder
  Origins origins;
  std::string projectFile;  // the file they were read from; empty when none
};

// The settings the scan and the export read. Texts named by files are read first, as bytes, one
// item per line (throws platform::FileError); inline texts are split into lines the same way.
model::DocumentationSettings toDocumentation(const ProjectSettings& values, platform::Disk& disk);
// The lines of a text as a file with these bytes would give them.
std::vector<std::string> linesOf(std::string_view bytes);
// The text of lines as a file would hold them, each followed by "\n"; linesOf gives them back.
std::string textOf(const std::vector<std::string>& lines);

}  // namespace tarsel::project
