// Reading and writing the project file, tarseldoc.toml. Reading is strict: anything it does not
// understand stops it with a message naming the file, the line and the column.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/disk.h"
#include "project/project_settings.h"

namespace tarsel::project {

// A project file that cannot be taken as it is: bad syntax, a wrong type, an unknown key, a newer
// schema, two keys that exclude each other. `what()` is "FILE:LINE:COLUMN: MESSAGE".
class ProjectFileError : public std::runtime_error {
 public:
  ProjectFileError(std::string file, int line, int column, std::string message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return column_; }
  const std::string& message() const { return message_; }

 private:
  std::string file_;
  int line_, column_;
  std::string message_;
};

// A project file as read.
struct ProjectFile {
  std::string path;  // as given to load()
  ProjectSettings settings;
  Origins origins;   // File with the line of each key it sets, Default for the others
  std::string text;  // its bytes, so that saving unchanged settings gives them back
};

// Reads the text of a project file; `path` is only used in messages and origins.
// Throws ProjectFileError.
ProjectFile parseProjectFile(std::string_view text, std::string_view path);
// Reads the file; throws platform::FileError when it cannot be read, ProjectFileError when it is
// not a good project file.
ProjectFile loadProjectFile(platform::Disk& disk, std::string_view path);

// The commented layout, every key with its value (keys without a value commented out), that
// `init` and the window both write. Reading it back gives the same settings.
std::string renderProjectFile(const ProjectSettings& settings);
// The bytes to save: the text read when the settings are unchanged, else the rendered layout.
std::string textToSave(const ProjectFile& file);
// Writes textToSave(file) beside the file and renames it over, then takes it as the text read;
// throws platform::FileError (the old file stays as it was).
void saveProjectFile(platform::Disk& disk, ProjectFile& file);

}  // namespace tarsel::project
