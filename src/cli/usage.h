// The help of the command line: the usage text of `tarseldoc --help`, and the help of one command
// made from the options its parser was given, so that the two never disagree with the parser.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace tarsel::cli {

// `tarseldoc COMMAND --help`: the command's synopsis, what it does and every option of `app`
// under its heading.
std::string commandHelp(const CLI::App& app);

// "-o, --output DIR" from CLI11's "-o,--output" and the value's name.
std::string namesText(std::string_view names, std::string_view value);

}  // namespace tarsel::cli
