/*
 * Runs scanProject over small projects on a real disk and checks the tree, counts, search folders,
 * project name and messages it leaves behind. Most tests write files through ScanFixture, scan,
 * then compare; those that need other prompts or another disk build their own ScanContext around
 * the fixture's tree, state and settings. Between them they pin three ways a scan ends: refused
 * with nothing changed, completed, or stopped by an exception with a partly built tree.
 */
#include "scan/scan_project.h"

#include <gtest/gtest.h>

#include "scan/scan_fixture.h"
#include "support/failing_disk.h"

namespace tarsel::scan {
namespace {

using Strings = std::vector<std::string>;
constexpr const char* kWdlQuestion = "There exists a \".wdl\" file. Do you want to include it?";

TEST(ScanProject, RefusesAMainFileThatIsNotAFileAndChangesNothing) {
  ScanFixture f;
  f.write("main.c", "var a;\n");
  // A completed scan comes first, so that a refusal has a tree and counts it could spoil.
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  const std::size_t nodes = f.tree.nodeCount();
  const ScanStatistics counts = f.state.statistics;
  f.settings.projectName = "typed by the user";
  f.folder.makeFolder("folder.c");
  for (std::string mainFile : {std::string(""), f.folder / "folder.c", f.folder / "none.c",
                               std::string("C:\\")}) {
    f.prompts.messages.clear();
    // The path is set directly because scan() would put the temp folder before it, and the empty
    // string must reach scanProject as it is.
    f.settings.mainFile = mainFile;
    EXPECT_EQ(scanProject(f.ctx), ScanOutcome::Refused) << mainFile;
    EXPECT_EQ(f.prompts.messages, Strings{"Files does not exist!"});
    EXPECT_EQ(f.tree.nodeCount(), nodes);
    EXPECT_EQ(f.state.statistics, counts);
    EXPECT_EQ(f.settings.projectName, "typed by the user");
  }
}

TEST(ScanProject, AMainFileAloneGivesItsSkeletonNameAndCounts) {
  ScanFixture f;
  f.write("main.c", "// the game\nvar a;\n\n");
  f.settings.projectName = "typed";
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.tree.nodeCount(), 13u);
  EXPECT_EQ(f.tree.text(f.tree.nodeAt(0)), "main");
  EXPECT_EQ(f.settings.projectName, "main");
  EXPECT_EQ(f.code(), Strings{"main.c"});
  EXPECT_TRUE(f.headers().empty());
  ScanStatistics expected;
  expected.codeFiles = 1;
  expected.variables = 1;
  // The comment line and the blank line count too: three line ends, three lines.
  expected.lines = 3;
  EXPECT_EQ(f.state.statistics, expected);
  EXPECT_TRUE(f.prompts.questions.empty());
  for (std::size_t i = 0; i < f.tree.nodeCount(); ++i)
    EXPECT_TRUE(f.tree.expanded(f.tree.nodeAt(tarsel::model::FlatIndex(i))));
  // Scanning again gives the same tree and counts.
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  // A second scan starts over; had it added to the first, the nodes and counts would have grown.
  EXPECT_EQ(f.tree.nodeCount(), 13u);
  EXPECT_EQ(f.state.statistics, expected);
}

TEST(ScanProject, ProjectNameDropsTheLastTwoCharacters) {
  struct Case {
    const char* file;
    // The cut is by length, not at the dot: "game.txt" loses "xt" and leaves "game.t", and the two
    // characters of "ab" leave an empty name.
    const char* name;
  } cases[] = {{"game.c", "game"}, {"game.txt", "game.t"}, {"ab", ""}, {"x.c", "x"}};
  for (const auto& c : cases) {
    ScanFixture f;
    f.write(c.file, "");
    ASSERT_EQ(f.scan(c.file), ScanOutcome::Completed);
    EXPECT_EQ(f.settings.projectName, c.name) << c.file;
    EXPECT_EQ(f.code(), Strings{c.file});
    EXPECT_EQ(f.state.statistics.codeFiles, 1);
  }
}

constexpr const char* kWdl =
    "path \"gfx\";\n"
    " path \"indented\";\n"
    "Path \"capital\";\n"
    "path\n"
    "pathology \"x\";\n"
    "BMAP* cursor = \"cursor.png\"; // pointer\n"
    "var fog = 1; // fog\n"
    "path \"gfx\";\n";

TEST(ScanProject, TheWdlFileTakenInAddsItsNodeFoldersAndDeclarations) {
  ScanFixture f;
  f.write("main.c", "#include \"a.c\"\nvar m;\n");
  f.write("a.c", "var a;\n");
  f.write("main.wdl", kWdl);
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.prompts.questions, Strings{kWdlQuestion});
  EXPECT_EQ(f.code(), (Strings{"main.c", "main.wdl", "a.c"}));
  const std::string folder = f.folder.path();
  // A line with "path" in lower case at its very start loses six characters in front and two at
  // the end, and the rest becomes a folder: pathology "x"; leaves ogy "x, the bare word leaves
  // nothing, and the repeated gfx is kept twice. The indented and capital lines give none.
  EXPECT_EQ(f.state.searchFolders,
            (Strings{folder + "gfx\\", folder + "\\", folder + "ogy \"x\\", folder + "gfx\\"}));
  // These are a, m and fog: the variable of the .wdl file counts, but the next two checks show
  // that neither the file nor its eight lines do.
  EXPECT_EQ(f.state.statistics.variables, 3);
  EXPECT_EQ(f.state.statistics.codeFiles, 2);
  EXPECT_EQ(f.state.statistics.lines, 2 + 1);
}

