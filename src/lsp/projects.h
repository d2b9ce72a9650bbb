// The projects the open buffers belong to: their set-ups (found from the project file), their
// scans through the editor's view of the disk, and the server's own watch of their folders. A
// change of a file marks every scan as old; the next question scans again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lsp/documents.h"
#include "lsp/project_watch.h"
#include "lsp/script_project.h"
#include "lsp/script_text.h"

namespace tarsel::lsp {

class Projects {
 public:
  // `tell` shows the editor a message about a project file: an error, or information.
  using Tell = std::function<void(bool error, const std::string& message)>;
  Projects(Documents& documents, Tell tell) : documents_(documents), tell_(std::move(tell)) {}

  void setWorkspaceFolders(std::vector<std::string> folders) {
    workspaceFolders_ = std::move(folders);
  }
  // From now on the server watches the scanned folders itself.
  void watchWith(std::unique_ptr<platform::FolderWatch> watch);
  // Whether the server's own watch saw a change since the last call.
  bool takeWatchedChange() { return watch_ && watch_->takeChanged(); }

  // A file changed. `includesMayChange` false: only the text between the directives of a buffer
  // changed, and the include graph is as it was.
  void changed(bool includesMayChange = true);
  // Raised by every change that may move an include; a result that depends on the include graph
  // and on no file's text is good while it stays.
  std::uint64_t includesGeneration() const { return includesGeneration_; }

  // findProject's answer for the file, kept until the next change of a file: a hover would
  // otherwise read the project file again.
  const ProjectSetup& setupOf(const std::string& path);
  // The project's scan, new when a file changed since the last.
  ScannedProject& projectOf(const std::string& path);
  // The project's last scan while no directive changed since it, else a new one when `scan`
  // (none without): enough for the include graph.
  ScannedProject* includeGraphOf(const std::string& path, bool scan);
  // The projects of the open buffers, each once; the workspace folder's when none is open.
  std::vector<ScannedProject*> openProjects();
  // Says once that the file has no project file, or that its project file is broken.
  void tellAboutProjectFile(const ProjectSetup& setup);

  // The file an include directive of the file at `path` leads to, by the scan's rule: the name as
  // written, after the including file's folder.
  static std::string includedPath(const std::string& path, const IncludeAt& include);
  // The path as the disk spells it, and as the editor's messages show it: from the project's
  // folder.
  std::string spelling(const std::string& path) { return documents_.disk().spelling(path); }
  std::string shownPath(const std::string& path, const ProjectSetup& setup);

 private:
  struct Scanned {
    std::unique_ptr<ScannedProject> project;
    std::uint64_t generation = 0;
    std::uint64_t includesGeneration = 0;
  };
  static std::string keyOf(const ProjectSetup& setup);
  // The folders of every file the scans read, for the server's own watch.
  void watchScannedFolders();

  Documents& documents_;
  Tell tell_;
  std::vector<std::string> workspaceFolders_;
  std::map<std::string, Scanned> projects_;     // by project file, or by main script
  std::uint64_t generation_ = 1;                // raised by every change of a file
  std::uint64_t includesGeneration_ = 1;        // raised by every change that may move includes
  std::map<std::string, ProjectSetup> setups_;  // by file, since the last change
  std::set<std::string> told_;                  // the messages about project files shown once
  std::unique_ptr<ProjectWatch> watch_;
};

}  // namespace tarsel::lsp
