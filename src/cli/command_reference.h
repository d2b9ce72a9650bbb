// The lists of commands in the documentation, made from the command table so that the README,
// docs/commands.md and the manual page name the commands, their synopses and their options as
// the program has them. The prose around them stays hand-written; a test compares each block
// with the page and rewrites it on request.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tarsel::cli {

// A block of a page that is made from the table: the file under the source folder, the lines
// that fence it and its text.
struct GeneratedBlock {
  std::string_view file;   // "docs/commands.md"
  std::string_view begin;  // the marker line before it, its newline included
  std::string_view end;    // the marker that follows it
  std::string text;
};

// Every command's synopsis, one a line, as a Markdown text block, with --help and --version.
std::string synopsisBlock();
// One row per command: its name and the first sentence of what it does, as a Markdown table.
std::string commandSummaryTable();
// Which command takes which option: MAIN, --config, each group of settings and each command's
// own options, one column per command, as a Markdown table.
std::string optionMatrix();
// The SYNOPSIS lines of the manual page, in troff, each ended by `.br`.
std::string manualSynopsis();

// Every generated block of the documentation.
std::span<const GeneratedBlock> generatedBlocks();

}  // namespace tarsel::cli
