// Reading a script into lines: splitting bytes already in memory, and the whole disk read.
#include <benchmark/benchmark.h>

#include "bench/project_generator.h"
#include "bench_support.h"
#include "platform/disk.h"
#include "platform/line_list.h"

namespace tarsel::bench {
namespace {

std::string oneScript(int lines) {
  return scriptText(ScriptFile{"c0001_player.c", {"\"defs.h\""}, false, false}, lines, 1);
}

void BM_LineListFromBytes(benchmark::State& state) {
  const std::string bytes = oneScript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    platform::LineList lines = platform::LineList::fromBytes(bytes);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LineListFromBytes)->Apply(lineCounts);

// The path a file read from disk takes: the string is given away, and kept when it already has
// CR LF line ends. The copy made for each round is part of the time.
void BM_LineListFromOwnedBytes(benchmark::State& state) {
  const std::string bytes = oneScript(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string copy = bytes;
    platform::LineList lines = platform::LineList::fromBytes(std::move(copy));
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LineListFromOwnedBytes)->Apply(lineCounts);

void BM_RealDiskReadLines(benchmark::State& state) {
  ScratchFolder folder;
  platform::RealDisk disk;
  const std::string bytes = oneScript(static_cast<int>(state.range(0)));
  const std::string path = folder.path() + "player.c";
  disk.writeFile(path, bytes);
  for (auto _ : state) {
    platform::LineList lines = disk.readLines(path);
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_RealDiskReadLines)->Apply(lineCounts);

}  // namespace
}  // namespace tarsel::bench
