// What one picture of the include graph shows: the nodes with their labels, links and classes,
// the folders as nested clusters, and the edges. The overview, the folder-level graph and the
// small graph around one file are each a Drawing; the layout and the writers take any of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "graph/include_graph.h"

namespace tarsel::graph {

struct DrawNode {
  std::string id;       // unique in the drawing; from the files' order in the tree
  std::string label;    // bytes as the scripts have them
  std::string tooltip;  // the whole name
  std::string page;     // the page to link, not yet encoded; empty for none
  std::string cls;      // "file", "missing", "folder" or "more"
  int cluster = -1;     // the innermost folder cluster, or -1
  bool root = false;    // the main file, or the file a neighbourhood is drawn around
};

struct DrawEdge {
  std::uint32_t from = 0, to = 0;
  bool cycle = false;
  std::uint32_t count = 0;  // includes behind a folder-level edge; 0 for a file edge
};

struct Cluster {
  std::string id;
  std::string label;
  int parent = -1;
};

struct Drawing {
  std::vector<Cluster> clusters;
  std::vector<DrawNode> nodes;
  std::vector<DrawEdge> edges;
};

// Above this many nodes the overview becomes the folder-level graph.
inline constexpr std::size_t kOverviewNodeLimit = 300;
// A neighbourhood reaches this many includes away from its file and holds at most this many nodes.
inline constexpr int kNeighbourhoodDepth = 2;
inline constexpr std::size_t kNeighbourhoodNodeLimit = 50;

// Every file and missing include with folder clusters; `reduce` leaves out the includes that a
// longer way implies (never those on a cycle).
Drawing fileDrawing(const IncludeGraph& graph, bool reduce);
// One node per folder (and one for the includes not found), edges labelled with their counts.
Drawing folderDrawing(const IncludeGraph& graph);
// The file drawing, or the folder-level one when the graph has more than kOverviewNodeLimit nodes.
Drawing overview(const IncludeGraph& graph, bool reduce);
bool overviewIsFolderLevel(const IncludeGraph& graph);
// The files within kNeighbourhoodDepth includes of `centre`, either way, at most
// kNeighbourhoodNodeLimit of them; a "+N more" node stands for the rest beyond each shown file.
Drawing neighbourhood(const IncludeGraph& graph, std::uint32_t centre);

// The same for many files of one graph, which it keeps a reference to: who is next to whom is
// worked out once. One object serves one thread at a time.
class Neighbourhoods {
 public:
  explicit Neighbourhoods(const IncludeGraph& graph);
  Drawing operator()(std::uint32_t centre) const;

 private:
  const IncludeGraph& graph_;
  std::vector<std::vector<std::uint32_t>> near_;  // one include away, either way, ascending
  std::vector<std::vector<std::uint32_t>> out_;   // each file's edges, as places in graph.edges
  // How far each file is from the centre while one neighbourhood is found, -1 when not reached:
  // kept between calls, since a file that many include puts most of a big graph within reach.
  mutable std::vector<int> depth_;
};

}  // namespace tarsel::graph
