#include "graph/include_graph.h"

#include <algorithm>
#include <unordered_set>

#include "export/page_frame.h"
#include "export/script_places.h"
#include "graph/cycles.h"
#include "platform/path.h"

namespace tarsel::graph {

std::string nameBelow(std::string_view mainFolder, std::string_view path) {
  if (path.substr(0, mainFolder.size()) == mainFolder) path.remove_prefix(mainFolder.size());
  while (!path.empty() && (path.front() == '/' || path.front() == '\\')) path.remove_prefix(1);
  return platform::normalPath(path);
}

GraphBuilder::GraphBuilder(platform::Disk& disk, std::string_view mainFile)
    : disk_(disk), mainFile_(mainFile), mainFolder_(platform::folderPart(mainFile)) {
  addNode(mainFile_, disk_.fileIdentity(mainFile_).value_or(mainFile_), false);
}

std::uint32_t GraphBuilder::addNode(std::string_view path, std::string identity, bool missing) {
  const auto index = static_cast<std::uint32_t>(nodes_.size());
  GraphNode node;
  node.missing = missing;
  if (missing) {
    // Labelled as the directive wrote it, outside every folder: no folder holds it.
    node.name = path;
  } else {
    node.name = nameBelow(mainFolder_, path);
    node.folder = std::string(platform::folderPart(node.name));
    if (!node.folder.empty()) node.folder.pop_back();
    byIdentity_.emplace(identity, index);
    node.identity = std::move(identity);
  }
  nodes_.push_back(std::move(node));
  return index;
}

std::uint32_t GraphBuilder::nodeForPath(std::string_view path) {
  const std::string key(path);
  if (const auto known = byPath_.find(key); known != byPath_.end()) return known->second;
  std::uint32_t index;
  if (std::optional<std::string> identity = disk_.fileIdentity(path)) {
    const auto same = byIdentity_.find(*identity);
    index = same != byIdentity_.end() ? same->second : addNode(path, std::move(*identity), false);
  } else {
    index = missingNode(path, path);
  }
  byPath_.emplace(key, index);
  return index;
}

std::uint32_t GraphBuilder::missingNode(std::string_view path, std::string_view label) {
  std::uint32_t& node =
      byMissingKey_.try_emplace(platform::spellingKey(path), kNoNode).first->second;
  if (node == kNoNode) node = addNode(label, {}, true);
  return node;
}

std::uint32_t GraphBuilder::notFoundNode(std::string_view includer, std::string_view included) {
  const auto [known, added] = byMissingKey_.try_emplace(platform::spellingKey(included), kNoNode);
  std::uint32_t& node = known->second;  // stays in place while the map grows
  if (!added) return node;
  // A spelling too long for the disk (a cycle across folders makes ever longer ones) may still
  // name a file that is there: the graph speaks of files.
  const std::string normal = platform::normalPath(included);
  if (disk_.fileIdentity(normal)) {
    node = nodeForPath(normal);
  } else {
    // Labelled with the name as the directive wrote it, the first time.
    node = addNode(included.substr(platform::folderPart(includer).size()), {}, true);
  }
  return node;
}

void GraphBuilder::fileStarted(std::string_view path, model::ProjectNode fileNode) {
  if (path == mainFile_) {
    if (!nodes_[0].treeNode.valid()) nodes_[0].treeNode = fileNode;
    return;
  }
  // The .wdl file is read for its declarations but is no part of the include graph.
  if (const auto known = byPath_.find(std::string(path)); known != byPath_.end())
    if (!nodes_[known->second].treeNode.valid()) nodes_[known->second].treeNode = fileNode;
}

void GraphBuilder::includeMet(std::string_view includer, std::string_view included, Include what) {
  const std::uint32_t from = includer == mainFile_ ? 0 : nodeForPath(includer);
  std::uint32_t to;
  if (what == Include::NotFound) {
    to = notFoundNode(includer, included);
    byPath_.emplace(std::string(included), to);
  } else {
    to = nodeForPath(included);
  }
  edges_.emplace_back(from, to);
}

IncludeGraph GraphBuilder::finish(const model::ProjectTree& tree, scan::Progress* progress,
                                  const std::vector<scan::ReadScript>* allFiles) {
  constexpr std::size_t kSlice = 1024;
  const auto turn = [progress](std::size_t i) {
    if (i % kSlice == 0) scan::stopIfCancelled(progress);
  };
  // The files' order in the tree (headers, then code files), then the rest in the order met.
  std::unordered_map<std::uint32_t, std::uint32_t> byTreeNode;
  for (std::uint32_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].treeNode.valid()) byTreeNode.emplace(nodes_[i].treeNode.id(), i);
  std::vector<std::uint32_t> order;
  std::vector<bool> placed(nodes_.size(), false);
  const std::vector<site::FileEntry> files = site::fileEntries(tree, mainFolder_, disk_, progress);
  for (const site::FileEntry& file : files)
    if (const auto it = byTreeNode.find(file.node.id()); it != byTreeNode.end()) {
      if (!placed[it->second]) order.push_back(it->second);
      placed[it->second] = true;
    }
  for (std::uint32_t i = 0; i < nodes_.size(); ++i)
    if (!placed[i]) order.push_back(i);
  std::vector<std::uint32_t> newIndex(nodes_.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) newIndex[order[i]] = i;

  // A page documents the file that lies in the main folder under the tree node's text.
  // Where names of one file differ (in case), the last of them in the tree names the page: the
  // files are taken from the last, each name once.
  std::unordered_map<std::string, std::string> pageOf;
  std::unordered_set<std::string_view> named;
  if (allFiles && !allFiles->empty()) {
    for (const site::PlacedScript& placed : site::placeScripts(*allFiles, mainFolder_, disk_).pages)
      if (auto identity = disk_.fileIdentity(placed.path)) pageOf.emplace(*identity, placed.page);
  }
  for (std::size_t i = allFiles && !allFiles->empty() ? 0 : files.size(); i-- > 0;) {
    turn(i);
    const site::FileEntry& file = files[i];
    if (!file.present || !named.insert(file.text).second) continue;
    if (auto identity = disk_.fileIdentity(mainFolder_ + std::string(file.text)))
      pageOf.emplace(*identity, std::string(file.text) + ".html");
  }

  IncludeGraph graph;
  graph.root = newIndex[0];
  graph.nodes.reserve(nodes_.size());
  for (std::uint32_t i : order) {
    GraphNode& node = nodes_[i];
    if (!node.missing)
      if (const auto page = pageOf.find(node.identity); page != pageOf.end())
        node.page = page->second;
    graph.nodes.push_back(std::move(node));
  }
  for (const auto& [from, to] : edges_)
    graph.edges.push_back({newIndex[from], newIndex[to], false});
  auto pair = [](const GraphEdge& e) { return std::pair(e.from, e.to); };
  std::sort(graph.edges.begin(), graph.edges.end(),
            [&](const GraphEdge& a, const GraphEdge& b) { return pair(a) < pair(b); });
  graph.edges.erase(
      std::unique(graph.edges.begin(), graph.edges.end(),
                  [&](const GraphEdge& a, const GraphEdge& b) { return pair(a) == pair(b); }),
      graph.edges.end());
  markCycles(graph);
  return graph;
}

}  // namespace tarsel::graph
