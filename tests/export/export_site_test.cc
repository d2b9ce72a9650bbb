// The export driver's rules and edge cases: flags, titles, navigation, pictures, templates,
// repeated exports, and where files may be written.
#include "export/export_site.h"

#include <gtest/gtest.h>

#include "export/export_fixture.h"
#include "support/failing_disk.h"
#include "support/system_reasons.h"

namespace tarsel::site {
namespace {

using Lines = std::vector<std::string>;
using tarsel::testing::exists;

// The lines between the content block's opening and its close.
Lines contentOf(const std::string& page) {
  const std::string open = "<div class=\"content\">\r\n";
  std::size_t at = page.find(open) + open.size();
  // The search stops at the line end before the navigation, so the content block's own "</div>" is
  // still collected as the last line. For a page with no content it is the only one, and an empty
  // list remains once it is dropped.
  const std::size_t end = page.find("\r\n<div class=\"navigation\">");
  Lines lines;
  while (at < end) {
    const std::size_t next = page.find("\r\n", at);
    lines.push_back(page.substr(at, next - at));
    at = next + 2;
  }
  lines.pop_back();  // the content block's closing line
  return lines;
}

// The title is the run of lines starting with "//" at the very top: two slashes are cut off, so
// "/// note" gives "/ note", and an empty first line or an indent means no title, only the closing
// "<br><br>". Sections follow a fixed order, not the script's: PANEL stands last in its script,
// but Panels comes first on the page.
TEST(ExportSite, FlagsAndTitlesShapeTheFilePage) {
  struct Case {
    std::string script;
    void (*configure)(model::DocumentationSettings&);
    Lines content;
  } cases[] = {
      {"// a\r\n//\r\n/// note\r\n// late?\r\nvar v; // c\r\n// not a title\r\n", [](auto&) {},
       {" a", "", "/ note", " late?", "<br><br>", "<h1>Variables</h1><br>", "<hr>", "<h3>v</h3>",
        "<br>"}},
      {"\r\n// after an empty line\r\n", [](auto&) {}, {"<br><br>"}},
      {" // indented\r\n", [](auto&) {}, {"<br><br>"}},
      {"", [](auto&) {}, {"<br><br>"}},
      {"// t\r\nfunction f() { // does\r\nvar v;\r\n",
       [](auto& s) { s.exportPageTitles = false; },
       {"<h1>Functions</h1><br>", "<hr>", "<h3>f</h3>", "<p> does</p>", "<br>",
        "<h1>Variables</h1><br>", "<hr>", "<h3>v</h3>", "<br>"}},
      {"// t\r\nfunction f() {\r\nvar v = 1; // one\r\n",
       [](auto& s) {
         // Drops the title lines together with their closing "<br><br>".
         s.exportPageTitles = false;
         // Only the Functions section goes; v is still listed, though it stands after f's opening
         // brace.
         s.exportFunctions = false;
       },
       {"<h1>Variables</h1><br>", "<hr>", "<h3>v</h3>", "<p>Initial value:  1</p>",
        "<p> one</p>", "<br>"}},
      {"var only_comment; // shown nowhere\r\nSTRING* s; // nor this\r\nPANEL* ;\r\n",
       [](auto& s) { s.exportPageTitles = false; },
       {"<h1>Panels</h1><br>", "<hr>", "<h3></h3>", "<br>", "<h1>Variables</h1><br>", "<hr>",
        "<h3>only_comment</h3>", "<br>", "<h1>Strings</h1><br>", "<hr>", "<h3>s</h3>", "<br>"}},
      {"action a() { // acts\r\nTEXT* t = { // txt\r\nVIEW* w; // cam\r\nBMAP* b = \"b.png\";\r\n",
       [](auto& s) {
         s.exportPageTitles = false;
         s.exportActions = s.exportTexts = s.exportViews = s.exportBitmaps = false;
         s.showBitmaps = true;  // no effect without the bitmaps
       },
       {}},
  };
  for (const auto& c : cases) {
    ExportFixture f;
    f.write("game/main.c", c.script);
    // The picture is really there beside the main file, so its absence from the site below shows
    // that no copy was asked for, not that none was possible.
    f.write("game/b.png", "png");
    f.scan("game/main.c");
    c.configure(f.settings);
    ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
    EXPECT_EQ(contentOf(f.page("site/main.c.html")), c.content) << c.script;
    EXPECT_FALSE(exists(f.folder / "site/b.png"));
  }
}

TEST(ExportSite, LongTitlesAreTakenWholeFromTheScript) {
  // Title blocks shorter and longer than what one look at the start of a script reads.
  for (int titleLines : {1, 400, 5000}) {
    // Five thousand lines make a title of more than 90,000 bytes, so a reader that stopped after
    // its first block would lose the end.
    std::string script;
    Lines content;
    for (int i = 0; i < titleLines; ++i) {
      // CR LF follows the even numbers and LF the odd ones, so both line ends are mixed in one
      // title and no CR may be left in a line.
      script += "// title line " + std::to_string(i) + (i % 2 ? "\n" : "\r\n");
      content.push_back(" title line " + std::to_string(i));
    }
    // "// " still belongs to the title and gives a line of one space. The title ends at the
    // variable, so the comment after it is not counted.
    script += "// \r\nvar v; // c\r\n// not a title\r\n";
    content.insert(content.end(),
                   {" ", "<br><br>", "<h1>Variables</h1><br>", "<hr>", "<h3>v</h3>", "<br>"});
    ExportFixture f;
    f.write("game/main.c", script);
    f.scan("game/main.c");
    ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
    EXPECT_EQ(contentOf(f.page("site/main.c.html")), content) << titleLines << " title lines";
  }
}

// Included paths count by their last part, looked up beside the main file. "sub\twin.c" is listed
// because game/twin.c exists; "sub\deep.h" is not, because deep.h lies only in game/sub. Two
// spellings of a.h give two entries leading to one page.
TEST(ExportSite, NavigationListsPresentFilesByTheirExactExtension) {
  ExportFixture f;
  f.write("game/main.c",
          "#include \"UTIL.H\"\n#include \"sub\\deep.h\"\n#include \"sub\\twin.c\"\n"
          "#include \"a.h\"\n#include \".\\a.h\"\n#include \"gone.h\"\n");
  f.write("game/UTIL.H", "");
  f.write("game/sub/deep.h", "");
  f.write("game/sub/twin.c", "");
  f.write("game/twin.c", "");  // a file of the same name beside the main file
  f.write("game/a.h", "");
  // Gets a page of its own but no place in the navigation, which lists header and code files.
  f.write("game/main.wdl", "");
  f.scan("game/main.c");
  f.settings.umlImageFile = f.folder.makeFolder("design");  // a folder: no UML page
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  const std::string index = f.page("site/index.html");
  const std::string nav = index.substr(index.find("<div class=\"navigation\">"));
  EXPECT_EQ(nav.substr(0, nav.find("<div class=\"clearer\">")),
            crlf({"<div class=\"navigation\">", "<h2>Header files</h2>", "<ul>",
                  "<li><a href=\"a.h.html\">a.h</a></li>", "<li><a href=\"a.h.html\">a.h</a></li>",
                  "</ul>", "<h2>Code files</h2>", "<ul>",
                  "<li><a href=\"main.c.html\">main.c</a></li>",
                  "<li><a href=\"twin.c.html\">twin.c</a></li>", "</ul>", "</div>"}));
  // Pages: every present file, listed or not; none for missing ones or the subfolder's own
  // (UTIL.H has no node at all: its extension is not exactly ".h").
  for (const char* page : {"main.c.html", "main.wdl.html", "twin.c.html", "a.h.html"})
    EXPECT_TRUE(exists(f.folder / "site/" + page)) << page;
  for (const char* page : {"UTIL.H.html", "deep.h.html", "gone.h.html", "uml.html"})
    EXPECT_FALSE(exists(f.folder / "site/" + page)) << page;
}

TEST(ExportSite, PicturesAreFoundBesideTheMainFileOrInEverySearchFolder) {
  ExportFixture f;
  f.write("game/main.c",
          "BMAP* here = \"here.png\";\nBMAP* far = \"far.png\";\nBMAP* none = \"none.png\";\n"
          "BMAP* sub = \"pics\\in.png\";\nBMAP* up = \"..\\..\\secret.png\";\n"
          "BMAP* abs = \"/etc/hostname\";\nBMAP* tiny = \"\";\n");
  // Names the search folders, relative to game: pictures not found beside main.c are looked for in
  // one and then in two.
  f.write("game/main.wdl", "path \"one\";\npath \"two\";\n");
  f.write("game/here.png", "main folder");
  // Has to lose against game/here.png: a picture found beside the main file is not looked for any
  // further, so the page shows one image and the copy holds "main folder".
  f.write("game/one/here.png", "search folder");
  f.write("game/one/far.png", "one");
  f.write("game/two/far.png", "two");
  f.write("game/pics/in.png", "in");
  // From game/one and from game/two, "..\..\" leads to this file, so the page shows it twice, once
  // for each search folder. From game itself the same name leads above the test folder.
  f.write("secret.png", "secret");
  f.scan("game/main.c");
  f.settings.showBitmaps = true;
  f.settings.exportPageTitles = false;
  // Two folders deep, so that even a copy climbing out through "..\..\" would land in the test
  // folder, where the checks below can see it.
  ASSERT_EQ(f.exportTo("out/site"), ExportOutcome::Completed);
  const Lines content = contentOf(f.page("out/site/main.c.html"));
  // Gives the lines after an entry's heading up to its closing "<br>". The name must be on the
  // page, as the step past the heading is taken at once.
  auto linesOf = [&](const std::string& name) {
    auto at = std::find(content.begin(), content.end(), "<h3>" + name + "</h3>");
    Lines out;
    for (++at; at != content.end() && *at != "<br>"; ++at) out.push_back(*at);
    return out;
  };
  EXPECT_EQ(linesOf("here"), (Lines{"<p>Image file: \"here.png\"</p>", "<img src=\"here.png\">"}));
  EXPECT_EQ(linesOf("far"), (Lines{"<p>Image file: \"far.png\"</p>", "<img src=\"far.png\">",
                                   "<img src=\"far.png\">"}));
  EXPECT_EQ(linesOf("none"), (Lines{"<p>Image file: \"none.png\"</p>"}));
  // A picture in a folder of its own: the copy fails without that folder, the line stays.
  EXPECT_EQ(linesOf("sub"), (Lines{"<p>Image file: \"pics\\in.png\"</p>",
                                   "<img src=\"pics\\in.png\">"}));
  // A name that climbs out finds the picture through both search folders, but a copy would
  // land outside the export folder: none is made, the lines stay.
  EXPECT_EQ(linesOf("up"), (Lines{"<p>Image file: \"..\\..\\secret.png\"</p>",
                                  "<img src=\"..\\..\\secret.png\">",
                                  "<img src=\"..\\..\\secret.png\">"}));
  // An absolute name is still taken below the folders, where it is not found.
  EXPECT_EQ(linesOf("abs"), (Lines{"<p>Image file: \"/etc/hostname\"</p>"}));
  EXPECT_EQ(linesOf("tiny"), (Lines{"<p>Image file: \"\"</p>"}));
  EXPECT_EQ(f.page("out/site/here.png"), "main folder");
  EXPECT_EQ(f.page("out/site/far.png"), "two");  // the later copy replaces the earlier
  EXPECT_FALSE(exists(f.folder / "out/site/pics"));
  EXPECT_FALSE(exists(f.folder / "secret.png.copy"));
  // out/site followed by "..\..\" is the test folder itself, so a copy made after all would be
  // aimed at this very file.
  EXPECT_EQ(f.page("secret.png"), "secret");
  EXPECT_FALSE(exists(f.folder / "out/secret.png"));
  // Each picture found but not copied is said once, with the reason and the page that shows it.
  EXPECT_EQ(f.leftOut,
            (std::vector<std::string>{
                "pics\\in.png is not copied into the export folder: the export folder has no "
                "folder \"pics\\\" to hold it (main.c.html refers to it)",
                "..\\..\\secret.png is not copied into the export folder: it would lie outside "
                "the export folder (main.c.html refers to it)"}));
}

TEST(ExportSite, TemplatesMissingOrWithOtherLineEnds) {
  {  // no img folder: the user is told, the rest is written
    ExportFixture f;
    f.write("main.c", "");
    f.scan("main.c");
    f.templates = f.folder.makeFolder("empty-templates") + "/";
    f.write("empty-templates/doc.css", "a {}\nb {}");
    ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
    EXPECT_EQ(f.prompts.messages, Lines{"Image directory for the css could not be copied!"});
    // Each line of the style sheet is written with CR LF, the last one too, though the template
    // ends without a line end.
    EXPECT_EQ(f.page("site/doc.css"), "a {}\r\nb {}\r\n");
    EXPECT_TRUE(exists(f.folder / "site/index.html"));
    EXPECT_TRUE(exists(f.folder / "site/main.c.html"));
  }
  {  // no doc.css: the export ends after the picture folder, with the file and the reason
    ExportFixture f;
    f.write("main.c", "");
    f.scan("main.c");
    std::remove((f.templates + "doc.css").c_str());
    try {
      f.exportTo("site");
      FAIL() << "no error";
    } catch (const platform::FileError& e) {
#ifdef _WIN32
      // The reason's wording comes from the system, so it is cut from the message and only the
      // rest is compared.
      EXPECT_EQ(tarsel::testing::withoutSystemReasons(e.what()), "Cannot read file \"" + f.templates +
                                                             "doc.css\": ");
#else
      EXPECT_EQ(std::string(e.what()), "Cannot read file \"" + f.templates +
                                           "doc.css\": No such file or directory");
#endif
    }
    // The order of the export shows here: the picture folder first, then doc.css, then the pages,
    // so the error leaves the pictures and no index.
    EXPECT_TRUE(exists(f.folder / "site/img/star.svg"));
    EXPECT_FALSE(exists(f.folder / "site/index.html"));
  }
}

TEST(ExportSite, NothingIsWrittenWithoutAFolderOrBeforeAScan) {
  ExportFixture f;
  // Plays a user who closes the folder dialog without a choice.
  struct Cancel : FolderChooser {
    std::optional<std::string> chooseFolder(std::string_view caption, bool allowNew) override {
      EXPECT_EQ(caption, "Open folder");
      EXPECT_TRUE(allowNew);
      return std::nullopt;
    }
  } cancel;
  ExportContext ctx{f.tree, f.settings, f.state.searchFolders, f.prompts, f.disk, f.templates};
  EXPECT_EQ(exportSite(ctx, cancel), ExportOutcome::Cancelled);
  EXPECT_EQ(exportInto(ctx, f.folder / "no-such-folder"), ExportOutcome::Cancelled);
  EXPECT_TRUE(f.prompts.messages.empty());
  // exportTo has made the folder, so now the missing scan decides: the user is told, and nothing
  // from the templates has been copied yet.
  EXPECT_EQ(f.exportTo("site"), ExportOutcome::Refused);
  EXPECT_EQ(f.prompts.messages, Lines{"Please click \"Extract excludes\" first!"});
  EXPECT_FALSE(exists(f.folder / "site/doc.css"));
  EXPECT_FALSE(exists(f.folder / "site/img"));
}

TEST(ExportSite, ExportingAgainReplacesPagesAndKeepsTheRest) {
  ExportFixture f;
  f.write("main.c", "#include \"old.h\"\n");
  f.write("old.h", "var v;\n");
  f.scan("main.c");
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  f.write("main.c", "var changed;\n");
  // The second scan takes old.h out of the navigation; its page stays on the disk because an
  // export does not clear the folder.
  f.scan("main.c");
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  EXPECT_NE(f.page("site/main.c.html").find("<h3>changed</h3>"), std::string::npos);
  EXPECT_NE(f.page("site/old.h.html").find("<h3>v</h3>"), std::string::npos);  // stays
  EXPECT_EQ(f.page("site/index.html").find("old.h"), std::string::npos);
}

TEST(ExportSite, ExportingIntoTheMainFolderWritesBesideTheScripts) {
  ExportFixture f;
  const std::string script = "// t\nvar v;\n";
  f.write("game/main.c", script);
  f.scan("game/main.c");
  // Pages add ".html" to the script's full name, so main.c.html cannot replace main.c.
  ASSERT_EQ(f.exportTo("game"), ExportOutcome::Completed);
  EXPECT_EQ(f.page("game/main.c"), script);
  EXPECT_TRUE(exists(f.folder / "game/main.c.html"));
  EXPECT_TRUE(exists(f.folder / "game/img/star.svg"));
}

TEST(ExportSite, ExportingIntoTheTemplateFolderLeavesItsFilesAlone) {
  ExportFixture f;
  f.write("main.c", "");
  f.scan("main.c");
  const std::string css = f.page("templates/doc.css");
  // doc.css is then both source and target. Its text has an LF line end and none after the last
  // line, so writing it anew with CR LF would change it and fail the comparison.
  ASSERT_EQ(f.exportTo("templates"), ExportOutcome::Completed);
  EXPECT_EQ(f.page("templates/doc.css"), css);
  EXPECT_FALSE(exists(f.folder / "templates/img/img"));
  ASSERT_EQ(f.exportTo("templates/img"), ExportOutcome::Completed);
  // The target templates/img/img lies inside the folder being copied. The second export meets the
  // copy left by the first and must not take it along one level deeper as img/img/img.
  ASSERT_EQ(f.exportTo("templates/img"), ExportOutcome::Completed);
  EXPECT_TRUE(exists(f.folder / "templates/img/img/star.svg"));
  EXPECT_FALSE(exists(f.folder / "templates/img/img/img"));
}

TEST(ExportSite, AFailedWriteEndsTheExportAndKeepsEarlierPagesWhole) {
  ExportFixture f;
  f.write("main.c", "#include \"a.h\"\n");
  f.write("a.h", "var a;\n");
  f.scan("main.c");
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  const std::string before = f.page("site/main.c.html");
  f.write("main.c", "#include \"a.h\"\nvar more;\n");
  f.scan("main.c");
  tarsel::testing::FailingDisk full;
  // Copying img/star.svg does not count as one of the two writes; the third is a.h.html, before
  // main.c.html has its turn.
  full.writesBeforeFull = 2;  // doc.css and index.html, then the disk is full
  try {
    f.exportTo("site", &full);
    FAIL() << "no error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write file \"" + f.folder / "site/a.h.html" + "\": No space left on device");
  }
  EXPECT_EQ(f.page("site/main.c.html"), before);
}

TEST(ExportSite, APageNameThatLeavesTheExportFolderIsRefused) {
  ExportFixture f;
  f.write("game/main.c", "");
  // Exists under the name the tree is given below, so the refusal does not come from a missing
  // file.
  f.write("outside.c", "");
  f.scan("game/main.c");
  // Renames main.c's node after the scan. Its page would be game/site/../outside.c.html, which is
  // game/outside.c.html.
  f.tree.setText(f.tree.child(f.tree.codeSection(), 0), "../outside.c");
  try {
    f.exportTo("game/site");
    FAIL() << "no error";
  } catch (const platform::FileError& e) {
    EXPECT_EQ(e.reason(), "it lies outside the export folder");
  }
  EXPECT_FALSE(exists(f.folder / "game/outside.c.html"));
}

}  // namespace
}  // namespace tarsel::site

