#include "cli/command_reference.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "cli/command_table.h"
#include "cli/usage.h"
#include "project/setting_table.h"

namespace tarsel::cli {

namespace {

// The lines that end the synopses everywhere: they belong to no command.
constexpr std::string_view kHelpSynopses =
    "tarseldoc COMMAND --help\n"
    "tarseldoc --help | --version\n";

// `text` with every `c` written as `with`.
std::string escaped(std::string_view text, char c, std::string_view with) {
  std::string out;
  for (char t : text) out += t == c ? std::string(with) : std::string(1, t);
  return out;
}

// A cell of a Markdown table: a bar inside it would end it.
std::string cell(std::string_view text) {
  return escaped(text, '|', "\\|");
}

// The first sentence of a summary, which may itself hold dots (FILE.svg, tarseldoc.toml).
std::string_view firstSentence(std::string_view summary) {
  const auto end = summary.find(". ");
  return end == std::string_view::npos ? summary : summary.substr(0, end + 1);
}

// troff prints a plain '-' as a hyphen, which man pages must not use in an option.
std::string roff(std::string_view text) {
  return escaped(text, '-', "\\-");
}

// One word of a synopsis in troff: options bold, what the user fills in italic, brackets roman.
std::string roffWord(std::string_view word) {
  const bool open = word.starts_with('[');
  const bool close = word.ends_with(']');
  if (open) word.remove_prefix(1);
  if (close) word.remove_suffix(1);
  const char font = word.starts_with('-') ? 'B' : 'I';
  if (!open && !close) return "." + std::string(1, font) + " " + roff(word) + "\n";
  std::string macro = ".";
  if (open) macro += 'R';
  macro += font;
  if (close && !open) macro += 'R';
  return macro + " " + (open ? "[ " : "") + roff(word) + (close ? " ]" : "") + "\n";
}

bool synopsisNames(const Command& command, std::string_view word) {
  return std::any_of(command.synopses.begin(), command.synopses.end(),
                     [&](std::string_view line) { return line.find(word) != line.npos; });
}

bool hasOwn(const Command& command, std::string_view names, std::string_view value) {
  return std::any_of(command.own.begin(), command.own.end(),
                     [&](const OwnOption& o) { return o.names == names && o.value == value; });
}

}  // namespace

std::string synopsisBlock() {
  std::string out = "```text\n";
  for (const Command& command : commands())
    for (std::string_view line : command.synopses)
      out += "tarseldoc " + std::string(command.name) + " " + std::string(line) + "\n";
  return out + std::string(kHelpSynopses) + "```\n";
}

std::string commandSummaryTable() {
  std::string out =
      "| Command | What it does |\n"
      "|---|---|\n";
  for (const Command& command : commands())
    out += "| `" + cell(command.name) + "` | " + cell(firstSentence(command.summary)) + " |\n";
  return out;
}

std::string optionMatrix() {
  const std::span<const Command> all = commands();
  std::string out = "| Option |";
  std::string rule = "|---|";
  for (const Command& command : all) {
    out += " " + std::string(command.name) + " |";
    rule += "---|";
  }
  out += "\n" + rule + "\n";
  auto addRow = [&](const std::string& label, auto takes) {
    out += "| " + cell(label) + " |";
    for (const Command& command : all) out += takes(command) ? " ✓ |" : " |";
    out += "\n";
  };
  addRow("MAIN", [](const Command& c) { return synopsisNames(c, "MAIN"); });
  // Every command that reads the project takes --config; init takes it as the file to write.
  addRow("`--config FILE`", [](const Command& c) {
    return c.settings != kNoSettings || hasOwn(c, "--config", "FILE");
  });
  for (project::OptionGroup group :
       {project::OptionGroup::Scan, project::OptionGroup::Export, project::OptionGroup::Coverage}) {
    std::string label(optionHeading(group));
    label[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(label[0])));
    addRow(label, [&](const Command& c) { return takesGroup(c.settings, group); });
  }
  // The commands' own options, each once, in the order the commands come.
  std::vector<const OwnOption*> listed;
  for (const Command& command : all)
    for (const OwnOption& o : command.own) {
      if (o.names == "--config") continue;
      if (std::any_of(listed.begin(), listed.end(), [&](const OwnOption* l) {
            return l->names == o.names && l->value == o.value;
          }))
        continue;
      listed.push_back(&o);
      addRow("`" + namesText(o.names, o.value) + "`",
             [&](const Command& c) { return hasOwn(c, o.names, o.value); });
    }
  return out;
}

std::string manualSynopsis() {
  std::string out;
  for (const Command& command : commands())
    for (std::string_view line : command.synopses) {
      out += ".B tarseldoc " + roff(command.name) + "\n";
      while (!line.empty()) {
        const auto blank = line.find(' ');
        out += roffWord(line.substr(0, blank));
        line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
      }
      out += ".br\n";
    }
  return out;
}

std::span<const GeneratedBlock> generatedBlocks() {
  static const std::vector<GeneratedBlock> kBlocks = {
      {"docs/commands.md", "<!-- synopsis:begin -->\n", "<!-- synopsis:end -->", synopsisBlock()},
      {"docs/commands.md", "<!-- commands:begin -->\n", "<!-- commands:end -->",
       commandSummaryTable()},
      {"docs/commands.md", "<!-- options:begin -->\n", "<!-- options:end -->", optionMatrix()},
      {"README.md", "<!-- commands:begin -->\n", "<!-- commands:end -->", commandSummaryTable()},
      {"data/man/tarseldoc.1", ".\\\" commands:begin\n", ".\\\" commands:end", manualSynopsis()},
  };
  return kBlocks;
}

}  // namespace tarsel::cli
