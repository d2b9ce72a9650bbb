/*
 * Builds one command's parser from its row in the command table: the constructor finds the row and
 * sets up app_, own binds further options, and parse comes last, since it knows just the options
 * bound before it.
 */
#include "cli/command_parser.h"

#include <stdexcept>

namespace tarsel::cli {

namespace {

const Command& rowOf(std::string_view command) {
  const Command* row = commandNamed(command);
  // A name without a row is a mistake in the calling code, not bad user input, hence logic_error.
  if (!row) throw std::logic_error("no command " + std::string(command));
  return *row;
}

}  // namespace

CommandParser::CommandParser(std::string_view command) : command_(rowOf(command)) {
  if (command_.settings == kNoSettings)
    prepareApp(app_, command_.name);
  else
    project_.emplace(app_, command_.name);
}

CLI::Option* CommandParser::own(std::string_view names, std::string& value) {
  return addOwnOption(app_, command_.own, names, value);
}

CLI::Option* CommandParser::own(std::string_view names, bool& value) {
  return addOwnOption(app_, command_.own, names, value);
}

std::optional<int> CommandParser::parse(const std::vector<std::string>& args, std::ostream& out,
                                        std::ostream& err) {
  if (project_) return project_->parse(args, out, err);
  return parseCommandLine(app_, args, out, err);
}

}  // namespace tarsel::cli