namespace tarsel::site {
namespace {

// The UML page is written only for a picture that is a file; a picture chosen but missing leaves
// the pages as they are and is said, as is a picture that could not be copied beside the page.
TEST(ExportSite, AUmlPictureLeftOutIsSaid) {
  // Each row names a picture and whether copies fail, then what should come out: whether uml.html
  // is written and which notes are left. A picture already in the export folder needs no copy, so
  // that row has no note even with copies failing.
  struct Case {
    const char* name;
    std::string picture;  // below the test folder; "C:\\" for none chosen
    bool include, copiesFail;
    std::string exportFolder;
    bool page;
    std::vector<std::string> leftOut;  // "@" stands for the test folder
  } cases[] = {
      {"missing",
       "design/gone.png",
       true,
       false,
       "site",
       false,
       {"uml.html is left out: the UML picture \"@design/gone.png\" does not exist"}},
      {"a folder",
       "design",
       true,
       false,
       "site",
       false,
       {"uml.html is left out: the UML picture \"@design\" is a folder"}},
      {"none chosen", "C:\\", true, false, "site", false, {}},
      {"the page not wanted", "design/gone.png", false, false, "site", false, {}},
      {"there", "design/classes.png", true, false, "site", true, {}},
      {"not copied",
       "design/classes.png",
       true,
       true,
       "site",
       true,
       {"classes.png is not copied into the export folder: it could not be copied (uml.html "
        "refers to it)"}},
      {"in the export folder already", "design/classes.png", true, true, "design", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportFixture f;
    f.write("game/main.c", "var a;\n");
    f.write("design/classes.png", "PNG");
    f.scan("game/main.c");
    f.settings.includeUmlDiagram = c.include;
    // "C:\\" is passed on as it stands; the other names are put below the test folder.
    f.settings.umlImageFile = c.picture == "C:\\" ? c.picture : f.folder / c.picture;
    testing::FailingDisk disk;
    disk.copiesFail = c.copiesFail;
    ASSERT_EQ(f.exportTo(c.exportFolder, &disk), ExportOutcome::Completed);
    EXPECT_EQ(exists(f.folder / c.exportFolder + "/uml.html"), c.page);
    EXPECT_EQ(f.page(c.exportFolder + "/index.html").find("uml.html") != std::string::npos, c.page);
    std::vector<std::string> expected;
    // The note is taken by value, so the table keeps its "@". The test folder's path ends in a
    // slash: "@design" becomes that path followed by "design".
    for (std::string note : c.leftOut) {
      if (const auto at = note.find('@'); at != std::string::npos)
        note.replace(at, 1, f.folder.path());
      expected.push_back(note);
    }
    EXPECT_EQ(f.leftOut, expected);
  }
}

// Two pages whose names differ only in case are two files where the folder tells case apart,
// and one file, said, where it does not.
TEST(ExportSite, PagesWhoseNamesDifferOnlyInCaseAreSaidWhereTheyShareAFile) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder cannot hold util.h and UTIL.h side by side";
#endif
  ExportFixture f;
  f.write("game/main.c", "#include \"util.h\"\n#include \"UTIL.h\"\n");
  f.write("game/util.h", "var lower;\n");
  f.write("game/UTIL.h", "var upper;\n");
  f.scan("game/main.c");
  ASSERT_EQ(f.exportTo("apart"), ExportOutcome::Completed);
  EXPECT_TRUE(exists(f.folder / "apart/util.h.html"));
  EXPECT_TRUE(exists(f.folder / "apart/UTIL.h.html"));
  EXPECT_EQ(f.leftOut, std::vector<std::string>{});

  // The scripts are still read under their own two names; only what is written goes to lower case.
  CaseFoldingDisk folding(f.folder / "folded/");
  ASSERT_EQ(f.exportTo("folded", &folding), ExportOutcome::Completed);
  // util.h.html is written first, then UTIL.h.html is folded onto it, so the file holds the later
  // page.
  EXPECT_NE(f.page("folded/util.h.html").find("upper"), std::string::npos);
  EXPECT_FALSE(exists(f.folder / "folded/UTIL.h.html"));
  EXPECT_EQ(f.leftOut, (std::vector<std::string>{
                           "util.h.html is left out: UTIL.h.html was written over it, as the "
                           "export folder does not tell letter case apart"}));
}

}  // namespace
}  // namespace tarsel::site
