#include "export/export_site.h"

#include <unordered_map>

#include "export/export_run.h"
#include "platform/path.h"

namespace tarsel::site {

namespace {

// Whether a relative name never climbs above the folder it starts from.
bool climbsOut(std::string_view name) {
  const std::string path = platform::toDiskPath(name);
  if (path.empty() || path[0] == '/') return !path.empty();
  int depth = 0;
  std::size_t i = 0;
  while (i <= path.size()) {
    std::size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    const std::string_view part(path.data() + i, j - i);
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    i = j + 1;
  }
  return false;
}

// A UML picture that was chosen but is no file: the page goes without it, or is not written.
void noteMissingUmlPicture(ExportRun& run) {
  const model::DocumentationSettings& s = run.ctx.settings;
  static const std::string kNoneChosen = model::DocumentationSettings{}.umlImageFile;
  if (!s.includeUmlDiagram || s.umlImageFile.empty() || s.umlImageFile == kNoneChosen ||
      run.ctx.disk.isFile(s.umlImageFile))
    return;
  const std::string picture =
      "the UML picture \"" + s.umlImageFile + "\" " +
      (run.ctx.disk.isFolder(s.umlImageFile) ? "is a folder" : "does not exist");
  run.leaveOut(run.umlPageIncluded ? picture + ": uml.html shows none"
                                   : "uml.html is left out: " + picture);
}

// Where an add-on writes its files and pages: through the run, as the pages are.
class RunOutput : public SiteOutput {
 public:
  explicit RunOutput(ExportRun& run) : run_(run) {}
  void writeFile(std::string_view name, std::string_view bytes) override {
    writePieces(name, std::span<const std::string_view>(&bytes, 1));
  }
  void writePieces(std::string_view name, std::span<const std::string_view> pieces) override {
    makeFolderOf(name);
    run_.savePieces(name, pieces);
  }
  void writePage(std::string_view name, std::string_view title, std::string_view content) override {
    makeFolderOf(name);
    const model::DocumentationSettings& s = run_.ctx.settings;
    run_.openPage({title, title, "", s.headline}, name);
    run_.page.addLines(content);
    closeFrame(run_.page, navigationFor(run_.toRoot), s.footline);
    run_.savePage(name);
  }
  void copyTemplate(std::string_view name) override {
    run_.copyIn(run_.ctx.templateFolder + std::string(name), name, "index.html");
  }
  void note(std::string text) override { run_.leaveOut(std::move(text)); }

 private:
  // An add-on's files and pages may lie in folders of their own (the search index, the source
  // pages do).
  void makeFolderOf(std::string_view name) {
    const std::string_view folder = platform::folderPart(name);
    if (!folder.empty() && run_.staysInside(name))
      run_.ctx.disk.makeFolders(run_.exportFolder + std::string(folder));
  }
  // A page in a folder of the site links the navigation's pages from there.
  std::string_view navigationFor(std::string_view toRoot) {
    if (toRoot.empty()) return run_.navigation;
    if (run_.navigationBelowRoot != toRoot) {
      run_.navigationBelow = rebaseLinks(run_.navigation, toRoot);
      run_.navigationBelowRoot = toRoot;
    }
    return run_.navigationBelow;
  }

