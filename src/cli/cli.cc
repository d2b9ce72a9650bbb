#include "cli/cli.h"

#include <ostream>

namespace tarsel::cli {

void StreamPrompts::inform(std::string_view text) {
  err_ << text << '\n' << std::flush;
}

bool StreamPrompts::confirm(std::string_view) {
  return takeWdl_;
}

namespace {

using CommandFunction = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&,
                                platform::Disk&);

// The commands: a new one is one line here, and its lines in the usage text below.
struct Command {
  std::string_view name;
  CommandFunction run;
};
constexpr Command kCommands[] = {
    {"scan", runScan},
#ifdef TARSEL_HAVE_PREVIEW
    {"export", runExportOrWatch},
#else
    {"export", runExport},
#endif
    {"init", runInit},
    {"config", runConfig},
    {"coverage", runCoverage},
#ifdef TARSEL_HAVE_PREVIEW
    {"serve", runServe},
#endif
#ifdef TARSEL_HAVE_GRAPH
    {"graph", runGraph},
#endif
};

}  // namespace

std::string usageText() {
  return "Usage: tarseldoc scan MAIN | --config FILE [--wdl yes|no] "
         "[--no-ignore-header-functions]\n"
         "       tarseldoc export MAIN | --config FILE [-o DIR] [options]\n"
#ifdef TARSEL_HAVE_PREVIEW
         "       tarseldoc export MAIN | --config FILE [-o DIR] --watch [options]\n"
         "       tarseldoc serve MAIN | --config FILE [-o DIR] [--port N] [--bind ADDR] [--open]\n"
         "             [options]\n"
#endif
         "       tarseldoc init MAIN [--config FILE] [--force]\n"
         "       tarseldoc config show [MAIN | --config FILE] [options]\n"
         "       tarseldoc coverage [MAIN | --config FILE] [options]\n"
#ifdef TARSEL_HAVE_GRAPH
         "       tarseldoc graph MAIN | --config FILE -o FILE [--wdl yes|no] [--no-reduce]\n"
#endif
         "       tarseldoc --help | --version\n"
         "\n"
         "Documents a Tarsel project: follows the #include directives from the main script MAIN,\n"
         "finds the commented declarations, and prints the project tree with its counts (scan)\n"
         "or writes a static HTML site into DIR (export).\n"
         "\n"
         "The project file keeps every setting: init writes one with every key and its default,\n"
         "config show prints the settings in effect and where each comes from. Without MAIN and\n"
         "--config, the commands read ./tarseldoc.toml when it is there. Options given on the\n"
         "command line override the file; MAIN overrides its main.\n"
         "\n"
         "Project file options:\n"
         "  --config FILE                 read the settings from FILE; paths in it are relative\n"
         "                                to its folder (init: write FILE, by default\n"
         "                                tarseldoc.toml beside MAIN)\n"
         "  --force                       init: replace FILE, keeping the old one as FILE.bak\n"
         "\n"
         "Scan options (export takes them too):\n"
         "  --wdl yes|no                  take in the .wdl file beside MAIN (default yes)\n"
         "  --no-ignore-header-functions  also take functions from files that are not .c\n"
         "  --ignore-header-functions     take functions only from .c files (the default)\n"
         "\n"
         "Export options:\n"
         "  -o, --output DIR              the folder to write into; created when missing\n"
         "  --project-name TEXT           the site name (default: MAIN's name less its extension)\n"
         "  --headline TEXT               the path bar of every page\n"
         "  --footline TEXT               the footer text of every page\n"
         "  --description-file FILE       project description, one paragraph per line\n"
         "  --team-file FILE              team members, one per line\n"
         "  --uml-image FILE              the UML diagram picture\n"
         "  --uml-description-file FILE   the lines below the diagram\n"
         "  --no-uml, --uml               write no UML page, or write it (the default)\n"
         "  --no-functions, --no-actions, --no-panels, --no-variables, --no-texts,\n"
         "  --no-views, --no-bitmaps, --no-strings\n"
         "                                leave that kind of declaration off the file pages\n"
         "  --functions, --actions, --panels, --variables, --texts, --views, --bitmaps,\n"
         "  --strings                     show that kind on the file pages (the default)\n"
         "  --no-page-titles              leave the files' leading comments off their pages\n"
         "  --page-titles                 show them (the default)\n"
         "  --show-bitmaps                show and copy the bitmaps' pictures\n"
         "  --no-show-bitmaps             do not (the default)\n"
         "  --templates DIR               take doc.css and img from DIR\n"
#ifdef TARSEL_HAVE_GRAPH
         "  --include-graph               draw the include graph on the UML page, under the\n"
         "                                picture or in its place\n"
         "  --no-include-graph            do not (the default)\n"
         "\n"
         "Graph options (graph also takes the scan options):\n"
         "  -o, --output FILE             the picture to write, FILE.svg or FILE.dot\n"
         "  --no-reduce                   keep the includes that a longer way already implies\n"
#endif
         "\n"
         "Coverage options (coverage takes the scan options too):\n"
         "  --kinds LIST                  count only these kinds, e.g. functions,actions\n"
         "  --fail-under PCT              exit with 3 when less than PCT % (0 to 100) is\n"
         "                                documented\n"
         "  --format text|json            the report as text (the default) or as JSON\n"
         "  --badge FILE.svg              write a badge with the percentage\n"
         "\n"
#ifdef TARSEL_HAVE_PREVIEW
         "Preview (export --watch and serve take the export options too):\n"
         "  --watch                       export again whenever a file the export read changes\n"
         "  --port N                      serve on port N (default 8000, or the next free one)\n"
         "  --bind ADDR                   listen on ADDR instead of 127.0.0.1\n"
         "  --open                        open the site in the browser\n"
         "\n"
#endif
         "Exit status: 0 on success, 1 when a file is missing or cannot be read or written,\n"
         "2 for a bad command line or project file, 3 when coverage is below --fail-under.\n";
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
  if (command == "--help" || command == "-h" || command == "help") {
    out << usageText();
    return kOk;
  }
  if (command == "--version") {
    out << "tarseldoc " TARSEL_VERSION "\n";
    return kOk;
  }
  for (const Command& c : kCommands)
    if (command == c.name) return c.run(rest, out, err, disk);
  printUsageError(err, "unknown command '" + command + "'");
  return kUsage;
}

}  // namespace tarsel::cli
