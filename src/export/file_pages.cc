// One page per script file that lies in the main folder: its leading comment lines as the page
// title, then a section for each kind of declaration it holds.
#include <array>
#include <optional>
#include <unordered_map>

#include "export/export_run.h"
#include "platform/path.h"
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
  std::size_t shown = 0;
  if (run.ctx.addOn) {
    // The permalink sits in the heading, so that it shows where the reader looks.
    shown = run.declarationsShown++;
    const std::string_view id = run.ctx.addOn->anchor(shown);
    page.add("<h3 id=\"", id, "\">", tree.text(declaration), "<a class=\"permalink\" href=\"#", id,
             "\" title=\"Link to this declaration\">&para;</a>", run.ctx.addOn->headingLinks(shown),
             "</h3>");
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
  if (run.ctx.addOn) page.addLines(run.ctx.addOn->declarationLines(shown));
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
    return PagePlace{run.mainFolder + std::string(file.text), filePageName(file.text), {}};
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

// Tells the add-on of the declarations of one file, as its page shows them, or without path and
// page when no page shows them. Returns how many were told.
std::size_t declareFile(ExportRun& run, const FileEntry& file,
                        const std::optional<PagePlace>& place) {
  const model::ProjectTree& tree = run.ctx.tree;
  const std::string path = place ? place->source : std::string();
  const std::string page = place ? place->page : std::string();
  run.ctx.addOn->file(file.text, path, page);
  std::size_t told = 0;
  for (DeclarationKind kind : model::kAllDeclarationKinds) {
    const ProjectNode category = tree.categoryNode(file.node, kind);
    if (!run.ctx.settings.exports(kind) || !tree.hasChildren(category)) continue;
    const DetailRule rule = kSections[model::indexOf(kind)].rule;
    for (ProjectNode d = tree.firstChild(category); d.valid(); d = tree.nextSibling(d), ++told)
      run.ctx.addOn->declare(
          {tree.text(d), kind, file.text, path, page, shownComment(tree, rule, d)});
  }
  return told;
}

// Whether two file nodes hold the same declarations of the kinds exported, details and all: a
// file met under two paths does, two files that the tree only names alike need not.
bool sameDeclarations(ExportRun& run, ProjectNode a, ProjectNode b) {
  const model::ProjectTree& tree = run.ctx.tree;
  const auto sameTexts = [&](ProjectNode x, ProjectNode y) {
    if (tree.childCount(x) != tree.childCount(y)) return false;
    for (x = tree.firstChild(x), y = tree.firstChild(y); x.valid();
         x = tree.nextSibling(x), y = tree.nextSibling(y))
      if (tree.text(x) != tree.text(y)) return false;
    return true;
  };
  for (DeclarationKind kind : model::kAllDeclarationKinds) {
    if (!run.ctx.settings.exports(kind)) continue;
    const ProjectNode x = tree.categoryNode(a, kind), y = tree.categoryNode(b, kind);
    if (!sameTexts(x, y)) return false;
    for (ProjectNode dx = tree.firstChild(x), dy = tree.firstChild(y); dx.valid();
         dx = tree.nextSibling(dx), dy = tree.nextSibling(dy))
      if (!sameTexts(dx, dy)) return false;
  }
  return true;
}

}  // namespace

void writeFilePages(ExportRun& run) {
  if (run.places) {
    // Every script's page in its place, each file once: the ids follow in the order told.
    for (const FileEntry& file : run.files)
      if (const std::optional<PagePlace> place = placeOf(run, file))
        writeFilePage(run, file, *place);
    return;
  }
  for (std::size_t i = 0; i < run.files.size(); ++i) {
    const FileEntry& file = run.files[i];
    if (!file.present) continue;
    if (run.ctx.addOn) {
      if (run.firstShown[i] == ExportRun::kNotWritten) continue;
      run.declarationsShown = run.firstShown[i];
    }
    writeFilePage(run, file, *placeOf(run, file));
  }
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
  if (run.places) {
    // Every script has its place, one page for each file on disk: those with pages first, in
    // the order their ids are asked for; a file's other nodes are told once, on its page.
    for (const FileEntry& file : run.files)
      if (const std::optional<PagePlace> place = placeOf(run, file)) declareFile(run, file, place);
    for (const FileEntry& file : run.files)
      if (!placeOf(run, file) && !sharesPage(run, file)) declareFile(run, file, std::nullopt);
    return;
  }
  // A file met under several paths stands in the tree once for each of them, but it is one file
  // on disk: its declarations are told once, and every page of it shows the same ids. A page
  // written more than once shows the last file of its name, as without an add-on; the files told
  // so far are kept by what tells a file apart (its identity on disk, for one with a page), with
  // the index of their first declaration. Files of one name need not hold the same declarations:
  // the tree names a file without its folder.
  struct Told {
    std::size_t file, firstDeclaration;
  };
  std::unordered_map<std::string, std::vector<Told>> told;
  const auto toldBefore = [&](const std::string& key, std::size_t i) -> const Told* {
    for (const Told& earlier : told[key])
      if (sameDeclarations(run, run.files[earlier.file].node, run.files[i].node)) return &earlier;
    return nullptr;
  };
  std::unordered_map<std::string_view, std::size_t> lastOfName;
  for (std::size_t i = 0; i < run.files.size(); ++i)
    if (run.files[i].present) lastOfName[run.files[i].text] = i;
  run.firstShown.assign(run.files.size(), ExportRun::kNotWritten);
  std::vector<std::size_t> withoutPage;
  std::size_t shown = 0;
  // Those with pages first, in the order their ids are asked for.
  for (std::size_t i = 0; i < run.files.size(); ++i) {
    const FileEntry& file = run.files[i];
    if (!file.present) {
      withoutPage.push_back(i);
      continue;
    }
    const std::size_t last = lastOfName[file.text];
    if (i != last) {
      // Its page is written over by the last file of its name: the same file needs no entries
      // of its own, another one's declarations are kept without a page.
      if (!sameDeclarations(run, file.node, run.files[last].node)) withoutPage.push_back(i);
      continue;
    }
    const std::string source = run.mainFolder + std::string(file.text);
    const std::string key =
        "d" + run.ctx.disk.fileIdentity(source).value_or(platform::spellingKey(source));
    if (const Told* earlier = toldBefore(key, i)) {
      // The same file under a name that differs in letter case: a page of that name too, for
      // the navigation's link, with the same ids.
      run.firstShown[i] = earlier->firstDeclaration;
    } else {
      run.firstShown[i] = shown;
      told[key].push_back({i, shown});
      shown += declareFile(run, file, placeOf(run, file));
    }
  }
  for (const std::size_t i : withoutPage) {
    const std::string key = "s" + platform::spellingKey(run.files[i].text);
    if (toldBefore(key, i)) continue;
    told[key].push_back({i, 0});
    declareFile(run, run.files[i], std::nullopt);
  }
}

}  // namespace tarsel::site
