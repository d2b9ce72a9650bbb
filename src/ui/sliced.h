// Work over every node of a big tree, done in slices between which the window gets its turn
// (through the progress of the scan under way) and Cancel is heard.
#pragma once

#include <cstdint>
#include <vector>

#include "scan/progress.h"

namespace tarsel::ui {

// Nodes handled between two turns: a millisecond or two of work.
constexpr std::uint32_t kNodesPerSlice = 1u << 16;

inline void turnAt(std::uint32_t node, scan::Progress* progress) {
  if (node % kNodesPerSlice == 0) scan::stopIfCancelled(progress);
}

// `count` copies of `value`. Filling tens of megabytes of fresh memory at once is itself a
// pause the user would notice.
template <class T>
std::vector<T> filledInSlices(std::uint32_t count, T value, scan::Progress* progress) {
  std::vector<T> out;
  out.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    turnAt(i, progress);
    out.push_back(value);
  }
  return out;
}

}  // namespace tarsel::ui
