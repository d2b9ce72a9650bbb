/*
 * Holds one table with a row per command and answers questions about it. commands() builds the
 * table on its first call and hands out a view of it; commandNamed() searches that view and
 * returns a pointer into the same storage. takesGroup() and optionHeading() work on a group of
 * settings instead, telling whether a row's bits cover it and what to title it. Build switches
 * decide which rows exist, so the preview, graph and language server commands can be absent from
 * listing and lookup alike.
 */
#include "cli/command_table.h"

#include "cli/cli.h"

namespace tarsel::cli {

std::span<const Command> commands() {
  // Static, so the views and pointers handed out stay valid after the call. A row copies only the
  // span of its own options, not the options themselves. In the export row the conditional pieces
  // are adjacent string literals, which join into one sentence with or without the preview.
  static const std::vector<Command> kCommands = {
      {"scan",
       {"MAIN [options]", "MAIN --format json [-o FILE] [options]"},
       "Follows the #include directives from the main script MAIN, finds the commented "
       "declarations, and prints the project tree with its counts; with --format json, the "
       "project as data for other tools.",
       kScanSettings,
       kScanOptions,
       runScan},
      {"export",
       {"MAIN [-o DIR] [options]",
#ifdef TARSEL_HAVE_PREVIEW
        "MAIN [-o DIR] --watch [options]"
#endif
       },
       "Scans as scan does, then writes a static HTML site into DIR"
#ifdef TARSEL_HAVE_PREVIEW
       "; with --watch, writes it again whenever a file it read changes"
#endif
       ".",
       kExportSettings,
       kExportOwnOptions,
#ifdef TARSEL_HAVE_PREVIEW
       runExportOrWatch
#else
       runExport
#endif
      },
#ifdef TARSEL_HAVE_PREVIEW
      {"serve",
       {"MAIN [-o DIR] [--port N] [--bind ADDR] [--open] [options]"},
       "Exports as export --watch does and shows the site in the browser, whose open pages reload "
       "after every change. Without -o DIR the site goes into a temporary folder.",
       kExportSettings,
       kServeOptions,
       runServe},
#endif
      {"init",
       {"MAIN [--config FILE] [--force]"},
       "Writes a project file, FILE (by default tarseldoc.toml beside MAIN), with every key and "
       "its default, main filled in.",
       kNoSettings,
       kInitOptions,
       runInit},
      {"config show",
       {"[MAIN] [options]"},
       "Prints the settings in effect, each with where it comes from: the default, a line of the "
       "project file, or the command line.",
       kEverySetting,
       {},
       runConfig},
      {"coverage",
       {"MAIN [options]"},
       "Scans as scan does and reports which declarations lack their comment, per file and per "
       "kind.",
       kCoverageSettings,
       kCoverageOptions,
       runCoverage},
#ifdef TARSEL_HAVE_GRAPH
      {"graph",
       {"MAIN -o FILE [options]"},
       "Scans as scan does and writes the include graph as a picture, FILE.svg, or as Graphviz "
       "text, FILE.dot; prints each include cycle.",
       kScanSettings,
       kGraphOptions,
       runGraph},
#endif
#ifdef TARSEL_HAVE_LSP
      {"lsp",
       {"[--stdio]"},
       "Runs the language server for editors: hover, go to definition, the outline, workspace "
       "symbols, completion, references, and diagnostics of missing includes, include cycles "
       "and undocumented declarations, from the same scan as the site, over standard input and "
       "output.",
       kNoSettings,
       kLspOptions,
       runLsp},
#endif
  };
  return kCommands;
}

// Each group is tested against its own bit: kExportSettings is 3, so it takes Scan (3 & 1) and
// Export (3 & 2) but not Coverage (3 & 4 is 0).
bool takesGroup(SettingParts parts, project::OptionGroup group) {
  switch (group) {
    case project::OptionGroup::Scan:
      return (parts & 1) != 0;
    case project::OptionGroup::Export:
      return (parts & 2) != 0;
    case project::OptionGroup::Coverage:
      return (parts & 4) != 0;
    case project::OptionGroup::None:
      break;
  }
  // Group None has no bit, so it counts as taken whatever `parts` holds, even kNoSettings.
  return true;
}

std::string_view optionHeading(project::OptionGroup group) {
  switch (group) {
    case project::OptionGroup::Scan:
      return "Scan options";
    case project::OptionGroup::Export:
      return "Export options";
    case project::OptionGroup::Coverage:
      return "Coverage options";
    case project::OptionGroup::None:
      break;
  }
  return "Project file options";
}

// Matches the full name or its first word: "config show" is cut at index 6 to "config". The first
// row that fits wins, so order matters if two rows share a first word.
const Command* commandNamed(std::string_view name) {
  for (const Command& c : commands())
    if (c.name == name || c.name.substr(0, c.name.find(' ')) == name) return &c;
  return nullptr;
}

}  // namespace tarsel::cli
