// The include graph of one scan: one node per real file the scan met (a file met under two paths
// is one node, named by the path met first), one node per file that was not found (however many
// spellings of its path reach it), and one edge per distinct (includer, included) pair of the
// directives the scan followed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/project_tree.h"
#include "platform/disk.h"
#include "scan/progress.h"
#include "scan/scan_observer.h"
#include "scan/scan_state.h"

namespace tarsel::graph {

struct GraphNode {
  std::string name;    // the path met first, below the main file's folder, with "/" between folders
  std::string folder;  // the folder part of `name`, without the last slash; empty at the top
  bool missing = false;  // an include that no file answers to; `name` is the path as written
  std::string page;      // the file page that documents this file, e.g. "a.h.html"; empty for none
  std::string identity;  // the disk's identity of the file; empty for a missing one
  model::ProjectNode treeNode;  // its node in the project tree, when it has one
};

struct GraphEdge {
  std::uint32_t from = 0, to = 0;
  bool cycle = false;  // the edge lies on a cycle of includes
};

struct IncludeGraph {
  std::vector<GraphNode> nodes;  // files in the order of the project tree, then the others
  std::uint32_t root = 0;        // the main file
  std::vector<GraphEdge> edges;  // distinct pairs, sorted by (from, to)
  // Each cycle once, as its files in include order (the first is not repeated at the end).
  std::vector<std::vector<std::uint32_t>> cycles;
};

// Builds the graph while the scan runs (set it as ScanContext::observer), then finish() puts the
// nodes into the order of the project tree, finds the pages and marks the cycles.
class GraphBuilder : public scan::ScanObserver {
 public:
  GraphBuilder(platform::Disk& disk, std::string_view mainFile);

  void fileStarted(std::string_view path, model::ProjectNode fileNode) override;
  void includeMet(std::string_view includer, std::string_view included, Include what) override;

  // The graph; `tree` is the tree the scan built. Pages are linked as the export names them.
  // With progress, it is asked now and then whether to stop (a big project's tree holds tens of
  // thousands of file nodes), which lets the window answer meanwhile.
  // With `allFiles` (the scripts an --all-files scan read), every script's page is linked where
  // that export places it.
  IncludeGraph finish(const model::ProjectTree& tree, scan::Progress* progress = nullptr,
                      const std::vector<scan::ReadScript>* allFiles = nullptr);

 private:
  std::uint32_t nodeForPath(std::string_view path);
  std::uint32_t addNode(std::string_view path, std::string identity, bool missing);
  static constexpr std::uint32_t kNoNode = UINT32_MAX;
  // The node of the file not found at `path`, added with `label` when it is the first spelling.
  std::uint32_t missingNode(std::string_view path, std::string_view label);
  // The node of an include that the scan did not find: one node a file, however it is spelled.
  std::uint32_t notFoundNode(std::string_view includer, std::string_view included);

  platform::Disk& disk_;
  std::string mainFile_, mainFolder_;
  std::vector<GraphNode> nodes_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges_;
  std::unordered_map<std::string, std::uint32_t> byPath_, byIdentity_;
  std::unordered_map<std::string, std::uint32_t> byMissingKey_;  // platform::spellingKey
};

// `path` below `mainFolder`, with slashes for backslashes and "." and ".." taken out where they
// can be; a ".." that climbs above the main folder stays.
std::string nameBelow(std::string_view mainFolder, std::string_view path);

}  // namespace tarsel::graph
