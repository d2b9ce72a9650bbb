/*
 * Keeps one scan per project and decides how long it stays good. A path leads through setupOf to
 * its set-up, keyOf makes that the key into projects_, and projectOf scans when the stored
 * generation differs from generation_. changed() raises the counters and drops the set-ups but
 * leaves the old scans in place, so includeGraphOf can still answer from one whose directives have
 * not moved.
 */
#include "lsp/projects.h"

#include <algorithm>
#include <string_view>

#include "lsp/positions.h"
#include "platform/path.h"

namespace tarsel::lsp {

void Projects::watchWith(std::unique_ptr<platform::FolderWatch> watch) {
  watch_ = std::make_unique<ProjectWatch>(std::move(watch));
}

// After a scan at generations 1 and 1, changed(false) makes them 2 and 1: projectOf scans again,
// while includeGraphOf still returns the old scan. Clearing setups_ ends every reference setupOf
// handed out.
void Projects::changed(bool includesMayChange) {
  ++generation_;
  if (includesMayChange) ++includesGeneration_;
  documents_.forgetTexts();
  setups_.clear();
}

const ProjectSetup& Projects::setupOf(const std::string& path) {
  const auto [at, isNew] = setups_.try_emplace(path);
  if (isNew) at->second = findProject(documents_.disk(), path, workspaceFolders_);
  return at->second;
}

// Files under one project file share its scan; the prefix keeps a main script's key apart from a
// project file's path.
std::string Projects::keyOf(const ProjectSetup& setup) {
  return setup.projectFile.empty() ? "main:" + setup.main : setup.projectFile;
}

ScannedProject& Projects::projectOf(const std::string& path) {
  const ProjectSetup& setup = setupOf(path);
  tellAboutProjectFile(setup);
  Scanned& scanned = projects_[keyOf(setup)];
  if (!scanned.project || scanned.generation != generation_) {
    // This ends references and pointers to the old scan, so none may be kept across changed() and
    // the next question.
    scanned.project.reset();  // the old scan's index is let go before the new one is built
    scanned.project = scanScripts(documents_.disk(), setup);
    // Stored after the scan returns: if it throws, the project stays empty and the next call scans
    // again.
    scanned.generation = generation_;
    scanned.includesGeneration = includesGeneration_;
    watchScannedFolders();
  }
  return *scanned.project;
}

// The scan returned may be older than the buffers' text, so its lines and declarations may be out
// of date.
ScannedProject* Projects::includeGraphOf(const std::string& path, bool scan) {
  const auto known = projects_.find(keyOf(setupOf(path)));
  if (known != projects_.end() && known->second.project &&
      known->second.includesGeneration == includesGeneration_)
    return known->second.project.get();
  return scan ? &projectOf(path) : nullptr;
}

std::vector<ScannedProject*> Projects::openProjects() {
  std::vector<std::string> paths;
  for (const auto& [uri, buffer] : documents_.buffers()) paths.push_back(buffer.path);
  // With no buffer open, the workspace folder's project file stands for the project.
  if (paths.empty())
    for (const std::string& folder : workspaceFolders_) {
      const std::string inside = folder.ends_with('/') ? folder : folder + "/";
      if (!setupOf(inside).projectFile.empty()) paths.push_back(inside);
    }
  std::vector<ScannedProject*> projects;
  for (const std::string& path : paths) {
    // Nothing in this loop raises generation_, so a second buffer of the same project gets the
    // same pointer and the earlier ones stay valid.
    ScannedProject* project = &projectOf(path);
    if (std::ranges::find(projects, project) == projects.end()) projects.push_back(project);
  }
  return projects;
}

void Projects::tellAboutProjectFile(const ProjectSetup& setup) {
  if (!setup.projectFile.empty()) return;
  const bool broken = !setup.problem.empty();
  const std::string message =
      broken ? setup.problem + "; " + setup.main + " is scanned as its own main script"
             : "No tarseldoc.toml was found beside " + setup.main +
                   " or above it, so each file is scanned as its own main script. `tarseldoc "
                   "init MAIN` writes one for the project's main script MAIN.";
  // Said once: the missing file for the first file without one, a broken one per message.
  if (!told_.insert(broken ? message : std::string("no project file")).second) return;
  tell_(broken, clientText(message));
}

std::string Projects::includedPath(const std::string& path, const IncludeAt& include) {
  return std::string(platform::folderPart(path)) + include.name;
}

std::string Projects::shownPath(const std::string& path, const ProjectSetup& setup) {
  std::string spelled = spelling(path);
  const std::string folder = platform::toDiskPath(setup.folder());
  if (!folder.empty() && spelled.starts_with(folder)) spelled.erase(0, folder.size());
  return clientText(spelled);
}

// ProjectWatch::watch replaces its whole list, so the folders of every kept scan are gathered, not
// just the new one's. The set's fixed order lets an unchanged list compare equal there and cost
// nothing.
void Projects::watchScannedFolders() {
  if (!watch_) return;
  std::set<std::string> folders(workspaceFolders_.begin(), workspaceFolders_.end());
  for (const auto& [key, scanned] : projects_) {
    if (!scanned.project) continue;
    if (!scanned.project->setup.projectFile.empty())
      folders.insert(platform::toDiskPath(scanned.project->setup.folder()));
    // Files in one folder as the scan spelled it are in one folder on the disk: one look each.
    std::set<std::string_view> spelled;
    for (const IndexedFile& file : scanned.project->index.files())
      if (spelled.insert(platform::folderPart(file.path)).second)
        folders.insert(
            platform::toDiskPath(std::string(platform::folderPart(spelling(file.path)))));
  }
  watch_->watch(std::vector<std::string>(folders.begin(), folders.end()));
}

}  // namespace tarsel::lsp
