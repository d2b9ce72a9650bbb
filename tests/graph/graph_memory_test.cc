// The live export's graph: between two exports into the same folder only the pictures whose
// drawings changed are laid out and written again; the others stay as they are on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "graph/graph_site.h"
#include "graph_fixture.h"

namespace tarsel::graph {
namespace {

// Seven files with pages and, through z.h, 300 includes not found: enough nodes for the
// folder-level overview and a graph around each file. The chain a.h to e.h has a cycle b, c, d.
Files baseProject() {
  std::string pad;
  for (int i = 0; i < 300; ++i) pad += "#include <m" + std::to_string(i) + ".h>\n";
  return {{"main.c", "#include \"z.h\"\n#include \"a.h\"\nvar m; // main\n"},
          {"z.h", pad},
          {"a.h", "#include \"b.h\"\n"},
          {"b.h", "#include \"c.h\"\n"},
          {"c.h", "#include \"d.h\"\n"},
          {"d.h", "#include \"e.h\"\n#include \"b.h\"\n"},
          {"e.h", "var e; // e\n"}};
}

void put(Files& files, const std::string& name, const std::string& bytes) {
  for (auto& [file, text] : files)
    if (file == name) {
      text = bytes;
      return;
    }
  files.emplace_back(name, bytes);
}

// The picture files of the graphs around the named files, and of the overview for "overview".
std::vector<std::string> pictureFiles(const IncludeGraph& graph,
                                      const std::vector<std::string>& names) {
  std::vector<std::string> files;
  for (const std::string& name : names) {
    if (name == "overview") files.emplace_back(kGraphFileName);
    for (std::uint32_t i = 0; i < graph.nodes.size(); ++i)
      if (graph.nodes[i].name == name)
        files.push_back("include-graph-f" + std::to_string(i) + ".svg");
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::set<std::string> svgFiles(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".svg") names.insert(entry.path().filename().string());
  return names;
}

TEST(GraphMemory, AnEditRedrawsExactlyThePicturesThatShowWhatChanged) {
  testing::TempFolder folder;
  const std::string site = folder.makeFolder("site") + "/";
  platform::RealDisk disk;
  GraphMemory memory;
  LayoutCounts counts;
  LayoutOptions options;
  options.cacheFolder = "";  // every picture made is a layout
  options.counts = &counts;

  Files files = baseProject();
  IncludeGraph graph = scanGraph(folder, files);
  graphForSite(graph, true, options, disk, site, &memory);
  ASSERT_EQ(memory.redrawn.size(), 8u);  // the overview and seven files' graphs
  ASSERT_EQ(counts.layouts, 8u);

  struct Edit {
    const char* what;
    std::string file, bytes;  // empty file: nothing written
    std::vector<std::string> redrawn;
  };
  const std::vector<Edit> edits = {
      {"nothing changed", "", "", {}},
      {"a body changed, no include", "c.h", "#include \"d.h\"\nvar c; // c\n", {}},
      // e.h -> c.h closes the cycle c, d, e: files within two includes of both ends change.
      {"an include added", "e.h", "#include \"c.h\"\nvar e; // e\n", {"b.h", "c.h", "d.h", "e.h"}},
      // d.h -> b.h goes and with it the cycle b, c, d; a.h shows the edge b -> c no longer red.
      {"an include removed", "d.h", "#include \"e.h\"\n", {"a.h", "b.h", "c.h", "d.h", "e.h"}},
      // The files are numbered in the order of the project tree (headers, then code), then the
      // includes not found: zz.c comes last of the files and moves only the numbers of those
      // not found, so the graphs that show them change, with the overview, which counts files.
      {"a file added",
       "e.h",
       "#include \"c.h\"\n#include \"zz.c\"\nvar e; // e\n",
       {"overview", "main.c", "z.h", "c.h", "d.h", "e.h", "zz.c"}},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.what);
    if (edit.bytes.find("zz.c") != std::string::npos) put(files, "zz.c", "var f; // f\n");
    if (!edit.file.empty()) put(files, edit.file, edit.bytes);
    graph = scanGraph(folder, files);
    counts = {};
    graphForSite(graph, true, options, disk, site, &memory);
    EXPECT_EQ(memory.redrawn, pictureFiles(graph, edit.redrawn));
    EXPECT_EQ(counts.layouts, memory.redrawn.size());
  }

  // A picture changed or removed in the site is made again, and only that one.
  const std::string removed = pictureFiles(graph, {"b.h"}).front();
  std::filesystem::remove(site + removed);
  graphForSite(graph, true, options, disk, site, &memory);
  EXPECT_EQ(memory.redrawn, std::vector<std::string>{removed});

  // What the memory kept is what an export from nothing writes, byte for byte.
  const std::string fresh = folder.makeFolder("fresh") + "/";
  graphForSite(graph, true, options, disk, fresh);
  ASSERT_EQ(svgFiles(site), svgFiles(fresh));
  for (const std::string& name : svgFiles(fresh)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::readFile(site + name), testing::readFile(fresh + name));
  }
}

TEST(GraphMemory, AnotherFolderOrReductionStartsAfresh) {
  testing::TempFolder folder;
  const std::string one = folder.makeFolder("one") + "/", two = folder.makeFolder("two") + "/";
  platform::RealDisk disk;
  GraphMemory memory;
  LayoutOptions options;
  options.cacheFolder = "";
  const IncludeGraph graph = scanGraph(folder, baseProject());
  graphForSite(graph, true, options, disk, one, &memory);
  graphForSite(graph, true, options, disk, two, &memory);
  EXPECT_EQ(memory.redrawn.size(), 8u);
  graphForSite(graph, false, options, disk, two, &memory);
  EXPECT_EQ(memory.redrawn.size(), 8u);
}

TEST(GraphMemory, OtherLayoutSettingsStartAfresh) {
  testing::TempFolder folder;
  const std::string site = folder.makeFolder("site") + "/";
  platform::RealDisk disk;
  GraphMemory memory;
  LayoutOptions options;
  options.cacheFolder = "";
  const IncludeGraph graph = scanGraph(folder, baseProject());
  graphForSite(graph, true, options, disk, site, &memory);
  options.effort = Effort::Quick;
  graphForSite(graph, true, options, disk, site, &memory);
  EXPECT_EQ(memory.redrawn.size(), 8u);
  graphForSite(graph, true, options, disk, site, &memory);
  EXPECT_TRUE(memory.redrawn.empty());
  // The site holds the quick pictures, as an export from nothing with them writes.
  const std::string fresh = folder.makeFolder("fresh") + "/";
  graphForSite(graph, true, options, disk, fresh);
  for (const std::string& name : svgFiles(fresh)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(testing::readFile(site + name), testing::readFile(fresh + name));
  }
}

}  // namespace
}  // namespace tarsel::graph
