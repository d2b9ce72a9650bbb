/*
 * Turns an include graph into a Drawing at one of three scales: all files, one node per folder, or
 * the files around one file. The two file-level pictures share fileNodes, which makes the nodes
 * and folder clusters and records where each graph node landed. Edges in a Drawing name places in
 * its own node list, not graph indices, so a picture of only some files must translate them
 * through that record. The reduced file drawing needs the graph's edges sorted by their start.
 */
#include "graph/drawing.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "graph/cycles.h"
#include "platform/path.h"

namespace tarsel::graph {

namespace {

// Made from the place in the graph, not in the drawing, so a file keeps its id in different
// pictures of one graph, and a neighbourhood can find its centre by it.
std::string fileId(std::uint32_t index) {
  return "f" + std::to_string(index);
}

// The cluster of a folder, with the clusters of the folders around it made first.
int clusterFor(Drawing& drawing, std::map<std::string, int>& clusters, const std::string& folder) {
  if (folder.empty()) return -1;
  if (const auto known = clusters.find(folder); known != clusters.end()) return known->second;
  const std::size_t slash = folder.rfind('/');
  // The recursion may add clusters, so the index is taken only after it. On an empty drawing
  // "ai/sub" makes "ai" cluster 0 and then "sub" cluster 1 with parent 0.
  const int parent =
      slash == std::string::npos ? -1 : clusterFor(drawing, clusters, folder.substr(0, slash));
  const int index = static_cast<int>(drawing.clusters.size());
  drawing.clusters.push_back({"cluster_" + std::to_string(index),
                              slash == std::string::npos ? folder : folder.substr(slash + 1),
                              parent});
  clusters.emplace(folder, index);
  return index;
}

// The file nodes `chosen` (ascending) with their folder clusters; `drawn` maps a graph node to
// its node in the drawing.
Drawing fileNodes(const IncludeGraph& graph, const std::vector<std::uint32_t>& chosen,
                  std::unordered_map<std::uint32_t, std::uint32_t>& drawn) {
  Drawing drawing;
  std::map<std::string, int> clusters;
  for (std::uint32_t i : chosen) {
    const GraphNode& node = graph.nodes[i];
    DrawNode d;
    d.id = fileId(i);
    d.label = node.missing ? node.name : std::string(platform::fileNamePart(node.name));
    d.tooltip = node.name;
    d.page = node.page;
    d.cls = node.missing ? "missing" : "file";
    d.cluster = node.missing ? -1 : clusterFor(drawing, clusters, node.folder);
    d.root = i == graph.root;
    drawn.emplace(i, static_cast<std::uint32_t>(drawing.nodes.size()));
    drawing.nodes.push_back(std::move(d));
  }
  return drawing;
}

}  // namespace

Drawing fileDrawing(const IncludeGraph& graph, bool reduce) {
  std::vector<std::uint32_t> all(graph.nodes.size());
  for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
  std::unordered_map<std::uint32_t, std::uint32_t> drawn;
  Drawing drawing = fileNodes(graph, all, drawn);
  const std::vector<bool> leftOut =
      reduce ? transitiveEdges(graph) : std::vector<bool>(graph.edges.size(), false);
  // All nodes were chosen in order, so a file's place in the drawing equals its graph index and
  // the edges need no translation.
  for (std::size_t k = 0; k < graph.edges.size(); ++k)
    if (!leftOut[k])
      drawing.edges.push_back({graph.edges[k].from, graph.edges[k].to, graph.edges[k].cycle, 0});
  return drawing;
}

// Groups the files into a small graph of folders and runs markCycles on that, since folders can
// form a cycle where no files do: a/x includes b/y and b/z includes a/w. The graph needs at least
// one node, as the group of its root is looked up.
Drawing folderDrawing(const IncludeGraph& graph) {
  // One group per folder in the order its first file comes, and one for the includes not found.
  IncludeGraph folders;
  std::map<std::string, std::uint32_t> groupOf;
  std::vector<std::uint32_t> group(graph.nodes.size());
  std::vector<std::size_t> files;
  for (std::uint32_t i = 0; i < graph.nodes.size(); ++i) {
    const GraphNode& node = graph.nodes[i];
    // Folder keys start with '/', so none can equal the zero byte that gathers the missing
    // includes.
    const std::string key = node.missing ? std::string(1, '\0') : "/" + node.folder;
    auto [it, added] = groupOf.emplace(key, static_cast<std::uint32_t>(folders.nodes.size()));
    if (added) {
      GraphNode folder;
      folder.name = node.folder;
      folder.missing = node.missing;
      folders.nodes.push_back(std::move(folder));
      files.push_back(0);
    }
    group[i] = it->second;
    ++files[it->second];
  }
  folders.root = group[graph.root];
  // Includes within one folder are not counted. The map orders its pairs by start, which gives
  // markCycles the sorted edges it needs.
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> counts;
  for (const GraphEdge& e : graph.edges)
    if (group[e.from] != group[e.to]) ++counts[{group[e.from], group[e.to]}];
  for (const auto& [pair, count] : counts)
    folders.edges.push_back({pair.first, pair.second, false});
  markCycles(folders);

  Drawing drawing;
  for (std::uint32_t g = 0; g < folders.nodes.size(); ++g) {
    const GraphNode& folder = folders.nodes[g];
    const std::string count = std::to_string(files[g]);
    DrawNode d;
    d.id = "d" + std::to_string(g);
    if (folder.missing) {
      d.label = "not found\n" + count + (files[g] == 1 ? " include" : " includes");
      d.cls = "missing";
    } else {
      d.label = (folder.name.empty() ? std::string("main folder") : folder.name) + "\n" + count +
                (files[g] == 1 ? " file" : " files");
      d.cls = "folder";
    }
    d.tooltip = folder.name;
    d.root = g == folders.root;
    drawing.nodes.push_back(std::move(d));
  }
  // markCycles leaves the edges in their order, so edge k still belongs to the k-th pair of the
  // map.
  std::size_t k = 0;
  for (const auto& [pair, count] : counts) {
    drawing.edges.push_back({pair.first, pair.second, folders.edges[k].cycle, count});
    ++k;
  }
  return drawing;
}

// Missing includes count as nodes too; exactly 300 nodes still give the file drawing.
bool overviewIsFolderLevel(const IncludeGraph& graph) {
  return graph.nodes.size() > kOverviewNodeLimit;
}

Drawing overview(const IncludeGraph& graph, bool reduce) {
  return overviewIsFolderLevel(graph) ? folderDrawing(graph) : fileDrawing(graph, reduce);
}

Neighbourhoods::Neighbourhoods(const IncludeGraph& graph)
    : graph_(graph),
      near_(graph.nodes.size()),
      out_(graph.nodes.size()),
      depth_(graph.nodes.size(), -1) {
  for (std::uint32_t k = 0; k < graph.edges.size(); ++k) {
    const GraphEdge& e = graph.edges[k];
    out_[e.from].push_back(k);
    // A file that includes itself keeps that edge in out_, to be drawn, but is no neighbour of
    // itself.
    if (e.from == e.to) continue;
    near_[e.from].push_back(e.to);
    near_[e.to].push_back(e.from);
  }
  for (std::vector<std::uint32_t>& next : near_) {
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
  }
}

Drawing neighbourhood(const IncludeGraph& graph, std::uint32_t centre) {
  return Neighbourhoods(graph)(centre);
}

Drawing Neighbourhoods::operator()(std::uint32_t centre) const {
  const IncludeGraph& graph = graph_;
  // Nearest first; among the same distance, in the order they are reached.
  std::vector<int>& depth = depth_;
  depth[centre] = 0;
  std::vector<std::uint32_t> reached{centre};
  std::vector<std::size_t> cameFrom{0};  // the place in `reached` of the file it was reached from
  // `reached` is both the queue and the result and grows during the loop, so it is walked by
  // index.
  for (std::size_t at = 0; at < reached.size(); ++at) {
    const std::uint32_t v = reached[at];
    const int next = depth[v] + 1;
    if (next > kNeighbourhoodDepth) continue;
    for (std::uint32_t w : near_[v])
      if (depth[w] < 0) {
        depth[w] = next;
        reached.push_back(w);
        cameFrom.push_back(at);
      }
  }
  // Only the entries touched are reset, so the next call finds -1 throughout without a pass over
  // the whole graph.
  for (std::uint32_t v : reached) depth[v] = -1;
  const std::size_t shown = std::min(reached.size(), kNeighbourhoodNodeLimit);
  std::vector<std::uint32_t> chosen(reached.begin(),
                                    reached.begin() + static_cast<std::ptrdiff_t>(shown));
  // Sorted as a copy, because `cameFrom` refers to places in `reached`. The centre is at place 0
  // there and so always among the files shown.
  std::sort(chosen.begin(), chosen.end());
  std::unordered_map<std::uint32_t, std::uint32_t> drawn;
  Drawing drawing = fileNodes(graph, chosen, drawn);
  // fileNodes marked the graph's main file as root; here the centre takes that mark instead.
  for (DrawNode& node : drawing.nodes) node.root = node.id == fileId(centre);
  // The edges between shown files, in the graph's order.
  std::vector<std::uint32_t> inside;
  for (std::uint32_t v : chosen)
    for (std::uint32_t k : out_[v])
      if (drawn.count(graph.edges[k].to)) inside.push_back(k);
  std::sort(inside.begin(), inside.end());
  for (std::uint32_t k : inside) {
    const GraphEdge& e = graph.edges[k];
    // With files 3, 7 and 9 shown, the include from 7 to 9 becomes an edge from 1 to 2.
    drawing.edges.push_back({drawn.at(e.from), drawn.at(e.to), e.cycle, 0});
  }
  // The files left out, counted beside the shown file they were reached through.
  std::map<std::uint32_t, std::uint32_t> more;
  for (std::size_t k = shown; k < reached.size(); ++k) {
    // A file left out may have been reached through another one left out. Each step back goes to a
    // smaller place and place 0 is shown, so the walk ends: with 50 shown, place 70 reached from
    // 55, itself reached from 10, counts beside place 10.
    std::size_t through = cameFrom[k];
    while (through >= shown) through = cameFrom[through];
    ++more[reached[through]];
  }
  for (const auto& [from, count] : more) {
    DrawNode d;
    d.id = "m" + std::to_string(from);
    d.label = "+" + std::to_string(count) + " more";
    d.tooltip = d.label;
    d.cls = "more";
    d.cluster = -1;
    const auto at = static_cast<std::uint32_t>(drawing.nodes.size());
    drawing.nodes.push_back(std::move(d));
    drawing.edges.push_back({drawn.at(from), at, false, 0});
  }
  return drawing;
}

}  // namespace tarsel::graph
