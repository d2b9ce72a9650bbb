// Where each node of a ProjectTree stands in its flat order (the order of the rows of the tree
// opened out), and which node stands at each place: what the big tree view's rows are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "model/project_tree.h"
#include "scan/progress.h"

namespace tarsel::ui {

struct FlatOrder {
  std::vector<std::uint32_t> nodes;   // the node id at each flat index
  std::vector<std::uint32_t> places;  // the flat index of each node id

  // The order of `tree`. Millions of nodes take a few tenths of a second: between slices of the
  // work it asks `progress` whether to stop, which lets the window answer, and throws
  // scan::Cancelled when told to stop.
  static FlatOrder of(const model::ProjectTree& tree, scan::Progress* progress = nullptr);
};

}  // namespace tarsel::ui
