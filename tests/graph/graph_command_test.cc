// `tarseldoc graph` and `tarseldoc export --include-graph`, run as the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "graph_fixture.h"
#include "support/run_process.h"

namespace tarsel::graph {
namespace {

using testing::exists;
using testing::readFile;
using testing::runProcess;
using testing::TempFolder;

// main.c -> d.h says nothing that main.c -> a.h -> d.h does not: the overview leaves it out.
const Files kProject = {
    {"main.c", "#include \"a.h\"\n#include \"b&c.h\"\n#include <nowhere.h>\n#include \"d.h\"\n"},
    {"a.h", "#include \"b&c.h\"\n#include \"d.h\"\n"},
    {"b&c.h", "#include \"a.h\"\n"},
    {"d.h", ""}};

// No nowhere.h is written although main.c includes it, so each run that scans this project reports
// it as not found and still goes on.
void writeProject(const TempFolder& t) {
  for (const auto& [name, bytes] : kProject) t.write("game/" + name, bytes);
}

TEST(GraphCommand, BadCommandLines) {
  TempFolder t;
  writeProject(t);
  const std::string main = t / "game/main.c";
  // Mistakes in the command line end with this hint and exit code 2. Trouble with the files
  // themselves gives exit code 1 and no hint.
  const std::string more = "\nTry 'tarseldoc --help' for more information.\n";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"graph", main}, 2, "tarseldoc: graph needs the output file: -o FILE" + more},
      {{"graph", "-o", t / "g.svg"}, 2, "tarseldoc: graph needs the main file" + more},
      {{"graph", main, "-o", t / "g.png"},
       2,
       "tarseldoc: graph writes .svg or .dot files, not '" + t / "g.png" + "'" + more},
      {{"graph", main, "-o", t / "g.svg", "--wdl", "maybe"},
       2,
       "tarseldoc: --wdl takes yes or no, not 'maybe'" + more},
      {{"graph", main, "-o", t / "g.svg", "--no-such"},
       2,
       "tarseldoc: unknown option '--no-such'" + more},
      {{"graph", t / "game/none.c", "-o", t / "g.svg"},
       1,
       "Files does not exist!\ntarseldoc: the main file \"" + t / "game/none.c" +
           "\" does not exist\n"},
      {{"graph", main, "-o", t / "no/such/folder/g.svg"},
       1,
       t / "game/nowhere.h was not found! The file will be added anyway!\nCannot write file \"" +
           t / "no/such/folder/g.svg" + "\": No such file or directory\n"},
  };
  // In the last case the project is scanned before the output is opened, so the message about
  // nowhere.h comes ahead of the write error.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto r = runProcess(TARSELDOC_EXE, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.err, c.err);
    // The cases share one folder, so a g.svg written by any of them would show here.
    EXPECT_FALSE(exists(t / "g.svg"));
  }
}

