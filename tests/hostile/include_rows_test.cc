// Hostile rows: include graphs that are long, grow their own paths or go round in circles. None
// may overflow the stack, hang, or read a file more often than the rules say.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hostile_support.h"
#include "scan/scan_fixture.h"

namespace tarsel::hostile {
namespace {

using scan::ScanFixture;
using scan::ScanOutcome;

std::string header(int i) {
  return "f" + std::to_string(i) + ".h";
}

// Input: main.c includes f0.h, each fN.h includes fN+1.h, 100,000 files in all.
// Must: no stack overflow; every file read once, each with its node; the innermost comes first.
TEST(HostileIncludes, AChainOf100000FilesEndsWithoutOverflowingTheStack) {
  ScanFixture f;
  constexpr int n = 100000;
  f.write("main.c", "#include \"" + header(0) + "\"\n");
  for (int i = 0; i < n; ++i)
    f.write(header(i), i + 1 < n ? "#include \"" + header(i + 1) + "\"\nvar v" + std::to_string(i) +
                                       "; // link\n"
                                 : "var last; // the end\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.state.statistics.headerFiles, n);
  EXPECT_EQ(f.state.statistics.variables, n);
  EXPECT_EQ(f.state.statistics.lines, 1 + 2 * (n - 1) + 1);
  // Walked by siblings: asking for child i of 100,000 one by one would itself be quadratic.
  std::vector<std::string_view> headers;
  for (auto node = f.tree.firstChild(f.tree.headerSection()); node.valid();
       node = f.tree.nextSibling(node))
    headers.push_back(f.tree.text(node));
  ASSERT_EQ(headers.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(headers.front(), header(n - 1));
  EXPECT_EQ(headers.back(), header(0));
  EXPECT_TRUE(f.prompts.messages.empty());
}

// Input: the same chain through the command line, in a process of its own.
// Must: exit 0 and the counts printed, not a crash.
TEST(HostileIncludes, AChainOf100000FilesThroughTheCommandLine) {
  testing::TempFolder folder;
  constexpr int n = 100000;
  folder.write("main.c", "#include \"" + header(0) + "\"\n");
  for (int i = 0; i < n; ++i)
    folder.write(header(i), i + 1 < n ? "#include \"" + header(i + 1) + "\"\n" : "");
  const ProcessResult r = runTarseldoc({"scan", folder / "main.c", "--wdl", "no"});
  ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
  EXPECT_NE(r.out.find("Header files: 100000\n"), std::string::npos);
}

// Input: self.h includes ".\self.h", so each reading finds the file under a path two characters
// longer. Must: the chain ends where the path is too long for the system, with the message
// "<that path> was not found! The file will be added anyway!", once.
TEST(HostileIncludes, AGrowingSelfIncludeEndsWithTheMessageForThePathNotFound) {
  ScanFixture f;
  f.write("main.c", "#include \"self.h\"\n");
  f.write("self.h", "#include \".\\self.h\"\n");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  ASSERT_EQ(f.prompts.messages.size(), 1u);
  const std::string& message = f.prompts.messages[0];
  const std::string tail = " was not found! The file will be added anyway!";
  ASSERT_GT(message.size(), tail.size());
  EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
  const std::string path = message.substr(0, message.size() - tail.size());
  EXPECT_GE(path.size(), 4096u - 2) << "the chain stopped before the path was too long";
  EXPECT_EQ(path.substr(path.size() - 8), ".\\self.h");
  // Every grown path but the last was read and placed.
  EXPECT_EQ(f.headers().size(), f.state.knownFiles.list().size());
}

// Input: self.h includes itself twice, as ".\self.h" and as "./self.h": every reading finds two
// new, longer paths, so following every new path would take twice as long at each step.
// Must: the scan ends; the file is read at most 4096 times and the user is told once why it was
// not read again, with its path.
TEST(HostileIncludes, TwoGrowingNamesOfOneFileDoNotMultiplyWithoutEnd) {
  ScanFixture f;
  CountingDisk disk;
  scan::ScanContext ctx{f.tree, f.state, f.settings, f.prompts, disk};
  f.write("main.c", "#include \"self.h\"\n");
  f.write("self.h", "#include \".\\self.h\"\n#include \"./self.h\"\n");
  f.settings.mainFile = f.folder / "main.c";
  ASSERT_EQ(scan::scanProject(ctx), ScanOutcome::Completed);
  int reads = 0;
  for (const auto& [path, count] : disk.reads)
    if (path.find("self.h") != std::string::npos) reads += count;
  EXPECT_LE(reads, 4096);
  EXPECT_GE(reads, 1000) << "the single chain of grown names must still be followed";
  int toldWhy = 0;
  for (const std::string& m : f.prompts.messages)
    if (m.find(" is not read again: the same file has already been read 4096 times") !=
        std::string::npos) {
      ++toldWhy;
      EXPECT_NE(m.find("self.h"), std::string::npos) << m;
    }
  EXPECT_EQ(toldWhy, 1);
}

// Input: main.c includes c0.h; cN.h includes cN+1.h, and c9999.h includes c0.h again: a circle
// of 10,000 files. Must: each file read exactly once, one node each, and the lines of each
// counted once.
TEST(HostileIncludes, ACycleOf10000FilesReadsEachFileOnce) {
  ScanFixture f;
  CountingDisk disk;
  scan::ScanContext ctx{f.tree, f.state, f.settings, f.prompts, disk};
  constexpr int n = 10000;
  auto name = [](int i) { return "c" + std::to_string(i) + ".h"; };
  f.write("main.c", "#include \"" + name(0) + "\"\n");
  for (int i = 0; i < n; ++i) f.write(name(i), "// link\n#include \"" + name((i + 1) % n) + "\"\n");
  f.settings.mainFile = f.folder / "main.c";
  ASSERT_EQ(scan::scanProject(ctx), ScanOutcome::Completed);
  EXPECT_EQ(f.state.statistics.headerFiles, n);
  EXPECT_EQ(f.state.statistics.lines, 1 + 2 * n);
  ASSERT_EQ(disk.reads.size(), static_cast<std::size_t>(n + 1));
  for (const auto& [path, count] : disk.reads) EXPECT_EQ(count, 1) << path;
  EXPECT_TRUE(f.prompts.messages.empty());
}

}  // namespace
}  // namespace tarsel::hostile
