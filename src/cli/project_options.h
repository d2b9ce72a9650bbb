// The options every command that documents a project shares, and how they are laid over the
// project file: defaults < tarseldoc.toml < command line, and only the options actually given
// override the file.
//
// A command file uses them like this:
//
//   int runCoverage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
//                   platform::Disk& disk) {
//     CLI::App app;
//     ProjectOptions project(app, ProjectOptions::kScan);  // MAIN, --config, --wdl, ...
//     bool json = false;
//     app.add_flag("--json", json);                         // the command's own options
//     if (auto code = parseCommandLine(app, args, out, err)) return *code;
//     if (auto code = project.settle("coverage", err, disk)) return *code;
//     const project::EffectiveSettings& s = project.settings();  // values and their origins
//     model::DocumentationSettings documentation;
//     if (auto code = project.documentation(documentation, err, disk)) return *code;
//     ...
//   }
//
// and adds one line to the command table in cli.cc, and its lines to the usage text there.
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "model/settings.h"
#include "platform/disk.h"
#include "project/effective_settings.h"

namespace tarsel::cli {

// Parses `args` (the command's own, its name left out) into `app`. Returns nothing when the
// command should go on; an exit code when it is done: 0 after printing the usage for --help,
// kUsage after a message in the words the command line has always used ("unknown option '-x'",
// "--headline needs a value", "more than one main file given"). The app must have been made
// with ProjectOptions or prepareApp().
std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err);
// Readies an app that takes no ProjectOptions for parseCommandLine (its own --help, extras kept).
void prepareApp(CLI::App& app);

class ProjectOptions {
 public:
  // Which options a command takes besides MAIN and --config.
  enum Parts {
    kScan = 1,        // --wdl yes|no, --[no-]ignore-header-functions
    kExport = 2 | 1,  // and -o DIR, --headline, --[no-]uml, --[no-]functions, ...
  };
  // Adds the options to `app` (and prepares it for parseCommandLine).
  ProjectOptions(CLI::App& app, Parts parts);

  // What a command cannot go without.
  enum Needs { kNeedsNothing = 0, kNeedsMain = 1, kNeedsOutput = 2, kNeedsMainAndOutput = 3 };
  // After parsing: reads the project file (the one given with --config, or ./tarseldoc.toml when
  // neither MAIN nor --config is given and it exists) and lays the command line over it.
  // Returns nothing on success; else the exit code after the message has been written: 2 for a
  // bad command line or project file or a missing MAIN or -o DIR ("scan needs the main file"),
  // 1 for a file that cannot be read.
  std::optional<int> settle(std::string_view command, std::ostream& err, platform::Disk& disk,
                            Needs needs = kNeedsMain);
  const project::EffectiveSettings& settings() const { return settings_; }
  // The settings for the scan and the export, the texts named by files read (a file that cannot
  // be read: its message and kFailed).
  std::optional<int> documentation(model::DocumentationSettings& out, std::ostream& err,
                                   platform::Disk& disk) const;

  // What the user typed, before the file is read.
  const std::string& mainGiven() const { return main_; }
  const std::string& configGiven() const { return config_; }

 private:
  void layOver(project::ProjectSettings& values, project::Origins& origins) const;

  CLI::App& app_;
  Parts parts_;
  std::string main_, config_;
  std::string wdl_;
  bool ignoreHeaderFunctions_ = true;
  // Export options; each kept with the option it came from, to tell whether it was given.
  std::string output_, projectName_, headline_, footline_, descriptionFile_, teamFile_, umlImage_,
      umlDescriptionFile_, templates_;
  bool uml_ = true, pageTitles_ = true, showBitmaps_ = false;
  std::array<bool, model::kDeclarationKindCount> pages_{};
  project::EffectiveSettings settings_;
};

}  // namespace tarsel::cli
