/*
 * Dispatches the command line. run answers help and version requests itself and hands other first
 * arguments to the command table, passing on the remaining ones. An unknown name becomes a usage
 * error, with a suggestion when a near name exists. Help goes to out and complaints go to err.
 */
#include "cli/cli.h"

#include <algorithm>
#include <cctype>
#include <ostream>

#include "cli/command_table.h"
#include "project/nearest_name.h"

namespace tarsel::cli {

void StreamPrompts::inform(std::string_view text) {
  err_ << text << '\n' << std::flush;
}

bool StreamPrompts::confirm(std::string_view) {
  return takeWdl_;
}

bool hasExtension(std::string_view name, std::string_view extension) {
  // A name that is nothing but the extension, such as ".svg", does not count.
  if (name.size() <= extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  return std::equal(end.begin(), end.end(), extension.begin(), extension.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

void printUsageError(std::ostream& err, std::string_view problem) {
  err << "tarseldoc: " << problem << "\n"
      << "Try 'tarseldoc --help' for more information.\n";
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        platform::Disk& disk) {
  if (args.empty()) {
    printUsageError(err, "no command given");
    return kUsage;
  }
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || (command == "help" && rest.empty())) {
    out << usageText();
    return kOk;
  }
  if (command == "--version") {
    out << "tarseldoc " TARSEL_VERSION "\n";
    return kOk;
  }
  // `help NAME` is `NAME --help`.
  if (command == "help") {
    // The recursion ends because each pass drops one leading "help": "help help" becomes "help
    // --help", then "--help --help", which prints the usage.
    std::vector<std::string> asked(rest.begin(), rest.end());
    asked.push_back("--help");
    return run(asked, out, err, disk);
  }
  if (const Command* c = commandNamed(command)) return c->run(rest, out, err, disk);
  std::string problem = "unknown command '" + command + "'";
  std::vector<std::string_view> names;
  // A two-word name such as "config show" is compared by its first word, since command holds just
  // the first argument.
  for (const Command& c : commands()) names.push_back(c.name.substr(0, c.name.find(' ')));
  if (const auto near = project::nearest(command, names))
    problem += "; did you mean '" + std::string(*near) + "'?";
  printUsageError(err, problem);
  return kUsage;
}

}  // namespace tarsel::cli
