// A whole scan of a generated project on disk: include discovery, reading and extraction.
#include <benchmark/benchmark.h>

#include "bench/project_generator.h"
#include "bench_support.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/scan_project.h"

namespace tarsel::bench {
namespace {

void BM_ScanProject(benchmark::State& state) {
  ScratchFolder folder;
  platform::RealDisk disk;
  // The ranges come in the order projectShapes gives them: files, then lines per file. The seed is
  // fixed at 1.
  const ProjectShape shape{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1};
  // Writing the project happens once, before the loop, and is not timed.
  const ProjectSummary written = writeProject(folder.path(), shape, disk);

  model::ProjectTree tree;
  scan::ScanState scanState;
  model::DocumentationSettings settings;
  settings.mainFile = folder.path() + "main.c";
  SilentPrompts prompts;
  scan::ScanContext ctx{tree, scanState, settings, prompts, disk};
  for (auto _ : state) {
    // A scan that stops early would look like a very fast one, so it ends the benchmark with an
    // error. The loop has to be left by hand after SkipWithError.
    if (scan::scanProject(ctx) != scan::ScanOutcome::Completed) {
      state.SkipWithError("the generated project was not scanned");
      break;
    }
  }
  // written.bytes counts main.wdl and the pictures as well as the scripts, so the rate is per byte
  // of the whole project on disk.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(written.bytes));
  state.counters["lines"] = static_cast<double>(scanState.statistics.lines);
}
BENCHMARK(BM_ScanProject)->Apply(projectShapes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarsel::bench
