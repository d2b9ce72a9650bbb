// The generated project must be what the measurements claim to measure: every file reachable
// from main.c, the stated number of lines, about one declaration line in eight, and the same
// bytes for the same seed.
#include <gtest/gtest.h>

#include <algorithm>

#include "bench/project_generator.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_project.h"
#include "support/recording_prompts.h"
#include "support/temp_folder.h"

namespace tarsel::bench {
namespace {

struct Scanned {
  testing::TempFolder folder;
  platform::RealDisk disk;
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  testing::RecordingPrompts prompts;
  ProjectSummary summary;

  explicit Scanned(const ProjectShape& shape) {
    summary = writeProject(folder.path(), shape, disk);
    settings.mainFile = folder / "main.c";
    settings.ignoreHeaderFunctions = false;
    scan::ScanContext ctx{tree, state, settings, prompts, disk};
    EXPECT_EQ(scan::scanProject(ctx), scan::ScanOutcome::Completed);
  }
  int declarations() const {
    const scan::ScanStatistics& s = state.statistics;
    int bitmaps = 0;  // not counted by the scan
    for (std::size_t i = 0; i < tree.nodeCount(); ++i) {
      const model::ProjectNode n = tree.nodeAt(tarsel::model::FlatIndex(i));
      if (tree.level(n) == 4 && tree.text(tree.parent(n)) == "Bitmaps") ++bitmaps;
    }
    return s.functions + s.actions + s.panels + s.variables + s.texts + s.views + s.strings +
           bitmaps;
  }
};

TEST(ProjectGenerator, EveryFileIsReachedAndCounted) {
  struct Case {
    ProjectShape shape;
    int missingHeaderPaths;  // engine headers reported as not found, each still a header node
  };
  const Case cases[] = {
      {{1, 30, 1}, 1},    // main.c alone
      {{12, 40, 3}, 1},   // too few for a subfolder
      {{120, 60, 7}, 3},  // subfolder, cycles, all three engine headers
      {{400, 50, 2}, 3},
      {{2000, 6, 2}, 5},  // the engine headers missing beside the subfolder's files too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("files: " + std::to_string(c.shape.files));
    Scanned s(c.shape);
    const scan::ScanStatistics& stats = s.state.statistics;
    EXPECT_EQ(s.summary.scriptFiles, c.shape.files);
    EXPECT_EQ(stats.codeFiles + stats.headerFiles, c.shape.files + c.missingHeaderPaths);
    EXPECT_EQ(static_cast<int>(s.prompts.messages.size()), c.missingHeaderPaths);
    EXPECT_EQ(static_cast<std::uint64_t>(stats.lines), s.summary.lines);
    EXPECT_EQ(s.state.searchFolders.size(), 2u);
  }
}

TEST(ProjectGenerator, AboutOneLineInEightDeclares) {
  Scanned s({60, 400, 5});
  const double perLine = static_cast<double>(s.declarations()) / s.state.statistics.lines;
  EXPECT_GT(perLine, 0.11);
  EXPECT_LT(perLine, 0.14);
  // Every kind is there, each with its comment on the same line.
  const scan::ScanStatistics& st = s.state.statistics;
  for (int count :
       {st.functions, st.actions, st.panels, st.variables, st.texts, st.views, st.strings})
    EXPECT_GT(count, 0);
}

TEST(ProjectGenerator, TheSubfolderIsNamedWithOneBackslash) {
  const auto plan = planProject({100, 20, 1});
  const auto& mainIncludes = plan.front().includes;
  const auto sub = std::find_if(mainIncludes.begin(), mainIncludes.end(),
                                [](const auto& i) { return i.find('\\') != std::string::npos; });
  ASSERT_NE(sub, mainIncludes.end());
  EXPECT_EQ(std::count(sub->begin(), sub->end(), '\\'), 1);
  EXPECT_EQ(sub->rfind("\"sub\\", 0), 0u);
}

TEST(ProjectGenerator, FilesBeginWithTitleCommentsAndHaveTheirLength) {
  for (const ScriptFile& file : planProject({50, 100, 9})) {
    const std::string text = scriptText(file, 100, 9);
    EXPECT_EQ(text.rfind("// ", 0), 0u) << file.path;
    const auto lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(lines,
              std::max<std::ptrdiff_t>(100, 4 + static_cast<std::ptrdiff_t>(file.includes.size())))
        << file.path;
  }
}

TEST(ProjectGenerator, CycleProjectsScanTheSameWithAndWithoutReuse) {
  // The benchmark pair: a file met again under a longer path is taken from its earlier reading,
  // and the scan must not change by a byte for it.
  struct Case {
    CycleFolders cycles;
    bool pathsGrow;  // headers are read again under ever longer paths
  };
  for (const Case c : {Case{CycleFolders::Within, false}, Case{CycleFolders::Across, true}}) {
    SCOPED_TRACE(c.pathsGrow ? "across" : "within");
    testing::TempFolder folder;
    platform::RealDisk disk;
    writeProject(folder.path(), {200, 30, 3, c.cycles}, disk);
    std::string seen[2];
    for (bool reuse : {false, true}) {
      model::ProjectTree tree;
      scan::ScanState state;
      model::DocumentationSettings settings;
      settings.mainFile = folder / "main.c";
      testing::RecordingPrompts prompts;
      scan::ScanContext ctx{tree, state, settings, prompts, disk};
      ctx.reuseFiles = reuse;
      ASSERT_EQ(scan::scanProject(ctx), scan::ScanOutcome::Completed);
      std::string& out = seen[reuse];
      tree.forEachInFlatOrder([&](int level, std::string_view text) {
        out += std::string(static_cast<std::size_t>(level), ' ') + std::string(text) + "\n";
      });
      out += "lines " + std::to_string(state.statistics.lines) + "\n";
      for (const std::string& m : prompts.messages) out += m + "\n";
      EXPECT_EQ(state.statistics.headerFiles > 200, c.pathsGrow);
    }
    EXPECT_EQ(seen[true], seen[false]);
  }
}

TEST(ProjectGenerator, TheSeedAloneDecidesTheBytes) {
  const ScriptFile file{"c0001_player.c", {"\"a.h\""}, false, false};
  EXPECT_EQ(scriptText(file, 300, 4), scriptText(file, 300, 4));
  EXPECT_NE(scriptText(file, 300, 4), scriptText(file, 300, 5));
}

}  // namespace
}  // namespace tarsel::bench
