#include "ui/window_project.h"

#include <filesystem>
#include <optional>
#include <variant>

#include "project/effective_settings.h"
#include "project/setting_table.h"
#include "ui/byte_text.h"

namespace tarsel::ui {
namespace {

bool isAbsolute(std::string_view path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() >= 2 && path[1] == ':');  // a Windows drive, as the scripts name files
}

// A path the window holds, which is relative to the working folder, made usable from anywhere.
std::string fromWorkingFolder(const std::string& path) {
  if (path.empty() || isAbsolute(path)) return path;
  return std::filesystem::current_path().string() + "/" + path;
}

// How a file in `folder` stores `path`: relative with '/' when it lies inside the folder,
// otherwise whole, with '/'.
std::string storedPath(const std::string& folder, const std::string& path) {
  const std::string whole = fromWorkingFolder(path);
  const std::string relative = project::relativeTo(folder, whole);
  if (relative == ".." || relative.starts_with("../")) return project::relativeTo("", whole);
  return relative;
}

// A path the file stores, for a file in another folder.
void rebase(std::string& path, const std::string& from, const std::string& to) {
  path = storedPath(to, project::joinPath(from, path));
}
void rebase(std::optional<std::string>& path, const std::string& from, const std::string& to) {
  if (path) rebase(*path, from, to);
}

// The file holds UTF-8: a text goes in as the window shows it.
std::string asShown(const std::string& bytes) {
  return showBytes(bytes).toStdString();
}

std::vector<std::string> asShown(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const std::string& line : lines) out.push_back(asShown(line));
  return out;
}

}  // namespace

WindowProject::WindowProject() = default;

WindowProject WindowProject::load(platform::Disk& disk, const std::string& path) {
  WindowProject loaded;
  loaded.file_ = project::loadProjectFile(disk, path);
  // A name written on Windows is stored as text; the window works on the file's own bytes.
  project::ProjectSettings found = loaded.file_.settings;
  project::findPathsWrittenAsText(found, project::folderOf(path), disk);
  loaded.shown_ =
      project::toDocumentation(project::withPathsFrom(found, project::folderOf(path)), disk);
  return loaded;
}

void WindowProject::scanNamed(const std::string& name) {
  if (!file_.settings.projectName) shown_.projectName = name;
}

std::optional<bool> WindowProject::wdlAnswer() const {
  if (project::originOf(file_.origins, project::Key::ScanWdl).from ==
      project::Origin::From::Default)
    return std::nullopt;
  return file_.settings.wdl;
}

project::ProjectSettings WindowProject::settingsFor(const model::DocumentationSettings& window,
                                                    const project::ProjectSettings& values,
                                                    const std::string& path) const {
  const std::string folder = project::folderOf(path);
  const bool hasFile = !file_.path.empty();
  project::ProjectSettings out = file_.settings;
  if (hasFile && project::folderOf(file_.path) != folder) {
    // Saved into another folder: the paths the window does not show must still lead to the
    // same files.
    const std::string from = project::folderOf(file_.path);
    for (std::optional<std::string>* p : {&out.output, &out.description.file, &out.team.file,
                                          &out.templates, &out.umlImage, &out.umlDescription.file})
      rebase(*p, from, folder);
    rebase(out.main, from, folder);
  }

  // What the user left as loading showed it stays as the file wrote it; the rest is the window's.
  const model::DocumentationSettings& was = shown_;
  if (!hasFile || window.mainFile != was.mainFile)
    out.main = storedPath(folder, asShown(window.mainFile));
  out.ignoreHeaderFunctions = window.ignoreHeaderFunctions;
  if (window.projectName != was.projectName) out.projectName = asShown(window.projectName);
  if (window.headline != was.headline) out.headline = asShown(window.headline);
  if (window.footline != was.footline) out.footline = asShown(window.footline);
  const std::pair<const std::vector<std::string>*, project::TextSetting*> texts[] = {
      {&window.projectDescription, &out.description},
      {&window.team, &out.team},
      {&window.umlDescription, &out.umlDescription}};
  const std::vector<std::string>* before[] = {&was.projectDescription, &was.team,
                                              &was.umlDescription};
  for (std::size_t i = 0; i < std::size(texts); ++i)
    if (*texts[i].first != *before[i]) *texts[i].second = {asShown(*texts[i].first), std::nullopt};
  out.umlEnabled = window.includeUmlDiagram;
  if (window.umlImageFile != was.umlImageFile)
    out.umlImage = storedPath(folder, asShown(window.umlImageFile));
  for (const model::DeclarationKind kind : model::kAllDeclarationKinds)
    out.pages[model::indexOf(kind)] = window.exports(kind);
  out.pageTitles = window.exportPageTitles;
  out.showBitmaps = window.showBitmaps;
  out.search = window.search;
  out.crossLinks = window.crossLinks;
  out.allFiles = window.allFiles;
  // The keys bound to the file's values rather than to the window's settings: what the window
  // changed is saved, the rest stays as the file (or the rebasing above) had it.
  for (const project::Setting& row : project::settingTable()) {
    if (row.control.empty()) continue;
    std::visit(
        [&](auto field) {
          auto& held = const_cast<project::ProjectSettings&>(values);
          auto& read = const_cast<project::ProjectSettings&>(file_.settings);
          if (!(field(held) == field(read))) field(out) = field(held);
        },
        row.field);
  }
  return out;
}

void WindowProject::save(platform::Disk& disk, const std::string& path,
                         const model::DocumentationSettings& settings,
                         const project::ProjectSettings& values) {
  project::ProjectFile next = file_;
  next.settings = settingsFor(settings, values, path);
  next.path = path;
  project::saveProjectFile(disk, next);
  file_ = std::move(next);
  shown_ = settings;
}

}  // namespace tarsel::ui
