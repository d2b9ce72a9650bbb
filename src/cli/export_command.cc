// `tarseldoc export MAIN -o DIR [options]`: scans as `scan` does, then writes the site into DIR.
#include <optional>
#include <ostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/progress_line.h"
#include "cli/scan_command.h"
#include "export/export_site.h"
#include "model/declaration_kind.h"
#include "search/site_search.h"
#include "sources/source_pages.h"
#ifdef TARSEL_HAVE_GRAPH
#include "graph/graph_site.h"
#endif

namespace tarsel::cli {

namespace {

// Adds to the messages what the window leaves unsaid: which folder could not be copied, and why.
class ExportPrompts : public StreamPrompts {
 public:
  ExportPrompts(std::ostream& err, platform::Disk& disk, std::string templates, std::string output)
      : StreamPrompts(err, true),
        err_(err),
        disk_(disk),
        templates_(std::move(templates)),
        output_(std::move(output)) {}
  void inform(std::string_view text) override {
    StreamPrompts::inform(text);
    if (text != "Image directory for the css could not be copied!") return;
    const std::string img = templates_ + "img";
    err_ << "tarseldoc: the template picture folder \"" << img << "\" "
         << (disk_.isFolder(img) ? "could not be copied into \"" + output_ + "\""
                                 : std::string("does not exist"))
         << '\n';
  }

 private:
  std::ostream& err_;
  platform::Disk& disk_;
  std::string templates_, output_;
};

// The folder is given beforehand: the chooser answers with it.
class GivenFolder : public site::FolderChooser {
 public:
  explicit GivenFolder(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::string> chooseFolder(std::string_view, bool) override { return folder_; }

 private:
  std::string folder_;
};

}  // namespace

struct ExportMemory::Parts {
#ifdef TARSEL_HAVE_GRAPH
  graph::GraphMemory graph;
#endif
};

ExportMemory::ExportMemory() : parts_(std::make_unique<Parts>()) {}
ExportMemory::~ExportMemory() = default;

#ifdef TARSEL_HAVE_PREVIEW
namespace {
const OwnOption kOwn[] = {
    {"--watch", "", "export again whenever a file the export read changes", "Preview options"},
};
}  // namespace
const std::span<const OwnOption> kExportOwnOptions = kOwn;
#else
const std::span<const OwnOption> kExportOwnOptions;
#endif

int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              platform::Disk& disk, ExportMemory* memory) {
  CommandParser parser("export");
#ifdef TARSEL_HAVE_PREVIEW
  // Taken by the watch (runExportOrWatch); listed here too so that the help shows it.
  bool watch = false;
  parser.own("--watch", watch);
#endif
  if (auto code = parser.parse(args, out, err)) return *code;
  return exportProject(parser.project(), err, disk, memory);
}

int exportProject(ProjectOptions& project, std::ostream& err, platform::Disk& disk,
                  [[maybe_unused]] ExportMemory* memory, const std::string* into) {
  // `memory` keeps the include graph between a watch's exports; without the graph it goes unused.
  if (auto code = project.settle(
          err, disk, into ? ProjectOptions::kNeedsMain : ProjectOptions::kNeedsMainAndOutput))
    return *code;
  const project::ProjectSettings& values = project.settings().values;
  const std::string outputFolder = into ? *into : *values.output;

  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  // The texts come first, so that a missing file stops the export before anything is written.
  if (auto code = project.documentation(settings, err, disk)) return *code;
  try {
#ifdef TARSEL_HAVE_GRAPH
    std::optional<graph::GraphBuilder> graphBuilder;
    if (values.includeGraph && !settings.includeUmlDiagram)
      err << "tarseldoc: the include graph is not drawn: it goes on the UML page, which "
             "uml.enabled = false (--no-uml) leaves out\n";
    if (values.includeGraph && settings.includeUmlDiagram)
      graphBuilder.emplace(disk, settings.mainFile);
    if (int code = scanForCommand(values.wdl, tree, state, settings, err, disk,
                                  graphBuilder ? &*graphBuilder : nullptr))
      return code;
#else
    if (int code = scanForCommand(values.wdl, tree, state, settings, err, disk)) return code;
#endif
    // The scan names the project after the main script; a name given wins.
    if (values.projectName) settings.projectName = *values.projectName;
    disk.makeFolders(outputFolder);
    const std::string templates = site::findTemplateFolder(values.templates.value_or(""), disk);
    ExportPrompts exportPrompts(err, disk, templates, outputFolder);
    std::optional<ProgressLine> progress;
    if (showsProgress(err)) progress.emplace(err);
    PromptsBesideProgress prompts(exportPrompts, progress ? &*progress : nullptr);
    site::ExportContext ctx{tree, settings, state.searchFolders, prompts, disk, templates};
    ctx.progress = progress ? &*progress : nullptr;
    ctx.readScripts = &state.readScripts;
    std::optional<search::SiteSearch> siteSearch;
    std::optional<sources::SourcePages> sourcePages;
    sources::addToExport(ctx, siteSearch, sourcePages);
#ifdef TARSEL_HAVE_GRAPH
    // The graph never stops the export: a layout that fails is listed instead, and said so.
    graph::GraphSite graphSite;
    if (graphBuilder) {
      try {
        // Each picture is written as soon as it is laid out and let go of, so that a big
        // project's drawings are never all held at once.
        const std::string folder = outputFolder.back() == '/' ? outputFolder : outputFolder + '/';
        const graph::LayoutOptions layout =
            graph::chosenLayout(values.graphCache, values.graphQuickLayout);
        graphSite = graph::graphForSite(
            graphBuilder->finish(tree, nullptr, settings.allFiles ? &state.readScripts : nullptr),
            true, layout, disk, folder, memory ? &memory->parts().graph : nullptr);
        ctx.extras = &graphSite.extras;
      } catch (const std::exception& e) {
        graphSite.notes = {std::string("the include graph could not be drawn: ") + e.what()};
      }
      for (const std::string& note : graphSite.notes) err << "tarseldoc: " << note << '\n';
    }
#endif
    GivenFolder chooser(outputFolder);
    if (site::exportSite(ctx, chooser) != site::ExportOutcome::Completed) return kFailed;
    for (const std::string& note : ctx.leftOut) prompts.inform("tarseldoc: " + note);
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace tarsel::cli
