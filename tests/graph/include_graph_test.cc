/*
 * Checks how a scanned project becomes an include graph: which files share a node, in what order
 * nodes and edges stand, and what counts as a cycle or a missing file. Each small project is
 * written to a temporary folder and scanned, and its graph is turned into lines of text that are
 * compared with the expected ones. Two further tests cover cancelling while the graph is put
 * together and the shortening of paths to names below the main folder.
 */
#include "graph/include_graph.h"

#include <gtest/gtest.h>

#include "graph/drawing.h"
#include "graph_fixture.h"

namespace tarsel::graph {
namespace {

// The graph as lines a person can compare: nodes in their order with their page, edges, cycles
// and the folder clusters of the full drawing.
struct Described {
  // A node line reads like "a.h page a.h.html" or "gone.h [missing]", an edge line like "b.h ->
  // a.h [cycle]". A cycle line lists its files with blanks between them, and a nested cluster
  // reads "core in lib".
  std::vector<std::string> nodes, edges, cycles, clusters;
};

Described describe(const IncludeGraph& graph) {
  Described d;
  for (const GraphNode& node : graph.nodes)
    d.nodes.push_back(node.name + (node.missing ? " [missing]" : "") +
                      (node.page.empty() ? "" : " page " + node.page));
  // Edges are listed in the graph's own order, by the position of the including file and then of
  // the included one. In the cycle case b.h -> c.h therefore comes before b.h -> a.h, although b.h
  // includes a.h first.
  for (const GraphEdge& edge : graph.edges)
    d.edges.push_back(graph.nodes[edge.from].name + " -> " + graph.nodes[edge.to].name +
                      (edge.cycle ? " [cycle]" : ""));
  for (const auto& cycle : graph.cycles) {
    std::string line;
    // A file that includes itself is a cycle of one, so its line is just "s.h".
    for (std::uint32_t node : cycle) line += (line.empty() ? "" : " ") + graph.nodes[node].name;
    d.cycles.push_back(line);
  }
  // Folders are not part of the graph's own lists, so they are read from the drawing made of it. A
  // cluster's label is only the last part of its folder, and its parent is an index into the same
  // list, negative at the top level.
  const Drawing drawing = fileDrawing(graph, false);
  for (const Cluster& cluster : drawing.clusters)
    d.clusters.push_back(cluster.label + (cluster.parent < 0
                                              ? ""
                                              : " in " + drawing.clusters[cluster.parent].label));
  return d;
}

struct Case {
  const char* name;
  // The main file has to come first, because scanGraph starts the scan from the first entry.
  Files files;
  Described expected;
};

// Files are placed in the tree after what they include, headers before code files: the nodes'
// order follows, and the includes not found come last, in the order met. The second missing
// "gone.h" is another path (sub/gone.h), so another node; one path however it is spelled is one.
const Case kCases[] = {
    {"chain",
     {{"main.c", "#include \"a.h\"\n"},
      {"a.h", "#include \"b.h\"\n"},
      {"b.h", "#include \"c.h\"\n"},
      {"c.h", "// end\n"}},
     {{"c.h page c.h.html", "b.h page b.h.html", "a.h page a.h.html", "main.c page main.c.html"},
      {"b.h -> c.h", "a.h -> b.h", "main.c -> a.h"},
      {},
      {}}},
    {"cycle and a file that includes itself",
     {{"main.c", "#include \"a.h\"\n#include \"s.h\"\n"},
      {"a.h", "#include \"b.h\"\n"},
      {"b.h", "#include \"a.h\"\n#include \"c.h\"\n"},
      {"c.h", ""},
      {"s.h", "#include \"s.h\"\n"}},
     {{"c.h page c.h.html", "b.h page b.h.html", "a.h page a.h.html", "s.h page s.h.html",
       "main.c page main.c.html"},
      {"b.h -> c.h", "b.h -> a.h [cycle]", "a.h -> b.h [cycle]", "s.h -> s.h [cycle]",
       "main.c -> a.h", "main.c -> s.h"},
      {"b.h a.h", "s.h"},
      {}}},
    {"a file under two paths is one node, named by the path met first",
     {{"main.c", "#include \"Inc/Util.h\"\n#include \"inc\\util.h\"\n#include \"x.h\"\n"},
      {"inc/util.h", ""},
      {"x.h", "#include \"./inc/../inc/util.h\"\n"}},
     {{"Inc/Util.h", "x.h page x.h.html", "main.c page main.c.html"},
      {"x.h -> Inc/Util.h", "main.c -> Inc/Util.h", "main.c -> x.h"},
      {},
      {"Inc"}}},
    {"a file the tree names in several spellings links the page of the name that comes last",
     {{"main.c", "#include \"A.h\"\n#include \"a.h\"\n#include \"a.H\"\n#include \"./a.h\"\n"},
      {"a.h", ""}},
     {{"A.h page a.h.html", "main.c page main.c.html"}, {"main.c -> A.h"}, {}, {}}},
    {"missing includes: one node per path, labelled as written",
     {{"main.c", "#include <gone.h>\n#include \"a.h\"\n#include \"sub\\b.h\"\n"},
      {"a.h", "#include \"gone.h\"\n"},
      {"sub/b.h", "#include \"gone.h\"\n"}},
     {{"a.h page a.h.html", "sub/b.h", "main.c page main.c.html", "gone.h [missing]",
       "gone.h [missing]"},
      {"a.h -> gone.h", "sub/b.h -> gone.h", "main.c -> a.h", "main.c -> sub/b.h",
       "main.c -> gone.h"},
      {},
      {"sub"}}},
    {"a file not found is one node however many spellings of its path reach it",
     {{"main.c", "#include \"sub\\m.c\"\n#include \"sub/m.c\"\n"},
      {"sub/m.c", "#include \"u.h\"\n"},
      {"sub/u.h", "#include \"gone.h\"\n#include \"./GONE.h\"\n"}},
     {{"sub/u.h", "main.c page main.c.html", "sub/m.c", "gone.h [missing]"},
      {"sub/u.h -> gone.h", "main.c -> sub/m.c", "sub/m.c -> sub/u.h"},
      {},
      {"sub"}}},
    {"a cycle across folders meets the file not found under ever longer paths: one node",
     {{"main.c", "#include \"lib/util.h\"\n"},
      {"lib/util.h", "#include \"../defs.h\"\n"},
      {"defs.h", "#include \"lib/util.h\"\n#include \"lib/gone.h\"\n#include \"types.h\"\n"},
      {"types.h", "#include \"gone.h\"\n"}},
     {{"lib/util.h", "types.h page types.h.html", "defs.h page defs.h.html",
       "main.c page main.c.html", "lib/gone.h [missing]", "gone.h [missing]"},
      {"lib/util.h -> defs.h [cycle]", "types.h -> gone.h", "defs.h -> lib/util.h [cycle]",
       "defs.h -> types.h", "defs.h -> lib/gone.h", "main.c -> lib/util.h"},
      {"lib/util.h defs.h"},
      {"lib"}}},
    {"folders within folders; a page only for the file it documents",
     {{"main.c", "#include \"lib\\core\\math.h\"\n#include \"lib/io.h\"\n#include \"io.h\"\n"},
      {"lib/core/math.h", ""},
      {"lib/io.h", "#include \"core/math.h\"\n#include \"../io.h\"\n"},
      {"io.h", "// the main folder's own io.h\n"}},
     {{"lib/core/math.h", "io.h page io.h.html", "lib/io.h", "main.c page main.c.html"},
      {"lib/io.h -> lib/core/math.h", "lib/io.h -> io.h", "main.c -> lib/core/math.h",
       "main.c -> io.h", "main.c -> lib/io.h"},
      {},
      {"lib", "core in lib"}}},
    {"names with &, #, blanks and 8-bit characters",
     {{"main.c",
       "#include \"a&b.h\"\n#include \"c#d.h\"\n#include \"e f.h\"\n#include \"\xE9t\xE9.h\"\n"},
      {"a&b.h", ""},
      {"c#d.h", ""},
      {"e f.h", ""},
      {"\xE9t\xE9.h", ""}},
     {{"a&b.h page a&b.h.html", "c#d.h page c#d.h.html", "e f.h page e f.h.html",
       "\xE9t\xE9.h page \xE9t\xE9.h.html", "main.c page main.c.html"},
      {"main.c -> a&b.h", "main.c -> c#d.h", "main.c -> e f.h", "main.c -> \xE9t\xE9.h"},
      {},
      {}}},
};

TEST(IncludeGraph, SmallProjects) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps files of an earlier project from being found by the
    // includes of a later one.
    testing::TempFolder folder;
    const IncludeGraph graph = scanGraph(folder, c.files);
    const Described got = describe(graph);
    EXPECT_EQ(got.nodes, c.expected.nodes);
    EXPECT_EQ(got.edges, c.expected.edges);
    EXPECT_EQ(got.cycles, c.expected.cycles);
    EXPECT_EQ(got.clusters, c.expected.clusters);
    // The root has no fixed place among the nodes: main.c is the last of four in the chain, but
    // the second of four where sub/m.c is included.
    EXPECT_EQ(graph.nodes[graph.root].name, "main.c");
  }
}

