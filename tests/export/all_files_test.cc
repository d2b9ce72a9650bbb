// The site of every script (settings.allFiles): where each page goes, how pages link from each
// depth, and a project in folders exported whole, its links checked.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>

#include "export/folder_project.h"
#include "export/page_frame.h"
#include "export/script_places.h"
#include "export/site_folders.h"
#include "support/link_check.h"

namespace tarsel::site {
namespace {

using tarsel::testing::exists;

TEST(ScriptPlaces, EveryPageLandsInsideTheExportFolderAndApartFromTheOthers) {
  struct Case {
    const char* main;
    const char* folder;
    const char* file;
    const char* page;
  };
  const Case cases[] = {
      {"/p/", "/p/", "main.c", "main.c.html"},
      {"/p/", "/p/ai/", "patrol.c", "ai/patrol.c.html"},
      {"/p/", "/p/a/b/c/", "x.h", "a/b/c/x.h.html"},
      // Outside the main folder: after the absolute folder, below _outside.
      {"/p/", "/engine/inc/", "eng.h", "_outside/engine/inc/eng.h.html"},
      {"/p/", "/pq/", "x.h", "_outside/pq/x.h.html"},
      {"/p/", "/", "root.h", "_outside/root.h.html"},
      {"C:\\p\\", "C:\\engine\\", "eng.h", "_outside/C/engine/eng.h.html"},
      {"C:\\p\\", "D:\\p\\", "x.h", "_outside/D/p/x.h.html"},
      {"C:\\p\\", "\\\\server\\share\\", "s.h", "_outside/_unc/server/share/s.h.html"},
      // A path that is not canonical still cannot climb out.
      {"/p/", "/p/a/../../../etc/", "x.h", "a/etc/x.h.html"},
      {"/p/", "/p/./b//", "x.h", "b/x.h.html"},
      // The outside folder's name, taken by a project folder, and device names.
      {"/p/", "/p/_outside/", "x.c", "__outside/x.c.html"},
      {"/p/", "/p/__Outside/", "x.c", "___Outside/x.c.html"},
      {"/p/", "/p/outside/", "x.c", "outside/x.c.html"},
      {"/p/", "/p/sub/_outside/", "x.c", "sub/_outside/x.c.html"},
      {"/p/", "/p/con/", "nul.h", "_con/_nul.h.html"},
      {"/p/", "/p/_CON/", "Aux.c", "__CON/_Aux.c.html"},
      {"/p/", "/p/COM1.d/", "lpt9 .h", "_COM1.d/_lpt9 .h.html"},
      {"/p/", "/p/console/", "com10.h", "console/com10.h.html"},
      {"/engine/", "/p/nul/", "x.h", "_outside/p/_nul/x.h.html"},
      // Bytes a Windows folder refuses; '#', '%' and blanks are kept (the links encode them).
      {"/p/", "/p/x:y/", "a?b.h", "x%3Ay/a%3Fb.h.html"},
      {"/p/", "/p/dots../", "a*.c", "dots%2E%2E/a%2A.c.html"},
      {"/p/", "/p/my folder/", "a#b %c.h", "my folder/a#b %c.h.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + c.file);
    EXPECT_EQ(placedName(c.main, c.folder, c.file), c.page);
  }
}

TEST(ScriptPlaces, LinksLeadFromEveryDepth) {
  struct Case {
    const char* from;
    const char* to;
    const char* href;
  };
  const Case cases[] = {
      {"index.html", "main.c.html", "main.c.html"},
      {"index.html", "ai/patrol.c.html", "ai/patrol.c.html"},
      {"ai/patrol.c.html", "main.c.html", "../main.c.html"},
      {"ai/patrol.c.html", "ai/patrol.h.html", "../ai/patrol.h.html"},
      {"a/b/c/x.h.html", "doc.css", "../../../doc.css"},
      {"_outside/engine/inc/eng.h.html", "files.html", "../../../files.html"},
      {"x.html", "my folder/a#b %c.h.html", "my%20folder/a%23b%20%25c.h.html"},
      {"x.html", "\xc3\xa9t\xc3\xa9.h.html", "%C3%A9t%C3%A9.h.html"},
      {"x/y.html", "a&b\"<'.h.html", "../a%26b%22%3C%27.h.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(pageHref(toRootOf(c.from), c.to), c.href);
  }
}

TEST(ScriptPlaces, WindowsTakesTheseNamesForOne) {
  EXPECT_EQ(windowsNameKey("Sub/Same.h.html"), windowsNameKey("sub/same.H.html"));
  EXPECT_EQ(windowsNameKey("a./b .h.html"), windowsNameKey("a/b .h.html"));
  EXPECT_NE(windowsNameKey("a/b.h.html"), windowsNameKey("a/b.h~2.html"));
}

// A big folder's navigation stays small: its files past the limits are left to files.html.
TEST(SiteFolders, NavigationOfABigFolderStaysSmall) {
  std::vector<PlacedScript> pages;
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "file_with_a_long_name_" + std::to_string(i) + ".c";
    const std::string folder = i < 1500 ? "" : "sub/";
    pages.push_back({model::ProjectNode(static_cast<std::uint32_t>(i)), "/p/" + folder + name,
                     folder + name + ".html", folder});
  }
  const SiteFolders folders(pages);
  for (const char* folder : {"", "sub/"}) {
    const std::string nav = folders.navigation(folder, "", true);
    EXPECT_LT(nav.size(), 50u * 1024) << folder;
    EXPECT_NE(nav.find("files.html#folder-"), std::string::npos);
  }
  const std::string all = folders.filesPageContent();
  EXPECT_NE(all.find("sub/file_with_a_long_name_2999.c.html"), std::string::npos);
}

TEST(AllFiles, EveryScriptGetsOnePageInItsFolderAndEveryLinkResolves) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder cannot hold Sub/Same.h and sub/same.h side by side";
#endif
  FolderProject f;
  f.scan("game/main.c");
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  for (const char* page : {"main.c.html", "main.wdl.html", "lib/util.h.html", "lib/deep/far.c.html",
                           "Sub/Same.h.html", "Sub/same.h~2.html", "files.html", "far.png"})
    EXPECT_TRUE(exists(f.folder / "site/" + page)) << page;
  EXPECT_FALSE(exists(f.folder / "site/LIB"));
  const std::string engine = "site/_outside" + f.disk.canonicalFolder(f.folder / "engine");
  EXPECT_TRUE(exists(f.folder / engine + "eng.h.html")) << engine;
  EXPECT_EQ(f.leftOut, std::vector<std::string>{});

  // Nothing lands beside the scripts or anywhere else outside the export folder.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(f.folder.path())) {
    const std::string path = entry.path().generic_string();
    if (path.ends_with(".html")) {
      EXPECT_NE(path.find("/site/"), std::string::npos) << path;
    }
  }

