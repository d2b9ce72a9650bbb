// The search as the export's add-on: what the file pages gain, the entries it hands the index,
// the A-Z pages and the notes of names that are not linked. The pages without it are pinned by
// the export's own tests.
#include "search/site_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "search/declarations_page.h"
#include "search/search_site_fixture.h"

namespace tarsel::search {
namespace {

using model::DeclarationKind;
using site::ExportOutcome;
using tarsel::testing::exists;

struct Game : SearchSiteFixture {
  Game() {
    write("game/main.c",
          "// Main\n"
          "function player_move() { // moves, see `spawn` and helper()\n"
          "function spawn() { // the first\n"
          "function Spawn() { // told apart by case\n"
          "function spawn() { // a repeat, calls player_move()\n"
          "var speed = 5; // read by `player_move` and <i>far()</i>\n"
          "#include \"lib\\inner.h\"\n");
    // far.c is found beside inner.h, outside the main folder: it has no page.
    write("game/lib/inner.h", "#include \"far.c\"\n");
    // far and helper are declared nowhere else, so a comment in main.c that names them has no page
    // to link to. The spawn here makes the name ambiguous across files as well as inside main.c.
    write("game/lib/far.c",
          "function far() { // lies outside the main folder\n"
          "function helper() { // helps\n"
          "function spawn() { // a third\n");
    // The scripts have to be on disk before the scan, which gets from main.c to far.c by following
    // the includes.
    scan("game/main.c");
    settings.exportPageTitles = false;
  }
};

// An exact match of bytes: expected parts must spell out each \r\n and entity. A misspelt part
// makes an EXPECT_TRUE fail but lets an EXPECT_FALSE pass unnoticed, so take care when changing
// the negative checks.
bool holds(const std::string& page, const std::string& part) {
  return page.find(part) != std::string::npos;
}

TEST(SiteSearch, EveryDeclarationGetsAnIdAndAPermalinkAndEveryFileAnEntry) {
  Game g;
  ASSERT_EQ(g.exportWith({.search = true}), ExportOutcome::Completed);
  const std::string page = g.page("site/main.c.html");
  for (const char* id : {"fn-player_move", "fn-spawn", "fn-Spawn-2", "fn-spawn-3", "var-speed"})
    EXPECT_TRUE(holds(page, std::string("<h3 id=\"") + id + "\">")) << id;
  // The permalink sits inside the heading, after the name. The summary keeps its leading space and
  // its backticks, since only cross links change the text of comments.
  EXPECT_TRUE(holds(page,
                    "<h3 id=\"fn-player_move\">player_move<a class=\"permalink\" "
                    "href=\"#fn-player_move\" title=\"Link to this declaration\">&para;</a>"
                    "</h3>\r\n<p> moves, see `spawn` and helper()</p>\r\n"));
  // The pages of a file outside the main folder are not written; its declarations are entries.
  EXPECT_FALSE(exists(g.folder / "site/far.c.html"));
  const struct {
    std::string name;
    DeclarationKind kind;
    // page and anchor are empty together when the file has no page; the A-Z page then shows the
    // name without a link.
    std::string file, page, anchor, summary;
  } expected[] = {
      {"player_move", DeclarationKind::Functions, "main.c", "main.c.html", "fn-player_move",
       " moves, see `spawn` and helper()"},
      {"spawn", DeclarationKind::Functions, "main.c", "main.c.html", "fn-spawn", " the first"},
      {"Spawn", DeclarationKind::Functions, "main.c", "main.c.html", "fn-Spawn-2",
       " told apart by case"},
      {"spawn", DeclarationKind::Functions, "main.c", "main.c.html", "fn-spawn-3",
       " a repeat, calls player_move()"},
      {"speed", DeclarationKind::Variables, "main.c", "main.c.html", "var-speed",
       " read by `player_move` and <i>far()</i>"},
      {"far", DeclarationKind::Functions, "far.c", "", "", " lies outside the main folder"},
      {"helper", DeclarationKind::Functions, "far.c", "", "", " helps"},
      {"spawn", DeclarationKind::Functions, "far.c", "", "", " a third"},
  };
  const std::vector<Entry>& entries = g.search->entries();
  // The loop below uses one index for both lists, so a difference in length has to stop the test
  // here.
  ASSERT_EQ(entries.size(), std::size(expected));
  // Entries are compared by position, so the order is pinned too: main.c before the far.c it leads
  // to, and functions before variables.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    EXPECT_EQ(e.name, expected[i].name);
    EXPECT_EQ(e.kind, expected[i].kind) << e.name;
    EXPECT_EQ(e.file, expected[i].file) << e.name;
    EXPECT_EQ(e.page, expected[i].page) << e.name;
    EXPECT_EQ(e.anchor, expected[i].anchor) << e.name;
    EXPECT_EQ(e.summary, expected[i].summary) << e.name;
  }
  // Without cross links, comments stay as they were.
  EXPECT_FALSE(holds(page, "<a href=\"main.c.html#"));
}

TEST(SiteSearch, SearchAddsTheIndexTheFilesAndTheAToZPageToTheNavigation) {
  Game g;
  ASSERT_EQ(g.exportWith({.search = true}), ExportOutcome::Completed);
  // The expected bytes are computed again from the same entries, so this checks that each index
  // file is written unchanged under its name. It does not pin what the index contains.
  for (const IndexFile& file : indexFiles(g.search->entries()))
    EXPECT_EQ(g.page("site/" + file.name), file.bytes) << file.name;
  EXPECT_EQ(g.page("site/search.js"), "// the box\n");
  EXPECT_EQ(g.page("site/search.css"), ".permalink { }\n");
  // Joined into one string so that the A-Z link must come first in the navigation, directly after
  // the opening tag.
  const std::string nav = "<div class=\"navigation\">\r\n" + std::string(kDeclarationsNavigation);
  // One page of each sort: the start page, a file page and the A-Z page itself, which carries the
  // same navigation, head lines and box.
  for (const char* name : {"index.html", "main.c.html", "declarations.html"}) {
    const std::string page = g.page(std::string("site/") + name);
    EXPECT_TRUE(holds(page, nav)) << name;
    EXPECT_TRUE(holds(page, searchHeadLines("") + "</head>\r\n")) << name;
    // The text on both sides of the box pins its place, after the navigation closes and before the
    // path.
    EXPECT_TRUE(holds(page, "</div>\r\n</div>\r\n" + searchBoxLines("") + "<div class=\"path\">"))
        << name;
  }
  const std::string az = g.page("site/declarations.html");
  // Only initials in use get a letter, and case does not make a second one: Spawn and spawn share
  // S.
  EXPECT_TRUE(holds(az,
                    "<p class=\"letters\"><a href=\"#letter-f\">F</a> <a href=\"#letter-h\">H"
                    "</a> <a href=\"#letter-p\">P</a> <a href=\"#letter-s\">S</a></p>"));
  // Names equal without case are told apart by their bytes, so Spawn comes before spawn. The
  // spawns then go by file, far.c before main.c, and the two of main.c keep the order of their
  // declarations.
  EXPECT_TRUE(holds(az,
                    "<h2 id=\"letter-s\">S</h2>\r\n<ul class=\"declarations\">\r\n"
                    "<li><a href=\"main.c.html#fn-Spawn-2\">Spawn</a> function main.c</li>\r\n"
                    "<li>spawn function far.c</li>\r\n"
                    "<li><a href=\"main.c.html#fn-spawn\">spawn</a> function main.c</li>\r\n"
                    "<li><a href=\"main.c.html#fn-spawn-3\">spawn</a> function main.c</li>\r\n"
                    "<li><a href=\"main.c.html#var-speed\">speed</a> variable main.c</li>\r\n"
                    "</ul>\r\n"));
  EXPECT_TRUE(holds(az, "<li>far function far.c</li>"));
}

TEST(SiteSearch, CrossLinksAloneLinkCommentsAndSayWhereAmbiguousNamesAre) {
  Game g;
  ASSERT_EQ(g.exportWith({.crossLinks = true}), ExportOutcome::Completed);
  const std::string page = g.page("site/main.c.html");
  // A name written as a call is linked with its parentheses inside the link. In backticks, as in
  // the next check, the link goes between them and the backticks stay.
  EXPECT_TRUE(holds(page,
                    "<p> a repeat, calls <a href=\"main.c.html#fn-player_move\">"
                    "player_move()</a></p>"));
  EXPECT_TRUE(holds(page,
                    "<p> read by `<a href=\"main.c.html#fn-player_move\">player_move</a>` "
                    "and <i>far()</i></p>"));
  // spawn has three declarations; helper has no page; far has no page.
  EXPECT_TRUE(holds(page, "<p> moves, see `spawn` and helper()</p>"));
  // The whole list is compared, so far and helper, which have no page, must not cause a note.
  // far.c is given without a line because it has no page and its entry's line is 0.
  EXPECT_EQ(g.leftOut, std::vector<std::string>{
                           "\"spawn\" in a comment is not linked: several declarations have that "
                           "name (main.c:3, main.c:5, far.c)"});
  // Without search: no box, no index, no A-Z page.
  EXPECT_FALSE(exists(g.folder / "site/declarations.html"));
  EXPECT_FALSE(exists(g.folder / "site/search.js"));
  EXPECT_FALSE(holds(page, "declarations.html"));
}

TEST(SiteSearch, EntriesHaveTheLinesOfTheirScriptsWhenTheFileHasAPage) {
  Game g;
  ASSERT_EQ(g.exportWith({.search = true}), ExportOutcome::Completed);
  // A line of 0 means that none is known. player_move to speed give 2 to 6, and the three
  // declarations of far.c give 0 each.
  std::vector<int> lines;
  for (const Entry& e : g.search->entries()) lines.push_back(e.line);
  // Main.c's in its order of kinds, then far.c's, which has no page and is not read.
  EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6, 0, 0, 0}));
}

