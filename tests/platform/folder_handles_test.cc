// A name looked up from its folder's open handle must answer as the whole path does: the rows put
// next to each other what the system says of the whole text and what the folder lookup says.
#ifndef _WIN32
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/disk.h"
#include "support/temp_folder.h"

namespace tarsel::platform {
namespace {

using tarsel::testing::TempFolder;

std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Asked as discovery asks: the folder named first, then the whole path.
std::optional<FileStamp> inFolder(RealDisk& disk, const std::string& folder,
                                  std::string_view name) {
  disk.willAskIn(folder);
  return disk.fileStamp(folder + std::string(name));
}

std::string describe(const std::optional<FileStamp>& stamp) {
  if (!stamp) return "none";
  return stamp->identity + " " + std::to_string(stamp->size.value_or(0)) + " " +
         std::to_string(stamp->modified.value_or(0));
}

TEST(FolderHandles, ANameLookedUpFromItsFolderAnswersAsTheWholePath) {
  TempFolder t;
  t.write("a/x.h", "x");
  t.write("b/y.h", "yy");
  t.write("Case/Up.h", "up");
  t.write("a:x.h", "colon");
  t.write("dup/A.h", "upper");
  t.write("dup/a.h", "lower, longer");
  t.makeFolder("a/sub");
  ASSERT_EQ(::symlink((t / "a").c_str(), (t / "b/to_a").c_str()), 0);
  ASSERT_EQ(::symlink("../a/x.h", (t / "b/x_link.h").c_str()), 0);
  ASSERT_EQ(::symlink(".", (t / "l").c_str()), 0);  // each "l/" crosses one link

  // Folder texts whose whole paths land just under and just over the system's limit.
  const std::string grown =
      "a/" + repeat("../a/", (PATH_MAX - static_cast<int>(t.path().size())) / 5);
  const std::string under = grown.substr(0, grown.size() - 5 * 4);
  struct Row {
    std::string folder, name;
  } rows[] = {
      {"a/", "x.h"},
      {"a/", "../b/y.h"},
      {"a\\", "..\\b\\y.h"},
      {"b/", "to_a/x.h"},       // a link on the name's way: the whole path decides
      {"b/to_a/", "../b/y.h"},  // ".." from a folder reached through a link
      {"b/", "x_link.h"},       // a link at the end
      {"a/", "sub"},            // a folder is no file
      {"a/", "sub/"},
      {"a/", "missing.h"},
      {"a/", "../case/up.h"},  // matched by case
      {"Case/", "up.h"},       // only the last name, in a folder found as written
      {"a/", "sub/../X.H"},
      {"dup/", "A.H"},     // the first match in byte order
      {"b/", "X_LINK.H"},  // a link found by case
      {"A/", "x.h"},
      {"a:", "x.h"},  // not a folder on this system: one name
      {"a/", "/x.h"},
      {"a/", "."},
      {"a/", ".."},
      {under, "x.h"},
      {under, "../a/../a/../a/../a/x.h"},
      {grown, "x.h"},                 // too long as a whole
      {repeat("l/", 40), "a/x.h"},    // the system's limit on links, reached by the folder alone
      {repeat("l/", 40), "l/a/x.h"},  // and passed by one link more in the name
      {"", repeat("l/", 41) + "a/x.h"},
  };
  RealDisk disk;
  RealDisk whole;                         // never told a folder: it looks along the whole path
  for (int pass = 0; pass < 2; ++pass) {  // the second with the folders already open
    for (const Row& row : rows) {
      const std::string folder = t.path() + row.folder;
      EXPECT_EQ(describe(inFolder(disk, folder, row.name)),
                describe(whole.fileStamp(folder + row.name)))
          << "pass " << pass << ": " << row.folder.substr(0, 40) << " + " << row.name;
    }
  }
  // The rows above must show both answers, or they prove little.
  EXPECT_TRUE(inFolder(disk, t.path() + under, "x.h"));
  EXPECT_FALSE(inFolder(disk, t.path() + grown, "x.h"));
  EXPECT_TRUE(inFolder(disk, t.path() + repeat("l/", 40), "a/x.h"));
  EXPECT_FALSE(inFolder(disk, t.path() + repeat("l/", 40), "l/a/x.h"));
}

// The size found by the lookup spares a look before the reading, for that file only.
TEST(FolderHandles, TheSizeFoundServesTheReadingOfThatFileOnly) {
  TempFolder t;
  t.write("a/x.h", "short");
  t.write("a/y.h", "somewhat longer");
  t.write("a\\x.h", "a name with a backslash in it");
  RealDisk disk;
  ASSERT_TRUE(inFolder(disk, t / "a/", "x.h"));
  EXPECT_EQ(disk.readFile(t / "a/y.h"), "somewhat longer");
  ASSERT_TRUE(inFolder(disk, t / "a/", "x.h"));
  EXPECT_EQ(disk.readFile(t / "a/x.h"), "short");
}

TEST(FolderHandles, ANewScanFindsTheFolderNowUnderTheText) {
  TempFolder t;
  t.write("a/x.h", "old");
  t.write("c/x.h", "new, other");
  RealDisk disk;
  const std::optional<FileStamp> before = inFolder(disk, t / "a/", "x.h");
  ASSERT_TRUE(before);
  ASSERT_EQ(::rename((t / "a").c_str(), (t / "old").c_str()), 0);
  ASSERT_EQ(::rename((t / "c").c_str(), (t / "a").c_str()), 0);
  disk.forgetListings();  // as every scan starts
  const std::optional<FileStamp> after = inFolder(disk, t / "a/", "x.h");
  ASSERT_TRUE(after);
  EXPECT_NE(after->identity, before->identity);
  EXPECT_EQ(after->size, 10u);
}

}  // namespace
}  // namespace tarsel::platform
#endif
