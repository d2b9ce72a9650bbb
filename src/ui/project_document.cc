#include "ui/project_document.h"

#include <utility>

namespace tarsel::ui {

ProjectDocument::ProjectDocument(QObject* parent) : QObject(parent), treeModel_(tree_) {}

bool ProjectDocument::hasUnsavedChanges() const {
  return !(settings_ == project_.shown());
}

void ProjectDocument::takeScan(model::ProjectTree tree, scan::ScanState state,
                               std::vector<std::uint32_t> rows) {
  tree_ = std::move(tree);
  state_ = std::move(state);
  treeModel_.refresh(std::move(rows));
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
  emit projectReplaced();
  // The settings are the project's exactly, whatever the controls made of them on the way.
  settings_ = project_.shown();
  emit stateChanged();
}

void ProjectDocument::saveTo(platform::Disk& disk, const std::string& path) {
  project_.save(disk, path, settings_);
  inUse_ = true;
  emit stateChanged();
}

void ProjectDocument::exported(QString indexPage) {
  exportedSite_ = std::move(indexPage);
  emit stateChanged();
}

}  // namespace tarsel::ui
