/*
 * Runs the built tarseldoc program on small scripts in a temporary folder and checks the coverage
 * command from outside, by exit code, standard output and standard error. The scripts hold a known
 * number of commented declarations, so the expected percentages can be worked out by hand.
 * Thresholds and kinds are tried as options and from a project file that the command line
 * overrides, and the JSON report and the badge are checked along the way.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "coverage/coverage_badge.h"
#include "support/run_process.h"
#include "support/temp_folder.h"

namespace tarsel::cli {
namespace {

using tarsel::testing::runProcess;
using tarsel::testing::TempFolder;

// A main file with `documented` commented declarations out of `total`.
std::string declarations(int documented, int total) {
  std::string text;
  // The commented declarations come first: declarations(3, 4) gives v0, v1 and v2 a comment and
  // leaves v3 bare, which is 75 %.
  for (int i = 0; i < total; ++i)
    text += "var v" + std::to_string(i) + " = " + std::to_string(i) + ";" +
            (i < documented ? " // the value\n" : "\n");
  return text;
}

const std::string kTryHelp = "Try 'tarseldoc --help' for more information.\n";

TEST(CoverageCommand, ThresholdsAndExitCodes) {
  TempFolder t;
  // No declarations at all count as 100 %, so this file passes even the highest threshold.
  t.write("none.c", "// nothing declared\n");
  // 200 / 274 is 72.9927 %, which lies between the thresholds 72.99 and 73 tried below.
  t.write("most.c", declarations(200, 274));
  t.write("three.c", declarations(3, 4));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string lastOut;  // the total line, when the report is printed
    std::string err;
  } cases[] = {
      {{"none.c", "--fail-under", "100"}, 0, "Documented: 0 of 0 (100.00 %)\n", ""},
      {{"three.c", "--fail-under", "75"}, 0, "Documented: 3 of 4 (75.00 %)\n", ""},
      {{"three.c", "--fail-under=75.01"},
       3,
       "Documented: 3 of 4 (75.00 %)\n",
       "tarseldoc: documentation coverage 75.00 % is below the threshold of 75.01 %\n"},
      {{"most.c", "--fail-under", "72.99"}, 0, "Documented: 200 of 274 (72.99 %)\n", ""},
      // 72.99 % shown, and the run fails: the figure is never rounded up to 73.
      {{"most.c", "--fail-under", "73"},
       3,
       "Documented: 200 of 274 (72.99 %)\n",
       "tarseldoc: documentation coverage 72.99 % is below the threshold of 73 %\n"},
      {{"most.c", "--fail-under", "0"}, 0, "Documented: 200 of 274 (72.99 %)\n", ""},
      {{"most.c"}, 0, "Documented: 200 of 274 (72.99 %)\n", ""},
      {{"most.c", "--fail-under", "101"},
       2,
       "",
       "tarseldoc: --fail-under takes a percentage from 0 to 100, not '101'\n" + kTryHelp},
      {{"most.c", "--fail-under", "-1"},
       2,
       "",
       "tarseldoc: --fail-under takes a percentage from 0 to 100, not '-1'\n" + kTryHelp},
      {{"most.c", "--fail-under", "abc"},
       2,
       "",
       "tarseldoc: --fail-under takes a percentage from 0 to 100, not 'abc'\n" + kTryHelp},
      {{"most.c", "--format", "xml"},
       2,
       "",
       "tarseldoc: --format takes text or json, not 'xml'\n" + kTryHelp},
      {{"most.c", "--kinds", "functions,gadgets"},
       2,
       "",
       "tarseldoc: --kinds: unknown kind 'gadgets' (kinds: functions, actions, panels, "
       "variables, texts, views, bitmaps, strings)\n" +
           kTryHelp},
      {{"missing.c"},
       1,
       "",
       "Files does not exist!\ntarseldoc: the main file \"missing.c\" does not exist\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"coverage"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto r = runProcess(TARSELDOC_EXE, args, t.path());
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(r.err, c.err);
    // An empty lastOut asks for no output at all; otherwise only the end of the report is
    // compared. The min keeps the start from wrapping below zero when the output is shorter than
    // the expected line.
    if (c.lastOut.empty())
      EXPECT_EQ(r.out, "");
    else
      EXPECT_EQ(r.out.substr(r.out.size() - std::min(r.out.size(), c.lastOut.size())), c.lastOut);
  }
}

TEST(CoverageCommand, KindsJsonAndBadge) {
  TempFolder t;
  // --kinds leaves out d, so one of three is documented: 33.33 %, enough for the threshold of 30.
  t.write("game.c", "function a() { // one\nfunction b() {\naction c() {\nvar d = 1;\n");
  const auto r = runProcess(TARSELDOC_EXE,
                            {"coverage", "game.c", "--kinds", "functions,actions", "--format",
                             "json", "--badge", "docs.svg", "--fail-under", "30"},
                            t.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json json = nlohmann::json::parse(r.out);
  EXPECT_EQ(json["documented"], 1);
  EXPECT_EQ(json["total"], 3);
  EXPECT_EQ(json["percent"], 33.33);
  EXPECT_EQ(json["kinds"].size(), 2u);
  EXPECT_EQ(json["files"][0]["path"], "game.c");
  EXPECT_EQ(json["files"][0]["undocumented"],
            nlohmann::json::parse(R"([{"line": 2, "kind": "functions", "name": "b"},
                                      {"line": 3, "kind": "actions", "name": "c"}])"));
  EXPECT_EQ(tarsel::testing::readFile(t / "docs.svg"), coverage::badgeSvg({1, 3}));

  // A folder already has the badge's name, so the picture cannot be written there and the command
  // must fail and name it.
  t.makeFolder("folder.svg");
  const auto unwritable =
      runProcess(TARSELDOC_EXE, {"coverage", "game.c", "--badge", "folder.svg"}, t.path());
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("folder.svg"), std::string::npos) << unwritable.err;
}

TEST(CoverageCommand, TheProjectFileSetsThresholdAndKindsAndTheCommandLineWins) {
  TempFolder t;
  // a and c are commented, b is not: functions alone give 1 of 2, functions with variables 2 of 3,
  // cut to 66.66 and not rounded to 66.67.
  t.write("game.c", "function a() { // one\nfunction b() {\nvar c = 1; // three\n");
  t.write("tarseldoc.toml",
          "main = \"game.c\"\n[coverage]\nfail_under = 60\nkinds = [\"functions\"]\n");
  const auto fromFile = runProcess(TARSELDOC_EXE, {"coverage"}, t.path());
  EXPECT_EQ(fromFile.exitCode, 3);
  EXPECT_EQ(fromFile.err,
            "tarseldoc: documentation coverage 50.00 % is below the threshold of 60 %\n");
  EXPECT_EQ(fromFile.out.substr(fromFile.out.rfind("Documented:")),
            "Documented: 1 of 2 (50.00 %)\n");
  // The option replaces only the threshold; the kinds still come from the file, so the same 50.00
  // % now just passes.
  const auto lower = runProcess(TARSELDOC_EXE, {"coverage", "--fail-under", "50"}, t.path());
  EXPECT_EQ(lower.exitCode, 0) << lower.err;
  const auto allKinds =
      runProcess(TARSELDOC_EXE, {"coverage", "--kinds", "functions,variables"}, t.path());
  EXPECT_EQ(allKinds.exitCode, 0) << allKinds.err;
  EXPECT_EQ(allKinds.out.substr(allKinds.out.rfind("Documented:")),
            "Documented: 2 of 3 (66.66 %)\n");
}

}  // namespace
}  // namespace tarsel::cli
