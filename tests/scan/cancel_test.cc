// A scan or export asked to stop stops between files or pages: the scan with Cancelled (its
// half tree is for the caller to throw away), the export with every page it wrote whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "export/export_fixture.h"
#include "scan/scan_fixture.h"

namespace tarsel::scan {

// Cancels once `steps` steps have been told; records every step.
class StopAfter : public Progress {
 public:
  explicit StopAfter(int steps) : steps_(steps) {}
  std::vector<std::string> told;
  void step(std::string_view file, std::int64_t lines) override {
    told.push_back(std::string(file) + " " + std::to_string(lines));
  }
  bool cancelled() override { return steps_ >= 0 && static_cast<int>(told.size()) >= steps_; }

 private:
  int steps_;
};

namespace {

void writeProject(ScanFixture& f) {
  f.write("main.c", "#include \"a.h\"\n#include \"b.c\"\n#include \"./a.h\"\nvar m;\n");
  f.write("a.h", "#include \"c.h\"\nvar a;\n");
  f.write("c.h", "var c;\n");
  f.write("b.c", "var b;\n");
}

TEST(Cancel, AScanToldOfEveryFileStopsBetweenFiles) {
  ScanFixture whole;
  writeProject(whole);
  StopAfter never(-1);
  whole.ctx.progress = &never;
  ASSERT_EQ(whole.scan("main.c"), ScanOutcome::Completed);
  const std::string folder = whole.folder.path();
  // Each reading with its lines: the main file, then the files discovery reads, the one met
  // again under another path included.
  EXPECT_EQ(never.told,
            (std::vector<std::string>{folder + "main.c 4", folder + "a.h 2", folder + "c.h 1",
                                      folder + "b.c 1", folder + "./a.h 2", folder + "./c.h 1"}));
  for (int stopAt : {1, 2, 3, 5}) {
    SCOPED_TRACE("stopped after " + std::to_string(stopAt) + " files");
    ScanFixture f;
    writeProject(f);
    StopAfter stop(stopAt);
    f.ctx.progress = &stop;
    f.settings.projectName = "before";
    EXPECT_THROW(f.scan("main.c"), Cancelled);
    EXPECT_EQ(static_cast<int>(stop.told.size()), stopAt);
    EXPECT_EQ(f.settings.projectName, "before");
  }
}

}  // namespace
}  // namespace tarsel::scan

namespace tarsel::site {
namespace {

TEST(Cancel, AnExportStopsBetweenPagesAndLeavesEachPageWhole) {
  ExportFixture f;
  f.write("main.c", "#include \"a.h\"\n#include \"b.c\"\nvar m;\n");
  f.write("a.h", "var a;\n");
  f.write("b.c", "var b;\n");
  f.scan("main.c");
  ASSERT_EQ(f.exportTo("whole"), ExportOutcome::Completed);
  std::map<std::string, std::string> whole;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(f.folder / "whole"))
    if (entry.is_regular_file())
      whole[entry.path().lexically_relative(f.folder / "whole").string()] =
          tarsel::testing::readFile(entry.path().string());
  for (int stopAt : {1, 2, 3, 4}) {
    SCOPED_TRACE("stopped after " + std::to_string(stopAt) + " pages");
    const std::string site = "site" + std::to_string(stopAt);
    f.folder.makeFolder(site);
    scan::StopAfter stop(stopAt);
    ExportContext ctx{f.tree, f.settings, f.state.searchFolders, f.prompts, f.disk, f.templates};
    ctx.progress = &stop;
    EXPECT_THROW(exportInto(ctx, f.folder / site), scan::Cancelled);
    EXPECT_EQ(static_cast<int>(stop.told.size()), stopAt);
    int pages = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.folder / site)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().lexically_relative(f.folder / site).string();
      ASSERT_TRUE(whole.count(name)) << name;
      EXPECT_EQ(tarsel::testing::readFile(entry.path().string()), whole[name]) << name;
      pages += name.ends_with(".html") || name.ends_with(".css");
    }
    EXPECT_EQ(pages, stopAt);
  }
}

}  // namespace
}  // namespace tarsel::site
