// The report of `tarseldoc scan` is written while the scan runs, each header file as soon as it
// is placed and then let go of: its bytes must be exactly those of the whole tree written at the
// end, and the tree must no longer hold the header files.
#include "cli/scan_report.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli.h"
#include "scan/scan_project.h"
#include "support/failing_disk.h"
#include "support/recording_prompts.h"
#include "support/temp_folder.h"

namespace tarsel::cli {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct Scanned {
  std::string report;
  std::size_t nodesLeft = 0;
  std::size_t headersLeft = 0;
};

// Scans main.c with reuse on, either writing the report while it runs or from the whole tree.
Scanned scan(const testing::TempFolder& folder, bool streamed) {
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = folder / "main.c";
  testing::RecordingPrompts prompts;
  prompts.answer = true;
  platform::RealDisk disk;
  scan::ScanContext ctx{tree, state, settings, prompts, disk};
  ctx.reuseFiles = true;
  std::ostringstream out;
  StreamedScanReport report(out, tree);
  if (streamed) ctx.placedFiles = &report;
  EXPECT_EQ(scan::scanProject(ctx), scan::ScanOutcome::Completed);
  if (streamed)
    report.finish(state);
  else
    writeScan(out, tree, state);
  return {out.str(), tree.nodeCount(), tree.childCount(tree.headerSection())};
}

const std::string kDeclarations =
    "function walk(var a); // steps\nvar speed = 3; // quants\nTEXT* t = { // shown\n";

struct Case {
  std::string_view name;
  Files files;
};

void expectTheBytesOfTheWholeTree(const Case& c) {
  SCOPED_TRACE(c.name);
  testing::TempFolder folder;
  for (const auto& [name, text] : c.files) folder.write(name, text);
  const Scanned whole = scan(folder, false);
  const Scanned streamed = scan(folder, true);
  EXPECT_EQ(streamed.report, whole.report);
  // Only the skeleton and the code files stay in the tree.
  EXPECT_EQ(streamed.headersLeft, 0u);
  EXPECT_LE(streamed.nodesLeft, whole.nodesLeft);
}

TEST(StreamedScanReport, WritesTheBytesOfTheWholeTree) {
  const std::string& decl = kDeclarations;
  const Case cases[] = {
      {"the main file alone", {{"main.c", decl}}},
      {"headers, missing headers, code files and a .wdl file",
       {{"main.c", "#include \"a.h\"\n#include \"b.c\"\n#include <gone.h>\n" + decl},
        {"main.wdl", "path \"gfx\";\nvar w; // in the wdl\n"},
        {"a.h", "#include \"sub/c.h\"\n" + decl},
        {"sub/c.h", "#include \"missing.h\"\n" + decl},
        {"b.c", "#include \"d.h\"\n" + decl},
        {"d.h", decl}}},
  };
  for (const Case& c : cases) expectTheBytesOfTheWholeTree(c);
}

TEST(StreamedScanReport, WritesTheBytesOfTheWholeTreeWhenPathsGrowUntilTooLong) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows takes paths of 32767 units: the chains run to the reads of one file, "
                  "minutes under Wine; the Linux suite runs these rows";
#endif
  const std::string& decl = kDeclarations;
  const Case cases[] = {
      {"headers in two folders including each other, met under ever longer paths",
       {{"main.c", "#include \"a.h\"\n" + decl},
        {"a.h", decl + "#include \"inc/b.h\"\n#include <gone.h>\n"},
        {"inc/b.h", "#include \"c.h\"\n#include \"../a.h\"\n#include \"x.c\"\n" + decl},
        {"inc/c.h", "#include \"../a.h\"\n" + decl},
        {"inc/x.c", decl}}},
      {"a file that includes itself under a growing name",
       {{"main.c", "#include \"self.h\"\n"}, {"self.h", "#include \".\\self.h\"\n" + decl}}},
  };
  for (const Case& c : cases) expectTheBytesOfTheWholeTree(c);
}

TEST(StreamedScanReport, AScanStoppedByAnUnreadableFileWritesNothingOfASmallReport) {
  // The header before the locked file is placed, and its lines are waiting to be written.
  testing::TempFolder folder;
  folder.write("main.c", "#include \"a.h\"\n#include \"locked.h\"\n");
  folder.write("a.h", "var a; // placed first\n");
  const std::string locked = folder.write("locked.h", "var secret;\n");
  testing::FailingDisk disk;
  disk.unreadable.insert(locked);
  std::ostringstream out, err;
  EXPECT_EQ(runScan({folder / "main.c", "--wdl", "no"}, out, err, disk), kFailed);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find(locked), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tarsel::cli