TEST(GraphCommand, WritesSvgOrDotAndListsTheCycles) {
  TempFolder t;
  writeProject(t);
  for (const char* name : {"g.svg", "g.dot"}) {
    SCOPED_TRACE(name);
    const auto r = runProcess(TARSELDOC_EXE, {"graph", t / "game/main.c", "-o", t / name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The cycle is listed with its first file repeated at the end, and with the names as they are,
    // the & included.
    EXPECT_EQ(r.out, "Cycle: b&c.h -> a.h -> b&c.h\n");
    EXPECT_EQ(r.err, t / "game/nowhere.h was not found! The file will be added anyway!\n");
    const std::string picture = readFile(t / name);
    // The picture must not depend on where the project lies, so the path of the temporary folder
    // may not appear in it. In links the & of the file name becomes %26.
    EXPECT_EQ(picture.find(t.path()), std::string::npos);
    EXPECT_NE(picture.find("b%26c.h.html"), std::string::npos);
  }
  std::string problem;
  EXPECT_TRUE(parsesAsXml(readFile(t / "g.svg"), problem)) << problem;
  // With a start position of 0, rfind matches only at the very beginning, so this asks whether the
  // text starts with these words.
  EXPECT_EQ(readFile(t / "g.dot").rfind("digraph include_graph {", 0), 0u) << readFile(t / "g.dot");
  const auto full =
      runProcess(TARSELDOC_EXE, {"graph", t / "game/main.c", "-o", t / "full.dot", "--no-reduce"});
  ASSERT_EQ(full.exitCode, 0) << full.err;
  auto edges = [](const std::string& dot) {
    std::size_t n = 0;
    for (std::size_t at = dot.find(" -> "); at != std::string::npos; at = dot.find(" -> ", at + 1))
      ++n;
    return n;
  };
  // main.c has four includes, a.h two and b&c.h one, which makes 7. The reduced drawing drops only
  // main.c -> d.h and has 6; main.c -> b&c.h stays because its target is on a cycle with a.h.
  EXPECT_EQ(edges(readFile(t / "full.dot")), 7u);
  EXPECT_EQ(edges(readFile(t / "g.dot")), 6u);
}

TEST(GraphCommand, NoGraphCacheKeepsNoLayouts) {
  TempFolder t;
  writeProject(t);
  const std::string main = t / "game/main.c";
  // The programs started take the cache folder from the environment.
  const char* before = std::getenv("XDG_CACHE_HOME");
  // The value is copied because setenv may invalidate the pointer that getenv returned. It is put
  // back at the end, so that later tests find the cache folder chosen for the whole test program;
  // an unset variable comes back as an empty one.
  const std::string saved = before ? before : "";
  struct Case {
    const char* option;
    bool kept;
  } cases[] = {{"--no-graph-cache", false}, {"--graph-cache", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    // Each option gets a cache folder of its own, for example "cache--no-graph-cache", so layouts
    // kept by one run cannot be taken for those of the other.
    const std::string cache = t / (std::string("cache") + c.option);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const auto r =
        runProcess(TARSELDOC_EXE, {"export", main, "-o", t / "site", "--include-graph", c.option});
    // The checks in this loop are EXPECT and not ASSERT, because a return from here would skip
    // putting the variable back.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(exists(cache + "/tarseldoc/layouts"), c.kept);
  }
  ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}

// `graph` lays its picture out as the project file's [graph] keys say, as `export` does.
TEST(GraphCommand, TheProjectFilesGraphKeysChooseTheLayout) {
  TempFolder t;
  writeProject(t);
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::string saved = before ? before : "";
  struct Case {
    const char* name;
    const char* keys;
    bool kept;
  } cases[] = {{"default", "", true},
               {"no-cache", "cache = false\n", false},
               {"quick", "cache = false\nquick_layout = true\n", false}};
  std::map<std::string, std::string> pictures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cache = t / (std::string("cache-") + c.name);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    // The project file is written anew for each case, with the keys under [graph]. The default
    // case leaves that section empty.
    t.write("game/tarseldoc.toml", std::string("main = \"main.c\"\n[graph]\n") + c.keys);
    const std::string picture = t / (std::string(c.name) + ".svg");
    const auto r =
        runProcess(TARSELDOC_EXE, {"graph", "--config", t / "game/tarseldoc.toml", "-o", picture});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(exists(cache + "/tarseldoc/layouts"), c.kept);
    pictures[c.name] = readFile(picture);
  }
  ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  // Turning the cache off may change only what is kept, not the picture. The quick layout has to
  // give a different picture, or the key would have had no effect.
  EXPECT_EQ(pictures["no-cache"], pictures["default"]);
  EXPECT_NE(pictures["quick"], pictures["default"]);
}

TEST(GraphCommand, ExportWithTheGraphShowsItOnTheUmlPage) {
  TempFolder t;
  writeProject(t);
  t.write("uml.png", "png");
  const std::string main = t / "game/main.c";
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    bool picture;
  } cases[] = {{"no picture", {}, false}, {"with a picture", {"--uml-image", t / "uml.png"}, true}};
  // Both cases export into the same two folders, so the one without a picture goes first: a UML
  // page left in "plain" by the other would break its check that there is none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> plain{"export", main, "-o", t / "plain"};
    plain.insert(plain.end(), c.extra.begin(), c.extra.end());
    std::vector<std::string> drawn{"export", main, "-o", t / "drawn", "--include-graph"};
    drawn.insert(drawn.end(), c.extra.begin(), c.extra.end());
    // Plain and drawn differ only in --include-graph, so any difference between the two sites
    // comes from that option.
    ASSERT_EQ(runProcess(TARSELDOC_EXE, plain).exitCode, 0);
    const auto r = runProcess(TARSELDOC_EXE, drawn);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::string problem;
    EXPECT_TRUE(parsesAsXml(readFile(t / "drawn/include-graph.svg"), problem)) << problem;
    const std::string uml = readFile(t / "drawn/uml.html");
    const std::string object =
        "<h2>Include graph</h2>\r\n<object class=\"include-graph\" data=\"include-graph.svg\"";
    EXPECT_NE(uml.find(object), std::string::npos) << uml;
    // The same cycle as `graph` prints, here with & and > escaped for HTML.
    EXPECT_NE(uml.find("<li>b&amp;c.h -&gt; a.h -&gt; b&amp;c.h</li>"), std::string::npos);
    EXPECT_EQ(uml.find("<img src=\"uml.png\"><br><br>") != std::string::npos, c.picture);
    if (c.picture) {
      // The picture stays first, the graph goes under it; the other pages do not change.
      EXPECT_LT(uml.find("<img src=\"uml.png\">"), uml.find(object));
      for (const char* page : {"index.html", "main.c.html", "a.h.html", "b&c.h.html", "doc.css"})
        EXPECT_EQ(readFile(t / "drawn/" + page), readFile(t / "plain/" + page)) << page;
    } else {
      // Without a picture, the graph alone is the reason for a UML page. The index then gains a
      // link to it, which is why the pages are compared with the plain export only in the other
      // case.
      EXPECT_FALSE(exists(t / "plain/uml.html"));
      EXPECT_NE(readFile(t / "drawn/index.html").find("<li><a href=\"uml.html\">Diagram</a></li>"),
                std::string::npos);
    }
  }
  // The project file's key does what the option does; --no-include-graph overrides it.
  t.write("game/tarseldoc.toml",
          "main = \"main.c\"\noutput = \"../keyed\"\n[uml]\ninclude_graph = true\n");
  ASSERT_EQ(runProcess(TARSELDOC_EXE, {"export", "--config", t / "game/tarseldoc.toml"}).exitCode,
            0);
  // The output "../keyed" is taken from the folder of the project file, game, and so lands beside
  // it.
  EXPECT_TRUE(exists(t / "keyed/include-graph.svg"));
  ASSERT_EQ(runProcess(TARSELDOC_EXE, {"export", "--config", t / "game/tarseldoc.toml", "-o",
                                       t / "unkeyed", "--no-include-graph"})
                .exitCode,
            0);
  EXPECT_FALSE(exists(t / "unkeyed/include-graph.svg"));
  // With neither a picture nor a graph there is nothing to show, so the page itself is not written
  // either.
  EXPECT_FALSE(exists(t / "unkeyed/uml.html"));
  // graph takes its main file from the project file too.
  const auto fromFile = runProcess(
      TARSELDOC_EXE, {"graph", "--config", t / "game/tarseldoc.toml", "-o", t / "keyed.svg"});
  EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
  // Both commands must produce the same picture, byte for byte, from the same project file.
  EXPECT_EQ(readFile(t / "keyed.svg"), readFile(t / "keyed/include-graph.svg"));

  // --no-uml writes no UML page, and so no graph.
  const auto r =
      runProcess(TARSELDOC_EXE, {"export", main, "-o", t / "none", "--include-graph", "--no-uml"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(exists(t / "none/uml.html"));
  EXPECT_FALSE(exists(t / "none/include-graph.svg"));
}

}  // namespace
}  // namespace tarsel::graph
