// The table of settings: one row per key of the project file, with everything else that speaks of
// that key — its type and default, the field it sets, the command-line option that gives it and
// that option's opposite, the window control that mirrors it, and the line of help that every
// list of settings shows. The reader and the writer of the file, `config show`, the options of
// every command, the usage text and the reference pages all take their keys from here, so a new
// setting is one row here and its use where it is read.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/settings.h"
#include "project/project_settings.h"

namespace tarsel::project {

// How a value is written in the file and given on the command line.
enum class SettingType {
  Schema,        // an integer, the layout's version
  Text,          // a string
  OptionalText,  // a string, or nothing when left out
  TextFile,      // the file that holds a text (its inline partner is the row before)
  Block,         // a text of several lines, written as one string
  Lines,         // a list of strings, one per line
  Switch,        // true or false; on the command line a flag and its opposite
  YesNo,         // true or false; on the command line an option taking yes or no
  Percent,       // a number from 0 to 100
  Kinds,         // a list of declaration kinds
};

// The commands an option belongs to, as the usage text groups them.
enum class OptionGroup {
  None,      // the file only, or an option that every command has (MAIN)
  Scan,      // scan, and every command that scans
  Export,    // export, export --watch, serve
  Coverage,  // coverage
};

// The field a row sets: a function that reaches it in the settings.
template <class T>
using FieldOf = T& (*)(ProjectSettings&);
using Field = std::variant<FieldOf<int>, FieldOf<bool>, FieldOf<double>, FieldOf<std::string>,
                           FieldOf<std::optional<std::string>>, FieldOf<std::vector<std::string>>,
                           FieldOf<std::vector<model::DeclarationKind>>>;

// The field of the settings the scan and the export take that a row's value becomes; none for
// the keys that only the file, the command line or a capability reads.
using TakenField = std::variant<std::monostate, bool model::DocumentationSettings::*,
                                std::string model::DocumentationSettings::*,
                                std::vector<std::string> model::DocumentationSettings::*>;

struct Setting {
  Key key{};
  std::string_view table{};  // empty for the keys at the top of the file
  std::string_view name{};
  SettingType type{};
  Field field{};
  bool path = false;       // a path, relative to the project file's folder
  bool mayBeEmpty = true;  // whether "" is a value the reader takes
  TakenField taken{};
  // The default in words, where its value says too little or too much to show (a placeholder
  // text, "not set"); otherwise the reference shows the value of a default ProjectSettings.
  std::string_view defaultNote{};
  // The command line: the option's names ("-o,--output"), the opposite of a switch, what its
  // value is called in the usage text and which commands take it.
  std::string_view option{};
  std::string_view opposite{};
  std::string_view valueName{};
  OptionGroup group = OptionGroup::None;
  bool needsGraph = false;     // the option exists only where the include graph is built
  std::string_view control{};  // the window's control (its object name); empty when none
  std::string_view caption{};  // the text of a check box the window makes for the row
  std::string_view help{};     // one line, for the usage text, the reference and `config show`
  // The commented layout `init` writes: the comment above the key ('\n' between lines), and for
  // an optional key left out the example shown commented out.
  std::string_view layoutComment{};
  std::string_view example{};
  std::string_view unsetMeaning{};  // `config show` for a key without a value: "not set: ..."
};

// Every row, in the order of the keys: the order the file is written in and `config show` lists.
std::span<const Setting> settingTable();
const Setting& settingOf(Key key);
// The row of a key of the file, when there is one.
const Setting* settingNamed(std::string_view table, std::string_view name);
// The tables of the file, in the order the layout writes them.
std::span<const std::string_view> settingTables();

// The field of a row, to read or to set.
template <class T>
T& fieldOf(const Setting& setting, ProjectSettings& settings) {
  return std::get<FieldOf<T>>(setting.field)(settings);
}
template <class T>
const T& fieldOf(const Setting& setting, const ProjectSettings& settings) {
  return std::get<FieldOf<T>>(setting.field)(const_cast<ProjectSettings&>(settings));
}

// The value of a key as TOML that the reader takes back, on one line; nothing when it is not set.
std::optional<std::string> valueText(const Setting& setting, const ProjectSettings& settings);

// The default as the reference and the usage text show it: the note, or the default's value.
std::string defaultText(const Setting& setting);
// The default of a switch.
bool defaultOn(const Setting& setting);

// The key list of the reference (docs/project-file.md): a Markdown table, one row per key.
std::string referenceTable();

}  // namespace tarsel::project
