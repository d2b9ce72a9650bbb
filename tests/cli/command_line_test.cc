// One language across the commands: every setting's option is taken by each command that takes
// that setting, each command's --help lists its own options, and slips get "did you mean".
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "cli/command_reference.h"
#include "cli/command_table.h"
#include "project/setting_table.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace tarsel::cli {
namespace {

using project::Setting;
using project::SettingType;
using tarsel::testing::exists;
using tarsel::testing::readFile;
using tarsel::testing::runProcess;
using tarsel::testing::TempFolder;

struct Outcome {
  int code;
  std::string out, err;
};

Outcome runIn(const TempFolder& t, std::vector<std::string> args) {
  const auto r = runProcess(TARSELDOC_EXE, args, t.path());
  return {r.exitCode, r.out, r.err};
}

bool built(const Setting& row) {
#ifndef TARSEL_HAVE_GRAPH
  if (row.needsGraph) return false;
#endif
  return !row.option.empty() && row.option != "MAIN";
}

// The arguments that give a row's option a value other than its default.
std::vector<std::string> argumentsFor(const Setting& row) {
  const std::string name(row.option.substr(row.option.rfind(',') + 1));
  switch (row.type) {
    case SettingType::Switch:
      return {std::string(project::defaultOn(row) ? row.opposite : name)};
    case SettingType::YesNo:
      return {name, "no"};
    case SettingType::Percent:
      return {name, "50"};
    case SettingType::Kinds:
      return {name, "views"};
    default:
      return {name, "given"};
  }
}

// config show takes every setting's option, and says it came from the command line.
TEST(CommandLine, ConfigShowTakesEverySettingsOption) {
  TempFolder t;
  for (const Setting& row : project::settingTable()) {
    if (!built(row)) continue;
    SCOPED_TRACE(row.option);
    std::vector<std::string> args = {"config", "show", "x.c"};
    for (std::string& a : argumentsFor(row)) args.push_back(a);
    std::ostringstream out, err;
    platform::RealDisk disk;
    ASSERT_EQ(run(args, out, err, disk), kOk) << err.str();
    const std::string line = "\n" + project::dottedName(row.key) + " ";
    const auto at = out.str().find(line);
    ASSERT_NE(at, std::string::npos) << out.str();
    EXPECT_EQ(out.str().substr(out.str().find('#', at + 1), 15), "# command line\n");
  }
}

// Each command's --help: its own synopsis, and every option it takes, as its parser has them.
TEST(CommandLine, EachCommandHasItsOwnHelp) {
  TempFolder t;
  for (const Command& command : commands()) {
    SCOPED_TRACE(command.name);
    std::vector<std::string> args;
    std::istringstream words{std::string(command.name)};
    for (std::string w; words >> w;) args.push_back(w);
    args.push_back("--help");
    const Outcome r = runIn(t, args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Usage: tarseldoc " + std::string(command.name) + " ", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    // `help NAME` says the same.
    args.pop_back();
    args.insert(args.begin(), "help");
    const Outcome asked = runIn(t, args);
    EXPECT_EQ(asked.code, 0) << asked.err;
    EXPECT_EQ(asked.out, r.out);
    for (const Setting& row : project::settingTable()) {
      if (!built(row) || !takesGroup(command.settings, row.group)) continue;
      EXPECT_NE(r.out.find(std::string(row.option.substr(row.option.rfind(',') + 1))),
                std::string::npos)
          << row.option << "\n"
          << r.out;
    }
    for (const OwnOption& o : command.own)
      EXPECT_NE(r.out.find(std::string(o.names.substr(o.names.rfind(',') + 1))), std::string::npos)
          << o.names;
    // Options of other commands are not offered.
    if (command.name == "scan") {
      EXPECT_EQ(r.out.find("--headline"), std::string::npos);
    }
  }
  // Without a command, the usage text of them all; `help` alone says it too, and `help` of a
  // command that does not exist is refused as the command would be.
  const Outcome all = runIn(t, {"--help"});
  EXPECT_EQ(runIn(t, {"help"}).out, all.out);
  const Outcome unknown = runIn(t, {"help", "exprt"});
  EXPECT_EQ(unknown.code, kUsage);
  EXPECT_EQ(unknown.err,
            "tarseldoc: unknown command 'exprt'; did you mean 'export'?\n"
            "Try 'tarseldoc --help' for more information.\n");
  for (const Command& command : commands())
    EXPECT_NE(all.out.find("tarseldoc " + std::string(command.name) + " "), std::string::npos)
        << command.name;
}

// roff writes a minus as \-.
std::string roffText(std::string_view text) {
  std::string out;
  for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

// Whether a Markdown page shows an option as code: `--uml` or `--wdl yes|no`, not --uml-image.
bool documents(const std::string& page, std::string_view option) {
  const std::string code = "`" + std::string(option);
  return page.find(code + "`") != std::string::npos || page.find(code + " ") != std::string::npos;
}

// The text between two markers of a page under the source folder is `text`; with
// TARSEL_UPDATE_REFERENCE set, it is written there instead.
void expectBlock(std::string_view file, std::string_view begin, std::string_view end,
                 const std::string& text) {
  SCOPED_TRACE(std::string(file) + " " + std::string(begin));
  const std::string path = TARSEL_SOURCE_DIR "/" + std::string(file);
  std::string page = readFile(path);
  const auto from = page.find(begin);
  ASSERT_NE(from, std::string::npos) << "no marker " << begin;
  const auto start = from + begin.size();
  const auto to = page.find(end, start);
  ASSERT_NE(to, std::string::npos) << "no marker " << end;
  if (std::getenv("TARSEL_UPDATE_REFERENCE")) {
    page.replace(start, to - start, text);
    std::ofstream(path, std::ios::binary) << page;
    return;
  }
  EXPECT_EQ(page.substr(start, to - start), text)
      << file << " is not what the tables make; run "
      << "TARSEL_UPDATE_REFERENCE=1 build/bin/tarsel_tests --gtest_filter='CommandLine.The*' "
      << "to write it";
}

// The manual page, the reference and docs/commands.md list every option and key the tables have.
TEST(CommandLine, TheManualAndTheReferenceFollowTheTable) {
  const std::string manual = readFile(TARSEL_SOURCE_DIR "/data/man/tarseldoc.1");
  const std::string reference = readFile(TARSEL_SOURCE_DIR "/docs/commands.md");
  for (const Setting& row : project::settingTable()) {
    if (row.option.empty() || row.option == "MAIN") continue;
    for (std::string_view name : {row.option.substr(row.option.rfind(',') + 1), row.opposite}) {
      if (name.empty()) continue;
      EXPECT_NE(manual.find(roffText(name)), std::string::npos) << name << " is not in the manual";
      EXPECT_TRUE(documents(reference, name)) << name << " is not in docs/commands.md";
    }
  }
  for (const Command& command : commands())
    for (const OwnOption& o : command.own)
      EXPECT_TRUE(documents(reference, o.names.substr(o.names.rfind(',') + 1)))
          << o.names << " is not in docs/commands.md";
  expectBlock("docs/project-file.md", "<!-- keys:begin -->\n", "<!-- keys:end -->",
              project::referenceTable());
}

// The lists of commands in the README, docs/commands.md and the manual page are the command
// table's, and each command has its hand-written paragraph in each of them.
TEST(CommandLine, TheCommandListsFollowTheCommandTable) {
#if !defined(TARSEL_HAVE_PREVIEW) || !defined(TARSEL_HAVE_GRAPH) || !defined(TARSEL_HAVE_LSP)
  GTEST_SKIP() << "the pages describe the build that has every command";
#endif
  for (const GeneratedBlock& block : generatedBlocks())
    expectBlock(block.file, block.begin, block.end, block.text);
  const std::string readme = readFile(TARSEL_SOURCE_DIR "/README.md");
  const std::string reference = readFile(TARSEL_SOURCE_DIR "/docs/commands.md");
  const std::string manual = readFile(TARSEL_SOURCE_DIR "/data/man/tarseldoc.1");
  const std::string description = manual.substr(manual.find(".SH DESCRIPTION"));
  for (const Command& command : commands()) {
    const std::string name(command.name);
    EXPECT_NE(readme.find("\n**" + name + "**"), std::string::npos) << name << ": README";
    EXPECT_NE(reference.find("\n## " + name + "\n"), std::string::npos) << name << ": commands.md";
    EXPECT_NE(description.find("\n.B " + roffText(name) + "\n"), std::string::npos)
        << name << ": manual";
  }
}

TEST(CommandLine, SlipsGetDidYouMeanAndErrorsReadAlike) {
  TempFolder t;
  const std::string more = "\nTry 'tarseldoc --help' for more information.\n";
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"exprt", "a.c"}, "tarseldoc: unknown command 'exprt'; did you mean 'export'?"},
      {{"publish"}, "tarseldoc: unknown command 'publish'"},
      {{"scan", "a.c", "--wdll", "no"},
       "tarseldoc: unknown option '--wdll'; did you mean '--wdl'?"},
      {{"export", "a.c", "--headlin=x"},
       "tarseldoc: unknown option '--headlin=x'; did you mean '--headline'?"},
      {{"coverage", "a.c", "--fail-undr", "5"},
       "tarseldoc: unknown option '--fail-undr'; did you mean '--fail-under'?"},
      {{"scan", "a.c", "--frobnicate"}, "tarseldoc: unknown option '--frobnicate'"},
      {{"scan", "a.c", "--wdl", "maybe"}, "tarseldoc: --wdl takes yes or no, not 'maybe'"},
      {{"coverage", "a.c", "--fail-under", "x"},
       "tarseldoc: --fail-under takes a percentage from 0 to 100, not 'x'"},
      {{"config", "show", "--fail-under", "101"},
       "tarseldoc: --fail-under takes a percentage from 0 to 100, not '101'"},
      {{"config", "show", "--kinds", "view"},
       "tarseldoc: --kinds: unknown kind 'view' (kinds: functions, actions, panels, variables, "
       "texts, views, bitmaps, strings)"},
#ifdef TARSEL_HAVE_PREVIEW
      {{"serve", "a.c", "--port", "abc"},
       "tarseldoc: --port takes a port number from 1 to 65535, not 'abc'"},
      {{"serve", "a.c", "--port", "70000"},
       "tarseldoc: --port takes a port number from 1 to 65535, not '70000'"},
#endif
      {{"coverage", "a.c", "--badge", "b.png"},
       "tarseldoc: --badge writes an SVG picture, FILE.svg, not 'b.png'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const Outcome r = runIn(t, c.args);
    EXPECT_EQ(r.code, kUsage);
    EXPECT_EQ(r.err, c.err + more);
  }
}

void writeGame(const TempFolder& t) {
  t.write("game/main.c", "#include \"util.h\"\nfunction f() { // f\n}\n");
  t.write("game/util.h", "var v = 1; // v\n");
}

// Every export option reaches serve and export --watch too: a bad project file is what stops
// them, not an option they do not know.
TEST(CommandLine, ServeAndWatchTakeEveryExportOption) {
#ifdef TARSEL_HAVE_PREVIEW
  TempFolder t;
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"serve"}, std::vector<std::string>{"export", "--watch"}}) {
    std::vector<std::string> args = command;
    for (const Setting& row : project::settingTable())
      if (built(row) &&
          (row.group == project::OptionGroup::Export || row.group == project::OptionGroup::Scan))
        for (std::string& a : argumentsFor(row)) args.push_back(a);
    args.insert(args.end(), {"--config", "missing.toml"});
    const Outcome r = runIn(t, args);
    SCOPED_TRACE(command[0]);
    EXPECT_EQ(r.code, kFailed) << r.err;
    EXPECT_EQ(r.err.find("unknown option"), std::string::npos) << r.err;
  }