  // Two folders down: the style sheet, the index and the picture from there.
  const std::string far = f.page("site/lib/deep/far.c.html");
  EXPECT_NE(far.find("href=\"../../doc.css\""), std::string::npos);
  EXPECT_NE(far.find("<a href=\"../../index.html\">"), std::string::npos);
  EXPECT_NE(far.find("<img src=\"../../far.png\">"), std::string::npos);
  EXPECT_NE(far.find("<h1>Functions</h1><br>"), std::string::npos);
  EXPECT_NE(far.find("Far away"), std::string::npos);
  EXPECT_EQ(tarsel::testing::brokenLinks(f.folder / "site"), std::vector<std::string>{});
}

// Where the folder does not tell case apart, the two headers keep pages of their own.
TEST(AllFiles, NamesThatDifferOnlyInCaseKeepTheirPagesOnACaseBlindFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder cannot hold Sub/Same.h and sub/same.h side by side";
#endif
  FolderProject f;
  f.scan("game/main.c");
  CaseFoldingDisk folding(f.folder / "folded/");
  ASSERT_EQ(f.exportTo("folded", &folding), ExportOutcome::Completed);
  EXPECT_EQ(f.leftOut, std::vector<std::string>{}) << "no page was written over another";
  // Each page's bytes, by its name in lower case, as the folder holds it.
  std::map<std::string, std::string> pages;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(f.folder / "folded")) {
    std::string name =
        std::filesystem::relative(entry.path(), f.folder / "folded").generic_string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file()) pages[name] = tarsel::testing::readFile(entry.path().string());
  }
  EXPECT_NE(pages["sub/same.h.html"].find("upper"), std::string::npos);
  EXPECT_NE(pages["sub/same.h~2.html"].find("lower"), std::string::npos);
}

// A scan that kept no paths (the option was off when it ran) leaves the site as it was, and
// says so.
TEST(AllFiles, AScanWithoutPathsLeavesTheSiteAsWithoutTheOption) {
  FolderProject f;
  f.settings.allFiles = false;
  f.scan("game/main.c");
  f.settings.allFiles = true;
  ASSERT_EQ(f.exportTo("site"), ExportOutcome::Completed);
  EXPECT_FALSE(exists(f.folder / "site/lib"));
  EXPECT_FALSE(exists(f.folder / "site/files.html"));
  ASSERT_EQ(f.leftOut.size(), 1u);
  EXPECT_NE(f.leftOut[0].find("scan again with all_files on"), std::string::npos);
}

}  // namespace
}  // namespace tarsel::site
