/*
 * Writes small script projects into a fixture's folder, scans each from main.c and checks the
 * nodes, messages, known files and statistics the scan leaves behind. One test hands single texts
 * to nextInclude instead. Together they pin down that a file is known by its path as written, that
 * its node comes after those of the files it includes, and that the main file stands outside the
 * known files. Each test has its own fixture, so its expected totals count one scan only.
 */
#include "scan/discovery.h"

#include <gtest/gtest.h>

#include "scan/scan_fixture.h"

namespace tarsel::scan {
namespace {

using Strings = std::vector<std::string>;

// The search is plain text matching: it also hits inside a line comment or a longer word, lets
// either closing delimiter end either opening one, and crosses line ends to reach the name. Only
// the capitals of the keyword must match.
TEST(NextInclude, FindsTheDelimitersAsWritten) {
  // An empty name is still an include that was found; nullopt means there was none.
  struct Case {
    std::string_view text;
    std::optional<std::string_view> name;
  } cases[] = {
      {"#include \"a.h\"", "a.h"},
      {"#include <a.h>", "a.h"},
      {"#include <a.h\"", "a.h"},
      {"#include \"a.h>", "a.h"},
      {"// #include \"c.h\"", "c.h"},
      {"x#includey \"w.h\"", "w.h"},
      {"#include\r\n\r\n  \"later.h\"", "later.h"},
      {"#include \"\"", ""},
      {"#include \" spaced .h\"", " spaced .h"},
      {"#include no delimiter", std::nullopt},
      {"#include \"never closed", std::nullopt},
      {"#INCLUDE \"a.h\"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = nextInclude(c.text, 0);
    ASSERT_EQ(got.has_value(), c.name.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(got->name, *c.name) << c.text;
    }
  }
}

// Nodes come in post-order, so c.h and a2.h stand before a.h, which includes both; main.c is the
// exception and leads the code files.
TEST(Discovery, NodesFollowThePostOrderOfDiscovery) {
  ScanFixture f;
  f.write("main.c", "#include \"a.h\"\n#include \"b.c\"\n");
  f.write("a.h", "#include \"c.h\"\n#include \"a2.h\"\n");
  f.write("c.h", "#include \"d.c\"\n");
  f.write("d.c", "");
  f.write("a2.h", "");
  f.write("b.c", "#include \"a.h\"\n");  // met already: nothing new
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.headers(), (Strings{"c.h", "a2.h", "a.h"}));
  EXPECT_EQ(f.code(), (Strings{"main.c", "d.c", "b.c"}));
  EXPECT_EQ(f.state.statistics.headerFiles, 3);
  EXPECT_EQ(f.state.statistics.codeFiles, 3);
  EXPECT_EQ(f.state.statistics.lines, 2 + 2 + 1 + 0 + 0 + 1);
  EXPECT_TRUE(f.prompts.messages.empty());
  // Known files are listed in the order they are met, before their own includes: a.h comes first
  // here but last among the headers.
  const auto& known = f.state.knownFiles.list();
  EXPECT_EQ(Strings(known.begin(), known.end()),
            (Strings{f.folder / "a.h", f.folder / "c.h", f.folder / "d.c", f.folder / "a2.h",
                     f.folder / "b.c"}));
}

TEST(Discovery, MissingFilesAreReportedAndStillGetTheirNode) {
  ScanFixture f;
  f.write("main.c", "#include <engine.h>\n#include \"gone.c\"\n#include \"notes.txt\"\n#include \"\"\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  const std::string suffix = " was not found! The file will be added anyway!";
  // An empty include name leaves just the folder's path, which is then reported like a missing
  // file.
  EXPECT_EQ(f.prompts.messages,
            (Strings{f.folder / "engine.h" + suffix, f.folder / "gone.c" + suffix,
                     f.folder / "notes.txt" + suffix, f.folder.path() + suffix}));
  // notes.txt was reported too, but only names ending in .h or .c get a node.
  EXPECT_EQ(f.headers(), (Strings{"engine.h"}));
  EXPECT_EQ(f.code(), (Strings{"main.c", "gone.c"}));
  EXPECT_EQ(f.state.statistics.lines, 4);
  // The node of a missing file has its eight categories, all empty.
  const auto engine = f.tree.child(f.tree.headerSection(), 0);
  EXPECT_EQ(f.tree.childCount(engine), 8u);
  EXPECT_FALSE(f.tree.hasChildren(f.tree.child(engine, 0)));
}

TEST(Discovery, SubfoldersBackslashesAndTheirOwnIncludes) {
  ScanFixture f;
  f.write("main.c", "#include \"ai\\patrol.h\"\n");
  f.write("ai/patrol.h", "#include \"waypoints.h\"\nvar patrol_speed = 2; // speed\n");
  f.write("ai/waypoints.h", "var count;\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.headers(), (Strings{"waypoints.h", "patrol.h"}));
  // The folder is taken over from the including file as it was written, so the backslash stays in
  // the known path.
  EXPECT_EQ(f.state.knownFiles.list().back(), f.folder / "ai\\waypoints.h");
  EXPECT_EQ(f.state.statistics.variables, 2);
}

TEST(Discovery, SameFileWrittenTwoWaysIsTwoFiles) {
  ScanFixture f;
  f.write("main.c", "#include \"a.h\"\n#include \".\\a.h\"\n#include \"a.h\"\n#include \"A.h\"\n");
  f.write("a.h", "var x;\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  // The second plain a.h is dropped as known. A.h is found although the disk holds a.h, so opening
  // ignores capitals while the comparison of known paths does not.
  EXPECT_EQ(f.headers(), (Strings{"a.h", "a.h", "A.h"}));
  EXPECT_EQ(f.state.statistics.variables, 3);
  EXPECT_EQ(f.state.statistics.lines, 4 + 3);
}

TEST(Discovery, OtherExtensionsAreFollowedButGetNoNode) {
  ScanFixture f;
  f.write("main.c", "#include \"big.H\"\n#include \"lib.C\"\n");
  f.write("big.H", "#include \"inner.h\"\n");
  f.write("lib.C", "");
  f.write("inner.h", "");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.headers(), (Strings{"inner.h"}));
  EXPECT_EQ(f.code(), (Strings{"main.c"}));
  EXPECT_EQ(f.state.statistics.headerFiles, 1);
  // Lines count for files without a node as well: two of main.c and one of big.H; lib.C and
  // inner.h are empty.
  EXPECT_EQ(f.state.statistics.lines, 2 + 1);
}

TEST(Discovery, CyclesEndAndTheMainFileIsReadAgain) {
  ScanFixture f;
  f.write("main.c", "#include \"a.h\"\nvar m;\n");
  f.write("a.h", "#include \"b.h\"\n");
  f.write("b.h", "#include \"a.h\"\n#include \"main.c\"\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.headers(), (Strings{"b.h", "a.h"}));
  // The main file is not in the known files: included back, it is read and shown again.
  EXPECT_EQ(f.code(), (Strings{"main.c", "main.c"}));
  EXPECT_EQ(f.state.statistics.codeFiles, 2);
  EXPECT_EQ(f.state.statistics.variables, 2);
  // In reading order: main.c, a.h, b.h, then main.c again, whose only include is known by then,
  // which ends the cycle.
  EXPECT_EQ(f.state.statistics.lines, 2 + 1 + 2 + 2);
}

TEST(Discovery, ALongChainDoesNotExhaustTheStack) {
  ScanFixture f;
  // Every file includes the next, so a scan that recursed once per include would be 20000 calls
  // deep.
  const int n = 20000;
  f.write("main.c", "#include \"f0.h\"\n");
  for (int i = 0; i < n; ++i)
    f.write("f" + std::to_string(i) + ".h",
            i + 1 < n ? "#include \"f" + std::to_string(i + 1) + ".h\"\n" : "var last;\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  const auto headers = f.headers();
  ASSERT_EQ(headers.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(headers.front(), "f" + std::to_string(n - 1) + ".h");
  EXPECT_EQ(headers.back(), "f0.h");
  EXPECT_EQ(f.state.statistics.lines, n + 1);
}

TEST(Discovery, AGrowingSelfIncludeEndsWhereThePathIsTooLong) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows takes paths of 32767 units, longer than the reads of one file allow; "
                  "WindowsDisk.ThePathGrowsUntilTheSystemsLimit tests where it ends there";
#endif
  // Each round puts another ".\" into the path, two characters more, so the known files never
  // match and only a path the system refuses to open ends the scan.
  ScanFixture f;
  f.write("main.c", "#include \"self.h\"\n");
  f.write("self.h", "#include \".\\self.h\"\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  ASSERT_EQ(f.prompts.messages.size(), 1u);
  const std::string& message = f.prompts.messages[0];
  EXPECT_NE(message.find(" was not found! The file will be added anyway!"), std::string::npos);
  EXPECT_GT(message.size(), 4000u);
  // The last path, which could not be opened, still has its node and its place among the known
  // files.
  EXPECT_EQ(f.headers().size(), f.state.knownFiles.list().size());
}

}  // namespace
}  // namespace tarsel::scan
