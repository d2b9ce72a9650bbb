// What the server knows of the scripts: the editor's open buffers, the projects they belong to
// and their scans, and the answers built from them (hover, definition, document symbols, the
// diagnostics of missing includes). The scans go through an overlay of the disk, so unsaved
// buffers count; a change marks every project for a new scan at the next question.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "lsp/overlay_disk.h"
#include "lsp/positions.h"
#include "lsp/project_watch.h"
#include "lsp/script_project.h"
#include "lsp/script_text.h"
#include "lsp/server.h"
#include "platform/line_list.h"

namespace tarsel::lsp {

class Workspace {
 public:
  // Registers its handlers with the server; reads through `disk`, and writes nothing. When the
  // editor cannot tell of changed files, `makeWatch` gives the watch the server keeps itself.
  using WatchMaker = std::function<std::unique_ptr<platform::FolderWatch>()>;
  Workspace(Server& server, platform::Disk& disk, WatchMaker makeWatch = {});

 private:
  struct Document {
    std::string path;
    std::string text;
  };
  struct Scanned {
    std::unique_ptr<ScannedProject> project;
    std::uint64_t generation = 0;
    std::uint64_t includesGeneration = 0;
  };
  struct FileText {
    platform::LineList lines;
    ByteEncoding encoding;
  };
  // A place the editor asks about, in the file's bytes.
  struct Asked {
    std::string path;
    const FileText* text;
    std::size_t line = 0, byte = 0;
  };

  void initialize(const nlohmann::json& params, nlohmann::json& capabilities);
  void opened(const nlohmann::json& params);
  void changed(const nlohmann::json& params);
  void closed(const nlohmann::json& params);
  void filesChanged();
  nlohmann::json hover(const nlohmann::json& params);
  nlohmann::json definition(const nlohmann::json& params);
  nlohmann::json documentSymbols(const nlohmann::json& params);
  nlohmann::json workspaceSymbols(const nlohmann::json& params);
  nlohmann::json completion(const nlohmann::json& params);
  nlohmann::json includeCompletion(const std::string& path, std::string_view typed);
  nlohmann::json references(const nlohmann::json& params);

  std::string pathOf(const nlohmann::json& textDocument) const;
  // The file's lines as the editor has them: its buffer, else the disk's file; none when neither.
  // Kept until the next change of a file, or until the kept files outgrow kMostTextBytes.
  const FileText* textOf(const std::string& path);
  // Forgets the files read when they hold more than kMostTextBytes: the texts that textOf gave
  // out are gone then, so it is called only where none of them is held.
  static constexpr std::size_t kMostTextBytes = 8 << 20;
  void forgetTextsOverBudget();
  void forgetTexts();
  std::optional<Asked> asked(const nlohmann::json& params);
  ScannedProject& projectOf(const std::string& path);
  // findProject's answer for the file, kept until the next change of a file: a hover would
  // otherwise read the project file again.
  const ProjectSetup& setupOf(const std::string& path);
  // The project's last scan while no directive changed since it, else a new one when `scan`
  // (none without): enough for the include graph.
  ScannedProject* includeGraphOf(const std::string& path, bool scan);
  // The projects of the open buffers, each once; the workspace folder's when none is open.
  std::vector<ScannedProject*> openProjects();
  // The file an include directive of the file at `path` leads to, by the scan's rule: the name as
  // written, after the including file's folder.
  std::string includedPath(const std::string& path, const IncludeAt& include) const;
  bool exists(const std::string& path) { return overlay_.isFile(path); }
  // The path as the disk spells it, and as the editor's messages show it.
  std::string diskSpelling(const std::string& path);
  std::string shownPath(const std::string& path, const ProjectSetup& setup);

  nlohmann::json range(const std::string& path, BytePlace start, BytePlace end);
  nlohmann::json nameLocation(const IndexedDeclaration& d, const ScannedProject& project);
  std::string declarationText(const IndexedDeclaration& d, ScannedProject& project);
  std::string includeText(const std::string& path, const IncludeAt& include,
                          const ProjectSetup& setup);
  void publishDiagnostics();
  // A buffer's diagnostics in their three parts, kept apart so that the cycles found by a later
  // scan join the rest without working it out again. `cycles` is the number of cycles found, or
  // kNoGraph when there was no include graph without a scan and `scan` is false.
  static constexpr std::size_t kNoGraph = SIZE_MAX;
  struct Diagnostics {
    nlohmann::json missing = nlohmann::json::array();  // includes that are not found
    nlohmann::json cycle = nlohmann::json::array();
    nlohmann::json undocumented = nlohmann::json::array();
    std::size_t cycles = 0;
    nlohmann::json all() const;
  };
  Diagnostics diagnosticsOf(const Document& document, bool scan);
  std::size_t addCycleDiagnostics(const Document& document, const FileText& text, bool scan,
                                  nlohmann::json& out);
  void addUndocumentedDiagnostics(const Document& document, const FileText& text,
                                  nlohmann::json& out);
  void tellAboutProjectFile(const ProjectSetup& setup);
  // `includesMayChange` false: only the text between the directives of a buffer changed.
  void changedAll(bool includesMayChange = true);
  // The folders of every file the scans read, for the server's own watch.
  void watchScannedFolders();

  Server& server_;
  OverlayDisk overlay_;
  WatchMaker makeWatch_;
  std::vector<std::string> workspaceFolders_;
  std::map<std::string, Document> documents_;   // by URI
  std::map<std::string, Scanned> projects_;     // by project file, or by main script
  std::uint64_t generation_ = 1;                // raised by every change of a file
  std::uint64_t includesGeneration_ = 1;        // raised by every change that may move includes
  std::map<std::string, FileText> texts_;       // files read since the last change
  std::size_t textBytes_ = 0;                   // the bytes of those files
  std::map<std::string, ProjectSetup> setups_;  // by file, since the last change
  std::set<std::string> told_;                  // the messages about project files shown once
  // Without the editor's word on changed files, the server's own watch of the projects' folders.
  std::unique_ptr<ProjectWatch> watch_;
};

}  // namespace tarsel::lsp
