/*
 * Runs the built program's export command and checks the site it writes by reading pages back and
 * looking for exact pieces of HTML, next to the exit code and the messages. Most tests write a
 * small project into a temporary folder, export it into a folder beside it and look at the result;
 * the last two export the example project from the source tree twice and compare the runs. Options
 * are tried both on the command line and, for the switchable features, through a project file
 * whose settings the options then turn off.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/link_check.h"
#include "support/run_process.h"
#include "support/system_reasons.h"
#include "support/temp_folder.h"

namespace tarsel::cli {
namespace {

using tarsel::testing::exists;
using tarsel::testing::readFile;
using tarsel::testing::runProcess;
using tarsel::testing::TempFolder;

TEST(ExportCommand, WritesTheSiteWithTheOptionsAsSettings) {
  TempFolder t;
  t.write("game/main.c", "// Main\nfunction f() { // f\nvar v = 1; // v\n#include \"util.h\"\n");
  t.write("game/util.h", "PANEL* p = { // p\n");
  // The middle line is empty and the last one has no line end: each line becomes a paragraph of
  // its own, the empty one included.
  t.write("text/about.txt", "First paragraph.\r\n\r\nThird.");
  t.write("text/team.txt", "Ann\nBo\n");
  // An empty description is allowed; the diagram page then has nothing between the picture's line
  // breaks and the closing div.
  t.write("text/uml.txt", "");
  t.write("design/Classes.PNG", "png");
  // Neither out nor out/new exists yet, so the export has to make the whole chain of folders.
  const auto r = runProcess(TARSELDOC_EXE, {"export",
                                            t / "game/main.c",
                                            "-o",
                                            t / "out/new/site",
                                            "--project-name",
                                            "Star <b>Game</b>",
                                            "--headline",
                                            "Head",
                                            "--footline",
                                            "Foot",
                                            "--description-file",
                                            t / "text/about.txt",
                                            "--team-file",
                                            t / "text/team.txt",
                                            "--uml-image",
                                            t / "design/Classes.PNG",
                                            "--uml-description-file",
                                            t / "text/uml.txt",
                                            "--no-variables",
                                            "--no-page-titles"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::string index = readFile(t / "out/new/site/index.html");
  for (const char* part :
       {"<a href=\"index.html\">Star <b>Game</b></a>", "\r\nHead</div>\r\n",
        "<p>First paragraph.</p>\r\n<p></p>\r\n<p>Third.</p>\r\n",
        "<ul>\r\n<li>Ann</li>\r\n<li>Bo</li>\r\n</ul>\r\n", "\r\nFoot\r\n",
        "<li><a href=\"uml.html\">Diagram</a></li>", "<li><a href=\"util.h.html\">util.h</a></li>"})
    EXPECT_NE(index.find(part), std::string::npos) << part;
  // The picture is referred to by its bare file name, with its capitals kept, and not by the path
  // it was given with.
  EXPECT_NE(
      readFile(t / "out/new/site/uml.html").find("<img src=\"Classes.PNG\"><br><br>\r\n</div>"),
      std::string::npos);
  const std::string page = readFile(t / "out/new/site/main.c.html");
  // Without page titles the content starts straight with the first heading.
  EXPECT_NE(page.find("<div class=\"content\">\r\n<h1>Functions</h1><br>"), std::string::npos);
  // main.c does declare a variable, so it is --no-variables that keeps the heading off the page.
  EXPECT_EQ(page.find("Variables"), std::string::npos);
  // No --templates was given, so the style sheet and the picture folder come from the usual
  // templates.
  EXPECT_TRUE(exists(t / "out/new/site/doc.css"));
  EXPECT_TRUE(exists(t / "out/new/site/img"));
}

TEST(ExportCommand, ARelativeMainFileAndOutputFolder) {
  TempFolder t;
  t.write("proj/main.c", "BMAP* b = \"b.png\";\n");
  t.write("proj/b.png", "png");
  // The command runs inside proj, so both main.c and site are taken from there and not from the
  // folder the test itself runs in.
  const auto r =
      runProcess(TARSELDOC_EXE, {"export", "main.c", "-o", "site", "--show-bitmaps"}, t / "proj");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The slogan shows the main file as it was given: no folder is put in front of it.
  EXPECT_NE(readFile(t / "proj/site/main.c.html").find("<div class=\"slogan\">main.c</div>"),
            std::string::npos);
  EXPECT_EQ(readFile(t / "proj/site/b.png"), "png");
}

TEST(ExportCommand, TemplatesComeFromTheChosenFolder) {
  TempFolder t;
  t.write("main.c", "");
  // The theme has no img folder, and its style sheet has no line end.
  t.write("theme/doc.css", "p { color: red }");
  const auto r = runProcess(TARSELDOC_EXE,
                            {"export", t / "main.c", "-o", t / "site", "--templates", t / "theme"});
  // A missing picture folder is only reported: the export still ends with 0 and writes the site. A
  // missing doc.css is fatal, as the next test shows.
  EXPECT_EQ(r.exitCode, 0);
  // The / binds tighter than the +, so the closing quote and the rest of the message are joined to
  // the folder's path first and then added to the text before it.
  EXPECT_EQ(r.err,
            "Image directory for the css could not be copied!\ntarseldoc: the template picture "
            "folder \"" +
                t / "theme/img\" does not exist\n");
  // The style sheet is written line by line with \r\n, so the copy ends with a line end that the
  // template lacks.
  EXPECT_EQ(readFile(t / "site/doc.css"), "p { color: red }\r\n");
}

TEST(ExportCommand, FailuresAndBadCommandLines) {
  TempFolder t;
  t.write("main.c", "");
  // A plain file where a case below wants a parent folder: file/site then cannot be made.
  t.write("file", "");
  // What goes wrong on the disk gives exit code 1; a command line that cannot be understood or
  // lacks something gives 2 and ends with the pointer to --help.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"export", t / "missing.c", "-o", t / "site"},
       1,
       "Files does not exist!\ntarseldoc: the main file \"" + t / "missing.c" +
           "\" does not exist\n"},
      {{"export", t / "main.c", "-o", t / "site", "--team-file", t / "none.txt"},
       1,
       "Cannot read file \"" + t / "none.txt" + "\": No such file or directory\n"},
      {{"export", t / "main.c", "-o", t / "file/site"},
       1,
       "Cannot create folder \"" + t / "file/site" + "\": Not a directory\n"},
      {{"export", t / "main.c", "-o", t / "site", "--templates", t / "nothing"},
       1,
       "Image directory for the css could not be copied!\ntarseldoc: the template picture folder "
       "\"" +
           t / "nothing/img\" does not exist\nCannot read file \"" +
           t / "nothing/doc.css\": No such file or directory\n"},
      {{"export", t / "main.c"},
       2,
       "tarseldoc: export needs the output folder: -o DIR\nTry 'tarseldoc --help' for more "
       "information.\n"},
      {{"export", "-o", t / "site"},
       2,
       "tarseldoc: export needs the main file\nTry 'tarseldoc --help' for more information.\n"},
      {{"export", t / "main.c", "-o", t / "site", "--headline"},
       2,
       "tarseldoc: --headline needs a value\nTry 'tarseldoc --help' for more information.\n"},
      {{"export", t / "main.c", "-o", t / "site", "--no-such"},
       2,
       "tarseldoc: unknown option '--no-such'; did you mean '--no-search'?\nTry 'tarseldoc --help' "
       "for more information.\n"},
  };
  for (const auto& c : cases) {
    const auto r = runProcess(TARSELDOC_EXE, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    // Both sides pass through the same function, because some of the expected texts contain the
    // system's own reason for a failure.
    EXPECT_EQ(tarsel::testing::asPinned(r.err), tarsel::testing::asPinned(c.err));
    EXPECT_EQ(r.out, "");
  }
  // The missing main file and the missing text file stopped it before the folder was made.
  EXPECT_FALSE(exists(t / "site/index.html"));
}

TEST(ExportCommand, SearchAndCrossLinksAreSwitchedByOptionsAndTheProjectFile) {
  TempFolder t;
  t.write("game/main.c",
          "function go() { // calls stop() and twin()\n"
          "function stop() { // ends\n"
          "function twin() { // one\n"
          "var twin = 2; // two\n");
  // The smallest theme that exports without a message. The picture folder and the files for the
  // search must be there, since the loop compares standard error as a whole.
  t.write("theme/doc.css", "");
  t.write("theme/img/dot.svg", "<svg/>");
  t.write("theme/search.js", "");
  t.write("theme/search.css", "");
  // The paths in the file are taken from its own folder, on: the main script is up and across, and
  // the site lands in on/site.
  t.write("on/tarseldoc.toml",
          "main = \"../game/main.c\"\noutput = \"site\"\n"
          "[site]\ntemplates = \"../theme\"\nsearch = true\n"
          "cross_links = true\n");
  const std::string theme = t / "theme";
  // Search and links are expected separately, so that a feature switched on by itself is seen not
  // to bring the other with it. The last case turns off on the command line what the file turns
  // on.
  struct Case {
    std::vector<std::string> args;
    std::string folder;  // where the command runs
    std::string site;
    bool search, linked;
  } cases[] = {
      {{"export", t / "game/main.c", "-o", t / "plain", "--templates", theme},
       "",
       "plain",
       false,
       false},
      {{"export", t / "game/main.c", "-o", t / "both", "--templates", theme, "--search",
        "--cross-links"},
       "",
       "both",
       true,
       true},
      {{"export", t / "game/main.c", "-o", t / "links", "--templates", theme, "--cross-links"},
       "",
       "links",
       false,
       true},
      {{"export"}, "on", "on/site", true, true},
      {{"export", "--no-search", "--no-cross-links", "-o", "off"}, "on", "on/off", false, false},
  };
  for (const Case& c : cases) {
    // Cases without a folder build their paths from t, so the folder they run in does not matter.
    // The others rely on it, both to find the project file and for the relative -o off, which ends
    // up as on/off.
    const auto r = runProcess(TARSELDOC_EXE, c.args, c.folder.empty() ? "" : t / c.folder);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string page = readFile(t / c.site + "/main.c.html");
    EXPECT_EQ(exists(t / c.site + "/declarations.html"), c.search) << c.site;
    EXPECT_EQ(exists(t / c.site + "/search.js"), c.search) << c.site;
    EXPECT_EQ(page.find("declarations.html") != std::string::npos, c.search) << c.site;
    // The id on the heading is the target that both features jump to, so either of them is enough
    // to bring it onto the page.
    EXPECT_EQ(page.find("<h3 id=\"fn-stop\">") != std::string::npos, c.search || c.linked)
        << c.site;
    EXPECT_EQ(page.find("<a href=\"main.c.html#fn-stop\">stop()</a>") != std::string::npos,
              c.linked)
        << c.site;
    // twin is a function and a variable: not linked, and said once.
    EXPECT_EQ(r.err, c.linked ? "tarseldoc: \"twin\" in a comment is not linked: several "
                                "declarations have that name (main.c:3, main.c:4)\n"
                              : "")
        << c.site;
  }
}

TEST(ExportCommand, SourcePagesAreSwitchedByOptionsAndTheProjectFile) {
  TempFolder t;
  t.write("game/main.c",
          "function go() { // calls stop\n  stop();\n}\nfunction stop() { // ends\n");
  // Files for the plain, source and search pages, so that no case has a reason to print a message.
  t.write("theme/doc.css", "");
  t.write("theme/img/dot.svg", "<svg/>");
  t.write("theme/source.css", "");
  t.write("theme/search.js", "");
  t.write("theme/search.css", "");
  t.write("on/tarseldoc.toml",
          "main = \"../game/main.c\"\noutput = \"site\"\n"
          "[site]\ntemplates = \"../theme\"\nsources = true\n");
  const std::string theme = t / "theme";
  const struct {
    std::vector<std::string> args;
    std::string folder, site;
    bool sources;
  } cases[] = {
      {{"export", t / "game/main.c", "-o", t / "plain", "--templates", theme}, "", "plain", false},
      {{"export", t / "game/main.c", "-o", t / "src", "--templates", theme, "--sources"},
       "",
       "src",
       true},
      {{"export", t / "game/main.c", "-o", t / "both", "--templates", theme, "--sources",
        "--search"},
       "",
       "both",
       true},
      {{"export"}, "on", "on/site", true},
      {{"export", "--no-sources", "-o", "off"}, "on", "on/off", false},
  };
  for (const auto& c : cases) {
    const auto r = runProcess(TARSELDOC_EXE, c.args, c.folder.empty() ? "" : t / c.folder);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "") << c.site;
    const std::string page = readFile(t / c.site + "/main.c.html");
    EXPECT_EQ(exists(t / c.site + "/source/main.c.html"), c.sources) << c.site;
    EXPECT_EQ(
        page.find("<a class=\"source-link\" href=\"source/main.c.html#L1\"") != std::string::npos,
        c.sources)
        << c.site;
    EXPECT_EQ(
        page.find("Used in <a href=\"source/main.c.html#L2\">main.c:2</a>.") != std::string::npos,
        c.sources)
        << c.site;
  }
  // Turned off again, the pages are those of an export that never had it, but for the path of
  // the main script that the slogan shows as it was given.
  const auto lessSlogan = [](std::string page) {
    // Cuts from the start of the slogan up to its closing tag, which stays: <div
    // class="slogan">main.c</div> becomes </div>. A page without a slogan comes back unchanged.
    const std::size_t at = page.find("<div class=\"slogan\">");
    return at == std::string::npos ? page : page.erase(at, page.find("</div>", at) - at);
  };
  // Compares the results of the last and the first case above, so both must have run before this
  // point.
  EXPECT_EQ(lessSlogan(readFile(t / "on/off/main.c.html")),
            lessSlogan(readFile(t / "plain/main.c.html")));
}

TEST(ExportCommand, TheExampleProjectDocumentsItself) {
  TempFolder t;
  const std::string example = std::string(TARSEL_SOURCE_DIR) + "/examples/starfall/starfall.c";
  const auto r = runProcess(TARSELDOC_EXE, {"export", example, "-o", t / "site", "--show-bitmaps"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The example includes a header that is not found. That is reported, yet the export succeeds.
  EXPECT_NE(r.err.find("tarsel.h was not found! The file will be added anyway!"),
            std::string::npos);
  for (const char* file :
       {"index.html", "starfall.c.html", "starfall.wdl.html", "doc.css", "logo.png"})
    EXPECT_TRUE(exists(t / "site/" + file)) << file;
  // The same project scanned twice gives the same pages.
  const auto again =
      runProcess(TARSELDOC_EXE, {"export", example, "-o", t / "again", "--show-bitmaps"});
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(readFile(t / "site/starfall.c.html"), readFile(t / "again/starfall.c.html"));
}

// With --all-files the example's ai/ scripts get their pages, found by the search and linked
// from the A-Z page; every link resolves, and a second run gives the same bytes.
TEST(ExportCommand, TheExampleWithAllFilesPublishesItsFolders) {
  TempFolder t;
  const std::string example = std::string(TARSEL_SOURCE_DIR) + "/examples/starfall/starfall.c";
  // Shared by both runs, so that the two sites differ in nothing but their folder.
  const std::vector<std::string> options = {"--all-files", "--search", "--cross-links",
                                            "--show-bitmaps"};
  for (const char* site : {"site", "again"}) {
    std::vector<std::string> args = {"export", example, "-o", t / site};
    args.insert(args.end(), options.begin(), options.end());
    const auto r = runProcess(TARSELDOC_EXE, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  // Scripts in a subfolder keep it in the site: ai/patrol.c becomes ai/patrol.c.html and does not
  // land at the top.
  for (const char* file : {"starfall.c.html", "ai/patrol.c.html", "ai/patrol.h.html",
                           "ai/waypoints.h.html", "files.html"})
    EXPECT_TRUE(exists(t / "site/" + file)) << file;
  const std::string az = readFile(t / "site/declarations.html");
  EXPECT_NE(az.find("href=\"ai/patrol.c.html#"), std::string::npos);
  EXPECT_NE(az.find("href=\"ai/waypoints.h.html#"), std::string::npos);
  EXPECT_NE(readFile(t / "site/files.html").find("href=\"ai/patrol.h.html\""), std::string::npos);
  // Compared with an empty list and not by its size, so a failure prints the links that do not
  // resolve.
  EXPECT_EQ(tarsel::testing::brokenLinks(t / "site"), std::vector<std::string>{});
  namespace fs = std::filesystem;
  for (const auto& entry : fs::recursive_directory_iterator(t / "site")) {
    if (!entry.is_regular_file()) continue;
    // The path inside the site, with / on every system, finds the same file in the second run.
    const std::string name = fs::relative(entry.path(), t / "site").generic_string();
    EXPECT_EQ(readFile(entry.path().string()), readFile(t / "again/" + name)) << name;
  }
#ifdef TARSEL_HAVE_GRAPH
  // The include graph's nodes link the pages where they lie.
  const auto graphed = runProcess(
      TARSELDOC_EXE,
      {"export", example, "-o", t / "graph", "--all-files", "--include-graph", "--no-graph-cache"});
  ASSERT_EQ(graphed.exitCode, 0) << graphed.err;
  // The graph lies at the top of the site, so its link to a page in ai has to carry the folder's
  // name.
  EXPECT_NE(readFile(t / "graph/include-graph.svg").find("href=\"ai/patrol.c.html\""),
            std::string::npos);
#endif
}

}  // namespace
}  // namespace tarsel::cli
