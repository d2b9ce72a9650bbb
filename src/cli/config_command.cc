// `tarseldoc config show [MAIN | --config FILE] [options]`: the settings in effect and where each
// one comes from.
#include <ostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "cli/usage.h"
#include "project/settings_report.h"

namespace tarsel::cli {

// The verb is still in args[0], so it is checked here and only what follows it goes to the parser.
int runConfig(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              platform::Disk& disk) {
  if (args.empty()) {
    printUsageError(err, "config needs what to do: config show");
    return kUsage;
  }
  CommandParser parser("config show");
  ProjectOptions& project = parser.project();
  // Help asked for in place of the verb is answered here, because the parser below never sees
  // args[0].
  if (args[0] == "--help" || args[0] == "-h") {
    out << commandHelp(parser.app());
    return kOk;
  }
  if (args[0] != "show") {
    printUsageError(err, "unknown config command '" + args[0] + "'; config knows only 'show'");
    return kUsage;
  }
  if (auto code = parser.parse({args.begin() + 1, args.end()}, out, err)) return *code;
  // The report also has to work without a main script, so settling the settings is told to require
  // nothing.
  if (auto code = project.settle(err, disk, ProjectOptions::kNeedsNothing)) return *code;
  out << project::reportSettings(project.settings()) << std::flush;
  return kOk;
}

}  // namespace tarsel::cli
