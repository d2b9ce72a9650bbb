#include "cli/project_options.h"

#include <ostream>

#include "cli/cli.h"
#include "project/project_file.h"

namespace tarsel::cli {

using project::Key;
using project::Origin;

namespace {

// The flags that show or leave off one kind of declaration on the file pages.
constexpr std::string_view kKindFlags[model::kDeclarationKindCount] = {
    "--functions,!--no-functions", "--actions,!--no-actions", "--panels,!--no-panels",
    "--variables,!--no-variables", "--texts,!--no-texts",     "--views,!--no-views",
    "--bitmaps,!--no-bitmaps",     "--strings,!--no-strings"};

// What an option that lacks its value says, as the command line has always said it.
std::string missingValue(const std::string& typed) {
  if (typed == "--wdl") return "--wdl needs yes or no";
  if (typed == "-o" || typed == "--output" || typed == "--templates")
    return typed + " needs a folder";
  if (typed == "--config") return typed + " needs a file";
  return typed + " needs a value";
}

}  // namespace

void prepareApp(CLI::App& app) {
  // The usage text is our own, and so are the messages about arguments left over.
  app.set_help_flag();
  if (!app.get_option_no_throw("--help")) app.add_flag("-h,--help");
  app.allow_extras();
  // An option given twice: the last one counts.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err) {
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch&) {
    // An option takes the next argument whatever it is, so only the last one can lack its value.
    const std::string& last = args.back();
    printUsageError(err, missingValue(last.substr(0, last.find('='))));
    return kUsage;
  } catch (const CLI::ConversionError& e) {
    // A value given to a switch ("--no-uml=x"): the switch takes none, so there is no such option.
    for (const std::string& arg : args) {
      if (arg == "--") break;
      const auto eq = arg.find('=');
      if (arg.rfind("-", 0) != 0 || eq == std::string::npos) continue;
      const CLI::Option* option = app.get_option_no_throw(arg.substr(0, eq));
      if (!option || option->get_items_expected_max() == 0) {
        printUsageError(err, "unknown option '" + arg + "'");
        return kUsage;
      }
    }
    printUsageError(err, e.what());
    return kUsage;
  } catch (const CLI::Error& e) {
    printUsageError(err, e.what());
    return kUsage;
  }
  if (app.get_option("--help")->count() > 0) {
    out << usageText();
    return kOk;
  }
  bool optionsEnded = false;
  for (const std::string& arg : app.remaining()) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
      printUsageError(err, "unknown option '" + arg + "'");
    else
      printUsageError(err, "more than one main file given");
    return kUsage;
  }
  return std::nullopt;
}

ProjectOptions::ProjectOptions(CLI::App& app, Parts parts) : app_(app), parts_(parts) {
  prepareApp(app);
  app.add_option("MAIN", main_);
  app.add_option("--config", config_);
  app.add_option("--wdl", wdl_);
  app.add_flag("--ignore-header-functions,!--no-ignore-header-functions", ignoreHeaderFunctions_);
  if ((parts & 2) == 0) return;
  app.add_option("-o,--output", output_);
  app.add_option("--project-name", projectName_);
  app.add_option("--headline", headline_);
  app.add_option("--footline", footline_);
  app.add_option("--description-file", descriptionFile_);
  app.add_option("--team-file", teamFile_);
  app.add_option("--uml-image", umlImage_);
  app.add_option("--uml-description-file", umlDescriptionFile_);
  app.add_option("--templates", templates_);
  app.add_flag("--uml,!--no-uml", uml_);
  for (std::size_t i = 0; i < model::kDeclarationKindCount; ++i)
    app.add_flag(std::string(kKindFlags[i]), pages_[i]);
  app.add_flag("--page-titles,!--no-page-titles", pageTitles_);
  app.add_flag("--show-bitmaps,!--no-show-bitmaps", showBitmaps_);
}

