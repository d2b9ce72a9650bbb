// The source pages as the export's add-on: the pages of code, their links to declarations and to
// included scripts, the "source" links and where-used lists of the file pages, and the rules for
// bytes and hostile code. Without the option every page keeps its bytes: the export's own tests
// pin them.
#include "sources/source_pages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "export/export_fixture.h"

namespace tarsel::sources {
namespace {

using site::ExportOutcome;
using tarsel::testing::exists;

struct Game : site::ExportFixture {
  Game() {
    write("templates/source.css", ".source { }\n");
    write("templates/search.js", "// the box\n");
    write("templates/search.css", ".permalink { }\n");
    settings.exportPageTitles = false;
  }
  ExportOutcome exportWith(bool search = false, const std::string& to = "site") {
    folder.makeFolder(to);
    settings.sources = true;
    settings.search = search;
    site::ExportContext ctx{tree, settings, state.searchFolders, prompts, disk, templates};
    siteSearch.reset();
    sourcePages.reset();
    addToExport(ctx, siteSearch, sourcePages);
    const ExportOutcome outcome = site::exportInto(ctx, folder / to);
    leftOut = std::move(ctx.leftOut);
    return outcome;
  }
  std::optional<search::SiteSearch> siteSearch;
  std::optional<SourcePages> sourcePages;
};

bool holds(const std::string& page, const std::string& part) {
  return page.find(part) != std::string::npos;
}

// The markup of line `n` of a source page, up to its end.
std::string lineOf(const std::string& page, int n) {
  const std::string start = "<div id=\"L" + std::to_string(n) + "\">";
  const std::size_t at = page.find(start);
  if (at == std::string::npos) return "(no line " + std::to_string(n) + ")";
  return page.substr(at, page.find("\r\n", at) - at);
}

// A project whose names and includes show each rule once.
struct Linked : Game {
  Linked() {
    write("game/main.c",
          "// Main\n"                                      // 1
          "#include \"Player.c\"\n"                        // 2: player.c, written in other case
          "#include \".\\items.h\"\n"                      // 3: a backslash, beside main.c
          "#include \"lib\\helper.c\"\n"                   // 4: found, but outside the site
          "#include \"missing.h\"\n"                       // 5: not found
          "function main() { // starts\n"                  // 6
          "  player_move(1); spawn(); helper();\n"         // 7
          "  undeclared(); // player_move in a comment\n"  // 8
          "  s = \"player_move in a string\";\n"           // 9
          "}\n"                                            // 10
          "function spawn() { // the first spawn\n");      // 11
    write("game/player.c",
          "// Player\n"
          "function player_move(x) { // moves\n"
          "  player_move(x - 1); speed = speed + 1;\n"
          "}\n"
          "function spawn() { // a second spawn\n");
    write("game/items.h", "var speed = 5; // how fast\n");
    write("game/lib/helper.c", "function helper() { // outside the main folder\n");
    scan("game/main.c");
  }
};

TEST(SourcePages, NamesLinkToTheirDeclarationsAsTheRulesSay) {
  Linked g;
  ASSERT_EQ(g.exportWith(), ExportOutcome::Completed);
  const std::string main = g.page("site/source/main.c.html");
  const struct {
    int line;
    std::string part;
    bool there;
  } rows[] = {
      // One declaration: a link to it on its file page.
      {7, "<a href=\"../Player.c.html#fn-player_move\">player_move</a>", true},
      // Several: a link to the first, the others named on hover.
      {7,
       "<a href=\"../main.c.html#fn-spawn\" title=\"2 declarations have this name: main.c, "
       "Player.c\">spawn</a>",
       true},
      // A declaration whose file has no page, and a name nothing declares: text.
      {7, " helper();", true},
      {8, "  undeclared(); ", true},
      // Inside a comment and a string: text in its colour.
      {8, "<span class=\"c\">// player_move in a comment</span>", true},
      {9, "<span class=\"s\">&quot;player_move in a string&quot;</span>", true},
      // A declaration's own name on its line links too, to itself.
      {6, "<a href=\"../main.c.html#fn-main\">main</a>", true},
  };
  for (const auto& row : rows)
    EXPECT_EQ(holds(lineOf(main, row.line), row.part), row.there)
        << row.part << "\nin " << lineOf(main, row.line);
  EXPECT_TRUE(holds(main, "<span class=\"k\">function</span>"));
  EXPECT_TRUE(holds(main, "<div id=\"L7\">  <a href="));
}

TEST(SourcePages, IncludeLinesLinkToTheIncludedScriptsSourcePageAsTheScanFoundIt) {
  Linked g;
  ASSERT_EQ(g.exportWith(), ExportOutcome::Completed);
  const std::string main = g.page("site/source/main.c.html");
  const struct {
    int line;
    std::string markup;
  } rows[] = {
      {2, "<span class=\"d\">#include &quot;<a href=\"Player.c.html\">Player.c</a>&quot;</span>"},
      {3, "<span class=\"d\">#include &quot;<a href=\"items.h.html\">.\\items.h</a>&quot;</span>"},
      {4, "<span class=\"d\">#include &quot;lib\\helper.c&quot;</span>"},
      {5, "<span class=\"d\">#include &quot;missing.h&quot;</span>"},
  };
  for (const auto& row : rows)
    EXPECT_TRUE(holds(lineOf(main, row.line), row.markup)) << lineOf(main, row.line);
  // Each script with a file page has a source page, and no other.
  EXPECT_TRUE(exists(g.folder / "site/source/Player.c.html"));
  EXPECT_TRUE(exists(g.folder / "site/source/items.h.html"));
  EXPECT_FALSE(exists(g.folder / "site/source/helper.c.html"));
  EXPECT_FALSE(exists(g.folder / "site/source/missing.h.html"));
}

TEST(SourcePages, FilePagesLinkEachDeclarationToItsLineAndSayWhereItIsUsed) {
  Linked g;
  ASSERT_EQ(g.exportWith(), ExportOutcome::Completed);
  const std::string player = g.page("site/Player.c.html");
  // The heading: the permalink, then the source link to the declaration's line.
  EXPECT_TRUE(holds(player,
                    "<h3 id=\"fn-player_move\">player_move<a class=\"permalink\" "
                    "href=\"#fn-player_move\" title=\"Link to this declaration\">&para;</a> "
                    "<a class=\"source-link\" href=\"source/Player.c.html#L2\" "
                    "title=\"The code of this declaration\">source</a></h3>"));
  // A call from another file and the declaration's own recursive call count; its declaration
  // line does not.
  EXPECT_TRUE(holds(player,
                    "<p class=\"used\">Used in <a href=\"source/main.c.html#L7\">main.c:7</a>, "
                    "<a href=\"source/Player.c.html#L3\">Player.c:3</a>.</p>\r\n<br>"));
  // Two uses on one line are one place.
  const std::string items = g.page("site/items.h.html");
  EXPECT_TRUE(holds(items,
                    "<p class=\"used\">Used in <a href=\"source/Player.c.html#L3\">Player.c:3</a>."
                    "</p>"));
  EXPECT_TRUE(holds(g.page("site/main.c.html"), "<p class=\"used\">Used nowhere.</p>"));
  EXPECT_TRUE(holds(items, "<link rel=\"stylesheet\" href=\"source.css\" media=\"screen\" />"));
  EXPECT_TRUE(exists(g.folder / "site/source.css"));
}

TEST(SourcePages, ASourcePageHasTheFrameOfThePagesLinkedFromItsFolder) {
  Linked g;
  ASSERT_EQ(g.exportWith(true), ExportOutcome::Completed);
  const std::string main = g.page("site/source/main.c.html");
  for (const char* part :
       {"<link rel=\"stylesheet\" href=\"../doc.css\" media=\"screen\" />",
        "<link rel=\"stylesheet\" href=\"../source.css\" media=\"screen\" />",
        "<a href=\"../index.html\">", "<li><a href=\"../main.c.html\">main.c</a></li>",
        "<li><a href=\"../declarations.html\">A-Z</a></li>", "../search.js",
        "<h1><a href=\"../main.c.html\">main.c</a></h1>"})
    EXPECT_TRUE(holds(main, part)) << part;
  // The pages at the top keep their links as they were.
  EXPECT_TRUE(holds(g.page("site/main.c.html"), "<li><a href=\"main.c.html\">main.c</a></li>"));
}

TEST(SourcePages, WhereUsedShowsTheFirstTwentyAndLinksTheFullList) {
  Game g;
  std::string calls;
  for (int i = 0; i < 25; ++i) calls += "  tick();\n";
  g.write("game/main.c", "function tick() { // ticks\n" + calls + "}\n");
  g.scan("game/main.c");
  ASSERT_EQ(g.exportWith(), ExportOutcome::Completed);
  const std::string page = g.page("site/main.c.html");
  EXPECT_TRUE(holds(page,
                    "<a href=\"source/main.c.html#L21\">main.c:21</a> and "
                    "<a href=\"source/used/fn-tick.html\">5 more</a>.</p>"));
  EXPECT_FALSE(holds(page, "main.c:22"));
  const std::string all = g.page("site/source/used/fn-tick.html");
  EXPECT_TRUE(holds(all, "<h1>Where <a href=\"../../main.c.html#fn-tick\">tick</a> is used</h1>"));
  EXPECT_TRUE(holds(all, "<p>25 places.</p>"));
  EXPECT_TRUE(holds(all, "<li><a href=\"../main.c.html#L26\">main.c:26</a></li>"));
  EXPECT_TRUE(holds(all, "<link rel=\"stylesheet\" href=\"../../doc.css\""));
}

TEST(SourcePages, HostileCodeIsShownAsTextAndBytesAsTheyAre) {
  Game g;
  const std::string nul(1, '\0');
  g.write("game/main.c",
          "function f() { // </script><script>alert(1)</script>\r"
          "  s = \"<img src=x onerror=alert(2)> & more\";\n"
          "  /* <b>bold</b> \xE9t\xE9 */\r\n"
          "last" +
              nul + " function hidden() {\n");
  g.scan("game/main.c");
  ASSERT_EQ(g.exportWith(), ExportOutcome::Completed);
  const std::string page = g.page("site/source/main.c.html");
  EXPECT_FALSE(holds(page, "<script>alert"));
  EXPECT_FALSE(holds(page, "<img src=x"));
  EXPECT_FALSE(holds(page, "<b>bold"));
  EXPECT_TRUE(holds(lineOf(page, 1), "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;"));
  EXPECT_TRUE(holds(lineOf(page, 2), "&lt;img src=x onerror=alert(2)&gt; &amp; more"));
  // CR, LF and CR LF each end a line; bytes past ASCII are written as they are.
  EXPECT_TRUE(holds(lineOf(page, 3), "&lt;b&gt;bold&lt;/b&gt; \xE9t\xE9 */"));
  // NUL ends the text.
  EXPECT_TRUE(holds(lineOf(page, 4), "last"));
  EXPECT_FALSE(holds(page, "hidden"));
  EXPECT_FALSE(holds(page, "id=\"L5\""));
}

TEST(SourcePages, TheSameProjectGivesTheSameBytes) {
  Linked g;
  ASSERT_EQ(g.exportWith(true, "one"), ExportOutcome::Completed);
  ASSERT_EQ(g.exportWith(true, "two"), ExportOutcome::Completed);
  for (const char* page : {"source/main.c.html", "source/Player.c.html", "main.c.html",
                           "Player.c.html", "items.h.html", "index.html"})
    EXPECT_EQ(g.page(std::string("one/") + page), g.page(std::string("two/") + page)) << page;
}

TEST(SourcePages, WithTheOptionOffTheExportTakesNoSourcePages) {
  Linked g;
  site::ExportContext ctx{g.tree,    g.settings, g.state.searchFolders,
                          g.prompts, g.disk,     g.templates};
  std::optional<search::SiteSearch> siteSearch;
  std::optional<SourcePages> sourcePages;
  addToExport(ctx, siteSearch, sourcePages);
  EXPECT_EQ(ctx.addOn, nullptr);
  EXPECT_FALSE(sourcePages);
  g.settings.crossLinks = true;
  addToExport(ctx, siteSearch, sourcePages);
  EXPECT_EQ(ctx.addOn, &*siteSearch) << "the search alone, as before";
  EXPECT_FALSE(sourcePages);
}

}  // namespace
}  // namespace tarsel::sources
