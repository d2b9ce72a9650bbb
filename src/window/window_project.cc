#include "window/window_project.h"

#include <filesystem>
#include <optional>
#include <variant>

#include "platform/text.h"
#include "project/effective_settings.h"
#include "project/setting_table.h"

namespace tarsel::window {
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

// The file holds UTF-8: a text goes in as the window shows it, Windows-1252 bytes as the
// characters they stand for.
std::string asShown(const std::string& bytes) {
  return platform::toUtf8(bytes);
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
    for (const project::Setting& row : project::settingTable()) {
      if (!row.path) continue;
      if (row.type == project::SettingType::Text)
        rebase(project::fieldOf<std::string>(row, out), from, folder);
      else
        rebase(project::fieldOf<std::optional<std::string>>(row, out), from, folder);
    }
  }

  // What the user left as loading showed it stays as the file wrote it; the rest is the window's.
  using D = model::DocumentationSettings;
  const D& was = shown_;
  for (const project::Setting& row : project::settingTable()) {
    auto store = [&](const std::string& text) {
      return row.path ? storedPath(folder, asShown(text)) : asShown(text);
    };
    if (const auto* on = std::get_if<bool D::*>(&row.taken)) {
      project::fieldOf<bool>(row, out) = window.*(*on);
    } else if (const auto* text = std::get_if<std::string D::*>(&row.taken)) {
      const std::string& now = window.*(*text);
      // A project without a file has its main script only as the window holds it.
      const bool changed = now != was.*(*text) || (row.key == project::Key::Main && !hasFile);
      if (!changed) continue;
      if (row.type == project::SettingType::OptionalText) {
        // The default picture path stands for no picture: the key is left out, as it was.
        auto& value = project::fieldOf<std::optional<std::string>>(row, out);
        if (now == D().*(*text) && row.path)
          value.reset();
        else
          value = store(now);
      } else {
        project::fieldOf<std::string>(row, out) = store(now);
      }
    } else if (const auto* lines = std::get_if<std::vector<std::string> D::*>(&row.taken)) {
      if (window.*(*lines) == was.*(*lines)) continue;
      // A text typed in replaces the file that held it (the row after the text's own).
      project::fieldOf<std::vector<std::string>>(row, out) = asShown(window.*(*lines));
      const auto next = static_cast<project::Key>(static_cast<std::size_t>(row.key) + 1);
      project::fieldOf<std::optional<std::string>>(project::settingOf(next), out).reset();
    }
  }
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

}  // namespace tarsel::window