// A declaration ending in ';' with a definition of its kind and name is its prototype: links in
// comments go to the definition, and the index puts the definition first.
struct Prototypes : site::ExportFixture {
  // This fixture builds on the plain export fixture, so it writes the search's templates itself,
  // before any export runs.
  Prototypes() {
    write("templates/search.js", "// the box\n");
    write("templates/search.css", ".permalink { }\n");
    // Each line is one case of a declaration ending in ';': an action defined in main.c, a
    // function with no definition, a variable, a function that shares its name with an action, and
    // a second action defined in main.c.
    write("game/defs.h",
          "action ship(); // declared ahead\n"
          "function lone();   // declared, never defined\n"
          "var count; // a variable ends in ';' too\n"
          "function ship(); // another kind: no definition of it\n"
          "action hud(); // declared ahead\n");
    write("game/main.c",
          "#include \"defs.h\"\n"
          "// see `ship`, `lone` and `count`\n"
          "action ship() { // the ship, see `ship` and `count`\n"
          "}\n"
          "var count = 3; // how many, see `lone` and `hud`\n"
          "action hud() { // the hud\n"
          "}\n");
    // The test expects entries for lone and the function ship, which are declared only in this
    // header, so the setting is off before the scan.
    settings.ignoreHeaderFunctions = false;
    scan("game/main.c");
    settings.exportPageTitles = false;
  }
};

