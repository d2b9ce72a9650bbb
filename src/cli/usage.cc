/*
 * Builds the help of the command line as strings and hands them back; nothing is printed here.
 * commandHelp reads the options registered with one parser, while usageText goes through the
 * settings table and each command's own options. Both gather finished lines by heading with
 * addLine and leave the order of the headings to render, so neither has to meet the groups in the
 * right order. The text of both goes through wrap, whose result ends with a newline, so callers
 * add only the blank lines between blocks.
 */
#include "cli/usage.h"

#include <algorithm>
#include <sstream>

#include "cli/cli.h"
#include "cli/command_table.h"
#include "project/setting_table.h"

namespace tarsel::cli {

namespace {

constexpr std::size_t kWidth = 96;       // the longest line
constexpr std::size_t kHelpColumn = 32;  // where the help of an option starts

// `text` broken into lines of at most kWidth, the first going on from `column`, the others after
// `indent` blanks.
std::string wrap(std::string_view text, std::size_t column, std::size_t indent) {
  std::string out;
  bool lineEmpty = true;
  while (!text.empty()) {
    const auto blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // The blank after the word is dropped here. The last word needs its own case: npos + 1 wraps
    // round to 0, so substr would give back the same text and the loop would not end.
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // The 1 is the blank before the word: from column 90 a word of 5 bytes ends at 96 and stays,
    // one of 6 moves down. The first word is never moved, even if it overruns, as that would leave
    // its line bare.
    if (!lineEmpty && column + 1 + word.size() > kWidth) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineEmpty = false;
  }
  return out + '\n';
}

// "  -o, --output DIR              the folder to write into".
std::string optionLine(const std::string& names, std::string_view help) {
  std::string out = "  " + names;
  // At least two blanks must part the names from the help. Names of 28 characters make 2 + 28 + 2
  // = 32 and just fit; with 29 the help starts on a line of its own, at the same column.
  if (out.size() + 2 > kHelpColumn)
    return out + '\n' + std::string(kHelpColumn, ' ') + wrap(help, kHelpColumn, kHelpColumn);
  out.resize(kHelpColumn, ' ');
  return out + wrap(help, kHelpColumn, kHelpColumn);
}

// CLI11 keeps the names without their dashes, so they are put back, short names first, to form a
// list such as "-o,--output" that namesText can space out.
std::string optionNames(const CLI::Option& option) {
  std::string names;
  for (const std::string& s : option.get_snames()) names += (names.empty() ? "-" : ",-") + s;
  for (const std::string& l : option.get_lnames()) names += (names.empty() ? "--" : ",--") + l;
  return namesText(names, option.get_option_text());
}

// The synopsis lines of a command.
std::string synopsis(const Command& command, bool first) {
  std::string out;
  for (std::string_view line : command.synopses) {
    // Both prefixes are seven characters wide, so the synopses line up; `first` lets only one line
    // of the whole text carry "Usage: ".
    out += first ? "Usage: " : "       ";
    out += "tarseldoc " + std::string(command.name) + " " + std::string(line) + "\n";
    first = false;
  }
  return out;
}

constexpr std::string_view kMainMayBeLeftOut =
    "MAIN may be left out wherever a project file names it: the one given with --config FILE, "
    "or ./tarseldoc.toml in the working folder, read when neither MAIN nor --config is given. "
    "Options given on the command line override the file; MAIN overrides its main.";

// Which commands take the options under a heading, from the command table.
std::string whoTakes(std::string_view heading) {
  // Finds the group by comparing heading texts. A heading outside these three, such as the project
  // file's or a command's own, falls through to the empty string and gets no note.
  for (project::OptionGroup group :
       {project::OptionGroup::Scan, project::OptionGroup::Export, project::OptionGroup::Coverage}) {
    if (optionHeading(group) != heading) continue;
    std::string names;
    for (const Command& c : commands())
      if (takesGroup(c.settings, group)) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return " (" + names + ")";
  }
  return "";
}

// A heading and its option lines, in the order first given.
struct Section {
  std::string heading;
  std::vector<std::string> lines;
};

void addLine(std::vector<Section>& sections, std::string_view heading, std::string line) {
  auto it = std::find_if(sections.begin(), sections.end(),
                         [&](const Section& s) { return s.heading == heading; });
  // The insertion may move the whole vector, so the iterator it returns replaces the old one.
  if (it == sections.end()) it = sections.insert(sections.end(), {std::string(heading), {}});
  // Lines are compared whole, help included: the same names with a different help stay as two
  // lines.
  if (std::find(it->lines.begin(), it->lines.end(), line) == it->lines.end())
    it->lines.push_back(std::move(line));
}

// The settings' groups first, in the order of a run: the project file, the scan, the export,
// coverage; then the commands' own, in the order first met.
constexpr std::string_view kFirstHeadings[] = {"Project file options", "Scan options",
                                               "Export options", "Coverage options"};

// `describe` adds to a heading which commands take its options, for the usage text of them all.
std::string render(std::vector<Section> sections, bool describe) {
  // The index in kFirstHeadings, or 4 for a heading that is not there, which puts it after the
  // four known ones.
  auto rank = [](const Section& s) {
    return std::find(std::begin(kFirstHeadings), std::end(kFirstHeadings), s.heading) -
           std::begin(kFirstHeadings);
  };
  // All other headings share rank 4, so the sort must be stable to keep them in the order they
  // were first met.
  std::stable_sort(sections.begin(), sections.end(),
                   [&](const Section& a, const Section& b) { return rank(a) < rank(b); });
  std::string out;
  for (const Section& s : sections) {
    out += "\n" + s.heading;
    if (describe) out += whoTakes(s.heading);
    out += ":\n";
    for (const std::string& line : s.lines) out += line;
  }
  return out;
}

}  // namespace

std::string namesText(std::string_view names, std::string_view value) {
  std::string out;
  while (!names.empty()) {
    const auto comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    // In CLI11 a leading '!' marks a flag name that sets the flag to false; it is not typed by the
    // user, so "--x,!--no-x" becomes "--x, --no-x".
    if (!name.empty() && name[0] == '!') name.remove_prefix(1);
    if (!out.empty()) out += ", ";
    out += name;
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
  }
  if (!value.empty()) out += " " + std::string(value);
  return out;
}

std::string commandHelp(const CLI::App& app) {
  const Command* command = commandNamed(app.get_name());
  // A parser whose name is not in the command table gets the usage text of all commands.
  if (!command) return usageText();
  std::string out = synopsis(*command, true) + "\n" + wrap(command->summary, 0, 0);
  if (command->settings != kNoSettings) {
    out += "\n" + wrap(kMainMayBeLeftOut, 0, 0) + "\n";
    out +=
        "A project file with every setting is written by\n"
        "  tarseldoc init MAIN [--config FILE] [--force]\n";
  }
  std::vector<Section> sections;
  for (const CLI::Option* option : app.get_options()) {
    // An empty group is how CLI11 hides an option from help. Positionals are left out too, as they
    // have no dashed name to list.
    if (option->get_group().empty() || option->get_positional()) continue;
    addLine(sections, option->get_group(),
            optionLine(optionNames(*option), option->get_description()));
  }
  return out + render(sections, false) +
         "\nRun 'tarseldoc --help' for every command; the exit codes are listed there.\n";
}

std::string usageText() {
  std::string out;
  bool first = true;
  for (const Command& command : commands()) {
    out += synopsis(command, first);
    first = false;
  }
  // Indented by seven blanks, like the lines synopsis makes after the first.
  out +=
      "       tarseldoc COMMAND --help\n"
      "       tarseldoc --help | --version\n\n";
  out += wrap(
      "Documents a Tarsel project: follows the #include directives from the main script MAIN, "
      "finds the commented declarations, and prints the project tree with its counts (scan) or "
      "writes a static HTML site into DIR (export).",
      0, 0);
  out += "\n" + wrap(
                    "The project file keeps every setting: init writes one with every key and "
                    "its default, config show prints the settings in effect and where each "
                    "comes from. " +
                        std::string(kMainMayBeLeftOut),
                    0, 0);
  std::vector<Section> sections;
  // Written by hand and added first; `listed` starts with the same name so that a command's own
  // --config does not appear again.
  addLine(sections, "Project file options",
          optionLine("--config FILE",
                     "read the settings from FILE; paths in it are relative to its folder "
                     "(init: write FILE, by default tarseldoc.toml beside MAIN)"));
  for (const project::Setting& row : project::settingTable()) {
    // Settings without an option can be set only elsewhere than on the command line, and MAIN is a
    // positional, so neither has an option line.
    if (row.option.empty() || row.option == "MAIN") continue;
#ifndef TARSEL_HAVE_GRAPH
    if (row.needsGraph) continue;
#endif
    std::string names = namesText(row.option, row.valueName);
    // The opposite goes after the value's name, since it takes none of its own.
    if (!row.opposite.empty()) names += ", " + std::string(row.opposite);
    addLine(sections, optionHeading(row.group), optionLine(names, row.help));
  }
  // A command's own options, each once, with the command that takes it; --config is above.
  std::vector<std::string_view> listed = {"--config"};
  for (const Command& command : commands())
    for (const OwnOption& o : command.own) {
      // Names are compared as one string, so an option shared by several commands is listed once,
      // with the name and help of the first command in the table that has it.
      if (std::find(listed.begin(), listed.end(), o.names) != listed.end()) continue;
      listed.push_back(o.names);
      addLine(sections, o.group,
              optionLine(namesText(o.names, o.value),
                         std::string(command.name) + ": " + std::string(o.help)));
    }
  out += render(sections, true);
  out += "\nRun 'tarseldoc COMMAND --help' for the options of one command.\n\n";
  out += wrap(
      "Exit status: 0 on success, 1 when a file is missing or cannot be read or written, 2 for a "
      "bad command line or project file, 3 when coverage is below --fail-under.",
      0, 0);
  return out;
}

}  // namespace tarsel::cli
