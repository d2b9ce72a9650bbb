// The commands of `tarseldoc`: for each its name, its synopsis, what it does, which settings it
// takes and its own options. Running a command, its `--help` and the usage text all read this
// table, so a new command is one row here and its file.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "project/setting_table.h"

namespace tarsel::cli {

// An option of one command that is not a setting of the project file.
struct OwnOption {
  std::string_view names;  // "-o,--output", "--open"
  std::string_view value;  // what its value is called ("FILE"); empty for a switch
  std::string_view help;
  std::string_view group;  // the heading it is listed under
};

// Which settings of the table a command takes on its command line, as OptionGroup bits.
enum SettingParts : unsigned {
  kNoSettings = 0,
  kScanSettings = 1,
  kExportSettings = 2 | 1,
  kCoverageSettings = 4 | 1,
  kEverySetting = 7,
};

using CommandFunction = int (*)(const std::vector<std::string>&, std::ostream&, std::ostream&,
                                platform::Disk&);

struct Command {
  std::string_view name;                   // "config show" for a command with a verb
  std::vector<std::string_view> synopses;  // each after "tarseldoc NAME "
  std::string_view summary;                // what it does, one paragraph
  SettingParts settings = kNoSettings;     // the settings it takes as options
  std::span<const OwnOption> own;
  CommandFunction run = nullptr;
};

// Whether a command taking `parts` takes the options of a group of settings.
bool takesGroup(SettingParts parts, project::OptionGroup group);
// The heading the options of a group of settings are listed under: "Scan options".
std::string_view optionHeading(project::OptionGroup group);

// Every command, in the order the usage text lists them.
std::span<const Command> commands();
// The command of that name ("config" finds "config show"); null when there is none.
const Command* commandNamed(std::string_view name);

// The commands' own options, each defined beside its command.
extern const std::span<const OwnOption> kScanOptions;
extern const std::span<const OwnOption> kInitOptions;
extern const std::span<const OwnOption> kCoverageOptions;
extern const std::span<const OwnOption> kGraphOptions;
extern const std::span<const OwnOption> kExportOwnOptions;
extern const std::span<const OwnOption> kServeOptions;
extern const std::span<const OwnOption> kLspOptions;

}  // namespace tarsel::cli
