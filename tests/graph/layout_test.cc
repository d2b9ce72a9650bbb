/*
 * Draws small include graphs and checks the SVG that comes back and how each picture was got. A
 * test writes a project to a temporary folder, scans it into a graph, turns the graph into
 * drawings and passes them to the layout. A picture is Laid when the first try succeeds, LaidFast
 * when only the second does, and Listed when both fail or no process can be started; the fault
 * option forces the later outcomes. Where faults or layout counts matter, the test sets the cache
 * folder itself, so that pictures from earlier runs cannot decide the result. The last test
 * compares a site's pictures kept in memory with the same ones handed to a callback.
 */
#include "graph/layout.h"

#include <gtest/gtest.h>

#include <map>

#include "graph/graph_site.h"
#include "graph_fixture.h"

namespace tarsel::graph {
namespace {

// Each name is awkward somewhere: & in XML, # and the space in links, the byte E9 in UTF-8 text,
// and the double hyphen, which an XML comment may not contain. a&b.h and c#d.h include each other,
// which gives the cycle edges, and gone&away.h is not in the project, which gives a missing node.
// The tests below search for these names literally, so a change here must be carried there.
const Files kNamedProject = {
    {"main.c",
     "#include \"a&b.h\"\n#include \"c#d.h\"\n#include \"e f.h\"\n#include \"\xE9t\xE9.h\"\n"
     "#include <gone&away.h>\n#include \"lib\\x.h\"\n"},
    {"a&b.h", "#include \"c#d.h\"\n"},
    {"c#d.h", "#include \"a&b.h\"\n"},
    {"e f.h", ""},
    {"\xE9t\xE9.h", ""},
    {"lib/x.h", "#include \"--x--.h\"\n"},
};

TEST(Layout, TheSvgIsXmlWithEncodedLinksClassesAndNothingOfTheMachine) {
  testing::TempFolder folder;
  const IncludeGraph graph = scanGraph(folder, kNamedProject);
  const std::vector<Picture> pictures = drawPictures({fileDrawing(graph, true)});
  ASSERT_EQ(pictures[0].how, Picture::How::Laid) << pictures[0].problem;
  const std::string& svg = pictures[0].svg;
  std::string problem;
  EXPECT_TRUE(parsesAsXml(svg, problem)) << problem;
  // The same name is encoded by where it stands. In a link the byte E9 stays one byte and becomes
  // %E9, while in the visible label it becomes the two UTF-8 bytes C3 A9; likewise & is %26 in a
  // link and an entity in a label.
  for (const char* part :
       {"xlink:href=\"a%26b.h.html\"", "xlink:href=\"c%23d.h.html\"", "xlink:href=\"e%20f.h.html\"",
        "xlink:href=\"%E9t%E9.h.html\"", "xlink:href=\"main.c.html\"", ">\xC3\xA9t\xC3\xA9.h<",
        "class=\"node missing\"", "class=\"edge cycle\"", "class=\"cluster folder\"",
        "class=\"node file root\"", ">gone&amp;away.h<"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  // Files without a page get no link: lib/x.h lies outside the main folder.
  std::size_t lib = 0;
  while (graph.nodes[lib].name != "lib/x.h") ++lib;
  // The node's group is found by its id, an f followed by the node's index in the graph. The slice
  // ends at the first class attribute found from 20 characters on, so that one right after the id
  // does not end it: behind a one-digit id it would begin at offset 11.
  const std::size_t start = svg.find("<g id=\"f" + std::to_string(lib) + "\"");
  ASSERT_NE(start, std::string::npos);
  const std::string node = svg.substr(start, svg.find("class=\"", start + 20) - start);
  // The label must be in the slice before the missing link means anything; a slice cut too short
  // would hold no link either.
  EXPECT_NE(node.find(">x.h<"), std::string::npos) << node;
  EXPECT_EQ(node.find("href"), std::string::npos) << node;
  for (const std::string& absent : {folder.path(), std::string("<!--"), std::string("graphviz"),
                                    std::string("href=\"a&"), std::string("Generated")})
    EXPECT_EQ(svg.find(absent), std::string::npos) << absent;
}

// The first run records the bytes and the second compares with them. The dot text is compared
// apart from the picture, so a failure shows which of the two differs.
TEST(Layout, TheSameProjectGivesTheSameBytes) {
  std::string first, firstDot;
  for (int run = 0; run < 2; ++run) {
    testing::TempFolder folder;  // another folder each time: its path must not show
    const IncludeGraph graph = scanGraph(folder, kNamedProject);
    GraphSite site = graphForSite(graph, true);
    ASSERT_TRUE(site.notes.empty());
    const std::string dot = dotText(fileDrawing(graph, true));
    if (run == 0) {
      first = site.extras.files[0].bytes;
      firstDot = dot;
    } else {
      EXPECT_EQ(site.extras.files[0].bytes, first);
      EXPECT_EQ(dot, firstDot);
    }
  }
}

// A drawing the layout process acts a fault out on: it holds a node labelled "fault".
Drawing withFaultNode(Drawing drawing) {
  // The label is what the last part of a fault such as crash:normal:fault names. The drawing comes
  // by value, so the caller's own stays as it was, and the node goes last, so the nodes before it
  // keep their positions.
  drawing.nodes.push_back({"fault", "fault", "fault", "", "file", -1, false});
  return drawing;
}

// Only the middle drawing holds the fault node, so the first and third must come out Laid in each
// case. With one process this also shows that work goes on after a crash, an exit or a hang.
TEST(Layout, AProcessThatCrashesOrHangsIsRetriedFastThenListed) {
  testing::TempFolder folder;
  const IncludeGraph graph = scanGraph(folder, kNamedProject);
  const std::vector<Drawing> drawings{
      fileDrawing(graph, true), withFaultNode(neighbourhood(graph, 0)), fileDrawing(graph, false)};
  using How = Picture::How;
  // A fault reads as what happens, in which layout, and to which label. With "normal" only the
  // first try fails and the picture is LaidFast; with "any" the retry fails too and it is Listed.
  struct Case {
    const char* name;
    const char* fault;
    std::vector<How> how;
    const char* problem;  // of the second drawing
  } cases[] = {
      {"killed in the normal layout",
       "crash:normal:fault",
       {How::Laid, How::LaidFast, How::Laid},
       "the layout crashed"},
      {"killed in both layouts",
       "crash:any:fault",
       {How::Laid, How::Listed, How::Laid},
       "the layout crashed"},
      {"leaves in the normal layout",
       "exit:normal:fault",
       {How::Laid, How::LaidFast, How::Laid},
       "the layout ended with status 3"},
      {"hangs in the normal layout",
       "hang:normal:fault",
       {How::Laid, How::LaidFast, How::Laid},
       "the layout took longer than 1 seconds and was stopped"},
      {"hangs in both layouts",
       "hang:any:fault",
       {How::Laid, How::Listed, How::Laid},
       "the layout took longer than 1 seconds and was stopped"},
  };
  for (const Case& c : cases)
    for (std::size_t processes : {1, 2}) {
      SCOPED_TRACE(std::string(c.name) + ", processes " + std::to_string(processes));
      LayoutOptions options;
      // The expected problem text says "1 seconds" because of this value, so the two change
      // together. It must also leave the healthy drawings time to finish.
      options.timeLimit = std::chrono::milliseconds(1000);
      options.processes = processes;
      // An empty folder name means no cache. A picture taken from a cache is not laid out, so a
      // fault would have nothing to act on.
      options.cacheFolder = "";
      options.fault = c.fault;
      const std::vector<Picture> pictures = drawPictures(drawings, options);
      ASSERT_EQ(pictures.size(), 3u);
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pictures[i].how, c.how[i]) << i;
        std::string problem;
        EXPECT_TRUE(parsesAsXml(pictures[i].svg, problem)) << i << ": " << problem;
      }
      // The problem is kept even when the retry succeeds: a LaidFast picture still tells why the
      // first try failed.
      EXPECT_EQ(pictures[1].problem, c.problem);
      if (c.how[1] == How::Listed) {
        // The plain list: one line per include, pages linked, names escaped.
        EXPECT_NE(pictures[1].svg.find("class=\"include-list\""), std::string::npos);
        EXPECT_NE(pictures[1].svg.find("<a href=\"main.c.html\" target=\"_parent\">main.c</a>"),
                  std::string::npos);
        EXPECT_EQ(layoutNote(pictures[1], "The graph"),
                  std::string("The graph could not be laid out (") + c.problem +
                      "); its includes are listed instead");
      }
    }
}

// The faults say "normal" although the effort is Quick: the word stands for the first try at
// whatever effort is set, and the retry after it still gives LaidFast.
TEST(Layout, AQuickLayoutThatFailsIsRetriedFastThenListed) {
  testing::TempFolder folder;
  const IncludeGraph graph = scanGraph(folder, kNamedProject);
  const std::vector<Drawing> drawings{fileDrawing(graph, true),
                                      withFaultNode(neighbourhood(graph, 0))};
  LayoutOptions options;
  options.cacheFolder = "";
  options.effort = Effort::Quick;
  // Drawn before a fault is set, this is the reference for the first drawing, which must keep the
  // same bytes when its neighbour crashes.
  const std::string quick = drawPictures({drawings[0]}, options)[0].svg;
  using How = Picture::How;
  for (const auto& [fault, how] : {std::pair{"crash:normal:fault", How::LaidFast},
                                   std::pair{"crash:any:fault", How::Listed}}) {
    SCOPED_TRACE(fault);
    options.fault = fault;
    const std::vector<Picture> pictures = drawPictures(drawings, options);
    EXPECT_EQ(pictures[0].how, How::Laid);
    EXPECT_EQ(pictures[0].svg, quick);
    EXPECT_EQ(pictures[1].how, how);
    EXPECT_EQ(pictures[1].problem, "the layout crashed");
  }
}

// The temporary folder is new and empty of programs, so the path cannot exist. The list must
// therefore be made without the layout program's help.
TEST(Layout, WithoutTheLayoutProgramEveryPictureIsListed) {
  testing::TempFolder folder;
  const IncludeGraph graph = scanGraph(folder, kNamedProject);
  LayoutOptions options;
  options.cacheFolder = "";
  options.program = folder / "no-such-program";
  const std::vector<Picture> pictures = drawPictures({fileDrawing(graph, true)}, options);
  EXPECT_EQ(pictures[0].how, Picture::How::Listed);
  EXPECT_EQ(pictures[0].problem, "no process could be started for the layout");
}

TEST(Layout, TheListOfIncludesIsXmlWhateverTheNames) {
  testing::TempFolder folder;
  const IncludeGraph graph = scanGraph(folder, kNamedProject);
  const std::string svg = listPicture(fileDrawing(graph, false));
  std::string problem;
  EXPECT_TRUE(parsesAsXml(svg, problem)) << problem;
  EXPECT_NE(svg.find("<a href=\"a%26b.h.html\" target=\"_parent\">a&amp;b.h</a>"),
            std::string::npos);
  // This fixes the row's position as well as its class, so a change to the order or spacing of the
  // list's lines shows up here.
  EXPECT_NE(svg.find("<text x=\"4\" y=\"54\" class=\"cycle\">"), std::string::npos) << svg;
}

}  // namespace
}  // namespace tarsel::graph

