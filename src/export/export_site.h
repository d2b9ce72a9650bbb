// The export driver: copies the templates into the chosen folder and writes the pages in their
// fixed order: index, UML diagram, one page per script file.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/folder_chooser.h"
#include "model/declaration_kind.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/progress.h"
#include "scan/scan_state.h"
#include "scan/user_prompts.h"

namespace tarsel::site {

// What a capability beside the core adds to the UML page (the include graph does): files written
// into the export folder, and lines of HTML shown on the UML page, under the picture when one is
// chosen and in its place otherwise. With extras, the UML page is written even without a picture.
struct SiteExtras {
  struct File {
    std::string name;  // below the export folder
    std::string bytes;
  };
  std::vector<File> files;
  std::vector<std::string> umlLines;
};

// A declaration as the site shows it, told to a SiteAddOn before the pages are written.
struct SiteDeclaration {
  std::string_view name;  // the bytes the tree holds
  model::DeclarationKind kind;
  std::string_view file;     // as the tree names it
  std::string_view path;     // the script on disk; "" when its file has no page
  std::string_view page;     // its file's page; "" when there is none
  std::string_view summary;  // its comment as the page writes it; may be ""
};

// What the export hands a SiteAddOn at its end to write beside the pages. Every name is relative
// to the export folder and must stay inside it (platform::FileError otherwise).
class SiteOutput {
 public:
  virtual ~SiteOutput() = default;
  // A file of these bytes, left untouched when it holds them already.
  virtual void writeFile(std::string_view name, std::string_view bytes) = 0;
  // The same for bytes given as pieces, one after another: a big file built in parts is written
  // without being joined first.
  virtual void writePieces(std::string_view name, std::span<const std::string_view> pieces) {
    std::string bytes;
    for (const std::string_view piece : pieces) bytes += piece;
    writeFile(name, bytes);
  }
  // A page in the frame every page shares: `content` holds its lines, each ending in CR LF.
  virtual void writePage(std::string_view name, std::string_view title,
                         std::string_view content) = 0;
  // A file of the template folder, copied under its own name.
  virtual void copyTemplate(std::string_view name) = 0;
  // A note for the user, said with the files left out.
  virtual void note(std::string text) = 0;
};

// What a capability beside the core adds to every page of the site (the search does): lines in
// each page's head, lines after the header block, a block at the top of the navigation, an id
// and a permalink for each declaration, links in comments, and files written at the end. The
// export asks nothing of it unless ExportContext::addOn is set.
class SiteAddOn {
 public:
  virtual ~SiteAddOn() = default;
  // Told of each declaration the file pages show, in the order they are written, then of those
  // whose files have no page; all before the first page.
  virtual void declare(const SiteDeclaration& declaration) = 0;
  // Told first how many declarations will be told, so that room for them is made once.
  virtual void expect(std::size_t declarations) { (void)declarations; }
  // The id given to the n-th declaration told (from 0), which must have a page.
  virtual std::string_view anchor(std::size_t index) = 0;
  // Joined lines, each ending in CR LF; `toRoot` leads from the page to the export folder.
  virtual std::string headLines(std::string_view toRoot) = 0;
  virtual std::string afterHeaderLines(std::string_view toRoot) = 0;
  // `toRoot` as for headLines: the navigation of a page in a folder leads back from there.
  virtual std::string navigationLines(std::string_view toRoot) = 0;
  // A comment as a page shows it, with whatever links the add-on puts in: false when it leaves
  // the text as it is, true when `out` holds the text to write.
  virtual bool linkComment(std::string_view text, std::string_view toRoot, std::string& out) = 0;
  // After the last page.
  virtual void finish(SiteOutput& output) = 0;

  // The hooks below write nothing unless an add-on overrides them, so that the pages of an
  // add-on without them keep their bytes.
  // Told of each file node before its declarations (and so also of a file without any), those
  // with pages first; `path` and `page` are "" when the file has no page.
  virtual void file(std::string_view file, std::string_view path, std::string_view page) {
    (void)file, (void)path, (void)page;
  }
  // After every declaration was told and the navigation was built, before the first page: files
  // and pages written here come before the site's own.
  virtual void beforePages(SiteOutput& output) { (void)output; }
  // Markup after the permalink in the heading of the n-th declaration told (from 0).
  virtual std::string_view headingLinks(std::size_t index) {
    (void)index;
    return {};
  }
  // Lines after the n-th declaration's comment on its file page, each ending in CR LF.
  virtual std::string_view declarationLines(std::size_t index) {
    (void)index;
    return {};
  }
};

struct ExportContext {
  const model::ProjectTree& tree;
  const model::DocumentationSettings& settings;
  const std::vector<std::string>& searchFolders;  // from the last scan
  scan::UserPrompts& prompts;
  platform::Disk& disk;
  std::string templateFolder;          // holds "img" and "doc.css"; ends in a slash
  const SiteExtras* extras = nullptr;  // none: every page as without the capabilities
  // Told of each page written, asked after each whether to stop (scan::Cancelled).
  scan::Progress* progress = nullptr;
  SiteAddOn* addOn = nullptr;  // none: every page as without the capabilities
  // The scripts the scan read, with their paths: with settings.allFiles each gets a page in its
  // folder (see script_places.h). None, or none kept: the main folder's pages alone.
  const std::vector<scan::ReadScript>* readScripts = nullptr;
  // Filled by the export: each file that the site leaves out although it was asked for (a
  // picture that is not copied, a page another one was written over), with the reason. The
  // command line says them on standard error; the window shows what it always showed.
  std::vector<std::string> leftOut{};
};

enum class ExportOutcome {
  Cancelled,  // no existing folder was chosen: nothing written, nothing said
  Refused,    // no scan yet: the user was told, nothing written
  Completed
};

// "Export as html": asks the chooser for the folder, then exports into it. A file that cannot be
// read or written ends the export with platform::FileError; what was written before stays.
ExportOutcome exportSite(ExportContext& ctx, FolderChooser& chooser);
// The same into a folder already chosen; a folder that does not exist cancels.
ExportOutcome exportInto(ExportContext& ctx, std::string_view folder);

// Whether the UML page is written and linked: the option is on and the picture is a file.
bool umlPageIncluded(const model::DocumentationSettings& settings, platform::Disk& disk);

// Where the templates come from: `chosen` when given; else the running program's folder when it
// holds "doc.css"; else the installed data folder, found beside the program first (so that a
// moved installation works) and then where it was installed. Ends in a slash.
std::string findTemplateFolder(std::string_view chosen, platform::Disk& disk);

}  // namespace tarsel::site
