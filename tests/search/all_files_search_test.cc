// The search, the A-Z pages and the cross-links of a site that holds every script.
#include <gtest/gtest.h>

#include <optional>

#include "export/folder_project.h"
#include "search/site_search.h"
#include "support/link_check.h"

namespace tarsel::search {
namespace {

using site::ExportOutcome;

// Exports a scanned folder project together with its search, for tests that look at the finished
// site. exportWithSearch hands the scripts read by the scan to the export, lets addToExport add
// the search before exportInto runs, and keeps the search in a member so that told() can be read
// after the local context is gone; a scan therefore has to come first.
struct SearchedFolderProject : site::FolderProject {
  SearchedFolderProject() {
    write("templates/search.js", "// the box\n");
    write("templates/search.css", ".permalink { }\n");
  }
  ExportOutcome exportWithSearch() {
    folder.makeFolder("site");
    site::ExportContext ctx{tree, settings, state.searchFolders, prompts, disk, templates};
    ctx.readScripts = &state.readScripts;
    addToExport(ctx, search);
    const ExportOutcome outcome = site::exportInto(ctx, folder / "site");
    leftOut = std::move(ctx.leftOut);
    return outcome;
  }
  std::optional<SiteSearch> search;
};

TEST(AllFiles, SearchAndCrossLinksFollowThePages) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder cannot hold Sub/Same.h and sub/same.h side by side";
#endif
  SearchedFolderProject f;
  f.settings.search = true;
  f.settings.crossLinks = true;
  f.scan("game/main.c");
  ASSERT_EQ(f.exportWithSearch(), ExportOutcome::Completed);
  const std::string az = f.page("site/declarations.html");
  EXPECT_NE(az.find("href=\"lib/deep/far.c.html#"), std::string::npos);
  EXPECT_NE(az.find("href=\"lib/util.h.html#"), std::string::npos);
  // The search is case-sensitive, so this fails if a link keeps a folder spelled in capitals.
  EXPECT_EQ(az.find("LIB"), std::string::npos) << "one page, one set of ids";
  const EntryList& told = f.search->told();
  std::size_t utilOne = 0;
  for (std::size_t i = 0; i < told.size(); ++i) {
    EXPECT_FALSE(told[i].page.empty()) << told[i].name;
    // The comparison adds 0 or 1, so utilOne is the number of entries of that name.
    utilOne += told[i].name == "util_one";
    // A result names its file with the folder it lies in.
    if (told[i].page.starts_with("lib/deep/")) {
      EXPECT_EQ(told[i].file, "lib/deep/far.c");
    }
  }
  EXPECT_EQ(utilOne, 1u);
  // This page lies two folders deep, so its links climb with "../../" to the site's root before
  // going down to lib.
  EXPECT_NE(f.page("site/lib/deep/far.c.html").find("href=\"../../lib/util.h.html#"),
            std::string::npos);
  EXPECT_NE(f.page("site/main.c.html").find("href=\"lib/deep/far.c.html#"), std::string::npos);
  EXPECT_NE(f.page("site/lib/deep/far.c.html").find("href=\"../../declarations.html\""),
            std::string::npos);
  EXPECT_EQ(tarsel::testing::brokenLinks(f.folder / "site"), std::vector<std::string>{});
}

}  // namespace
}  // namespace tarsel::search
