// The options every command that documents a project shares, and how they are laid over the
// project file: defaults < tarseldoc.toml < command line, and only the options actually given
// override the file. The options are the table of settings' own (src/project/setting_table.cc):
// each row with a command-line option becomes one here, with its help.
//
// A command gets them, with its own options, from its CommandParser (command_parser.h):
//
//   int runCoverage(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
//                   platform::Disk& disk) {
//     CommandParser parser("coverage");              // MAIN, --config, --wdl, --kinds, ...
//     std::string format = "text";
//     parser.own("--format", format);                // the command's own options
//     if (auto code = parser.parse(args, out, err)) return *code;
//     ProjectOptions& project = parser.project();
//     if (auto code = project.settle(err, disk)) return *code;
//     const project::EffectiveSettings& s = project.settings();  // values and their origins
//     ...
//   }
//
// and has its row in the command table (command_table.cc), with its own options beside it.
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "project/effective_settings.h"

namespace tarsel::cli {

// Parses `args` (the command's own, its name left out) into `app`. Returns nothing when the
// command should go on; an exit code when it is done: 0 after printing the command's help for
// --help, kUsage after a message ("unknown option '-x'", "--headline needs a value", "more than
// one main file given"). The app must have been made with ProjectOptions or prepareApp().
std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err);
// Readies an app that takes no ProjectOptions for parseCommandLine: its name (the command's),
// its own --help, extras kept.
void prepareApp(CLI::App& app, std::string_view command);

// Adds the command's own option `names` (its row in `own`) bound to `value`.
CLI::Option* addOwnOption(CLI::App& app, std::span<const OwnOption> own, std::string_view names,
                          std::string& value);
CLI::Option* addOwnOption(CLI::App& app, std::span<const OwnOption> own, std::string_view names,
                          bool& value);

class ProjectOptions {
 public:
  // Adds MAIN, --config and the options of the settings the command takes (its row in the
  // command table) to `app`, and names the app after the command.
  ProjectOptions(CLI::App& app, std::string_view command);

  // parseCommandLine, then the values of the options checked ("--wdl takes yes or no, not
  // 'maybe'"): nothing to go on, else the exit code after the message.
  std::optional<int> parse(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);

  // What a command cannot go without.
  enum Needs { kNeedsNothing = 0, kNeedsMain = 1, kNeedsOutput = 2, kNeedsMainAndOutput = 3 };
  // After parsing: reads the project file (the one given with --config, or ./tarseldoc.toml when
  // neither MAIN nor --config is given and it exists) and lays the command line over it.
  // Returns nothing on success; else the exit code after the message has been written: 2 for a
  // bad command line or project file or a missing MAIN or -o DIR ("scan needs the main file"),
  // 1 for a file that cannot be read.
  std::optional<int> settle(std::ostream& err, platform::Disk& disk, Needs needs = kNeedsMain);
  const project::EffectiveSettings& settings() const { return settings_; }

  // Whether the texts named by files (description_file, team_file, ...) are read.
  enum Texts { kReadTexts, kSkipTexts };
  // The settings for the scan and the export, the texts named by files read unless a command
  // does not use them (a file that cannot be read: its message and kFailed).
  std::optional<int> documentation(model::DocumentationSettings& out, std::ostream& err,
                                   platform::Disk& disk, Texts texts = kReadTexts) const;

  // Whether the option of a key was given, and its value as typed.
  bool given(project::Key key) const;
  const std::string& typed(project::Key key) const;

 private:
  std::optional<int> checkValues(std::ostream& err);
  void layOver(project::ProjectSettings& values, project::Origins& origins) const;

  CLI::App& app_;
  std::string command_;
  std::string config_;
  // Per key: the option made for it (null when the command has none), its value as typed, and
  // for a switch whether it was turned on.
  std::array<CLI::Option*, project::kKeyCount> options_{};
  std::array<std::string, project::kKeyCount> texts_;
  std::array<bool, project::kKeyCount> switches_{};
  project::ProjectSettings parsed_;  // the values of the options given, once checked
  project::EffectiveSettings settings_;
};

}  // namespace tarsel::cli
