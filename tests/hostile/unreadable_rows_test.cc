// Hostile rows: script files that exist but cannot be read. The scan stops with a message that
// names the file and the reason; what it built before stays, the project name is not changed
// and the tree is not opened out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "hostile_support.h"
#include "scan/scan_fixture.h"
#include "support/failing_disk.h"

namespace tarsel::hostile {
namespace {

using scan::ScanOutcome;

struct UnreadableCase {
  const char* name;
  const char* unreadable;                // relative to the project folder
  std::vector<std::string> nodesBefore;  // the tree's texts in flat order when the scan stopped
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

class HostileUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

// Input: main.c, which includes a.h and then b.h; one of them cannot be read (the disk answers
// "Permission denied"). Must: platform::FileError naming that file with the reason; the nodes
// appended before stay; the project name keeps what the user typed; nothing is opened out.
TEST_P(HostileUnreadable, TheScanStopsNamingTheFileAndKeepsWhatItBuilt) {
  const UnreadableCase& c = GetParam();
  scan::ScanFixture f;
  testing::FailingDisk disk;
  scan::ScanContext ctx{f.tree, f.state, f.settings, f.prompts, disk};
  f.write("main.c", "#include \"a.h\"\n#include \"b.h\"\nvar m; // main\n");
  f.write("a.h", "var a; // a\n");
  f.write("b.h", "var b; // b\n");
  const std::string unreadable = f.folder / c.unreadable;
  disk.unreadable.insert(unreadable);
  f.settings.mainFile = f.folder / "main.c";
  f.settings.projectName = "typed by the user";
  try {
    scan::scanProject(ctx);
    FAIL() << "the scan went on past an unreadable file";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.path(), unreadable);
    const std::string message = e.what();
    EXPECT_NE(message.find(unreadable), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
  }
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < f.tree.nodeCount(); ++i)
    texts.emplace_back(f.tree.text(f.tree.nodeAt(tarsel::model::FlatIndex(i))));
  // Category nodes are left out of the comparison: every file node has its eight.
  std::erase_if(texts, [](const std::string& t) {
    for (auto name : model::kCategoryNames)
      if (t == name) return true;
    return false;
  });
  EXPECT_EQ(texts, c.nodesBefore);
  EXPECT_EQ(f.settings.projectName, "typed by the user");
  EXPECT_FALSE(f.tree.expanded(f.tree.nodeAt(0)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HostileUnreadable,
    ::testing::Values(
        UnreadableCase{"MainFile", "main.c", {"main", "Header", "Code", "main.c"}},
        UnreadableCase{"FirstInclude", "a.h", {"main", "Header", "Code", "main.c", "m", "// main"}},
        UnreadableCase{"SecondInclude",
                       "b.h",
                       {"main", "Header", "a.h", "a", "// a", "Code", "main.c", "m", "// main"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Input: through the command line, run as the user "nobody", an included file with no read
// permission (chmod 000). Must: exit status 1, a message on standard error naming the file and
// "Permission denied", and no tree printed.
TEST(HostileUnreadableProcess, AFileWithoutReadPermissionThroughTheCommandLine) {
  if (!canRunAsNobody() && runningAsRoot())
    GTEST_SKIP() << "root reads every file and there is no user nobody to run as";
  testing::TempFolder folder;
  namespace fs = std::filesystem;
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  // A copy of the program that the other user can surely reach.
  const std::string program = folder / "tarseldoc";
  fs::copy_file(TARSELDOC_EXE, program);
  fs::permissions(program, fs::perms::all);
  folder.write("game/main.c", "#include \"locked.h\"\nvar m; // main\n");
  const std::string locked = folder.write("game/locked.h", "var secret;\n");
  fs::permissions(folder / "game", fs::perms::all);
  fs::permissions(folder / "game/main.c", fs::perms::all);
  fs::permissions(locked, fs::perms::none);

  ProcessLimits limits;
  limits.asNobody = runningAsRoot();
  const ProcessResult r =
      runProcess(program, {"scan", folder / "game/main.c", "--wdl", "no"}, "", limits);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(locked), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace tarsel::hostile
