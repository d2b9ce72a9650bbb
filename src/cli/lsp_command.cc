// `tarseldoc lsp`: the language server for editors, over standard input and output.
#include <iostream>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "lsp/language_server.h"

namespace tarsel::cli {

namespace {

const OwnOption kOwn[] = {
    // Editors' clients add it to say how they talk; it is the only way this server talks.
    {"--stdio", "", "talk over standard input and output (the default)", "Server options"},
};

}  // namespace

const std::span<const OwnOption> kLspOptions = kOwn;

int runLsp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           platform::Disk& disk) {
  CommandParser parser("lsp");
  bool stdio = false;
  parser.own("--stdio", stdio);
  // The editor names the files; a word here is a slip, not a main file.
  for (const std::string& arg : args)
    if (arg.empty() || arg[0] != '-') {
      printUsageError(err, "lsp takes no file (the editor names the files): '" + arg + "'");
      return kUsage;
    }
  if (auto code = parser.parse(args, out, err)) return *code;
  return lsp::serve(std::cin, out, err, disk);
}

}  // namespace tarsel::cli
