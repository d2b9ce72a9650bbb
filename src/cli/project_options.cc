/*
 * Turns a command's arguments into settings in stages. The constructor makes a CLI11 option for
 * each table row the command takes, parse() lets the library fill the bound texts and switches and
 * converts them into parsed_, and settle() loads the project file and copies the given fields over
 * it. CLI11 writes through references into this object, so it must stay in place until parsing is
 * over. parse() comes before settle(), and settle() before settings() or documentation() is of
 * use. An empty optional means go on; a failure is written to `err` and comes back as an exit
 * code.
 */
#include "cli/project_options.h"

#include <charconv>
#include <ostream>
#include <stdexcept>

#include "cli/cli.h"
#include "cli/usage.h"
#include "coverage/coverage_result.h"
#include "coverage/threshold.h"
#include "project/nearest_name.h"
#include "project/project_file.h"
#include "project/setting_table.h"

namespace tarsel::cli {

using project::Key;
using project::Origin;
using project::Setting;
using project::SettingType;

namespace {

// What an option that lacks its value says.
std::string missingValue(const std::string& typed) {
  if (typed == "--wdl") return "--wdl needs yes or no";
  if (typed == "-o" || typed == "--output" || typed == "--templates")
    return typed + " needs a folder";
  if (typed == "--config") return typed + " needs a file";
  return typed + " needs a value";
}

// The help of a setting's option, with its default.
std::string optionHelp(const Setting& row) {
  std::string help(row.help);
  if (row.type == SettingType::Switch)
    help += project::defaultOn(row) ? " (default: on)" : " (default: off)";
  else if (row.type == SettingType::YesNo)
    help += project::defaultOn(row) ? " (default: yes)" : " (default: no)";
  return help;
}

// A name as CLI11 takes it: "!" before the opposite of a switch.
std::string flagNames(const Setting& row) {
  // "--x" with the opposite "--no-x" becomes "--x,!--no-x": both names then set the same bool, the
  // second to false.
  std::string names(row.option);
  if (!row.opposite.empty()) names += ",!" + std::string(row.opposite);
  return names;
}

// The whole names text is compared, so "-o,--output" must be asked for exactly as its row has it.
// A miss is a mistake in the program, not in the command line, hence logic_error.
const OwnOption& ownRow(std::span<const OwnOption> own, std::string_view names) {
  for (const OwnOption& o : own)
    if (o.names == names) return o;
  throw std::logic_error("no own option " + std::string(names));
}

// Every long option of the app, for "did you mean".
std::vector<std::string> longOptions(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  return names;
}

// "--formt=json" is looked up as "--formt" but shown whole. Short options get no suggestion.
std::string unknownOption(const CLI::App& app, const std::string& arg) {
  std::string message = "unknown option '" + arg + "'";
  const std::vector<std::string> names = longOptions(app);
  // The views point into `names`, which must live as long as they are used.
  const std::vector<std::string_view> views(names.begin(), names.end());
  const std::string typed = arg.substr(0, arg.find('='));
  if (typed.rfind("--", 0) == 0)
    if (const auto near = project::nearest(typed, views))
      message += "; did you mean '" + std::string(*near) + "'?";
  return message;
}

}  // namespace

// Must run before a command adds its options: CLI11 copies the option defaults into an option when
// it is made, so earlier ones would not get the last-one-counts policy.
void prepareApp(CLI::App& app, std::string_view command) {
  app.name(std::string(command));
  // The usage text is our own, and so are the messages about arguments left over.
  app.set_help_flag();
  // A plain flag that is only counted; parseCommandLine prints the help itself. The check keeps a
  // second call from adding the name twice, which CLI11 answers with an exception.
  if (!app.get_option_no_throw("--help"))
    app.add_flag("-h,--help")->description("print this help")->group("");
  app.allow_extras();
  // An option given twice: the last one counts.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// `value` is written during parsing and must live until then. When the option is not given it
// keeps what the command put there, which is how a default such as "text" works.
CLI::Option* addOwnOption(CLI::App& app, std::span<const OwnOption> own, std::string_view names,
                          std::string& value) {
  const OwnOption& o = ownRow(own, names);
  return app.add_option(std::string(o.names), value)
      ->description(std::string(o.help))
      ->group(std::string(o.group))
      ->option_text(std::string(o.value));
}

CLI::Option* addOwnOption(CLI::App& app, std::span<const OwnOption> own, std::string_view names,
                          bool& value) {
  const OwnOption& o = ownRow(own, names);
  return app.add_flag(std::string(o.names), value)
      ->description(std::string(o.help))
      ->group(std::string(o.group));
}

// Errors of the library come first, then --help, then words left over. So "-x --help" prints the
// help, while an option lacking its value is an error even beside --help.
std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args,
                                    std::ostream& out, std::ostream& err) {
  // CLI11 takes the vector last argument first and consumes it, so it gets a reversed copy; the
  // messages below read `args`, still in the order typed.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch& e) {
    // An option takes the next argument whatever it is, so only the last one can lack its value.
    if (args.empty()) {
      printUsageError(err, e.what());
      return kUsage;
    }
    const std::string& last = args.back();
    printUsageError(err, missingValue(last.substr(0, last.find('='))));
    return kUsage;
  } catch (const CLI::ConversionError& e) {
    // A value given to a switch ("--no-uml=x"): the switch takes none, so there is no such option.
    for (const std::string& arg : args) {
      // Words after "--" are not options, even with a dash and an '='.
      if (arg == "--") break;
      const auto eq = arg.find('=');
      if (arg.rfind("-", 0) != 0 || eq == std::string::npos) continue;
      const CLI::Option* option = app.get_option_no_throw(arg.substr(0, eq));
      // An expected maximum of zero marks a switch. An option that does take a value is passed
      // over, and the library's own message is used if no argument fits.
      if (!option || option->get_items_expected_max() == 0) {
        printUsageError(err, unknownOption(app, arg));
        return kUsage;
      }
    }
    printUsageError(err, e.what());
    return kUsage;
  } catch (const CLI::Error& e) {
    // The two exceptions handled above derive from CLI::Error, so this handler must stay last.
    printUsageError(err, e.what());
    return kUsage;
  }
  if (app.get_option("--help")->count() > 0) {
    out << commandHelp(app);
    return kOk;
  }
  bool optionsEnded = false;
  for (const std::string& arg : app.remaining()) {
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // The first word left over decides the message. A lone "-" counts as a file, and so does "-x"
    // after "--".
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-')
      printUsageError(err, unknownOption(app, arg));
    else
      printUsageError(err, "more than one main file given");
    return kUsage;
  }
  return std::nullopt;
}

