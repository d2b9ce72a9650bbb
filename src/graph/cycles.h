// Cycles of includes and the includes a longer way already implies.
#pragma once

#include <vector>

#include "graph/include_graph.h"

namespace tarsel::graph {

// Marks the edges that lie on a cycle (GraphEdge::cycle) and lists one cycle for each group of
// files that include each other: the shortest way from the group's first file back to itself.
// The edges must be sorted by their start.
void markCycles(IncludeGraph& graph);

// For each edge, whether the overview leaves it out: its target is reached through another file
// as well. Edges on a cycle are never left out.
std::vector<bool> transitiveEdges(const IncludeGraph& graph);

}  // namespace tarsel::graph