#endif
}

// Coverage and graph read no texts of the pages: a file of them that is missing stops nothing.
TEST(CommandLine, ACommandReadsOnlyWhatItNeeds) {
  TempFolder t;
  writeGame(t);
  t.write("game/tarseldoc.toml",
          "main = \"main.c\"\n[site]\ndescription_file = \"gone.txt\"\nteam_file = \"gone.txt\"\n"
          "[uml]\ndescription_file = \"gone.txt\"\n");
  std::vector<std::vector<std::string>> commands = {{"coverage"}, {"scan"}};
#ifdef TARSEL_HAVE_GRAPH
  commands.push_back({"graph", "-o", t / "g.dot"});
#endif
  for (std::vector<std::string> args : commands) {
    args.insert(args.end(), {"--config", "game/tarseldoc.toml"});
    const Outcome r = runIn(t, args);
    EXPECT_EQ(r.code, kOk) << args[0] << ": " << r.err;
  }
  // The export shows the texts, so it needs them.
  EXPECT_EQ(runIn(t, {"export", "--config", "game/tarseldoc.toml", "-o", "site"}).code, kFailed);
}

TEST(CommandLine, PicturesAreNamedInAnyLetterCase) {
  TempFolder t;
  writeGame(t);
  const Outcome badge = runIn(t, {"coverage", "game/main.c", "--badge", "B.SVG"});
  EXPECT_EQ(badge.code, kOk) << badge.err;
  EXPECT_NE(readFile(t / "B.SVG").find("<svg"), std::string::npos);
#ifdef TARSEL_HAVE_GRAPH
  const Outcome graph = runIn(t, {"graph", "game/main.c", "-o", "G.DOT"});
  EXPECT_EQ(graph.code, kOk) << graph.err;
  EXPECT_TRUE(exists(t / "G.DOT"));
#endif
}

