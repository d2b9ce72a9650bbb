#include "project/effective_settings.h"

#include <filesystem>

#include "platform/line_list.h"
#include "platform/path.h"
#include "platform/text.h"
#include "project/setting_table.h"

namespace tarsel::project {

namespace {

// A Windows drive: "C:\\scripts" or "C:scripts".
bool hasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool isAbsolute(std::string_view path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || hasDrive(path);
}

}  // namespace

std::string joinPath(std::string_view folder, std::string_view path) {
  if (folder.empty() || folder == "." || folder == "./" || isAbsolute(path))
    return std::string(path);
  std::string out(folder);
  if (out.back() != '/' && out.back() != '\\') out += '/';
  out += path;
  return out;
}

std::string folderOf(std::string_view filePath) {
  const auto slash = filePath.find_last_of("/\\");
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(filePath.substr(0, slash));
}

// Calls `use` with every path the settings hold (an empty main is none).
template <class Use>
void forEachPath(ProjectSettings& s, Use use) {
  for (const Setting& row : settingTable()) {
    if (!row.path) continue;
    if (row.type == SettingType::Text) {
      if (std::string& path = fieldOf<std::string>(row, s); !path.empty()) use(path);
    } else if (auto& path = fieldOf<std::optional<std::string>>(row, s)) {
      use(*path);
    }
  }
}

ProjectSettings withPathsFrom(ProjectSettings s, std::string_view folder) {
  forEachPath(s, [&](std::string& path) { path = joinPath(folder, path); });
  return s;
}

void findPathsWrittenAsText(ProjectSettings& s, std::string_view folder, platform::Disk& disk) {
  auto there = [&](const std::string& path) {
    const std::string joined = joinPath(folder, path);
    return disk.isFile(joined) || disk.isFolder(joined);
  };
  forEachPath(s, [&](std::string& path) {
    if (there(path)) return;
    if (const auto bytes = platform::windows1252Bytes(path); bytes && there(*bytes)) path = *bytes;
  });
}

std::string relativeTo(std::string_view folder, std::string_view path) {
  namespace fs = std::filesystem;
  auto forward = [](std::string_view text) {
    std::string out(text);
    for (char& c : out)
      if (c == '\\') c = '/';
    return out;
  };
  const std::string to = forward(path);
  if (folder.empty() || folder == "." || hasDrive(path) || hasDrive(folder)) return to;
  fs::path toPath(to), fromPath(forward(folder));
  if (isAbsolute(path) != isAbsolute(folder)) {
    // One is relative to the working folder: compare them as absolute paths.
    toPath = fs::absolute(toPath);
    fromPath = fs::absolute(fromPath);
  }
  const fs::path relative =
      toPath.lexically_normal().lexically_relative(fromPath.lexically_normal());
  if (relative.empty()) return to;
  return relative.generic_string();
}

std::string defaultProjectName(std::string_view main) {
  std::string_view name = platform::fileNamePart(main);
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

std::vector<std::string> linesOf(std::string_view bytes) {
  const platform::LineList lines = platform::LineList::fromBytes(bytes);
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
  return out;
}

std::string textOf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

model::DocumentationSettings toDocumentation(const ProjectSettings& v, platform::Disk& disk) {
  using D = model::DocumentationSettings;
  D d;
  // The texts come first, so that a missing file stops the run before anything is done. A text
  // named by a file is in the row after the text's own.
  for (const Setting& row : settingTable()) {
    const auto* lines = std::get_if<std::vector<std::string> D::*>(&row.taken);
    if (!lines) continue;
    const Setting& file = settingOf(static_cast<Key>(static_cast<std::size_t>(row.key) + 1));
    const std::optional<std::string>& named = fieldOf<std::optional<std::string>>(file, v);
    d.*(*lines) =
        named ? linesOf(disk.readFile(*named)) : fieldOf<std::vector<std::string>>(row, v);
  }
  for (const Setting& row : settingTable()) {
    if (const auto* on = std::get_if<bool D::*>(&row.taken)) {
      d.*(*on) = fieldOf<bool>(row, v);
    } else if (const auto* text = std::get_if<std::string D::*>(&row.taken)) {
      // A text left out keeps the default of the settings the scan reads.
      if (row.type == SettingType::OptionalText) {
        if (const auto& value = fieldOf<std::optional<std::string>>(row, v)) d.*(*text) = *value;
      } else {
        d.*(*text) = fieldOf<std::string>(row, v);
      }
    }
  }
  return d;
}

}  // namespace tarsel::project
