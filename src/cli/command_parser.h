// The command line of one command, set up in one place: a CLI11 app named after the command, the
// options of the settings it takes (ProjectOptions) when it takes any, and its own options, each
// bound by its names from its row of the command table (command_table.cc).
//
//   CommandParser parser("coverage");                 // MAIN, --config, --wdl, --kinds, ...
//   std::string format = "text";
//   parser.own("--format", format);                   // the command's own option
//   if (auto code = parser.parse(args, out, err)) return *code;
//   if (auto code = parser.project().settle(err, disk)) return *code;
#pragma once

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_table.h"
#include "cli/project_options.h"

namespace tarsel::cli {

class CommandParser {
 public:
  // `command` as named in the command table ("config show").
  explicit CommandParser(std::string_view command);
  CommandParser(const CommandParser&) = delete;
  CommandParser& operator=(const CommandParser&) = delete;

  // Binds the command's own option `names` ("--port") to `value`.
  CLI::Option* own(std::string_view names, std::string& value);
  CLI::Option* own(std::string_view names, bool& value);

  // Parses the command's arguments (its name left out): nothing to go on, else the exit code
  // after the help or the message (see parseCommandLine and ProjectOptions::parse).
  std::optional<int> parse(const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err);

  // The settings' options; only for a command that takes settings.
  ProjectOptions& project() { return *project_; }
  // For what a command adds beyond its options, such as init's MAIN.
  CLI::App& app() { return app_; }

 private:
  const Command& command_;
  CLI::App app_;
  std::optional<ProjectOptions> project_;
};

}  // namespace tarsel::cli
