// The export's hot paths: listing the files for the navigation block, building the block, and
// writing one page to disk.
#include <benchmark/benchmark.h>

#include "bench/project_generator.h"
#include "bench_support.h"
#include "export/page.h"
#include "export/page_frame.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_project.h"

namespace tarsel::bench {
namespace {

// A generated project on disk, scanned.
struct ScannedProject {
  // The folder comes first so that it is destroyed last, after the members that worked on its
  // files.
  ScratchFolder folder;
  platform::RealDisk disk;
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  SilentPrompts prompts;

  explicit ScannedProject(const ProjectShape& shape) {
    writeProject(folder.path(), shape, disk);
    // The path ends in a slash, so the name can be appended as it is.
    settings.mainFile = folder.path() + "main.c";
    scan::ScanContext ctx{tree, state, settings, prompts, disk};
    scan::scanProject(ctx);
  }
};

void BM_FileEntries(benchmark::State& state) {
  // The seed is fixed at 1, so that rounds and runs work on the same project.
  ScannedProject p({static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1});
  const std::string mainFolder = p.settings.mainFolder();
  for (auto _ : state) benchmark::DoNotOptimize(site::fileEntries(p.tree, mainFolder, p.disk));
  // Lists the files once more outside the timed loop, just for the counter.
  state.counters["files"] =
      static_cast<double>(site::fileEntries(p.tree, mainFolder, p.disk).size());
}
BENCHMARK(BM_FileEntries)->Apply(projectShapes)->Unit(benchmark::kMicrosecond);

void BM_NavigationBlock(benchmark::State& state) {
  ScannedProject p({static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1});
  const std::string mainFolder = p.settings.mainFolder();
  // The list is made before the loop: the time covers building the block alone.
  const auto files = site::fileEntries(p.tree, mainFolder, p.disk);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string block = site::navigationBlock(files, mainFolder, true);
    bytes = block.size();
    benchmark::DoNotOptimize(block.data());
  }
  // The input stays the same, so the size of the last block stands for every round.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NavigationBlock)->Apply(projectShapes)->Unit(benchmark::kMicrosecond);

void BM_WritePage(benchmark::State& state) {
  ScannedProject p({static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1});
  const std::string mainFolder = p.settings.mainFolder();
  const std::string navigation =
      site::navigationBlock(site::fileEntries(p.tree, mainFolder, p.disk), mainFolder, true);
  site::Page page;
  // c0001_hud.c is the name planProject gives its second code file: number 1, and the word at 1 +
  // 5 in the list of nouns.
  site::openFrame(page, {"c0001_hud.c", "c0001_hud.c", mainFolder + "c0001_hud.c", "Headline"});
  for (int i = 0; i < 200; ++i) page.add("<h3>hud_update", std::to_string(i), "</h3>");
  site::closeFrame(page, navigation, "Footline");
  ScratchFolder out;
  const std::string path = out.path() + "c0001_hud.c.html";
  // The page is finished and its pieces gathered before the loop, so the time is that of the
  // write. The rounds write to the same path, so from the second on the file is already there.
  const auto pieces = page.pieces();
  for (auto _ : state) p.disk.writePieces(path, pieces);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.bytes().size()));
}
BENCHMARK(BM_WritePage)->Apply(projectShapes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarsel::bench