namespace tarsel::graph {
namespace {

TEST(GraphSite, PicturesHandedOnAsTheyAreFinishedAreThoseKeptForTheSite) {
  // More files than the overview shows one by one: a graph of each file comes with it. Short
  // chains keep those graphs small.
  Files files{{"main.c", ""}};
  // Makes 62 chains of five headers, c0_0.h to c61_4.h. main.c includes the head of each, a header
  // includes the next link, and the fifth is empty: with main.c that is 311 files.
  for (int chain = 0; chain < 62; ++chain)
    for (int link = 0; link < 5; ++link) {
      const std::string name = "c" + std::to_string(chain) + "_" + std::to_string(link) + ".h";
      if (link == 0) files[0].second += "#include \"" + name + "\"\n";
      files.push_back({name, link < 4 ? "#include \"c" + std::to_string(chain) + "_" +
                                            std::to_string(link + 1) + ".h\"\n"
                                      : ""});
    }
  testing::TempFolder folder;
  const IncludeGraph graph = scanGraph(folder, files);
  ASSERT_TRUE(overviewIsFolderLevel(graph));
  LayoutOptions options;
  options.cacheFolder = folder / "cache";
  LayoutCounts counts;
  options.counts = &counts;
  const GraphSite kept = graphForSite(graph, true, options);
  // One picture for each file and one for the overview. The cache folder is new, so each of them
  // has to be laid out.
  ASSERT_EQ(kept.extras.files.size(), graph.nodes.size() + 1);
  EXPECT_EQ(counts.layouts, kept.extras.files.size());

  // The order of the runs matters: the first switches to an empty cache and fills it, and the
  // second keeps that folder and must find all its pictures there.
  for (const char* run : {"laid out", "from the cache"}) {
    SCOPED_TRACE(run);
    if (std::string(run) == "laid out") options.cacheFolder = folder / "another cache";
    counts = {};
    std::map<std::string, std::string> written;
    const GraphSite streamed =
        graphForSite(graph, true, options, [&](const std::string& name, std::string&& bytes) {
          // emplace refuses a name it already holds, so a picture handed on twice fails here.
          EXPECT_TRUE(written.emplace(name, std::move(bytes)).second) << name;
        });
    EXPECT_TRUE(streamed.extras.files.empty());
    EXPECT_EQ(streamed.extras.umlLines, kept.extras.umlLines);
    EXPECT_EQ(streamed.notes, kept.notes);
    ASSERT_EQ(written.size(), kept.extras.files.size());
    // The equal sizes checked above and these lookups by name together show that neither side has
    // a picture the other lacks.
    for (const site::SiteExtras::File& file : kept.extras.files)
      EXPECT_EQ(written[file.name], file.bytes) << file.name;
    EXPECT_EQ(counts.fromCache, std::string(run) == "laid out" ? 0 : written.size());
  }
}

}  // namespace
}  // namespace tarsel::graph