TEST(SiteSearch, APrototypeLeavesItsNameToTheDefinition) {
  Prototypes p;
  p.folder.makeFolder("site");
  site::ExportContext ctx{p.tree,    p.settings, p.state.searchFolders,
                          p.prompts, p.disk,     p.templates};
  SiteSearch search(p.disk, {.search = true, .crossLinks = true});
  // The context holds only a pointer, so the search must outlive the export. Its entries are read
  // afterwards as well.
  ctx.addOn = &search;
  ASSERT_EQ(site::exportInto(ctx, p.folder / "site"), ExportOutcome::Completed);
  const std::string page = p.page("site/main.c.html");
  // ship: an action and its prototype, and a function of that name: still two declarations.
  // count: `var count;` ends in ';' and `var count = 3;` too: two declarations, neither linked.
  // lone: a prototype with no definition is the declaration itself.
  EXPECT_TRUE(holds(page, "see `ship` and `count`</p>")) << page;
  // hud: a prototype and its definition, linked to the definition.
  EXPECT_TRUE(holds(page,
                    "see `<a href=\"defs.h.html#fn-lone\">lone</a>` and "
                    "`<a href=\"main.c.html#action-hud\">hud</a>`</p>"))
      << page;
  struct Expected {
    std::string file;
    std::string name;
    int line;
    // True only when a definition of the same kind and name exists, as for the actions ship and
    // hud of defs.h. lone has no definition, and the function ship shares its name only with
    // actions, so both stay false.
    bool prototype;
  };
  const std::vector<Expected> expected = {
      {"defs.h", "lone", 2, false}, {"defs.h", "ship", 4, false},  {"defs.h", "ship", 1, true},
      {"defs.h", "hud", 5, true},   {"defs.h", "count", 3, false}, {"main.c", "ship", 3, false},
      {"main.c", "hud", 6, false},  {"main.c", "count", 5, false},
  };
  const std::vector<Entry> entries = search.entries();
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // ship occurs three times in the list, so a failure needs the file beside the name to be
    // understood.
    SCOPED_TRACE(expected[i].file + " " + expected[i].name);
    EXPECT_EQ(entries[i].file, expected[i].file);
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].line, expected[i].line);
    EXPECT_EQ(entries[i].prototype, expected[i].prototype);
  }
  // The index: the action ship of main.c before its prototype in defs.h, though defs.h comes
  // first by file.
  EXPECT_EQ(ctx.leftOut,
            (std::vector<std::string>{
                "\"ship\" in a comment is not linked: several declarations have that name "
                "(defs.h:4, defs.h:1, main.c:3)",
                "\"count\" in a comment is not linked: several declarations have that name "
                "(defs.h:3, main.c:5)"}));
  const std::string chunk = p.page("site/search/c0.js");
  // The last number in each pattern agrees with the line expected above, 3 for the definition in
  // main.c and 1 for the prototype in defs.h, and so tells the two rows apart.
  const std::size_t definition = chunk.find("[\"ship\",1,1,3,");
  const std::size_t prototype = chunk.find("[\"ship\",1,0,1,");
  ASSERT_NE(definition, std::string::npos) << chunk;
  // npos is the largest size_t, so without this check a missing prototype would satisfy the
  // comparison below.
  ASSERT_NE(prototype, std::string::npos) << chunk;
  EXPECT_LT(definition, prototype) << chunk;
}

