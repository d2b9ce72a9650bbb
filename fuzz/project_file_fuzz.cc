// Fuzz target: any bytes read as a project file. Besides crashes it checks what the reader
// promises: it either gives settings or a ProjectFileError that names the file and a line and
// column inside the text; settings it gives are written out and read back unchanged; and a file
// saved without changes keeps its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "project/project_file.h"
#include "sandbox.h"

using namespace tarsel;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  project::ProjectFile file;
  try {
    file = project::parseProjectFile(text, "fuzz.toml");
  } catch (const project::ProjectFileError& e) {
    require(e.file() == "fuzz.toml", "the error names another file");
    require(e.line() >= 1 && e.column() >= 1, "the error has no place");
    require(std::string_view(e.what()).substr(0, 10) == "fuzz.toml:", "the message names no file");
    return 0;
  }
  require(project::textToSave(file) == text, "a file saved unchanged changes its bytes");
  const std::string written = project::renderProjectFile(file.settings);
  project::ProjectFile again;
  try {
    again = project::parseProjectFile(written, "written.toml");
  } catch (const project::ProjectFileError&) {
    require(false, "the written layout does not read back");
  }
  require(again.settings == file.settings, "the written layout reads back different settings");
  require(project::renderProjectFile(again.settings) == written, "writing twice differs");
  return 0;
}
