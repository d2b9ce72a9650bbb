// What the window works on: the settings its controls show, the tree of the last scan with the
// labels edited in it, the scan's state and counts, and the project file the settings came from
// or go to. The tabs show it and change it; it says when its state changed so that the title
// and the Project menu follow.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/project_tree.h"
#include "model/settings.h"
#include "scan/scan_state.h"
#include "ui/project_tree_model.h"
#include "window/window_project.h"

namespace tarsel::ui {

using window::WindowProject;

class ProjectDocument : public QObject {
  Q_OBJECT

 public:
  explicit ProjectDocument(QObject* parent = nullptr);

  model::ProjectTree& tree() { return tree_; }
  const model::ProjectTree& tree() const { return tree_; }
  // The tree as the views see it; it keeps the labels edited since the last scan.
  ProjectTreeModel& treeModel() { return treeModel_; }
  const ProjectTreeModel& treeModel() const { return treeModel_; }
  model::DocumentationSettings& settings() { return settings_; }
  const model::DocumentationSettings& settings() const { return settings_; }
  // The project file's values as the window holds them, for the keys that have a control but no
  // field in settings() (such as the include graph): SettingsBinding::bindKeys binds them.
  project::ProjectSettings& values() { return values_; }
  const project::ProjectSettings& values() const { return values_; }
  const scan::ScanState& scanState() const { return state_; }
  const WindowProject& project() const { return project_; }

  // A project was opened, saved or begun with New.
  bool inUse() const { return inUse_; }
  // Whether the settings or the values differ from the project file, or from the defaults when
  // there is none.
  bool settingsChanged() const;
  // Whether closing would lose work: settings changed, or labels edited in the tree, which the
  // project file does not keep.
  bool hasUnsavedChanges() const;
  // The index page of the last export that completed.
  const std::optional<QString>& exportedSite() const { return exportedSite_; }

  // Takes over what a scan built; `rows` are the tree's rows when they were worked out already.
  void takeScan(model::ProjectTree tree, scan::ScanState state, std::vector<std::uint32_t> rows);
  // A scan completed and named the project after the main script (see WindowProject::scanNamed).
  void scanNamedProject();
  // Puts a project in place of what the document holds: its settings, an empty tree, no counts,
  // no exported site. Says so through projectReplaced().
  void replaceProject(WindowProject project);
  // Writes the settings to `path` (see WindowProject::save); throws as that does.
  void saveTo(platform::Disk& disk, const std::string& path);
  void exported(QString indexPage);

 signals:
  // Something the title or the Project menu shows may have changed.
  void stateChanged();
  // A project took the place of the one before: every view shows it anew.
  void projectReplaced();

 private:
  model::ProjectTree tree_;
  model::DocumentationSettings settings_;
  project::ProjectSettings values_;
  scan::ScanState state_;
  ProjectTreeModel treeModel_;
  WindowProject project_;
  bool inUse_ = false;
  std::optional<QString> exportedSite_;
};

}  // namespace tarsel::ui