TEST(DeclarationPages, ABigListIsSplitByInitialAndThenIntoParts) {
  std::vector<Entry> entries;
  // Three names under A in mixed case, one under B, and two that start with no letter and share
  // the page "other".
  for (const char* name : {"alpha", "Apple", "axe", "beta", "_under", "9lives"})
    entries.push_back({name, DeclarationKind::Functions, "a.c", 0, "a.c.html", "fn-x", ""});
  std::vector<std::pair<std::string, std::string>> pages;  // name, content
  // The last argument, 2, is how many rows a page may hold. Six entries exceed it, so the list is
  // split by initial. The three under A exceed it again and make two parts, while B with one and
  // "other" with two fit on a page each.
  writeDeclarationPages(
      entries,
      [&](std::string_view name, std::string_view, std::string_view content) {
        // Builds strings from the views, so the pages can still be read after the callback has
        // returned.
        pages.emplace_back(name, content);
      },
      2);
  std::vector<std::string> names;
  for (const auto& [name, content] : pages) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"declarations.html", "declarations-a.html",
                                             "declarations-a-2.html", "declarations-b.html",
                                             "declarations-other.html"}));
  const std::string bar =
      "<p class=\"letters\"><a href=\"declarations-a.html\">A</a> <a href=\"declarations-b.html\">"
      "B</a> <a href=\"declarations-other.html\">Other</a></p>\r\n";
  for (const auto& [name, content] : pages) EXPECT_TRUE(holds(content, bar)) << name;
  // The first page holds the letters with their counts instead of rows. The 3 covers both parts of
  // A.
  EXPECT_TRUE(holds(pages[0].second, "<li><a href=\"declarations-a.html\">A</a> (3)</li>"));
  // Letters without case, in order; the parts link to each other.
  EXPECT_TRUE(holds(pages[1].second,
                    "<p class=\"parts\">1 <a href=\"declarations-a-2.html\">2"
                    "</a></p>\r\n<ul class=\"declarations\">\r\n<li><a href=\"a.c."
                    "html#fn-x\">alpha</a>"));
  EXPECT_TRUE(holds(pages[1].second, ">Apple</a>"));
  EXPECT_TRUE(holds(pages[2].second, ">axe</a>"));
  EXPECT_TRUE(holds(pages[4].second, ">9lives</a>"));
  EXPECT_TRUE(holds(pages[4].second, ">_under</a>"));
}

