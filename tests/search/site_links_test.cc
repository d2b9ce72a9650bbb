// The links of a site with the search and the cross links: to pages whose names a link cannot
// hold as they are, and to a file that the project reaches under two paths.
#include <gtest/gtest.h>

#include <map>

#include "platform/path.h"
#include "search/search_site_fixture.h"
#include "support/odd_names.h"

namespace tarsel::search {
namespace {

using site::ExportOutcome;
using tarsel::testing::OddName;
using tarsel::testing::oddNames;

// A real disk that counts the writes of each file.
struct CountingDisk : platform::RealDisk {
  std::map<std::string, int> writes;
  void writePieces(std::string_view path, std::span<const std::string_view> pieces) override {
    ++writes[platform::normalPath(path)];
    RealDisk::writePieces(path, pieces);
  }
};

struct Site : SearchSiteFixture {
  Site() { settings.exportPageTitles = false; }
  ExportOutcome exportWith(SiteSearchOptions options) {
    return SearchSiteFixture::exportWith(options, &counting);
  }
  int writesOf(const std::string& relative) {
    return counting.writes[platform::normalPath(folder / relative)];
  }
  CountingDisk counting;
};

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(SiteLinks, OddNamesAreLinkedByTheBytesTheirPagesAreSavedUnder) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder holds no name with '\"' or '?', nor Boss.c beside boss.c";
#endif
  Site s;
  s.scan(tarsel::testing::writeOddProject(s.folder));
  ASSERT_EQ(s.exportWith({.search = true, .crossLinks = true}), ExportOutcome::Completed);
  const OddName& main = oddNames()[0];
  const std::string mainPage = s.page("site/" + main.name + ".html");
  const std::string az = s.page("site/declarations.html");
  const std::string files = s.page("site/search/files.js");
  for (const OddName& odd : oddNames()) {
    const std::string id = "fn-" + odd.function;
    const std::string page = s.page("site/" + odd.name + ".html");
    ASSERT_TRUE(holds(page, "<h3 id=\"" + id + "\">")) << odd.name;
    // The navigation, the A-Z page and the index.
    EXPECT_TRUE(holds(page, "<li><a href=\"" + odd.link + ".html\">")) << odd.name;
    EXPECT_TRUE(holds(
        az, "<li><a href=\"" + odd.link + ".html#" + id + "\">" + odd.function + "</a> function "))
        << odd.name;
    EXPECT_TRUE(holds(files, "\"" + odd.link + ".html\"")) << odd.name;
    // The links in comments, both ways.
    if (&odd == &main) continue;
    EXPECT_TRUE(holds(mainPage, "<a href=\"" + odd.link + ".html#" + id + "\">")) << odd.name;
    EXPECT_TRUE(holds(page, "<a href=\"" + main.link + ".html#fn-start\">start()</a>")) << odd.name;
  }
}

// main.c names the header "a.h" and "A.h", sub/x.c names it "../a.h": one file on disk, which
// the scan's tree holds three times, as it was met.
struct TwoPaths : Site {
  TwoPaths() {
    write("game/main.c",
          "#include \"a.h\"\n#include \"sub/x.c\"\n#include \"A.h\"\n"
          "function start() { // reads `a_var` and `b_var`\n");
    write("game/a.h", "var a_var; // the shared one\nvar b_var; // shared too\n");
    write("game/sub/x.c", "#include \"../a.h\"\nfunction in_x() { // elsewhere\n");
    scan("game/main.c");
  }
};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SiteLinks, AFileReachedUnderTwoPathsIsOneSetOfIdsRowsAndEntries) {
  TwoPaths t;
  ASSERT_EQ(t.exportWith({.search = true, .crossLinks = true}), ExportOutcome::Completed);
  std::map<std::string, std::string> entries;  // name: page and id, for each entry
  for (const Entry& e : t.search->entries())
    entries[std::string(e.name)] += std::string(e.page) + "#" + std::string(e.anchor) + " ";
  EXPECT_EQ(entries, (std::map<std::string, std::string>{{"a_var", "a.h.html#var-a_var "},
                                                         {"b_var", "a.h.html#var-b_var "},
                                                         {"in_x", "# "},
                                                         {"start", "main.c.html#fn-start "}}));
  // One page of that name, written once with the ids the entries name; the page of the other
  // spelling has the same ids.
  EXPECT_EQ(t.writesOf("site/a.h.html"), 1);
  for (const char* page : {"site/a.h.html", "site/A.h.html"}) {
    const std::string bytes = t.page(page);
    EXPECT_TRUE(holds(bytes, "<h3 id=\"var-a_var\">")) << page;
    EXPECT_TRUE(holds(bytes, "<h3 id=\"var-b_var\">")) << page;
    EXPECT_FALSE(holds(bytes, "-2\"")) << page;
  }
  const std::string az = t.page("site/declarations.html");
  EXPECT_EQ(count(az, "<li><a href=\"a.h.html#var-a_var\">a_var</a> variable a.h</li>"), 1u);
  EXPECT_EQ(count(az, ">a_var</a>"), 1u);
  // Names of the header are no longer taken for names that several declarations have.
  EXPECT_TRUE(holds(t.page("site/main.c.html"),
                    "<p> reads `<a href=\"a.h.html#var-a_var\">a_var</a>` and "
                    "`<a href=\"a.h.html#var-b_var\">b_var</a>`</p>"));
#ifdef _WIN32
  // A.h.html was written over a.h.html, with the same ids, and said as the default pages say it.
  EXPECT_EQ(t.leftOut.size(), 1u);
#else
  EXPECT_EQ(t.leftOut, std::vector<std::string>{});
#endif
  // The navigation and the scan's tree stay as they were: the header is listed as it was met.
  EXPECT_TRUE(holds(t.page("site/index.html"),
                    "<li><a href=\"a.h.html\">a.h</a></li>\r\n<li><a href=\"a.h.html\">a.h</a>"
                    "</li>\r\n<li><a href=\"A.h.html\">A.h</a></li>\r\n"));
}

// Files that the tree names alike but that hold different declarations are not one file: the
// page of that name shows the last, as the default pages do, and the others' declarations are
// kept, without a page.
TEST(SiteLinks, FilesNamedAlikeWithOtherDeclarationsStayApart) {
  Site s;
  s.write("game/main.c", "#include \"one/util.c\"\n#include \"two/util.c\"\n#include \"util.c\"\n");
  s.write("game/util.c", "function here() { // beside main.c\n");
  s.write("game/one/util.c", "function first() { // in one/\n");
  s.write("game/two/util.c", "function second() { // in two/\n");
  s.scan("game/main.c");
  ASSERT_EQ(s.exportWith({.search = true}), ExportOutcome::Completed);
  std::map<std::string, std::string> pageOf;
  for (const Entry& e : s.search->entries())
    pageOf[std::string(e.name)] = std::string(e.page) + "#" + std::string(e.anchor);
  EXPECT_EQ(pageOf, (std::map<std::string, std::string>{
                        {"first", "#"}, {"second", "#"}, {"here", "util.c.html#fn-here"}}));
  EXPECT_EQ(s.writesOf("site/util.c.html"), 1);
  EXPECT_TRUE(holds(s.page("site/util.c.html"), "<h3 id=\"fn-here\">"));
}

}  // namespace
}  // namespace tarsel::search