ProjectOptions::ProjectOptions(CLI::App& app, std::string_view command)
    : app_(app), command_(command) {
  prepareApp(app, command);
  const SettingParts parts = commandNamed(command)->settings;
  for (const Setting& row : project::settingTable()) {
    // The key's number is the slot in options_, texts_ and switches_. A row passed over leaves a
    // null option, which given() reads as not given.
    const std::size_t i = static_cast<std::size_t>(row.key);
    if (row.option.empty() || !takesGroup(parts, row.group)) continue;
#ifndef TARSEL_HAVE_GRAPH
    // The option is not made at all, so typing it is reported as unknown instead of being ignored.
    if (row.needsGraph) continue;
#endif
    // A name without dashes is positional in CLI11. --config comes with MAIN and has no key, so
    // checkValues and layOver never see it.
    if (row.key == Key::Main) {
      options_[i] = app.add_option("MAIN", texts_[i])->group("");
      app.add_option("--config", config_)
          ->description(
              "read the settings from FILE; paths in it are relative to its folder (default: "
              "./tarseldoc.toml when MAIN is not given)")
          ->group("Project file options")
          ->option_text("FILE");
      continue;
    }
    // Only a switch is bound to a bool; a yes/no setting arrives as text like the rest and is
    // converted in checkValues.
    if (row.type == SettingType::Switch)
      options_[i] = app.add_flag(flagNames(row), switches_[i]);
    else
      options_[i] = app.add_option(std::string(row.option), texts_[i]);
    options_[i]
        ->description(optionHelp(row))
        ->group(std::string(optionHeading(row.group)))
        ->option_text(std::string(row.valueName));
  }
}

// A switch turned off by its opposite counts as given too, which lets the command line put false
// over a true from the project file.
bool ProjectOptions::given(Key key) const {
  const CLI::Option* option = options_[static_cast<std::size_t>(key)];
  return option && option->count() > 0;
}

// Empty for a switch, whose value is in switches_, and for an option not given; given() tells that
// from an empty text.
const std::string& ProjectOptions::typed(Key key) const {
  return texts_[static_cast<std::size_t>(key)];
}

std::optional<int> ProjectOptions::parse(const std::vector<std::string>& args, std::ostream& out,
                                         std::ostream& err) {
  // Any code ends here, kOk after --help included, so values are not checked once the help is
  // printed.
  if (auto code = parseCommandLine(app_, args, out, err)) return code;
  return checkValues(err);
}