void ProjectOptions::layOver(project::ProjectSettings& v, project::Origins& origins) const {
  auto given = [&](std::string_view name) {
    return app_.get_option(std::string(name))->count() > 0;
  };
  auto set = [&](std::string_view name, Key key, auto& target, const auto& value) {
    if (!given(name)) return;
    target = value;
    project::originOf(origins, key) = Origin{Origin::From::CommandLine, {}, 0};
  };
  set("MAIN", Key::Main, v.main, main_);
  set("--wdl", Key::ScanWdl, v.wdl, wdl_ == "yes");
  set("--ignore-header-functions", Key::ScanIgnoreHeaderFunctions, v.ignoreHeaderFunctions,
      ignoreHeaderFunctions_);
  if ((parts_ & 2) == 0) return;
  set("--output", Key::Output, v.output, output_);
  set("--project-name", Key::SiteProjectName, v.projectName, projectName_);
  set("--headline", Key::SiteHeadline, v.headline, headline_);
  set("--footline", Key::SiteFootline, v.footline, footline_);
  set("--description-file", Key::SiteDescriptionFile, v.description.file, descriptionFile_);
  set("--team-file", Key::SiteTeamFile, v.team.file, teamFile_);
  set("--uml-image", Key::UmlImage, v.umlImage, umlImage_);
  set("--uml-description-file", Key::UmlDescriptionFile, v.umlDescription.file,
      umlDescriptionFile_);
  set("--templates", Key::SiteTemplates, v.templates, templates_);
  set("--uml", Key::UmlEnabled, v.umlEnabled, uml_);
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    const std::string_view flags = kKindFlags[model::indexOf(kind)];
    set(flags.substr(0, flags.find(',')), project::pageKey(kind), v.pages[model::indexOf(kind)],
        pages_[model::indexOf(kind)]);
  }
  set("--page-titles", Key::PagesPageTitles, v.pageTitles, pageTitles_);
  set("--show-bitmaps", Key::PagesShowBitmaps, v.showBitmaps, showBitmaps_);
}

std::optional<int> ProjectOptions::settle(std::string_view command, std::ostream& err,
                                          platform::Disk& disk, Needs needs) {
  if (app_.get_option("--wdl")->count() > 0 && wdl_ != "yes" && wdl_ != "no") {
    printUsageError(err, "--wdl takes yes or no, not '" + wdl_ + "'");
    return kUsage;
  }
  settings_ = {};
  std::string file = config_;
  if (file.empty() && main_.empty() && disk.isFile(project::kDefaultFileName))
    file = std::string(project::kDefaultFileName);
  if (!file.empty()) {
    try {
      const project::ProjectFile read = project::loadProjectFile(disk, file);
      settings_.values = project::withPathsFrom(read.settings, project::folderOf(file));
      settings_.origins = read.origins;
      settings_.projectFile = file;
    } catch (const project::ProjectFileError& e) {
      err << e.what() << '\n';
      return kUsage;
    } catch (const platform::FileError& e) {
      err << e.what() << '\n';
      return kFailed;
    }
  }
  layOver(settings_.values, settings_.origins);
  if ((needs & kNeedsMain) && settings_.values.main.empty()) {
    std::string problem = std::string(command) + " needs the main file";
    if (!file.empty()) problem += ": give MAIN, or set main in \"" + file + "\"";
    printUsageError(err, problem);
    return kUsage;
  }
  if ((needs & kNeedsOutput) && (!settings_.values.output || settings_.values.output->empty())) {
    printUsageError(err, std::string(command) + " needs the output folder: -o DIR");
    return kUsage;
  }
  return std::nullopt;
}

std::optional<int> ProjectOptions::documentation(model::DocumentationSettings& out,
                                                 std::ostream& err, platform::Disk& disk) const {
  try {
    out = project::toDocumentation(settings_.values, disk);
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return std::nullopt;
}

}  // namespace tarsel::cli
