// Whole pages, byte for byte, for the worked examples of the index, UML and file pages.
#include <gtest/gtest.h>

#include "export/page.h"

#include "export/export_fixture.h"

namespace tarsel::site {
namespace {

using Lines = std::vector<std::string>;

// One declaration for each section the worked pages show, below a title of two lines. greeting has
// no comment, so its entry ends after the value.
constexpr const char* kDemo =
    "// Demo game\r\n"
    "// main module\r\n"
    "#include \"util.h\"\r\n"
    "function main() { // starts the game\r\n"
    "var speed = 5; // units per tick\r\n"
    "BMAP* logo = \"logo.bmp\"; // title picture\r\n"
    "STRING* greeting = \"Hello\";\r\n";

// Header files come before code files, and the same block stands on every page of the Demo project
// as long as no UML page is written.
const Lines kNav = {"<div class=\"navigation\">",
                    "<h2>Header files</h2>",
                    "<ul>",
                    "<li><a href=\"util.h.html\">util.h</a></li>",
                    "</ul>",
                    "<h2>Code files</h2>",
                    "<ul>",
                    "<li><a href=\"demo.c.html\">demo.c</a></li>",
                    "</ul>",
                    "</div>"};

// Scans in its constructor, so a test has only to change settings and export. util.h is empty but
// present, which is enough for a page and a navigation entry; logo.bmp lies beside demo.c, where a
// shown bitmap is looked for.
struct Demo : ExportFixture {
  Demo() {
    write("game/demo.c", kDemo);
    write("game/util.h", "");
    write("game/logo.bmp", "BM picture");
    scan("game/demo.c");
  }
};

// A page is held as three pieces: the text before the shared block, the block itself, and the text
// after it. The block is only pointed to, so it must live until the pieces have been used.
TEST(Page, KeepsTheSharedBlockInPlaceWithoutCopyingIt) {
  const std::string shared = "<nav>\r\n";
  Page page;
  // The parts of one add are joined into one line with CR LF after them; a null view adds nothing.
  page.add("<a>", std::string_view(), "", "b");
  page.addSharedLines(shared);
  page.add("c");
  page.addSharedLines("<second>\r\n");  // a second block is copied in
  // Makes the text outgrow its storage after the shared block is in place; the first and third
  // pieces must still be cut at the right point.
  page.add(std::string(5000, 'x'));        // more than the first buffer holds
  const auto pieces = page.pieces();
  EXPECT_EQ(pieces[0], "<a>b\r\n");
  // Compares addresses, not text: the piece has to be the caller's own bytes.
  EXPECT_EQ(pieces[1].data(), shared.data());
  EXPECT_EQ(pieces[2], "c\r\n<second>\r\n" + std::string(5000, 'x') + "\r\n");
  EXPECT_EQ(page.bytes(), std::string(pieces[0]) + shared + std::string(pieces[2]));
  // Has to forget the shared block too: the middle piece is empty afterwards, and the page starts
  // again with plain lines.
  page.clear();
  page.add("again");
  EXPECT_EQ(page.bytes(), "again\r\n");
  EXPECT_TRUE(page.pieces()[1].empty());
}

TEST(Pages, IndexPageOfTheWorkedExample) {
  Demo f;
  f.settings.projectName = "Demo Game";
  f.settings.projectDescription = {"A short game."};
  // With no team, the heading and an empty list are still written.
  f.settings.team = {};
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  // The window title is "demo", the main file's name without its extension, while the site name is
  // the project's. The slogan, headline and footline are not set here, so the defaults show.
  const std::string expected = crlf({
      "<html>",
      "<head>",
      "<title>demo</title><link rel=\"stylesheet\" href=\"doc.css\" media=\"screen\" />",
      "</head>",
      "<body>",
      "<div class=\"outer-container\">",
      "<div class=\"inner-container\">",
      "<div class=\"header\">",
      "<div class=\"title\"><span class=\"sitename\"><a href=\"index.html\">Demo Game</a></span>",
      "<div class=\"slogan\">A Tarsel Project</div>",
      "</div>",
      "</div>",
      "<div class=\"path\">",
      "Game title - Purpose - Date</div>",
      "<div class=\"main\">",
      "<div class=\"content\">",
      "<h1>Project description</h1>",
      "<p>A short game.</p>",
      "<h1>Team</h1>",
      "<ul>",
      "</ul>",
      "</div>",
      "<div class=\"navigation\">",
      "<h2>Header files</h2>",
      "<ul>",
      "<li><a href=\"util.h.html\">util.h</a></li>",
      "</ul>",
      "<h2>Code files</h2>",
      "<ul>",
      "<li><a href=\"demo.c.html\">demo.c</a></li>",
      "</ul>",
      "</div>",
      "<div class=\"clearer\">&nbsp;</div>",
      "</div>",
      "<div class=\"footer\">",
      "<span class=\"left\">",
      "Date - Place - Copyrights",
      "</span>",
      "<span class=\"right\">Made with <a href=\"https://tarseldoc.org/\">Tarsel "
      "Documentation</a></span>",
      "<div class=\"clearer\"></div>",
      "</div>",
      "</div>",
      "</div>",
      "</body>",
      "</html>",
  });
  EXPECT_EQ(f.page("site/index.html"), expected);
}

// The value of a variable follows two spaces and that of a string only one; both are compared byte
// for byte.
const Lines kDemoContent = {" Demo game",
                            " main module",
                            "<br><br>",
                            "<h1>Functions</h1><br>",
                            "<hr>",
                            "<h3>main</h3>",
                            "<p> starts the game</p>",
                            "<br>",
                            "<h1>Variables</h1><br>",
                            "<hr>",
                            "<h3>speed</h3>",
                            "<p>Initial value:  5</p>",
                            "<p> units per tick</p>",
                            "<br>",
                            "<h1>Bitmaps</h1><br>",
                            "<hr>",
                            "<h3>logo</h3>",
                            "<p>Image file: \"logo.bmp\"</p>",
                            "<p> title picture</p>",
                            "<br>",
                            "<h1>Strings</h1><br>",
                            "<hr>",
                            "<h3>greeting</h3>",
                            "<p>Initial value: \"Hello\"</p>",
                            "<br>"};

TEST(Pages, FilePageOfTheWorkedExample) {
  Demo f;
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  const std::string slogan = f.folder / "game/demo.c";
  EXPECT_EQ(f.page("site/demo.c.html"),
            crlf(framed("demo.c", "demo.c", slogan, "Game title - Purpose - Date", kDemoContent,
                        kNav, "Date - Place - Copyrights")));
  // By default the page names the picture without showing it, so nothing is copied.
  EXPECT_FALSE(tarsel::testing::exists(f.folder / "site/logo.bmp"));
  // The empty header's page has only the title's closing line.
  EXPECT_EQ(f.page("site/util.h.html"),
            crlf(framed("util.h", "util.h", f.folder / "game/util.h",
                        "Game title - Purpose - Date", {"<br><br>"}, kNav,
                        "Date - Place - Copyrights")));
}

TEST(Pages, ShownBitmapsAddTheirPictureAndCopyIt) {
  Demo f;
  f.settings.showBitmaps = true;
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  Lines content = kDemoContent;
  // Entry 17 is the "Image file" line and 18 the comment, so the picture goes between the two. A
  // line added earlier in kDemoContent moves this position.
  content.insert(content.begin() + 18, "<img src=\"logo.bmp\">");
  EXPECT_EQ(f.page("site/demo.c.html"),
            crlf(framed("demo.c", "demo.c", f.folder / "game/demo.c",
                        "Game title - Purpose - Date", content, kNav,
                        "Date - Place - Copyrights")));
  EXPECT_EQ(f.page("site/logo.bmp"), "BM picture");
}

TEST(Pages, UmlPageOfTheWorkedExample) {
  Demo f;
  // write gives back the full path for the setting; the page and the copy use only its last part,
  // classes.png.
  f.settings.umlImageFile = f.write("design/classes.png", "PNG");
  f.settings.umlDescription = {"Main classes."};
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  Lines nav = kNav;
  // Position 1 is right after the opening div, so the diagram comes above the header files.
  nav.insert(nav.begin() + 1, {"<h2>UML - Diagram</h2>", "<ul>",
                               "<li><a href=\"uml.html\">Diagram</a></li>", "</ul>"});
  EXPECT_EQ(f.page("site/uml.html"),
            crlf(framed("UML - Diagram", "UML - Diagram", "", "Game title - Purpose - Date",
                        {"<h1>UML - Diagram</h1><br>", "<img src=\"classes.png\"><br><br>",
                         "Main classes."},
                        nav, "Date - Place - Copyrights")));
  EXPECT_EQ(f.page("site/classes.png"), "PNG");
  // Every page links to it.
  EXPECT_NE(f.page("site/index.html").find("<li><a href=\"uml.html\">Diagram</a></li>"),
            std::string::npos);
  EXPECT_NE(f.page("site/util.h.html").find("<h2>UML - Diagram</h2>"), std::string::npos);
}

// Settings texts go into the page byte for byte: markup stays markup, "&" is not escaped, and \xE9
// stays one byte. An empty text keeps its line or element, as in "<p></p>".
TEST(Pages, TextsAreInsertedUnchanged) {
  Demo f;
  f.settings.projectName = "";
  f.settings.headline = "";
  f.settings.footline = "";
  f.settings.projectDescription = {"<b>bold</b> & more", ""};
  f.settings.team = {"", "Ann \xE9"};
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  const std::string index = f.page("site/index.html");
  // Line ends on both sides of each text make it match whole lines only.
  for (const char* line :
       {"\r\n<div class=\"title\"><span class=\"sitename\"><a href=\"index.html\"></a></span>\r\n",
        "\r\n<div class=\"path\">\r\n</div>\r\n",
        "\r\n<h1>Project description</h1>\r\n<p><b>bold</b> & more</p>\r\n<p></p>\r\n<h1>Team</h1>\r\n",
        "\r\n<ul>\r\n<li></li>\r\n<li>Ann \xE9</li>\r\n</ul>\r\n",
        "\r\n<span class=\"left\">\r\n\r\n</span>\r\n"})
    EXPECT_NE(index.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace tarsel::site