// Putting the graph of a big project together lets the window take turns, and a Cancel stops it.
TEST(IncludeGraph, FinishingStopsWhenCancelled) {
  // Answers yes from the first time it is asked, so the work has to stop wherever it first looks.
  struct Cancel : scan::Progress {
    bool cancelled() override { return true; }
  } cancel;
  testing::TempFolder folder;
  folder.write("main.c", "#include \"a.h\"\n");
  folder.write("a.h", "");
  platform::RealDisk disk;
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  // The main file is set before the builder is made, since the builder is given its path on
  // construction. The steps of scanGraph are repeated here because that function calls finish
  // without a progress object.
  settings.mainFile = folder / "main.c";
  testing::RecordingPrompts prompts(false);
  GraphBuilder builder(disk, settings.mainFile);
  scan::ScanContext ctx{tree, state, settings, prompts, disk, &builder};
  // The scan is not given the cancelling object and has to complete, so that the exception below
  // can come only from finish, which throws instead of returning half a graph.
  ASSERT_EQ(scan::scanProject(ctx), scan::ScanOutcome::Completed);
  EXPECT_THROW(builder.finish(tree, &cancel), scan::Cancelled);
}

// A backslash separates folders as a slash does, and "." and doubled slashes vanish. Each ".."
// takes away the folder before it: in a/b/../../c.h the two remove b and a, which leaves c.h.
// Those with nothing left to remove stay in front, as in ../up/a.h.
TEST(IncludeGraph, NamesBelowTheMainFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"/p/a.h", "a.h"},          {"/p/sub\\a.h", "sub/a.h"},    {"/p/./sub//a.h", "sub/a.h"},
      {"/p/sub/../a.h", "a.h"},   {"/p/../up/a.h", "../up/a.h"}, {"/p/../../a.h", "../../a.h"},
      {"/p/a/b/../../c.h", "c.h"}};
  for (const auto& [path, name] : cases) EXPECT_EQ(nameBelow("/p/", path), name) << path;
}

}  // namespace
}  // namespace tarsel::graph
