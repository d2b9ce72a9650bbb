// The eight extractors over one file already read: one pass over its lines.
#include <benchmark/benchmark.h>

#include "bench/project_generator.h"
#include "bench_support.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "scan/extract.h"
#include "scan/scan_state.h"

namespace tarsel::bench {
namespace {

void BM_ExtractDeclarations(benchmark::State& state) {
  // With no includes the text goes from its title lines straight on to declarations and filler.
  const std::string bytes = scriptText(ScriptFile{"c0001_player.c", {}, false, false},
                                       static_cast<int>(state.range(0)), 1);
  // Splitting into lines happens outside the loop and is not part of the time.
  const platform::LineList lines = platform::LineList::fromBytes(bytes);
  model::ProjectTree tree;
  scan::ScanState scanState;
  model::DocumentationSettings settings;
  SilentPrompts prompts;
  platform::RealDisk disk;
  scan::ScanContext ctx{tree, scanState, settings, prompts, disk};
  for (auto _ : state) {
    // Without this the tree would grow with the rounds, and both the time and the node count would
    // depend on how many there were. The clearing and the three nodes below are part of the
    // measured time.
    tree.clear();
    const model::ProjectNode project = tree.addRoot("player");
    const model::ProjectNode code = tree.addChild(project, "Code");
    const model::ProjectNode file = tree.addFileNode(code, "player.c");
    scan::extractDeclarations(ctx, "player.c", lines, file);
    benchmark::DoNotOptimize(tree.nodeCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
  // The tree still holds the last round's nodes, among them the ones added by hand in the loop.
  state.counters["nodes"] = static_cast<double>(tree.nodeCount());
}
BENCHMARK(BM_ExtractDeclarations)->Apply(lineCounts);

}  // namespace
}  // namespace tarsel::bench
