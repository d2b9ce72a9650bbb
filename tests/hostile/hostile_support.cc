/*
 * Turns folder trees into maps from relative path to content, which tests compare before and after
 * a run, and copies projects with their line breaks rewritten. Files are read and written in
 * binary mode, so the bytes compared or copied are the exact ones on disk.
 */
#include "hostile_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tarsel::hostile {

namespace {
std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

std::map<std::string, std::string> snapshot(const std::string& folder, const std::string& skip) {
  std::map<std::string, std::string> out;
  // Both sides of the comparison are canonical, so a skip path spelled through ".." or a link
  // still matches.
  const fs::path skipPath = skip.empty() ? fs::path() : fs::weakly_canonical(skip);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    if (!skip.empty() && fs::weakly_canonical(path) == skipPath) {
      // Without this, continue would leave out the entry itself but still descend into it.
      it.disable_recursion_pending();
      continue;
    }
    const std::string relative = fs::relative(path, folder).string();
    // Links are tested first because is_directory follows them and would record a link to a folder
    // as "folder".
    if (it->is_symlink(ec))
      out[relative] = "link -> " + fs::read_symlink(path, ec).string();
    else if (it->is_directory(ec))
      out[relative] = "folder";
    else
      out[relative] = bytesOf(path);
  }
  return out;
}

std::string withLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      // Steps over the LF of a CR LF pair, so "a\r\nb\n\rc" gives one break after a and two after
      // b.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += lineEnd;
    } else if (text[i] == '\n') {
      out += lineEnd;
    } else {
      out += text[i];
    }
  }
  return out;
}

void copyProject(const std::string& from, const std::string& to, std::string_view lineEnd) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = fs::path(to) / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    // Files directly under the source folder have no folder entry before them, so the destination
    // itself may not exist yet.
    fs::create_directories(target.parent_path());
    const std::string ext = entry.path().extension().string();
    std::string bytes = bytesOf(entry.path());
    if (ext == ".c" || ext == ".h" || ext == ".wdl") bytes = withLineEnds(bytes, lineEnd);
    std::ofstream(target, std::ios::binary) << bytes;
  }
}

std::string exampleFolder() {
  return std::string(TARSEL_SOURCE_DIR) + "/examples/starfall/";
}

ProcessResult runTarseldoc(const std::vector<std::string>& args, const ProcessLimits& limits) {
  return runProcess(TARSELDOC_EXE, args, "", limits);
}

}  // namespace tarsel::hostile