  ExportRun& run_;
};

// With settings.allFiles: every script the scan read gets its place. A scan that kept no paths
// (the option was off when it ran) leaves the site as without the option, and says so.
void placeEveryScript(ExportRun& run) {
  if (!run.ctx.settings.allFiles) return;
  if (!run.ctx.readScripts || run.ctx.readScripts->empty()) {
    run.leaveOut(
        "the pages of the scripts outside the main folder are left out: the scan that the export "
        "took kept no paths of its scripts (scan again with all_files on)");
    return;
  }
  run.places = placeScripts(*run.ctx.readScripts, run.mainFolder, run.ctx.disk);
  run.folders.emplace(run.places->pages);
}

}  // namespace

std::string_view ExportRun::navigationOf(std::string_view folder) {
  if (!folders) return navigation;
  const auto [it, added] = folderNavigation.try_emplace(std::string(folder));
  if (added)
    it->second = folders->navigation(
        folder, ctx.addOn ? ctx.addOn->navigationLines(toRootOf(folder)) : std::string(),
        umlPageIncluded);
  return it->second;
}

void ExportRun::openPage(FrameSlots slots, std::string_view name) {
  page.clear();
  std::string head, afterHeader;
  toRoot = toRootOf(name);
  slots.toRoot = toRoot;
  if (ctx.addOn) {
    head = ctx.addOn->headLines(toRoot);
    afterHeader = ctx.addOn->afterHeaderLines(toRoot);
    slots.headLines = head;
    slots.afterHeaderLines = afterHeader;
    slots.toRoot = toRoot;
  }
  openFrame(page, slots);
}

bool ExportRun::staysInside(std::string_view name) {
  if (climbsOut(name)) return false;
  const std::string_view folder = platform::folderPart(name);
  if (folder.empty()) return true;
  // A folder on the way may be a link that leads elsewhere.
  const std::string root = ctx.disk.canonicalFolder(exportFolder);
  const std::string where = ctx.disk.canonicalFolder(exportFolder + std::string(folder));
  return where.empty() || (!root.empty() && where.compare(0, root.size(), root) == 0);
}

void ExportRun::savePage(std::string_view name) {
  const auto pieces = page.pieces();
  savePieces(name, pieces);
}

void ExportRun::savePieces(std::string_view name, std::span<const std::string_view> pieces) {
  const std::string path = exportFolder + std::string(name);
  if (!staysInside(name))
    throw platform::FileError("Cannot write file", path, "it lies outside the export folder");
  ctx.disk.writePieces(path, pieces);
  written.emplace_back(name);
  // Between pages, never within one: a cancelled export leaves every page it wrote whole.
  if (ctx.progress) ctx.progress->step(path, 0);
  scan::stopIfCancelled(ctx.progress);
}

bool ExportRun::copyIn(std::string_view from, std::string_view name, std::string_view page) {
  const std::string to = exportFolder + std::string(name);
  const bool inside = staysInside(name);
  if (inside && ctx.disk.copyFile(from, to)) {
    written.emplace_back(name);
    return true;
  }
  std::string why;
  const std::string_view folder = platform::folderPart(name);
  if (!inside) {
    why = "it would lie outside the export folder";
  } else if (!folder.empty() && !ctx.disk.isFolder(exportFolder + std::string(folder))) {
    why = "the export folder has no folder \"" + std::string(folder) + "\" to hold it";
  } else {
    const std::optional<std::string> source = ctx.disk.fileIdentity(from);
    if (source && source == ctx.disk.fileIdentity(to)) return false;  // it lies there already
    why = "it could not be copied";
  }
  leaveOut(std::string(name) + " is not copied into the export folder: " + why + " (" +
           std::string(page) + " refers to it)");
  return false;
}

void ExportRun::leaveOut(std::string note) {
  if (notes.insert(note).second) ctx.leftOut.push_back(std::move(note));
}

void ExportRun::noteCaseClashes() {
  // Names are compared as Windows compares them; only the disk can tell whether this folder
  // does: two spellings that it takes for one file were written into the same file.
  std::unordered_map<std::string, std::string_view> lastSpelling;
  for (const std::string& name : written) {
    const auto [last, first] = lastSpelling.try_emplace(platform::spellingKey(name), name);
    if (first || last->second == name) continue;
    const std::optional<std::string> earlier =
        ctx.disk.fileIdentity(exportFolder + std::string(last->second));
    if (earlier && earlier == ctx.disk.fileIdentity(exportFolder + name))
      leaveOut(std::string(last->second) + " is left out: " + name +
               " was written over it, as the export folder does not tell letter case apart");
    last->second = name;
  }
}

bool umlPageIncluded(const model::DocumentationSettings& settings, platform::Disk& disk) {
  return settings.includeUmlDiagram && disk.isFile(settings.umlImageFile);
}

std::string findTemplateFolder(std::string_view chosen, platform::Disk& disk) {
  auto withSlash = [](std::string folder) {
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
    return folder;
  };
  if (!chosen.empty()) return withSlash(std::string(chosen));
  const std::string program = platform::programFolder();
  for (const std::string& folder : {program, withSlash(program + TARSEL_RELATIVE_TEMPLATES),
                                    withSlash(TARSEL_INSTALLED_TEMPLATES)})
    if (disk.isFile(folder + "doc.css")) return folder;
  return program;
}

ExportOutcome exportSite(ExportContext& ctx, FolderChooser& chooser) {
  const std::optional<std::string> folder = chooser.chooseFolder(kChooseFolderCaption, true);
  if (!folder) return ExportOutcome::Cancelled;
  return exportInto(ctx, *folder);
}

ExportOutcome exportInto(ExportContext& ctx, std::string_view folder) {
  ctx.disk.forgetListings();
  if (!ctx.disk.isFolder(folder)) return ExportOutcome::Cancelled;
  if (ctx.tree.nodeCount() == 0) {
    ctx.prompts.inform("Please click \"Extract excludes\" first!");
    return ExportOutcome::Refused;
  }

  ctx.leftOut.clear();
  ExportRun run{ctx, std::string(folder), ctx.settings.mainFolder(), false, {}, {}, {}, {}};
  if (run.exportFolder.back() != '/' && run.exportFolder.back() != '\\') run.exportFolder += '/';

  if (!ctx.disk.copyFolder(ctx.templateFolder + "img", run.exportFolder))
    ctx.prompts.inform("Image directory for the css could not be copied!");

  // The stylesheet is copied line by line, so its lines end in CR LF like every page's. Exported
  // into the template folder itself, it is left as it is.
  const std::string css = ctx.templateFolder + "doc.css";
  const platform::LineList cssLines = ctx.disk.readLines(css);
  if (ctx.disk.canonicalFolder(ctx.templateFolder) != ctx.disk.canonicalFolder(run.exportFolder)) {
    run.page.addLines(cssLines.text());
    run.savePage("doc.css");
  }

  // Nothing the navigation block reads changes while the export runs: build it once.
  run.umlPageIncluded =
      umlPageIncluded(ctx.settings, ctx.disk) || (ctx.extras && ctx.settings.includeUmlDiagram);
  run.files = fileEntries(ctx.tree, run.mainFolder, ctx.disk, ctx.progress);
  placeEveryScript(run);
  if (ctx.addOn) declareToAddOn(run);
  // A site with an add-on links every page as the add-on's own pages do; the default pages keep
  // their names' bytes, which a browser reading the page in the scripts' code page takes for
  // the file's own.
  if (run.folders)
    run.navigation = std::string(run.navigationOf(""));
  else
    run.navigation = navigationBlock(run.files, run.mainFolder, run.umlPageIncluded,
                                     ctx.addOn ? ctx.addOn->navigationLines("") : std::string(),
                                     ctx.addOn != nullptr);

  if (ctx.addOn) {
    RunOutput output(run);
    ctx.addOn->beforePages(output);
  }
  writeIndexPage(run);
  if (run.umlPageIncluded && ctx.extras)
    for (const SiteExtras::File& file : ctx.extras->files) {
      if (!run.staysInside(file.name))
        throw platform::FileError("Cannot write file", run.exportFolder + file.name,
                                  "it lies outside the export folder");
      ctx.disk.writeFile(run.exportFolder + file.name, file.bytes);
      run.written.push_back(file.name);
    }
  noteMissingUmlPicture(run);
  if (run.umlPageIncluded) writeUmlPage(run);
  writeFilePages(run);
  if (run.folders) writeFilesPage(run);
  if (ctx.addOn) {
    RunOutput output(run);
    ctx.addOn->finish(output);
  }
  run.noteCaseClashes();
  return ExportOutcome::Completed;
}

}  // namespace tarsel::site
