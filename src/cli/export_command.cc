// `tarseldoc export MAIN -o DIR [options]`: scans as `scan` does, then writes the site into DIR.
#include <optional>
#include <ostream>

#include "cli/cli.h"
#include "cli/progress_line.h"
#include "cli/scan_command.h"
#include "export/export_site.h"
#include "model/declaration_kind.h"

namespace tarsel::cli {

namespace {

using model::DeclarationKind;

struct ExportOptions {
  ScanOptions scan;
  std::string outputFolder;
  std::optional<std::string> projectName;
  std::optional<std::string> headline, footline;
  std::optional<std::string> descriptionFile, teamFile, umlDescriptionFile;
  std::optional<std::string> umlImage;
  std::string templates;
  bool uml = true;
  bool pageTitles = true;
  bool showBitmaps = false;
  std::vector<DeclarationKind> leftOut;
};

// The flags that leave one kind of declaration off the file pages.
constexpr std::pair<std::string_view, DeclarationKind> kKindFlags[] = {
    {"--no-functions", DeclarationKind::Functions}, {"--no-actions", DeclarationKind::Actions},
    {"--no-panels", DeclarationKind::Panels},       {"--no-variables", DeclarationKind::Variables},
    {"--no-texts", DeclarationKind::Texts},         {"--no-views", DeclarationKind::Views},
    {"--no-bitmaps", DeclarationKind::Bitmaps},     {"--no-strings", DeclarationKind::Strings}};

// Parses the arguments; returns an empty text or the problem with them.
std::string parse(const std::vector<std::string>& args, ExportOptions& o, bool& help) {
  bool haveMain = false;
  bool optionsEnded = false;
  // Options that take a value, and where the value goes.
  const std::pair<std::string_view, std::optional<std::string>*> valued[] = {
      {"--project-name", &o.projectName},
      {"--headline", &o.headline},
      {"--footline", &o.footline},
      {"--description-file", &o.descriptionFile},
      {"--team-file", &o.teamFile},
      {"--uml-image", &o.umlImage},
      {"--uml-description-file", &o.umlDescriptionFile}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      if (arg == "--help" || arg == "-h") {
        help = true;
        return {};
      }
      std::string problem;
      if (takeScanOption(args, i, o.scan, problem)) {
        if (!problem.empty()) return problem;
        continue;
      }
      // --option=value is taken like --option value.
      std::string name = arg, value;
      bool inlineValue = false;
      if (const auto eq = arg.find('='); eq != std::string::npos && arg.rfind("--", 0) == 0) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
        inlineValue = true;
      }
      auto takeValue = [&](std::string& into) -> bool {
        if (inlineValue) {
          into = value;
          return true;
        }
        if (i + 1 >= args.size()) return false;
        into = args[++i];
        return true;
      };
      if (name == "-o" || name == "--output") {
        if (!takeValue(o.outputFolder)) return name + " needs a folder";
        continue;
      }
      if (name == "--templates") {
        if (!takeValue(o.templates)) return name + " needs a folder";
        continue;
      }
      bool known = false;
      for (const auto& [option, target] : valued) {
        if (name != option) continue;
        std::string v;
        if (!takeValue(v)) return name + " needs a value";
        *target = v;
        known = true;
      }
      if (known) continue;
      if (inlineValue) return "unknown option '" + arg + "'";
      if (arg == "--no-uml") {
        o.uml = false;
        continue;
      }
      if (arg == "--no-page-titles") {
        o.pageTitles = false;
        continue;
      }
      if (arg == "--show-bitmaps") {
        o.showBitmaps = true;
        continue;
      }
      for (const auto& [flag, kind] : kKindFlags)
        if (arg == flag) {
          o.leftOut.push_back(kind);
          known = true;
        }
      if (known) continue;
      return "unknown option '" + arg + "'";
    }
    if (haveMain) return "more than one main file given";
    o.scan.mainFile = arg;
    haveMain = true;
  }
  if (!haveMain) return "export needs the main file";
  if (o.outputFolder.empty()) return "export needs the output folder: -o DIR";
  return {};
}

std::vector<std::string> readList(platform::Disk& disk, const std::string& path) {
  const platform::LineList lines = disk.readLines(path);
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) out.emplace_back(lines[i]);
  return out;
}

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

int runExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              platform::Disk& disk) {
  ExportOptions o;
  bool help = false;
  if (const std::string problem = parse(args, o, help); !problem.empty()) {
    printUsageError(err, problem);
    return kUsage;
  }
  if (help) {
    out << usageText();
    return kOk;
  }

  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  try {
    // The texts come first, so that a missing file stops the export before anything is written.
    if (o.descriptionFile) settings.projectDescription = readList(disk, *o.descriptionFile);
    if (o.teamFile) settings.team = readList(disk, *o.teamFile);
    if (o.umlDescriptionFile) settings.umlDescription = readList(disk, *o.umlDescriptionFile);

    if (int code = scanForCommand(o.scan, tree, state, settings, err, disk)) return code;

    if (o.projectName) settings.projectName = *o.projectName;
    if (o.headline) settings.headline = *o.headline;
    if (o.footline) settings.footline = *o.footline;
    if (o.umlImage) settings.umlImageFile = *o.umlImage;
    settings.includeUmlDiagram = o.uml;
    settings.exportPageTitles = o.pageTitles;
    for (DeclarationKind kind : o.leftOut) settings.setExports(kind, false);
    settings.showBitmaps = o.showBitmaps;

    disk.makeFolders(o.outputFolder);
    const std::string templates = site::findTemplateFolder(o.templates, disk);
    ExportPrompts exportPrompts(err, disk, templates, o.outputFolder);
    std::optional<ProgressLine> progress;
    if (showsProgress(err)) progress.emplace(err);
    PromptsBesideProgress prompts(exportPrompts, progress ? &*progress : nullptr);
    site::ExportContext ctx{tree, settings, state.searchFolders, prompts, disk, templates};
    ctx.progress = progress ? &*progress : nullptr;
    GivenFolder chooser(o.outputFolder);
    if (site::exportSite(ctx, chooser) != site::ExportOutcome::Completed) return kFailed;
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return kOk;
}

}  // namespace tarsel::cli
