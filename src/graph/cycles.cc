// Which includes lie on a cycle, one cycle listed for each group of files that include each
// other, and which includes the overview can leave out because a longer way says the same.
#include "graph/cycles.h"

#include <algorithm>
#include <deque>
#include <optional>

namespace tarsel::graph {

namespace {

// The edges of a graph sorted by their start, as offsets into the edge list.
std::vector<std::uint32_t> edgeOffsets(const IncludeGraph& graph) {
  std::vector<std::uint32_t> first(graph.nodes.size() + 1, 0);
  for (const GraphEdge& e : graph.edges) ++first[e.from + 1];
  for (std::size_t i = 1; i < first.size(); ++i) first[i] += first[i - 1];
  return first;
}

// The strongly connected components (Tarjan's, with its own stack, so that a long chain fits).
std::vector<std::uint32_t> components(const IncludeGraph& graph,
                                      const std::vector<std::uint32_t>& first) {
  constexpr std::uint32_t kUnseen = UINT32_MAX;
  const std::size_t n = graph.nodes.size();
  std::vector<std::uint32_t> index(n, kUnseen), low(n, 0), component(n, kUnseen);
  std::vector<std::uint32_t> stack;
  std::vector<bool> onStack(n, false);
  struct Frame {
    std::uint32_t node, nextEdge;
  };
  std::vector<Frame> calls;
  std::uint32_t counter = 0, components = 0;
  for (std::uint32_t start = 0; start < n; ++start) {
    if (index[start] != kUnseen) continue;
    calls.push_back({start, first[start]});
    index[start] = low[start] = counter++;
    stack.push_back(start);
    onStack[start] = true;
    while (!calls.empty()) {
      Frame& f = calls.back();
      if (f.nextEdge < first[f.node + 1]) {
        const std::uint32_t to = graph.edges[f.nextEdge++].to;
        if (index[to] == kUnseen) {
          index[to] = low[to] = counter++;
          stack.push_back(to);
          onStack[to] = true;
          calls.push_back({to, first[to]});
        } else if (onStack[to]) {
          low[f.node] = std::min(low[f.node], index[to]);
        }
        continue;
      }
      const std::uint32_t v = f.node;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().node] = std::min(low[calls.back().node], low[v]);
      if (low[v] != index[v]) continue;
      std::uint32_t w;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[w] = false;
        component[w] = components;
      } while (w != v);
      ++components;
    }
  }
  return component;
}

}  // namespace

void markCycles(IncludeGraph& graph) {
  graph.cycles.clear();
  const std::vector<std::uint32_t> first = edgeOffsets(graph);
  const std::vector<std::uint32_t> component = components(graph, first);
  std::vector<bool> cyclic(graph.nodes.size(), false);
  for (GraphEdge& e : graph.edges) {
    e.cycle = component[e.from] == component[e.to];
    if (e.cycle) cyclic[e.from] = true;
  }
  // One cycle per group of files that include each other: the shortest way from the group's
  // first file back to itself.
  std::vector<bool> listed(graph.nodes.size() > 0 ? graph.nodes.size() : 0, false);
  std::vector<bool> componentListed(graph.nodes.size(), false);
  std::vector<std::uint32_t> cameFrom(graph.nodes.size());
  for (std::uint32_t start = 0; start < graph.nodes.size(); ++start) {
    if (!cyclic[start] || componentListed[component[start]]) continue;
    componentListed[component[start]] = true;
    std::vector<std::uint32_t> seen;
    std::deque<std::uint32_t> queue{start};
    std::optional<std::uint32_t> last;
    while (!queue.empty() && !last) {
      const std::uint32_t v = queue.front();
      queue.pop_front();
      for (std::uint32_t k = first[v]; k < first[v + 1]; ++k) {
        const GraphEdge& e = graph.edges[k];
        if (!e.cycle) continue;
        if (e.to == start) {
          last = v;
          break;
        }
        if (listed[e.to]) continue;
        listed[e.to] = true;
        seen.push_back(e.to);
        cameFrom[e.to] = v;
        queue.push_back(e.to);
      }
    }
    std::vector<std::uint32_t> cycle;
    for (std::uint32_t v = *last; v != start; v = cameFrom[v]) cycle.push_back(v);
    cycle.push_back(start);
    std::reverse(cycle.begin(), cycle.end());
    graph.cycles.push_back(std::move(cycle));
    for (std::uint32_t v : seen) listed[v] = false;
  }
}

std::vector<bool> transitiveEdges(const IncludeGraph& graph) {
  const std::vector<std::uint32_t> first = edgeOffsets(graph);
  const std::vector<std::uint32_t> component = components(graph, first);
  std::uint32_t count = 0;
  for (std::uint32_t c : component) count = std::max(count, c + 1);
  // What each group of files reaches in one step or more. Tarjan numbers a group only after
  // every group it reaches, so ascending numbers meet the reached groups first.
  const std::size_t words = (count + 63) / 64;
  std::vector<std::uint64_t> reach(static_cast<std::size_t>(count) * words, 0);
  std::vector<std::uint64_t> beyond(static_cast<std::size_t>(count) * words, 0);
  auto row = [&](std::vector<std::uint64_t>& bits, std::uint32_t c) {
    return bits.data() + c * words;
  };
  std::vector<std::vector<std::uint32_t>> members(count);
  for (std::uint32_t v = 0; v < component.size(); ++v) members[component[v]].push_back(v);
  for (std::uint32_t c = 0; c < count; ++c)
    for (std::uint32_t v : members[c])
      for (std::uint32_t k = first[v]; k < first[v + 1]; ++k) {
        const std::uint32_t d = component[graph.edges[k].to];
        if (d == c) continue;
        std::uint64_t* r = row(reach, c);
        std::uint64_t* b = row(beyond, c);
        const std::uint64_t* rd = row(reach, d);
        r[d / 64] |= std::uint64_t{1} << (d % 64);
        for (std::size_t w = 0; w < words; ++w) {
          r[w] |= rd[w];
          b[w] |= rd[w];
        }
      }
  // An include between two groups says nothing new when the target group is reached through
  // another group as well. Includes inside a group (the cycles) always stay.
  std::vector<bool> leftOut(graph.edges.size(), false);
  for (std::size_t k = 0; k < graph.edges.size(); ++k) {
    const std::uint32_t c = component[graph.edges[k].from], d = component[graph.edges[k].to];
    if (c != d) leftOut[k] = (row(beyond, c)[d / 64] >> (d % 64)) & 1;
  }
  return leftOut;
}

}  // namespace tarsel::graph