TEST(ScanProject, TheWdlFileRefusedLeavesNoTrace) {
  ScanFixture f;
  f.prompts.answer = false;
  f.write("main.c", "#include \"a.c\"\nvar m;\n");
  f.write("a.c", "var a;\n");
  f.write("main.wdl", kWdl);
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.prompts.questions, Strings{kWdlQuestion});
  EXPECT_EQ(f.code(), (Strings{"main.c", "a.c"}));
  EXPECT_TRUE(f.state.searchFolders.empty());
  EXPECT_EQ(f.state.statistics.variables, 2);
  EXPECT_EQ(f.state.statistics.lines, 3);
}

TEST(ScanProject, TheWdlFileOfAnotherExtensionLosesTwoCharacters) {
  ScanFixture f;
  f.write("game.txt", "");
  f.write("game.t.wdl", "path \"p\";\n");
  ASSERT_EQ(f.scan("game.txt"), ScanOutcome::Completed);
  EXPECT_EQ(f.code(), (Strings{"game.txt", "game.t.wdl"}));
}

// A disk on which the .wdl file disappears while the question is open.
class VanishingWdl : public UserPrompts {
 public:
  explicit VanishingWdl(std::string path) : path_(std::move(path)) {}
  void inform(std::string_view text) override { messages.emplace_back(text); }
  bool confirm(std::string_view) override {
    std::remove(path_.c_str());
    return true;
  }
  Strings messages;

 private:
  std::string path_;
};

TEST(ScanProject, AWdlFileGoneBeforeTheAnswerIsReported) {
  ScanFixture f;
  f.write("main.c", "");
  VanishingWdl prompts(f.write("main.wdl", "path \"gfx\";\n"));
  f.settings.mainFile = f.folder / "main.c";
  // This context shares the fixture's tree, state and settings but asks through prompts, which
  // deletes the file while answering yes.
  ScanContext ctx{f.tree, f.state, f.settings, prompts, f.disk};
  ASSERT_EQ(scanProject(ctx), ScanOutcome::Completed);
  EXPECT_EQ(prompts.messages, Strings{"main.wdl was not found!"});
  EXPECT_TRUE(f.state.searchFolders.empty());
  EXPECT_EQ(f.code(), Strings{"main.c"});
}

TEST(ScanProject, AnUnreadableFileStopsTheScanAndKeepsWhatWasBuilt) {
  ScanFixture f;
  f.write("main.c", "#include \"a.h\"\n#include \"locked.h\"\n#include \"b.h\"\n");
  f.write("a.h", "var a;\n");
  const std::string locked = f.write("locked.h", "var l;\n");
  f.write("b.h", "var b;\n");
  tarsel::testing::FailingDisk disk;
  disk.unreadable.insert(locked);
  f.settings.mainFile = f.folder / "main.c";
  f.settings.projectName = "typed";
  ScanContext ctx{f.tree, f.state, f.settings, f.prompts, disk};
  try {
    scanProject(ctx);
    FAIL() << "the scan went on";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.path(), locked);
    EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + locked + "\": Permission denied");
  }
  // The headers are read in order, so a.h has its node, locked.h failed before getting one and b.h
  // was never reached.
  EXPECT_EQ(f.headers(), Strings{"a.h"});
  // The name and the expanding come only after the files are read, so the exception leaves both
  // untouched.
  EXPECT_EQ(f.settings.projectName, "typed");
  EXPECT_FALSE(f.tree.expanded(f.tree.nodeAt(0)));
}

}  // namespace
}  // namespace tarsel::scan
