/*
 * Gives the micro-benchmarks their input sizes and a temporary folder. The environment picks
 * between tiny and full inputs, and both argument functions ask smallInputs, so one run never
 * mixes the two.
 */
#include "bench_support.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace tarsel::bench {

bool smallInputs() {
  // The environment is read on the first call and the answer kept for the whole process.
  static const bool small = std::getenv("TARSEL_BENCH_SMALL") != nullptr;
  return small;
}

void lineCounts(benchmark::internal::Benchmark* b) {
  b->ArgName("lines");
  if (smallInputs())
    b->Arg(20);
  else
    b->Arg(1000);
}

void projectShapes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"files", "lines"});
  if (smallInputs())
    b->Args({12, 20});
  else
    b->Args({200, 500});
}

ScratchFolder::ScratchFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  std::string pattern = (base / "tarsel-bench-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null.
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data()))
    throw std::runtime_error("cannot make a scratch folder under " + base.string());
  path_ = std::string(buffer.data()) + "/";
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;  // a folder left behind is no reason to fail a measurement
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tarsel::bench
