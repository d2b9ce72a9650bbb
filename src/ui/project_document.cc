#include "ui/project_document.h"

#include <utility>

namespace tarsel::ui {

ProjectDocument::ProjectDocument(QObject* parent) : QObject(parent), treeModel_(tree_) {
  // A label edited in the tree is a change the title marks.
  connect(&treeModel_, &QAbstractItemModel::dataChanged, this, &ProjectDocument::stateChanged);
}

bool ProjectDocument::settingsChanged() const {
  return !(settings_ == project_.shown()) || !(values_ == project_.values());
}

bool ProjectDocument::hasUnsavedChanges() const {
  return settingsChanged() || treeModel_.labelsEdited();
}

void ProjectDocument::takeScan(model::ProjectTree tree, scan::ScanState state,
                               std::vector<std::uint32_t> rows) {
  tree_ = std::move(tree);
  state_ = std::move(state);
  treeModel_.refresh(std::move(rows));
}

void ProjectDocument::scanNamedProject() {
  project_.scanNamed(settings_.projectName);
  emit stateChanged();
}

void ProjectDocument::replaceProject(WindowProject project) {
  project_ = std::move(project);
  inUse_ = true;
  exportedSite_.reset();
  // The tree and the counts belong to the project before.
  tree_.clear();
  state_ = {};
  treeModel_.refresh();
  settings_ = project_.shown();
  values_ = project_.values();
  emit projectReplaced();
  // The settings are the project's exactly, whatever the controls made of them on the way.
  settings_ = project_.shown();
  values_ = project_.values();
  emit stateChanged();
}

void ProjectDocument::saveTo(platform::Disk& disk, const std::string& path) {
  project_.save(disk, path, settings_, values_);
  // The keys the window's settings carry were saved from them, and paths may have been rebased.
  values_ = project_.values();
  inUse_ = true;
  emit stateChanged();
}

void ProjectDocument::exported(QString indexPage) {
  exportedSite_ = std::move(indexPage);
  emit stateChanged();
}

}  // namespace tarsel::ui
