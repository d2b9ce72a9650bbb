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

// "C:scripts" counts as absolute although it depends on the drive's current folder: nothing can be
// put in front of a drive.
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
  // The root keeps its slash; an empty result would mean the working folder to joinPath.
  if (slash == 0) return "/";
  return std::string(filePath.substr(0, slash));
}

// Calls `use` with every path the settings hold (an empty main is none).
template <class Use>
void forEachPath(ProjectSettings& s, Use use) {
  for (const Setting& row : settingTable()) {
    if (!row.path) continue;
    if (row.type == SettingType::Text) {
      // An empty text means the setting is not given. Joined to "proj" it would become "proj/" and
      // look like a real path.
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

// Paths are looked up joined but stored unjoined, so this belongs before withPathsFrom; afterwards
// a relative path would be joined twice. For example, "é" is the bytes C3 A9 in UTF-8 and the
// single byte E9 in Windows-1252. A path found as written is left alone, even if the other
// spelling exists too.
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
  // With a drive on either side no relative form is tried; only the slashes change.
  if (folder.empty() || folder == "." || hasDrive(path) || hasDrive(folder)) return to;
  fs::path toPath(to), fromPath(forward(folder));
  if (isAbsolute(path) != isAbsolute(folder)) {
    // One is relative to the working folder: compare them as absolute paths.
    toPath = fs::absolute(toPath);
    fromPath = fs::absolute(fromPath);
  }
  // Works on the text alone, so the files need not exist: from "proj", "proj/a.txt" gives "a.txt"
  // and "b.txt" gives "../b.txt".
  const fs::path relative =
      toPath.lexically_normal().lexically_relative(fromPath.lexically_normal());
  if (relative.empty()) return to;
  return relative.generic_string();
}

std::string defaultProjectName(std::string_view main) {
  std::string_view name = platform::fileNamePart(main);
  // Only the last extension goes: "a.b.c" gives "a.b".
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

// The line end after the last line too keeps no lines ("") apart from one empty line ("\n").
std::string textOf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += '\n';
  }
  return out;
}

model::DocumentationSettings toDocumentation(const ProjectSettings& v, platform::Disk& disk) {
  model::DocumentationSettings d;
  auto text = [&](const TextSetting& setting) {
    // A named file wins over inline lines. Its path is used as it stands, so it must already be
    // joined to the project's folder.
    return setting.file ? linesOf(disk.readFile(*setting.file)) : setting.lines;
  };
  // The files come first, so that a missing one stops the run before anything is done.
  d.projectDescription = text(v.description);
  d.team = text(v.team);
  d.umlDescription = text(v.umlDescription);

  d.mainFile = v.main;
  d.ignoreHeaderFunctions = v.ignoreHeaderFunctions;
  if (v.projectName) d.projectName = *v.projectName;
  d.headline = v.headline;
  d.footline = v.footline;
  d.includeUmlDiagram = v.umlEnabled;
  // An unset image leaves the model's own default in place; withChanges relies on this when it
  // resets the setting.
  if (v.umlImage) d.umlImageFile = *v.umlImage;
  for (model::DeclarationKind kind : model::kAllDeclarationKinds)
    d.setExports(kind, v.pages[model::indexOf(kind)]);
  d.exportPageTitles = v.pageTitles;
  d.showBitmaps = v.showBitmaps;
  d.search = v.search;
  d.crossLinks = v.crossLinks;
  d.allFiles = v.allFiles;
  return d;
}

// Fields equal in before and after keep their stored form: a relative path stays as written, a
// text stays in its file, and an unset name stays unset instead of being fixed to the value in
// effect. So before has to be the state that after was edited from.
ProjectSettings withChanges(ProjectSettings saved, const model::DocumentationSettings& before,
                            const model::DocumentationSettings& after,
                            std::string_view fileFolder) {
  auto take = [](auto& into, const auto& was, const auto& now) {
    if (was != now) into = now;
  };
  auto path = [&](std::string& into, const std::string& was, const std::string& now) {
    if (was != now) into = relativeTo(fileFolder, now);
  };
  auto text = [](TextSetting& into, const std::vector<std::string>& was,
                 const std::vector<std::string>& now) {
    if (was == now) return;
    into.lines = now;
    into.file.reset();
  };
  path(saved.main, before.mainFile, after.mainFile);
  take(saved.ignoreHeaderFunctions, before.ignoreHeaderFunctions, after.ignoreHeaderFunctions);
  if (before.projectName != after.projectName) saved.projectName = after.projectName;
  take(saved.headline, before.headline, after.headline);
  take(saved.footline, before.footline, after.footline);
  text(saved.description, before.projectDescription, after.projectDescription);
  text(saved.team, before.team, after.team);
  take(saved.umlEnabled, before.includeUmlDiagram, after.includeUmlDiagram);
  if (before.umlImageFile != after.umlImageFile) {
    // Going back to the model's default is stored as no setting at all, not as a path.
    if (after.umlImageFile == model::DocumentationSettings().umlImageFile)
      saved.umlImage.reset();
    else
      saved.umlImage = relativeTo(fileFolder, after.umlImageFile);
  }
  text(saved.umlDescription, before.umlDescription, after.umlDescription);
  for (model::DeclarationKind kind : model::kAllDeclarationKinds)
    take(saved.pages[model::indexOf(kind)], before.exports(kind), after.exports(kind));
  take(saved.pageTitles, before.exportPageTitles, after.exportPageTitles);
  take(saved.showBitmaps, before.showBitmaps, after.showBitmaps);
  take(saved.search, before.search, after.search);
  take(saved.crossLinks, before.crossLinks, after.crossLinks);
  take(saved.allFiles, before.allFiles, after.allFiles);
  return saved;
}

}  // namespace tarsel::project