// Writes only the fields of options that were given, and layOver copies just those. The first bad
// value in table order, not in the order typed, ends the check.
std::optional<int> ProjectOptions::checkValues(std::ostream& err) {
  for (const Setting& row : project::settingTable()) {
    if (!given(row.key)) continue;
    const std::string& text = typed(row.key);
    // Messages use the last name: "-o,--output" gives "--output". Without a comma, npos + 1 wraps
    // to 0 and the whole name stays.
    const std::string option(row.option.substr(row.option.rfind(',') + 1));
    auto bad = [&](const std::string& problem) {
      printUsageError(err, problem);
      return kUsage;
    };
    switch (row.type) {
      case SettingType::Schema:
        break;
      case SettingType::Text:
        project::fieldOf<std::string>(row, parsed_) = text;
        break;
      case SettingType::OptionalText:
      case SettingType::TextFile:
        project::fieldOf<std::optional<std::string>>(row, parsed_) = text;
        break;
      case SettingType::Block:
      case SettingType::Lines:
        project::fieldOf<std::vector<std::string>>(row, parsed_) = project::linesOf(text);
        break;
      case SettingType::Switch:
        project::fieldOf<bool>(row, parsed_) = switches_[static_cast<std::size_t>(row.key)];
        break;
      case SettingType::YesNo:
        // The match is exact: "Yes" and "true" are refused.
        if (text != "yes" && text != "no")
          return bad(option + " takes yes or no, not '" + text + "'");
        project::fieldOf<bool>(row, parsed_) = text == "yes";
        break;
      case SettingType::Percent: {
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars reads only a leading number ("50x" would give 50) and knows no range, so
        // whether the text is acceptable rests on Threshold::parse.
        if (!coverage::Threshold::parse(text) || ec != std::errc{})
          return bad(option + " takes a percentage from 0 to 100, not '" + text + "'");
        project::fieldOf<double>(row, parsed_) = value;
        break;
      }
      case SettingType::Kinds: {
        std::string problem;
        const auto kinds = coverage::parseKinds(text, problem);
        if (!kinds) return bad(option + ": " + problem);
        auto& into = project::fieldOf<std::vector<model::DeclarationKind>>(row, parsed_);
        // Cleared so that the option replaces the list instead of adding to it. Filling it from
        // kAllDeclarationKinds gives a fixed order, whatever order was typed.
        into.clear();
        for (model::DeclarationKind kind : model::kAllDeclarationKinds)
          if ((*kinds)[model::indexOf(kind)]) into.push_back(kind);
        break;
      }
    }
  }
  return std::nullopt;
}

void ProjectOptions::layOver(project::ProjectSettings& values, project::Origins& origins) const {
  for (const Setting& row : project::settingTable()) {
    if (!given(row.key)) continue;
    // The row's accessor wants a non-const object even for reading, hence the cast; parsed_ is
    // only copied from.
    std::visit(
        [&](auto field) { field(values) = field(const_cast<project::ProjectSettings&>(parsed_)); },
        row.field);
    // The origin changes even when the typed value equals the one in the file.
    project::originOf(origins, row.key) = Origin{Origin::From::CommandLine, {}, 0};
  }
}

std::optional<int> ProjectOptions::settle(std::ostream& err, platform::Disk& disk, Needs needs) {
  // Starts from the defaults, so a repeated call keeps nothing of the one before.
  settings_ = {};
  std::string file = config_;
  // A missing default file is no error, as it is looked for first; one named with --config goes
  // straight to loading.
  if (file.empty() && typed(Key::Main).empty() && disk.isFile(project::kDefaultFileName))
    file = std::string(project::kDefaultFileName);
  if (!file.empty()) {
    try {
      project::ProjectFile read = project::loadProjectFile(disk, file);
      project::findPathsWrittenAsText(read.settings, project::folderOf(file), disk);
      // Done before layOver, so only paths from the file are taken from its folder; those on the
      // command line stay as typed.
      settings_.values = project::withPathsFrom(read.settings, project::folderOf(file));
      settings_.origins = read.origins;
      settings_.projectFile = file;
    } catch (const project::ProjectFileError& e) {
      err << e.what() << '\n';
      return kUsage;
    } catch (const platform::FileError& e) {
      err << e.what() << '\n';
      return kFailed;
    }
  }
  layOver(settings_.values, settings_.origins);
  // Checked on the merged values, so main may come from either place. `needs` is a set of bits;
  // with both missing, only the main file is reported.
  if ((needs & kNeedsMain) && settings_.values.main.empty()) {
    std::string problem = command_ + " needs the main file";
    if (!file.empty()) problem += ": give MAIN, or set main in \"" + file + "\"";
    printUsageError(err, problem);
    return kUsage;
  }
  // An output set to an empty text counts as missing.
  if ((needs & kNeedsOutput) && (!settings_.values.output || settings_.values.output->empty())) {
    printUsageError(err, command_ + " needs the output folder: -o DIR");
    return kUsage;
  }
  return std::nullopt;
}

std::optional<int> ProjectOptions::documentation(model::DocumentationSettings& out,
                                                 std::ostream& err, platform::Disk& disk,
                                                 Texts texts) const {
  try {
    // A copy, as the file names dropped below must stay in settings_ for the command.
    project::ProjectSettings values = settings_.values;
    // Without its file name a text is not read, so a missing description file cannot fail a
    // command that has no use for it.
    if (texts == kSkipTexts)
      for (project::TextSetting* text : {&values.description, &values.team, &values.umlDescription})
        text->file.reset();
    out = project::toDocumentation(values, disk);
  } catch (const platform::FileError& e) {
    err << e.what() << '\n';
    return kFailed;
  }
  return std::nullopt;
}

}  // namespace tarsel::cli
