// What the micro-benchmarks share: their input sizes, a scratch folder and silent prompts.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "scan/user_prompts.h"

namespace tarsel::bench {

// Whether TARSEL_BENCH_SMALL is set: the test run checks that every benchmark still works, on
// inputs small enough to take no time.
bool smallInputs();

// Lines per file: one typical script, or a tiny one for the test run.
void lineCounts(benchmark::internal::Benchmark* b);
// Files and lines per file of a whole project.
void projectShapes(benchmark::internal::Benchmark* b);

// A new folder under the system's temporary folder, removed with its contents at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // With a trailing slash.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Answers yes to the .wdl question and drops the messages.
class SilentPrompts : public scan::UserPrompts {
 public:
  void inform(std::string_view) override {}
  bool confirm(std::string_view) override { return true; }
};

}  // namespace tarsel::bench
