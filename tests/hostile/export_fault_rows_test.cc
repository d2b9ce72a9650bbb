// Hostile rows: an export that the disk stops half way, because the folder is read-only or the
// disk fills up. The error names the file and the reason, the export stops there, and every page
// of the earlier export that was not replaced is still whole; no half-written file is left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "site_project.h"

namespace tarsel::hostile {
namespace {

namespace fs = std::filesystem;

// Input: a site exported once with the footline "first", then again with "second" into the same
// folder, with a cap on file sizes (SIGXFSZ ignored, so writes fail with "File too large") that
// the pages before big.h.html fit under and big.h.html does not.
// Must: exit status 1; the message names big.h.html and the reason; the pages before it are new,
// big.h.html and every page after it are the earlier export's, whole; no other file appears.
TEST(HostileExportFaults, TheDiskFillsUpHalfWay) {
  SiteProject p(2000);
  const std::string out = p.folder / "site";
  const std::string fresh = p.folder / "fresh";
  ASSERT_EQ(p.exportTo(out, {"--footline", "first"}).exitCode, 0);
  const auto before = filesIn(out);
  ASSERT_EQ(p.exportTo(fresh, {"--footline", "second"}).exitCode, 0);
  const auto after = filesIn(fresh);

  std::size_t limit = 0;
  for (const char* small : {"doc.css", "index.html", "a.h.html", "b.h.html"})
    limit = std::max(limit, after.at(small).size());
  limit += 512;
  ASSERT_GT(after.at("big.h.html").size(), limit);
  ProcessLimits limits;
  limits.fileSizeBytes = static_cast<long long>(limit);
  const ProcessResult r = p.exportTo(out, {"--footline", "second"}, limits);

  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(out + "/big.h.html"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  const auto now = filesIn(out);
  EXPECT_EQ(now.size(), before.size()) << "a file was left behind or lost";
  bool failedYet = false;
  for (const std::string& page : SiteProject::pagesInOrder()) {
    if (page == "big.h.html") failedYet = true;
    ASSERT_TRUE(now.count(page)) << page;
    EXPECT_EQ(now.at(page), failedYet ? before.at(page) : after.at(page)) << page;
  }
}

// Input: a site exported once, then the export folder made read-only and the export run again
// as a user who may not write there. Must: exit status 1; the message names the stylesheet, the
// first file written, and "Permission denied"; every file of the earlier export is unchanged.
TEST(HostileExportFaults, TheExportFolderIsReadOnly) {
  if (runningAsRoot() && !canRunAsNobody())
    GTEST_SKIP() << "root writes everywhere and there is no user nobody to run as";
  SiteProject p;
  const std::string out = p.folder / "site";
  ASSERT_EQ(p.exportTo(out, {"--footline", "first"}).exitCode, 0);
  const auto before = filesIn(out);
  fs::permissions(out, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  ProcessLimits limits;
  limits.asNobody = runningAsRoot();
  const ProcessResult r = p.exportTo(out, {"--footline", "second"}, limits);
  fs::permissions(out, fs::perms::owner_all, fs::perm_options::add);

  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(out + "/doc.css"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  EXPECT_EQ(filesIn(out), before);
}

}  // namespace
}  // namespace tarsel::hostile
