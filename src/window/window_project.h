// The project file as the window holds it: the settings it put into the controls, and the file's
// own values for what the window does not show (the export folder, the templates, the .wdl
// choice, texts kept in files of their own). Saving writes back what the user changed and leaves
// everything else as the file had it, so that a file saved without edits keeps its bytes.
#pragma once

#include <optional>
#include <string>

#include "model/settings.h"
#include "platform/disk.h"
#include "project/project_file.h"

namespace tarsel::window {

class WindowProject {
 public:
  // A project that has no file yet: the window's defaults.
  WindowProject();
  // Reads the file at an absolute path. Throws project::ProjectFileError for a file it cannot
  // take and platform::FileError for a file (or a text file it names) that cannot be read.
  static WindowProject load(platform::Disk& disk, const std::string& path);

  // The file's path; empty for a project that has no file yet.
  const std::string& path() const { return file_.path; }
  // What the window shows for the project: every path usable from the working folder.
  const model::DocumentationSettings& shown() const { return shown_; }
  // The file's own values, as written in it; the defaults for a project that has no file yet.
  // The window binds to them the keys its settings above have no field for.
  const project::ProjectSettings& values() const { return file_.settings; }

  // Writes the window's settings to `path` (the file's own path, or another for "Save As"),
  // through the disk, written beside the file and renamed over it. Throws platform::FileError;
  // the file on disk and this project stay as they were then. On success the project is the
  // saved file, showing `settings`. `values` are the file's values as the window holds them:
  // each key with a control that differs from the file's is saved.
  void save(platform::Disk& disk, const std::string& path,
            const model::DocumentationSettings& settings, const project::ProjectSettings& values);

  // A completed scan named the project after the main script. Where the file leaves the name to
  // the main script, that is the name the file means: it becomes the project's own, so that a
  // scan alone leaves nothing to save and Save keeps the key left out.
  void scanNamed(const std::string& name);

  // The answer to the scan's ".wdl" question when the file gives one ([scan] wdl); the window
  // asks only when it does not.
  std::optional<bool> wdlAnswer() const;

  // The file's settings for the window's, as `save` would write them. Each key whose row takes a
  // field of the window's settings is saved when the window changed that field; texts go in as
  // the window shows them (UTF-8), and paths relative to the folder of `path`.
  project::ProjectSettings settingsFor(const model::DocumentationSettings& settings,
                                       const project::ProjectSettings& values,
                                       const std::string& path) const;

 private:
  project::ProjectFile file_;
  model::DocumentationSettings shown_;
};

}  // namespace tarsel::window
