// The help of the command line: the usage text of `tarseldoc --help`, and the help of one command
// made from the options its parser was given, so that the two never disagree with the parser.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace tarsel::cli {

// `tarseldoc COMMAND --help`: the command's synopsis, what it does and every option of `app`
// under its heading.
std::string commandHelp(const CLI::App& app);

}  // namespace tarsel::cli
