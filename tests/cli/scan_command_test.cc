/*
 * Runs the tarseldoc program as a separate process and checks what a user of its text report sees:
 * exit code, standard output and error text. The fixture tests first write script files into a
 * TempFolder, then pass their paths to runProcess and compare the result. A scan that completes
 * ends with 0 even when a header is missing, a main file that cannot be scanned gives 1, and an
 * unusable command line gives 2. The last test compares an example project with stored output
 * instead.
 */
#include <gtest/gtest.h>

#include "support/run_process.h"
#include "support/temp_folder.h"

namespace tarsel::cli {
namespace {

using tarsel::testing::runProcess;
using tarsel::testing::TempFolder;

// The totals follow from the fixture: game.c has 4 lines and util.h has 1, giving Lines: 5. The
// missing engine.h still counts as the second header, whereas game.wdl is listed under Code yet
// adds neither to the code files nor to the lines.
TEST(ScanCommand, PrintsTheTreeTheCountsAndTheSearchFolders) {
  TempFolder t;
  t.write("game.c", "// Game\r\n#include \"util.h\"\r\n#include <engine.h>\r\nfunction main() { // go\r\n");
  t.write("util.h", "var speed = 5; // units\n");
  t.write("game.wdl", "path \"gfx\";\n");
  const auto r = runProcess(TARSELDOC_EXE, {"scan", t / "game.c"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, t / "engine.h" + " was not found! The file will be added anyway!\n");
  const std::string cats =
      "      Functions\n      Actions\n      Panels\n      Variables\n      Texts\n"
      "      Views\n      Bitmaps\n      Strings\n";
  // The whole output is compared, so indentation matters. The value 5 sits one column deeper than
  // its comment because the blank after the equals sign is kept as part of the value.
  EXPECT_EQ(r.out,
            "game\n"
            "  Header\n"
            "    util.h\n"
            "      Functions\n      Actions\n      Panels\n      Variables\n"
            "        speed\n           5\n          // units\n"
            "      Texts\n      Views\n      Bitmaps\n      Strings\n"
            "    engine.h\n" + cats +
            "  Code\n"
            "    game.c\n"
            "      Functions\n        main\n          // go\n"
            "      Actions\n      Panels\n      Variables\n      Texts\n      Views\n"
            "      Bitmaps\n      Strings\n"
            "    game.wdl\n" + cats +
            "\n"
            "Header files: 2\nCode files: 1\nFunctions: 1\nActions: 0\nPanels: 0\n"
            "Variables: 1\nStrings: 0\nTexts: 0\nViews: 0\nLines: 5\n"
            "Search folder: " + t.path() + "gfx\\\n");
}

// Functions in headers are left out by default, so helper counts as 0 in the first run and as 1
// once --no-ignore-header-functions is given. The runs also cover both spellings of an option
// value, "--wdl no" and "--wdl=yes".
TEST(ScanCommand, OptionsChangeTheScan) {
  TempFolder t;
  t.write("game.c", "#include \"util.h\"\n");
  t.write("util.h", "function helper() { // in a header\n");
  t.write("game.wdl", "path \"gfx\";\n");
  const auto defaults = runProcess(TARSELDOC_EXE, {"scan", t / "game.c", "--wdl", "no"});
  EXPECT_EQ(defaults.exitCode, 0);
  EXPECT_NE(defaults.out.find("Functions: 0\n"), std::string::npos);
  EXPECT_EQ(defaults.out.find("game.wdl"), std::string::npos);
  // The search folder comes from the path line in game.wdl, so it disappears when that file is not
  // read.
  EXPECT_EQ(defaults.out.find("Search folder"), std::string::npos);
  const auto all = runProcess(TARSELDOC_EXE, {"--", "scan"});
  EXPECT_EQ(all.exitCode, 2);
  const auto withHeaders =
      runProcess(TARSELDOC_EXE, {"scan", "--no-ignore-header-functions", "--wdl=yes", t / "game.c"});
  EXPECT_EQ(withHeaders.exitCode, 0);
  EXPECT_NE(withHeaders.out.find("Functions: 1\n"), std::string::npos);
  EXPECT_NE(withHeaders.out.find("    game.wdl\n"), std::string::npos);
}

// The third argument of runProcess is the folder the program runs in. An empty header still gets
// its entry in the tree.
TEST(ScanCommand, ARelativeMainFileIsTakenFromTheWorkingFolder) {
  TempFolder t;
  t.write("proj/main.c", "#include \"a.h\"\n");
  t.write("proj/a.h", "");
  const auto r = runProcess(TARSELDOC_EXE, {"scan", "main.c"}, t / "proj");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("    a.h\n"), std::string::npos);
}

TEST(ScanCommand, FailuresAndBadCommandLines) {
  TempFolder t;
  t.makeFolder("folder.c");
  t.write("main.c", "#include \"dir.h\"\n");
  t.makeFolder("dir.h");  // a folder where a header should be: reported as not found
  // The rows naming a.c never create it in the fixture and expect 2, not 1: a bad command line is
  // refused before the main file is looked for.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errStart;
    bool outEmpty;
  } cases[] = {
      {{"scan", t / "missing.c"},
       1,
       "Files does not exist!\ntarseldoc: the main file \"" + t / "missing.c" +
           "\" does not exist\n",
       true},
      {{"scan", t / "folder.c"},
       1,
       "Files does not exist!\ntarseldoc: the main file \"" + t / "folder.c" + "\" is a folder\n",
       true},
      {{"scan"}, 2, "tarseldoc: scan needs the main file\n", true},
      {{"scan", "a.c", "b.c"}, 2, "tarseldoc: more than one main file given\n", true},
      {{"scan", "a.c", "--wdl", "maybe"}, 2, "tarseldoc: --wdl takes yes or no, not 'maybe'\n", true},
      {{"scan", "a.c", "--frobnicate"}, 2, "tarseldoc: unknown option '--frobnicate'\n", true},
      {{}, 2, "tarseldoc: no command given\n", true},
      {{"publish"}, 2, "tarseldoc: unknown command 'publish'\n", true},
      {{"scan", t / "main.c"}, 0, t / "dir.h was not found!", false},
  };
  for (const auto& c : cases) {
    const auto r = runProcess(TARSELDOC_EXE, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // Only the start is compared, so rows can leave out the tail of a message. An error text
    // shorter than errStart is taken whole and fails the comparison.
    EXPECT_EQ(r.err.substr(0, c.errStart.size()), c.errStart);
    EXPECT_EQ(r.out.empty(), c.outEmpty) << r.out;
  }
}

TEST(ScanCommand, HelpAndVersion) {
  const auto help = runProcess(TARSELDOC_EXE, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix check.
  EXPECT_EQ(help.out.rfind("Usage: tarseldoc scan MAIN", 0), 0u);
  const auto version = runProcess(TARSELDOC_EXE, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("tarseldoc ", 0), 0u);
}

}  // namespace
}  // namespace tarsel::cli

namespace tarsel::cli {
namespace {

// The bundled example, scanned from its own folder, against the output kept beside this test.
// A change here is a change of what users see: look at the difference before updating the file.
TEST(ScanCommand, TheExampleProjectMatchesItsKeptOutput) {
  const std::string source = TARSEL_SOURCE_DIR;
  const auto r = tarsel::testing::runProcess(TARSELDOC_EXE, {"scan", "starfall.c"},
                                             source + "/examples/starfall");
  EXPECT_EQ(r.exitCode, 0);
  // Both streams must match in full, so a changed warning fails the test just as a changed tree
  // does.
  EXPECT_EQ(r.out, tarsel::testing::readFile(source + "/tests/cli/golden/starfall-scan.txt"));
  EXPECT_EQ(r.err, tarsel::testing::readFile(source + "/tests/cli/golden/starfall-scan.err"));
}

}  // namespace
}  // namespace tarsel::cli
