/*
 * Runs a whole scan: it checks the main file, resets the tree and the scan state, places the main
 * file's declarations, takes in the .wdl file of the same name if the user agrees, and then hands
 * the main file's lines to extractIncludes. The order matters, because the .wdl file's path lines
 * fill searchFolders before the includes are followed. A missing main file ends the scan before
 * anything in the tree or state is cleared.
 */
#include "scan/scan_project.h"

#include "platform/path.h"
#include "platform/text.h"
#include "scan/discovery.h"
#include "scan/extract.h"

namespace tarsel::scan {

namespace {

// A text less its last two characters ("main.c" -> "main"); empty when it has two or fewer.
std::string_view lessLastTwo(std::string_view text) {
  // Exactly two characters are dropped whatever they are, so this suits one-letter extensions such
  // as ".c".
  return text.size() > 2 ? text.substr(0, text.size() - 2) : std::string_view{};
}

void takeInWdlFile(ScanContext& ctx) {
  const std::string& mainFile = ctx.settings.mainFile;
  const std::string wdlPath = wdlPathFor(mainFile);
  if (!ctx.disk.isFile(wdlPath)) return;
  if (!ctx.prompts.confirm("There exists a \".wdl\" file. Do you want to include it?")) return;
  const std::string wdlName = std::string(lessLastTwo(platform::fileNamePart(mainFile))) + ".wdl";
  // The file is looked for again once the question is answered, and a missing one is now reported
  // instead of passed over silently.
  if (!ctx.disk.isFile(wdlPath)) {
    ctx.prompts.inform(wdlName + " was not found!");
    return;
  }
  const platform::LineList lines = ctx.disk.readLines(wdlPath);
  if (ctx.observer) ctx.observer->fileRead(wdlPath, lines.size());
  const std::string mainFolder = ctx.settings.mainFolder();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (isPathLine(lines[i]))
      ctx.state.searchFolders.push_back(searchFolderOf(mainFolder, lines[i]));
  const model::ProjectNode node = ctx.tree.addFileNode(ctx.tree.codeSection(), wdlName);
  extractDeclarations(ctx, wdlPath, lines, node);
  if (ctx.placedFiles) ctx.placedFiles->filePlaced(node);
}

}  // namespace

std::string wdlPathFor(std::string_view mainFile) {
  return std::string(lessLastTwo(mainFile)) + ".wdl";
}

bool isPathLine(std::string_view line) {
  return platform::startsWith(line, "path");
}

std::string searchFolderOf(std::string_view mainFolder, std::string_view pathLine) {
  // The 7th character up to, not including, the last two: the name in «path "name";».
  const auto end = static_cast<std::ptrdiff_t>(pathLine.size()) - 1;
  // For «path "abc";» the size is 11 and end is 10, so characters 7 to 9, "abc", are taken and the
  // result is mainFolder, "abc" and a backslash. Nothing is put between the first two, so
  // mainFolder must bring its own closing separator.
  std::string folder(mainFolder);
  folder += platform::between(pathLine, 7, end);
  folder += '\\';
  return folder;
}

ScanOutcome scanProject(ScanContext& ctx) {
  ctx.disk.forgetListings();
  const std::string mainFile = ctx.settings.mainFile;
  if (!ctx.disk.isFile(mainFile)) {
    ctx.prompts.inform("Files does not exist!");
    return ScanOutcome::Refused;
  }

  model::ProjectTree& tree = ctx.tree;
  tree.clear();
  const model::ProjectNode project = tree.addRoot(lessLastTwo(platform::fileNamePart(mainFile)));
  const model::ProjectNode header = tree.addChild(project, "Header");
  const model::ProjectNode code = tree.addChild(project, "Code");
  tree.setSkeleton(project, header, code);

  ctx.state.knownFiles.clear();
  ctx.state.searchFolders.clear();
  ctx.state.readScripts.clear();
  ctx.state.statistics = ScanStatistics{};
  // The main file is the first code file, so the count starts at 1.
  ctx.state.statistics.codeFiles = 1;

  // The main file is read once, for its declarations and for its directives.
  const model::ProjectNode mainNode = tree.addFileNode(code, platform::fileNamePart(mainFile));
  platform::LineList mainLines = ctx.disk.readLines(mainFile);
  if (ctx.progress) ctx.progress->step(mainFile, static_cast<std::int64_t>(mainLines.size()));
  if (ctx.observer) ctx.observer->fileRead(mainFile, mainLines.size());
  extractDeclarations(ctx, mainFile, mainLines, mainNode);
  if (ctx.placedFiles) ctx.placedFiles->filePlaced(mainNode);

  takeInWdlFile(ctx);

  // The size has to be read before the next statement moves mainLines away.
  raise(ctx.state.statistics.lines, static_cast<std::int64_t>(mainLines.size()));
  extractIncludes(ctx, mainFile, std::move(mainLines));

  tree.expandAll(project);
  // The root was the first node added after the clear, so node 0 carries the main file's name less
  // its extension.
  ctx.settings.projectName = std::string(tree.text(tree.nodeAt(0)));
  return ScanOutcome::Completed;
}

}  // namespace tarsel::scan
