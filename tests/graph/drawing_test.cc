#include "graph/drawing.h"

#include <gtest/gtest.h>

#include <numeric>

#include "graph/cycles.h"

namespace tarsel::graph {
namespace {

// A graph of files named n0, n1 ... in folders as given, with the edges as given.
IncludeGraph makeGraph(std::size_t count,
                       const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges,
                       const std::vector<std::string>& folders = {}) {
  IncludeGraph graph;
  for (std::size_t i = 0; i < count; ++i) {
    GraphNode node;
    node.folder = i < folders.size() ? folders[i] : "";
    node.name = (node.folder.empty() ? "" : node.folder + "/") + "n" + std::to_string(i);
    node.page = "n" + std::to_string(i) + ".html";
    graph.nodes.push_back(node);
  }
  for (const auto& [from, to] : edges) graph.edges.push_back({from, to, false});
  std::sort(graph.edges.begin(), graph.edges.end(), [](const GraphEdge& a, const GraphEdge& b) {
    return std::pair(a.from, a.to) < std::pair(b.from, b.to);
  });
  markCycles(graph);
  return graph;
}

std::vector<std::string> edgesOf(const Drawing& drawing) {
  std::vector<std::string> out;
  for (const DrawEdge& e : drawing.edges)
    out.push_back(drawing.nodes[e.from].label + ">" + drawing.nodes[e.to].label +
                  (e.cycle ? " cycle" : "") + (e.count ? " x" + std::to_string(e.count) : ""));
  return out;
}

TEST(Drawing, TheOverviewLeavesOutWhatALongerWaySaysButNeverACycle) {
  struct Case {
    const char* name;
    std::size_t nodes;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::vector<std::string> reduced;
  } cases[] = {
      {"shortcut past a chain", 3, {{0, 1}, {1, 2}, {0, 2}}, {"n0>n1", "n1>n2"}},
      {"diamond with a shortcut",
       4,
       {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {0, 3}},
       {"n0>n1", "n0>n2", "n1>n3", "n2>n3"}},
      {"into a cycle from two sides",
       3,
       {{0, 1}, {1, 2}, {2, 1}, {0, 2}},
       {"n0>n1", "n0>n2", "n1>n2 cycle", "n2>n1 cycle"}},
      {"past a cycle",
       4,
       {{0, 1}, {1, 2}, {2, 1}, {2, 3}, {0, 3}},
       {"n0>n1", "n1>n2 cycle", "n2>n1 cycle", "n2>n3"}},
      {"a shortcut that is itself on a cycle stays",
       3,
       {{0, 1}, {1, 2}, {0, 2}, {2, 0}},
       {"n0>n1 cycle", "n0>n2 cycle", "n1>n2 cycle", "n2>n0 cycle"}},
      {"a file including itself", 2, {{0, 0}, {0, 1}}, {"n0>n0 cycle", "n0>n1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IncludeGraph graph = makeGraph(c.nodes, c.edges);
    EXPECT_EQ(edgesOf(fileDrawing(graph, true)), c.reduced);
    EXPECT_EQ(fileDrawing(graph, false).edges.size(), graph.edges.size());
  }
}

TEST(Drawing, ABigGraphBecomesOneNodePerFolderWithCountedEdges) {
  // 301 files: n0 in the main folder, the rest spread over "a", "b" and "a/c".
  std::vector<std::string> folders{""};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  const char* names[] = {"a", "b", "a/c"};
  for (std::uint32_t i = 1; i <= 300; ++i) {
    folders.push_back(names[(i - 1) % 3]);
    edges.push_back({0, i});
  }
  edges.push_back({3, 1});  // a/c -> a
  edges.push_back({1, 2});  // a -> b
  edges.push_back({2, 4});  // b -> a
  const IncludeGraph graph = makeGraph(301, edges, folders);
  ASSERT_TRUE(overviewIsFolderLevel(graph));
  const Drawing drawing = overview(graph, true);
  std::vector<std::string> labels;
  for (const DrawNode& node : drawing.nodes) labels.push_back(node.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"main folder\n1 file", "a\n100 files", "b\n100 files",
                                              "a/c\n100 files"}));
  EXPECT_EQ(edgesOf(drawing),
            (std::vector<std::string>{
                "main folder\n1 file>a\n100 files x100", "main folder\n1 file>b\n100 files x100",
                "main folder\n1 file>a/c\n100 files x100", "a\n100 files>b\n100 files cycle x1",
                "b\n100 files>a\n100 files cycle x1", "a/c\n100 files>a\n100 files x1"}));
  // One file fewer stays a file drawing.
  EXPECT_FALSE(overviewIsFolderLevel(makeGraph(300, {})));
}

TEST(Drawing, ANeighbourhoodReachesTwoIncludesAndHoldsAtMostFiftyNodes) {
  // n0 includes n1..n120; n1 includes n121 and n122; n121 includes n123 (three away from n0);
  // n120, which is left out, includes n124: counted beside n0, through which it was reached.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  for (std::uint32_t i = 1; i <= 120; ++i) edges.push_back({0, i});
  edges.push_back({1, 121});
  edges.push_back({1, 122});
  edges.push_back({121, 123});
  edges.push_back({120, 124});
  const IncludeGraph graph = makeGraph(125, edges);

  const Drawing hub = neighbourhood(graph, 0);
  std::size_t files = 0, hidden = 0;
  for (const DrawNode& node : hub.nodes) {
    if (node.cls == "more") {
      ASSERT_EQ(node.label.rfind("+", 0), 0u);
      hidden += std::stoul(node.label.substr(1));
    } else {
      ++files;
    }
  }
  EXPECT_EQ(files, kNeighbourhoodNodeLimit);
  // Depth two from n0: n1..n120, n121, n122 and n124; n123 lies three includes away.
  EXPECT_EQ(files + hidden, 1u + 120u + 3u);
  EXPECT_TRUE(hub.nodes[0].root);

  const Drawing small = neighbourhood(graph, 121);
  std::vector<std::string> labels;
  for (const DrawNode& node : small.nodes) labels.push_back(node.label);
  // Two away from n121: n1 and n123, then n0 and n122 through n1.
  EXPECT_EQ(labels, (std::vector<std::string>{"n0", "n1", "n121", "n122", "n123"}));
}

}  // namespace
}  // namespace tarsel::graph
