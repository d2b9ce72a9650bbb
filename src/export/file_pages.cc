// One page per script file that lies in the main folder: its leading comment lines as the page
// title, then a section for each kind of declaration it holds.
#include <array>
#include <optional>

#include "export/export_run.h"
#include "platform/text.h"

namespace tarsel::site {

namespace {

using model::DeclarationKind;
using model::ProjectNode;

enum class DetailRule { Comment, Value };

struct Section {
  std::string_view heading;
  DetailRule rule;
  std::string_view label;  // the value rule's label, ending in a blank
};

// One row per kind, in DeclarationKind order.
constexpr std::array<Section, model::kDeclarationKindCount> kSections = {{
    {"<h1>Functions</h1><br>", DetailRule::Comment, ""},
    {"<h1>Actions</h1><br>", DetailRule::Comment, ""},
    {"<h1>Panels</h1><br>", DetailRule::Comment, ""},
    {"<h1>Variables</h1><br>", DetailRule::Value, "<p>Initial value: "},
    {"<h1>Texts</h1><br>", DetailRule::Comment, ""},
    {"<h1>Views</h1><br>", DetailRule::Comment, ""},
    {"<h1>Bitmaps</h1><br>", DetailRule::Value, "<p>Image file: "},
    {"<h1>Strings</h1><br>", DetailRule::Value, "<p>Initial value: "},
}};

// The leading comment lines of a script. Only the start of the file is read, a little more each
// time until the lines' end is in it: a page needs the title, not the whole script.
platform::LineList titleLines(platform::Disk& disk, const std::string& path) {
  constexpr std::string_view kComment = "//";
  for (std::size_t limit = 4096;;
       limit = limit > platform::Disk::kWholeFile / 8 ? platform::Disk::kWholeFile : limit * 8) {
    const std::string start = disk.readStart(path, limit);
    if (start.size() < limit) return platform::LineList::leadingLines(start, kComment);
    if (auto lines = platform::LineList::leadingLinesOfStart(start, kComment))
      return std::move(*lines);
  }
}

bool isComment(std::string_view detail) {
  return platform::startsWith(detail, "//");
}

// The picture lines of a bitmap: the picture beside the main file, else every search folder that
// holds it; each one found is copied beside the page under the name the script gives it.
void addPictureLines(ExportRun& run, std::string_view imageFile, std::string_view page) {
  const std::string_view name =
      imageFile.size() >= 3 ? imageFile.substr(1, imageFile.size() - 2) : std::string_view{};
  platform::Disk& disk = run.ctx.disk;
  const std::string beside = run.mainFolder + std::string(name);
  if (disk.isFile(beside)) {
    run.page.add("<img src=\"", run.toRoot, name, "\">");
    run.copyIn(beside, name, page);
    return;
  }
  for (const std::string& folder : run.ctx.searchFolders) {
    const std::string source = folder + std::string(name);
    if (!disk.isFile(source)) continue;
    run.page.add("<img src=\"", run.toRoot, name, "\">");
    run.copyIn(source, name, page);
  }
}

// The comment the page shows under a declaration: the first detail for a kind with comments,
// the second for a kind with a value; "//" taken off.
std::string_view shownComment(const model::ProjectTree& tree, DetailRule rule,
                              ProjectNode declaration) {
  const std::size_t details = tree.childCount(declaration);
  if (details == 0 || (rule == DetailRule::Value && details != 2)) return {};
  ProjectNode node = tree.firstChild(declaration);
  if (rule == DetailRule::Value) node = tree.nextSibling(node);
  const std::string_view text = tree.text(node);
  return text.substr(std::min<std::size_t>(2, text.size()));
}

// A comment's paragraph, with the links an add-on puts in.
void addComment(ExportRun& run, std::string_view comment) {
  if (run.ctx.addOn && run.ctx.addOn->linkComment(comment, run.toRoot, run.linkedComment))
    comment = run.linkedComment;
  run.page.add("<p>", comment, "</p>");
}

void addDeclaration(ExportRun& run, DeclarationKind kind, ProjectNode declaration,
                    std::string_view pageName) {
  const model::ProjectTree& tree = run.ctx.tree;
  const Section& section = kSections[model::indexOf(kind)];
  Page& page = run.page;
  if (run.ctx.addOn) {
    // The permalink sits in the heading, so that it shows where the reader looks.
    const std::string_view id = run.ctx.addOn->anchor(run.declarationsShown++);
    page.add("<h3 id=\"", id, "\">", tree.text(declaration), "<a class=\"permalink\" href=\"#", id,
             "\" title=\"Link to this declaration\">&para;</a></h3>");
  } else {
    page.add("<h3>", tree.text(declaration), "</h3>");
  }
  const std::size_t details = tree.childCount(declaration);
  if (details > 0) {
    const ProjectNode first = tree.firstChild(declaration);
    const std::string_view firstText = tree.text(first);
    if (section.rule == DetailRule::Comment) {
      addComment(run, shownComment(tree, section.rule, declaration));
    } else {
      if (!isComment(firstText)) {
        page.add(section.label, firstText, "</p>");
        if (kind == DeclarationKind::Bitmaps && run.ctx.settings.showBitmaps)
          addPictureLines(run, firstText, pageName);
      }
      if (details == 2) addComment(run, shownComment(tree, section.rule, declaration));
    }
  }
  page.add("<br>");
}

// Where a file's page goes and what it is made from.
struct PagePlace {
  std::string source;  // the script on disk
  std::string page;    // below the export folder
  std::string_view folder;
};

// The page of a file node: in the main folder without the option; with it, the place of the
// file it was read from, for the first node of that file only. None: no page.
std::optional<PagePlace> placeOf(const ExportRun& run, const FileEntry& file) {
  if (!run.places) {
    if (!file.present) return std::nullopt;
    return PagePlace{run.mainFolder + std::string(file.text), std::string(file.text) + ".html", {}};
  }
  const auto at = run.places->pageOfNode.find(file.node.id());
  if (at == run.places->pageOfNode.end()) return std::nullopt;
  const PlacedScript& placed = run.places->pages[at->second];
  if (placed.node != file.node) return std::nullopt;
  return PagePlace{placed.path, placed.page, placed.folder};
}

// Whether a node shares the page of another node of the same file, its declarations told there.
bool sharesPage(const ExportRun& run, const FileEntry& file) {
  if (!run.places) return false;
  const auto at = run.places->pageOfNode.find(file.node.id());
  return at != run.places->pageOfNode.end() && run.places->pages[at->second].node != file.node;
}

void writeFilePage(ExportRun& run, const FileEntry& file, const PagePlace& place) {
  const model::DocumentationSettings& s = run.ctx.settings;
  const model::ProjectTree& tree = run.ctx.tree;
  const std::string& source = place.source;
  const std::string& pageName = place.page;
  Page& page = run.page;
  if (!place.folder.empty() && run.staysInside(pageName))
    run.ctx.disk.makeFolders(run.exportFolder + std::string(place.folder));
  run.openPage({file.text, file.text, source, s.headline}, pageName);

  if (s.exportPageTitles) {
    const platform::LineList lines = titleLines(run.ctx.disk, source);
    for (std::size_t i = 0; i < lines.size(); ++i) page.add(lines[i].substr(2));
    page.add("<br><br>");
  }

  for (DeclarationKind kind : model::kAllDeclarationKinds) {
    const ProjectNode category = tree.categoryNode(file.node, kind);
    if (!s.exports(kind) || !tree.hasChildren(category)) continue;
    page.add(kSections[model::indexOf(kind)].heading);
    page.add("<hr>");
    for (ProjectNode d = tree.firstChild(category); d.valid(); d = tree.nextSibling(d))
      addDeclaration(run, kind, d, pageName);
  }

  closeFrame(page, run.navigationOf(place.folder), s.footline);
  run.savePage(pageName);
}

// Tells the add-on of the declarations of one file, as its page shows them.
void declareFile(ExportRun& run, const FileEntry& file, const std::optional<PagePlace>& place) {
  const model::ProjectTree& tree = run.ctx.tree;
  const std::string path = place ? place->source : std::string();
  const std::string page = place ? place->page : std::string();
  for (DeclarationKind kind : model::kAllDeclarationKinds) {
    const ProjectNode category = tree.categoryNode(file.node, kind);
    if (!run.ctx.settings.exports(kind) || !tree.hasChildren(category)) continue;
    const DetailRule rule = kSections[model::indexOf(kind)].rule;
    for (ProjectNode d = tree.firstChild(category); d.valid(); d = tree.nextSibling(d))
      run.ctx.addOn->declare(
          {tree.text(d), kind, file.text, path, page, shownComment(tree, rule, d)});
  }
}

}  // namespace

void writeFilePages(ExportRun& run) {
  for (const FileEntry& file : run.files)
    if (const std::optional<PagePlace> place = placeOf(run, file)) writeFilePage(run, file, *place);
}

void writeFilesPage(ExportRun& run) {
  const model::DocumentationSettings& s = run.ctx.settings;
  run.openPage({"Files", "Files", "", s.headline}, kFilesPage);
  run.page.addLines(run.folders->filesPageContent());
  closeFrame(run.page, run.navigation, s.footline);
  run.savePage(kFilesPage);
}

void declareToAddOn(ExportRun& run) {
  const model::ProjectTree& tree = run.ctx.tree;
  std::size_t count = 0;
  for (const FileEntry& file : run.files)
    for (DeclarationKind kind : model::kAllDeclarationKinds)
      if (run.ctx.settings.exports(kind))
        count += tree.childCount(tree.categoryNode(file.node, kind));
  run.ctx.addOn->expect(count);
  // Those with pages first, in the order their ids are asked for; a file's other nodes are told
  // once, on its page.
  for (const FileEntry& file : run.files)
    if (const std::optional<PagePlace> place = placeOf(run, file)) declareFile(run, file, place);
  for (const FileEntry& file : run.files)
    if (!placeOf(run, file) && !sharesPage(run, file)) declareFile(run, file, std::nullopt);
}

}  // namespace tarsel::site
