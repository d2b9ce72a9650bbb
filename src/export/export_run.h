// What the page writers of one export share: the chosen folder, the navigation block built once,
// the page being built, and the one way a page or a copy reaches the export folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "export/export_site.h"
#include "export/page.h"
#include "export/page_frame.h"
#include "export/script_places.h"
#include "export/site_folders.h"

namespace tarsel::site {

struct ExportRun {
  ExportContext& ctx;
  std::string exportFolder;  // ends in a slash
  std::string mainFolder;
  bool umlPageIncluded = false;
  std::vector<FileEntry> files;
  std::string navigation;
  Page page;
  std::vector<std::string> written{};       // the names written into the export folder, in order
  std::unordered_set<std::string> notes{};  // those in ctx.leftOut
  // With an add-on: the declarations given ids so far, and the way from the page being built to
  // the export folder.
  std::size_t declarationsShown = 0;
  std::string toRoot{};
  std::string linkedComment{};  // a comment with the add-on's links, while it is added
  // The navigation block as pages in a folder of the site link it, made when first needed.
  std::string navigationBelow{};
  std::string navigationBelowRoot{};  // the way back to the export folder that it was made for
  // With an add-on, for each file: the add-on's index of the first declaration its page shows,
  // or kNotWritten when no page is written for it (a file without one, or one whose page
  // another file of the same name writes).
  static constexpr std::size_t kNotWritten = SIZE_MAX;
  std::vector<std::size_t> firstShown{};
  // With settings.allFiles: where each script's page goes, the site's folders, and the
  // navigation block of each folder, built when its first page is written.
  std::optional<ScriptPlaces> places{};
  std::optional<SiteFolders> folders{};
  std::unordered_map<std::string, std::string> folderNavigation{};

  // The navigation block of the pages in `folder` (the export folder's is `navigation`).
  std::string_view navigationOf(std::string_view folder);

  // Clears the page and opens its frame, with what the add-on adds to a page named `name`.
  void openPage(FrameSlots slots, std::string_view name);

  // Saves the page as `name` in the export folder, replacing a file there (throws FileError).
  // A name that would land outside the export folder is refused with FileError.
  void savePage(std::string_view name);
  // The same for bytes given as pieces, written one after another without being joined.
  void savePieces(std::string_view name, std::span<const std::string_view> pieces);
  // Copies a file into the export folder as `name`; false when it could not, or when `name`
  // would land outside the export folder. A copy not made is noted as left out, with the page
  // that refers to it, unless the file lies there already.
  bool copyIn(std::string_view from, std::string_view name, std::string_view page);
  // Notes a file left out, each once.
  void leaveOut(std::string note);
  // Notes each page or copy written over another whose name differs only in letter case, where
  // the export folder takes the two names for one file.
  void noteCaseClashes();
  // Whether `name`, taken below the export folder, stays inside it (links included).
  bool staysInside(std::string_view name);
};

void writeIndexPage(ExportRun& run);
void writeUmlPage(ExportRun& run);
void writeFilePages(ExportRun& run);
// With settings.allFiles: files.html, the list of every file by folder.
void writeFilesPage(ExportRun& run);
// Tells the add-on of every declaration the site shows, in the order writeFilePages writes them.
void declareToAddOn(ExportRun& run);

}  // namespace tarsel::site