TEST(DeclarationPages, RowsAreInOrderOfNameWithoutCaseThenKindThenFile) {
  using K = DeclarationKind;
  // Given out of order on purpose. The two dup entries agree in name, kind and file, so only their
  // anchors show that they keep the order they came in.
  std::vector<Entry> entries = {
      {"beta", K::Variables, "b.c", 0, "", "", ""},
      {"Beta", K::Functions, "a.c", 0, "", "", ""},
      {"beta", K::Functions, "b.c", 0, "", "", ""},
      {"beta", K::Functions, "a.c", 0, "", "", ""},
      {"alpha", K::Functions, "c.c", 0, "", "", ""},
      {"BETA", K::Functions, "a.c", 0, "", "", ""},
      {"dup", K::Functions, "d.c", 0, "d.c.html", "fn-dup", ""},
      {"dup", K::Functions, "d.c", 0, "d.c.html", "fn-dup-2", ""},
  };
  // A name declared in more files than a short run holds, told against the files' order.
  std::deque<std::string> files;
  // Adds f20.c down to f1.c, the reverse of the expected order. A deque that grows at its end
  // leaves its elements where they are, so references to earlier names stay valid, which a growing
  // vector would not promise.
  for (int f = 20; f >= 1; --f)
    entries.push_back(
        {"many", K::Functions, files.emplace_back("f" + std::to_string(f) + ".c"), 0, "", "", ""});
  // Each call overwrites the content, so this relies on all 28 entries fitting on one page under
  // the default limit.
  std::string content;
  writeDeclarationPages(
      entries, [&](std::string_view, std::string_view, std::string_view c) { content = c; });
  std::vector<std::string> rows;
  // Each row keeps its "<li>" and stops before "</li>". Adding 4 steps over the tag just found, or
  // the loop would find it again forever.
  for (std::size_t at = 0; (at = content.find("<li>", at)) != std::string::npos; at += 4)
    rows.push_back(content.substr(at, content.find("</li>", at) - at));
  const std::vector<std::string> first = {"<li>alpha function c.c",
                                          "<li>BETA function a.c",
                                          "<li>Beta function a.c",
                                          "<li>beta function a.c",
                                          "<li>beta function b.c",
                                          "<li>beta variable b.c",
                                          "<li><a href=\"d.c.html#fn-dup\">dup</a> function d.c",
                                          "<li><a href=\"d.c.html#fn-dup-2\">dup</a> function d.c"};
  ASSERT_EQ(rows.size(), first.size() + 20);
  EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 8), first);
  EXPECT_EQ(rows[8], "<li>many function f1.c");
  // File names compare byte by byte, not by number: f10.c follows f1.c because '.' sorts before
  // '0', and both come before f2.c.
  EXPECT_EQ(rows[9], "<li>many function f10.c");
  EXPECT_TRUE(std::is_sorted(rows.begin() + 8, rows.end()));
}

// Names that agree past the first eight or sixteen bytes, differ only in case, differ first where
// a later byte would order them the other way, or hold bytes past ASCII, which are never folded.
TEST(DeclarationPages, LongNamesAndBytesPastAsciiAreInOrder) {
  // Letters compare as lower case, so '_' sorts before 'b' and a_ precedes ABCDEFGHIJKLMNOP. The
  // first difference decides: abcdefghijkz precedes abcdefghijla because k is below l, whatever
  // follows. Bytes compare as unsigned, so cafe precedes both names with a byte past ASCII, and C9
  // precedes E9.
  const std::vector<std::string> sorted = {"a",
                                           "a0",
                                           "a_",
                                           "ABCDEFGHIJKLMNOP",
                                           "abcdefghijklmnop",
                                           "abcdefghijklmnopq",
                                           "ABCDEFGHIJKLMNOPr",
                                           "abcdefghijkz",
                                           "abcdefghijla",
                                           "abcdefgX",
                                           "abz",
                                           "aca",
                                           "cafe",
                                           "Caf\xC9",
                                           "caf\xE9",
                                           "zz"};
  std::vector<Entry> entries;
  // Handed over in reverse, so the expected order cannot come from the input.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    entries.push_back({*it, DeclarationKind::Functions, "a.c", 0, "", "", ""});
  std::string content;
  writeDeclarationPages(
      entries, [&](std::string_view, std::string_view, std::string_view c) { content = c; });
  std::vector<std::string> names;
  // These entries have no page, so the name stands directly between "<li>" and " function" with no
  // link around it.
  for (std::size_t at = 0; (at = content.find("<li>", at)) != std::string::npos; at += 4)
    names.push_back(content.substr(at + 4, content.find(" function", at) - at - 4));
  EXPECT_EQ(names, sorted);
}

TEST(DeclarationPages, NamesAndFilesAreShownAsText) {
  // With no page the row has no link, which leaves the name and the file as the only text to
  // escape. Each holds a character that HTML would otherwise read as markup.
  std::vector<Entry> entries = {
      {"<img onerror=x>", DeclarationKind::Texts, "a&b.c", 0, "", "", ""}};
  std::string content;
  writeDeclarationPages(
      entries, [&](std::string_view, std::string_view, std::string_view c) { content = c; });
  EXPECT_TRUE(holds(content, "<li>&lt;img onerror=x&gt; text a&amp;b.c</li>"));
}

}  // namespace
}  // namespace tarsel::search