#ifdef TARSEL_HAVE_GRAPH
// The graph goes on the UML page: without that page it is not drawn, and the export says so.
TEST(CommandLine, TheGraphWithoutTheUmlPageIsNamedAsLeftOut) {
  TempFolder t;
  writeGame(t);
  const Outcome r =
      runIn(t, {"export", "game/main.c", "-o", "site", "--include-graph", "--no-uml"});
  EXPECT_EQ(r.code, kOk) << r.err;
  EXPECT_NE(r.err.find("the include graph is not drawn"), std::string::npos) << r.err;
  EXPECT_FALSE(exists(t / "site/uml.html"));
}
#endif

TEST(CommandLine, InitStoresMainRelativeToTheFileAndSaysWhatItWrote) {
#ifdef _WIN32
  GTEST_SKIP() << "a whole path with a drive is stored as it is";
#endif
  TempFolder t;
  writeGame(t);
  const Outcome r = runIn(t, {"init", t / "game/main.c", "--config", "abs.toml"});
  ASSERT_EQ(r.code, kOk) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tarseldoc: wrote \"abs.toml\"\n");
  EXPECT_NE(readFile(t / "abs.toml").find("\nmain = \"game/main.c\"\n"), std::string::npos)
      << readFile(t / "abs.toml");
}

// A main script whose name is not UTF-8 (written on Windows): init writes it as the pages show it,
// and the project file finds the file again.
TEST(CommandLine, AMainNameThatIsNotUtf8ScansFromTheProjectFile) {
  TempFolder t;
  t.write("game/caf\xE9.c", "function f() { // f\n}\n");
  ASSERT_EQ(runIn(t, {"init", "game/caf\xE9.c"}).code, kOk);
  EXPECT_NE(readFile(t / "game/tarseldoc.toml").find("\nmain = \"caf\xC3\xA9.c\"\n"),
            std::string::npos);
  const Outcome fromFile = runIn(t, {"scan", "--config", "game/tarseldoc.toml"});
  EXPECT_EQ(fromFile.code, kOk) << fromFile.err;
  EXPECT_EQ(fromFile.out, runIn(t, {"scan", "game/caf\xE9.c"}).out);
}

}  // namespace
}  // namespace tarsel::cli
