/*
 * Runs RealDisk against actual files in a TempFolder. Fixtures are laid down with t.write, the
 * disk is asked to look, read, write or copy, and written files are read back through the test
 * support's own readFile, which keeps the check apart from the disk's reading. The disk keeps
 * folder listings between calls, so files put there behind its back may need forgetListings()
 * before a lookup by case finds them. Lookups resolve backslashes and letter case, while the names
 * of new files are kept as given. Tests that rest on POSIX permissions, links, limits or
 * case-sensitive names are left out on Windows.
 */
#include "platform/disk.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdint>
#include <filesystem>

#include "support/temp_folder.h"

namespace tarsel::platform {
namespace {

using tarsel::testing::readFile;
using tarsel::testing::TempFolder;

TEST(RealDisk, FilesAndFoldersAreToldApart) {
  TempFolder t;
  t.write("main.c", "x");
  t.makeFolder("sub");
  RealDisk disk;
  EXPECT_TRUE(disk.isFile(t / "main.c"));
  EXPECT_FALSE(disk.isFile(t / "sub"));
  EXPECT_TRUE(disk.isFolder(t / "sub"));
  EXPECT_FALSE(disk.isFolder(t / "main.c"));
  EXPECT_FALSE(disk.isFile(""));
  // A bare drive root is no file on either system: a folder on Windows, an ordinary unknown name
  // elsewhere.
  EXPECT_FALSE(disk.isFile("C:\\"));
  EXPECT_FALSE(disk.isFile(t / "missing.c"));
}

TEST(RealDisk, BackslashesAndCaseAreResolvedLikeTheScriptsExpect) {
#ifdef _WIN32
  GTEST_SKIP() << "names that differ only in case are one name on a Windows file system";
#endif
  TempFolder t;
  t.write("Sub/Inner/Util.H", "u");
  t.write("sub2/a.h", "lower");
  t.write("sub2/A.h", "upper");
  RealDisk disk;
  struct Case {
    std::string relative;
    bool found;
  } cases[] = {
      {"Sub\\Inner\\Util.H", true},    {"sub\\inner\\util.h", true},
      {"SUB/INNER/UTIL.H", true},      {"sub/./inner/../inner/util.h", true},
      {"sub\\missing\\util.h", false},
  };
  for (const auto& c : cases) EXPECT_EQ(disk.isFile(t / c.relative), c.found) << c.relative;
  // An exact match wins; otherwise the first match in byte order ("A.h" < "a.h").
  EXPECT_EQ(disk.readFile(t / "sub2/a.h"), "lower");
  EXPECT_EQ(disk.readFile(t / "sub2/A.h"), "upper");
  t.write("sub3/B.h", "B");
  t.write("sub3/b.H", "b");
  disk.forgetListings();  // written behind the disk's back
  // Neither file is named exactly b.h. B.h and b.H both match by case, and 'B' is byte 66 and 'b'
  // byte 98, so B.h is the one read.
  EXPECT_EQ(disk.readFile(t / "sub3/b.h"), "B");
}

TEST(RealDisk, ReadErrorsNameTheFileAndTheReason) {
#ifdef _WIN32
  GTEST_SKIP()
      << "the reason is the system's own sentence; the Windows one is tested in windows_disk_test";
#endif
  TempFolder t;
  RealDisk disk;
  try {
    disk.readFile(t / "missing.c");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), t / "missing.c");
    EXPECT_EQ(std::string(e.what()),
              "Cannot read file \"" + (t / "missing.c") + "\": No such file or directory");
  }
  t.makeFolder("folder.c");
  // On POSIX a folder can be opened for reading and fails at the read itself, so the error has to
  // cover that step too.
  EXPECT_THROW(disk.readFile(t / "folder.c"), FileError);
}

TEST(RealDisk, WritingReplacesTheFileAndKeepsTheNameAsGiven) {
#ifdef _WIN32
  GTEST_SKIP() << "names that differ only in case are one name on a Windows file system";
#endif
  TempFolder t;
  t.write("Out/old.html", "old");
  RealDisk disk;
  disk.writeFile(t / "out\\old.html", "new");  // the folder is found by case
  EXPECT_EQ(readFile(t / "Out/old.html"), "new");
  // Case matching serves the folder part of a target. old.html would match by case here, but
  // taking it would overwrite another file.
  disk.writeFile(t / "Out/OLD.html", "other");  // a new file: names are kept exactly
  EXPECT_EQ(readFile(t / "Out/old.html"), "new");
  EXPECT_EQ(readFile(t / "Out/OLD.html"), "other");
}

// A folder's names are kept once for the folder, however its path is spelled, so a file written
// into it is found by case under every spelling afterwards.
TEST(RealDisk, AFileWrittenIsFoundByCaseUnderEverySpellingOfItsFolder) {
#ifdef _WIN32
  GTEST_SKIP() << "names that differ only in case are one name on a Windows file system";
#endif
  TempFolder t;
  t.write("site/index.html", "x");
  t.write("other/x.h", "x");
  RealDisk disk;
  for (const char* spelling : {"site/", "site/../site/", "other/../site/", "SITE/./"})
    EXPECT_FALSE(disk.isFile(t / (std::string(spelling) + "PAGE.HTML"))) << spelling;
  // The lookups above made the disk take in the folder's names without the page. No
  // forgetListings() follows, so writeFile has to bring those names up to date itself.
  disk.writeFile(t / "site/page.html", "new");
  for (const char* spelling : {"site/", "site/../site/", "other/../site/", "SITE/./"})
    EXPECT_EQ(disk.readFile(t / (std::string(spelling) + "PAGE.HTML")), "new") << spelling;
}

TEST(RealDisk, PiecesAreWrittenInOrderAsOneFile) {
  // More pieces than one system call takes, empty ones among them, and one large piece.
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) texts.push_back(i % 7 == 0 ? "" : "<" + std::to_string(i) + ">");
  texts[150] = std::string(3 << 20, 'n');
  // The pieces are views into texts, so texts must not change from here on; the large piece is put
  // in before this.
  std::vector<std::string_view> pieces(texts.begin(), texts.end());
  std::string joined;
  for (const auto& text : texts) joined += text;
  TempFolder t;
  RealDisk disk;
  disk.writePieces(t / "page.html", pieces);
  EXPECT_EQ(readFile(t / "page.html"), joined);
  disk.writePieces(t / "page.html", {});
  EXPECT_EQ(readFile(t / "page.html"), "");
}

TEST(RealDisk, ReadingTheStartOfAFileStopsAtTheLimit) {
  TempFolder t;
  const std::string bytes = std::string(70000, 'a') + "end";
  t.write("big.c", bytes);
  t.write("Small.c", "abc");
  RealDisk disk;
  // The limits lie at both edges and beyond: 0 gives nothing, 70003 is exactly the size, and a
  // limit past the end gives the whole file without an error.
  struct Case {
    std::string relative;
    std::size_t limit;
    std::string expected;
  } cases[] = {
      {"big.c", 0, ""},
      {"big.c", 4096, bytes.substr(0, 4096)},
      {"big.c", bytes.size(), bytes},
      {"big.c", Disk::kWholeFile, bytes},
      {"small.c", 4096, "abc"},  // found by case, like a whole read
      {"Small.c", 2, "ab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(disk.readStart(t / c.relative, c.limit), c.expected) << c.relative << " " << c.limit;
  EXPECT_THROW(disk.readStart(t / "missing.c", 10), FileError);
  t.makeFolder("folder.c");
  EXPECT_THROW(disk.readStart(t / "folder.c", 10), FileError);
}

// Discovery looks at a file and reads it next; an editor may save it longer in between. The
// read goes on to the end instead of stopping at the size the look found.
TEST(RealDisk, AFileThatGrewSinceItWasLookedAtIsReadToTheEnd) {
  TempFolder t;
  struct Case {
    const char* name;
    std::string before, after;
  } cases[] = {
      {"small", "int a;\n", "int a;\nint b;\n"},
      {"empty", "", "int a;\n"},
      {"past the first block", std::string(70000, 'a'), std::string(70000, 'a') + "end"},
      {"much longer", "x", std::string(300000, 'y')},
  };
  for (const auto& c : cases) {
    for (const bool stamp : {true, false}) {
      const std::string path = t.write("grows.c", c.before);
      // A fresh disk knows the file by the one look below alone. The file then grows, for example
      // from 70000 to 70003 bytes, without the disk being told.
      RealDisk disk;
      if (stamp)
        ASSERT_TRUE(disk.fileStamp(path)) << c.name;
      else
        ASSERT_TRUE(disk.fileIdentity(path)) << c.name;
      t.write("grows.c", c.after);
      EXPECT_EQ(disk.readFile(path), c.after) << c.name << (stamp ? " after fileStamp" : "");
    }
  }
}

TEST(RealDisk, AFailedWriteLeavesTheOldFileWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "no POSIX permissions on Windows";
#else
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder t;
  t.write("site/index.html", "old page");
  ::chmod((t / "site").c_str(), 0555);
  RealDisk disk;
  // Mode 0555 bars new entries in the folder but leaves index.html itself writable. The error
  // therefore shows that the write does not simply open the page in place, which would empty it
  // before the new bytes are in.
  EXPECT_THROW(disk.writeFile(t / "site/index.html", "new page"), FileError);
  EXPECT_EQ(readFile(t / "site/index.html"), "old page");
#endif
}

TEST(RealDisk, AWriteCutShortLeavesNoCutOffFile) {
#ifdef _WIN32
  GTEST_SKIP() << "no POSIX file size limit on Windows";
#else
  // A file size limit makes writes fail part way, as a full disk would.
  TempFolder t;
  t.write("site/old.html", "old page");
  const std::string big(64 * 1024, 'p');
  // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
  // write fail with an error code that the disk can turn into a FileError.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Just the soft limit is lowered, so the process may raise it again afterwards without
  // privileges. Of the 64 KiB, 16 KiB fit before the write fails.
  rlimit small = saved;
  small.rlim_cur = 16 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  RealDisk disk;
  EXPECT_THROW(disk.writeFile(t / "site/old.html", big), FileError);
  EXPECT_THROW(disk.writeFile(t / "site/new.html", big), FileError);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(readFile(t / "site/old.html"), "old page");
  EXPECT_FALSE(tarsel::testing::exists(t / "site/new.html"));
  // Nothing else is left behind in the folder either.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(t / "site"))
    ++entries;
  // The single entry is old.html; a temporary file left by either failed write would add to the
  // count.
  EXPECT_EQ(entries, 1u);
#endif
}

#ifndef _WIN32  // inodes, permissions and times as POSIX keeps them
// When a file was last written: set far in the past, a write today shows.
struct Stamp {
  // A file replaced by a new one under the same name shows in the inode, one written in place in
  // the time, so the two are compared together.
  ino_t inode;
  std::int64_t mtime;
  bool operator==(const Stamp&) const = default;
};
Stamp stampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {0, -1};
  return {st.st_ino, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}
void ageFile(const std::string& path) {
  const timespec old[2] = {{946684800, 0}, {946684800, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0) << path;
}

TEST(RealDisk, AFileThatHoldsTheBytesAlreadyIsNotWrittenAgain) {
  struct Case {
    std::string name, old;
    std::vector<std::string> pieces;
    bool kept;
  };
  // The comparison must run over the joined pieces, wherever they are cut, and over the length as
  // well: with "longer" the first piece equals the whole old file, with "shorter" the 7 new bytes
  // equal the start of the old 11.
  const Case cases[] = {
      {"same bytes in one piece", "<p>page</p>", {"<p>page</p>"}, true},
      {"same bytes, other cuts", "<p>page</p>", {"<p>", "", "pa", "ge</p>"}, true},
      {"empty stays empty", "", {}, true},
      {"same size, one byte differs", "<p>page</p>", {"<p>pagE</p>"}, false},
      {"longer", "<p>page</p>", {"<p>page</p>", "\r\n"}, false},
      {"shorter", "<p>page</p>", {"<p>page"}, false},
      {"large, last byte differs",
       std::string(200000, 'x') + "a",
       {std::string(200000, 'x'), "b"},
       false},
      {"large, same",
       std::string(200000, 'x'),
       {std::string(100000, 'x'), std::string(100000, 'x')},
       true},
  };
  for (const Case& c : cases) {
    TempFolder t;
    const std::string path = t.write("site/page.html", c.old);
    // The time is set back after the file is laid down and before its stamp is noted; otherwise a
    // rewrite within the clock's resolution could look like no write.
    ageFile(path);
    const Stamp before = stampOf(path);
    std::vector<std::string_view> pieces(c.pieces.begin(), c.pieces.end());
    RealDisk disk;
    disk.writePieces(path, pieces);
    std::string joined;
    for (const auto& piece : c.pieces) joined += piece;
    EXPECT_EQ(readFile(path), joined) << c.name;
    EXPECT_EQ(stampOf(path) == before, c.kept) << c.name;
  }
}

TEST(RealDisk, CopiesLeaveFilesThatHoldTheBytesAlreadyAsTheyAre) {
  TempFolder t;
  t.write("tpl/img/a.png", "a");
  t.write("tpl/img/b.png", "b");
  t.write("site/img/a.png", "a");
  t.write("site/img/b.png", "old b");
  t.write("site/pic.png", "a");
  for (const char* name : {"site/img/a.png", "site/img/b.png", "site/pic.png"}) ageFile(t / name);
  const Stamp a = stampOf(t / "site/img/a.png"), b = stampOf(t / "site/img/b.png"),
              pic = stampOf(t / "site/pic.png");
  RealDisk disk;
  // copyFolder merges into the site/img that is already there, file by file: a.png matches and
  // stays, b.png differs and is replaced.
  EXPECT_TRUE(disk.copyFolder(t / "tpl/img", t / "site"));
  EXPECT_TRUE(disk.copyFile(t / "tpl/img/a.png", t / "site/pic.png"));
  EXPECT_EQ(stampOf(t / "site/img/a.png"), a);
  EXPECT_EQ(stampOf(t / "site/pic.png"), pic);
  EXPECT_NE(stampOf(t / "site/img/b.png"), b);
  EXPECT_EQ(readFile(t / "site/img/b.png"), "b");
}

TEST(RealDisk, AnUnchangedFileInAReadOnlyFolderStillFailsToWrite) {
  // An export reports the same fault whether or not a page changed.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder t;
  t.write("site/index.html", "page");
  ::chmod((t / "site").c_str(), 0555);
  RealDisk disk;
  // Equal bytes are no reason to report success: the write must still find out that the folder
  // takes no new entries.
  EXPECT_THROW(disk.writeFile(t / "site/index.html", "page"), FileError);
  ::chmod((t / "site").c_str(), 0755);
}

#endif

TEST(RealDisk, WritingOverAFolderFails) {
  TempFolder t;
  t.makeFolder("page.html");
  RealDisk disk;
  EXPECT_THROW(disk.writeFile(t / "page.html", "x"), FileError);
}

TEST(RealDisk, CopyingAFileOntoItselfFailsAndLeavesItWhole) {
  TempFolder t;
  t.write("pic.png", "picture");
  RealDisk disk;
  // Opening the target for writing would empty the source, so the disk has to see that both names
  // are one file, even when the source is found by case.
  EXPECT_FALSE(disk.copyFile(t / "pic.png", t / "pic.png"));
  EXPECT_FALSE(disk.copyFile(t / "PIC.png", t / "pic.png"));
  EXPECT_EQ(readFile(t / "pic.png"), "picture");
  EXPECT_TRUE(disk.copyFile(t / "PIC.PNG", t / "copy.png"));
  EXPECT_EQ(readFile(t / "copy.png"), "picture");
  EXPECT_FALSE(disk.copyFile(t / "missing.png", t / "x.png"));
  EXPECT_FALSE(disk.copyFile(t / "pic.png", t / "no/such/folder/x.png"));
}

TEST(RealDisk, CopyFolderPlacesTheFolderInsideTheDestination) {
  TempFolder t;
  t.write("tpl/img/a.png", "a");
  t.write("tpl/img/deep/b.svg", "b");
  t.makeFolder("site");
  RealDisk disk;
  EXPECT_TRUE(disk.copyFolder(t / "tpl/img", t / "site"));
  EXPECT_EQ(readFile(t / "site/img/a.png"), "a");
  EXPECT_EQ(readFile(t / "site/img/deep/b.svg"), "b");
  EXPECT_FALSE(disk.copyFolder(t / "tpl/missing", t / "site"));
}

TEST(RealDisk, CopyFolderIntoItselfEnds) {
  TempFolder t;
  t.write("img/a.png", "a");
  t.makeFolder("img/site");
  RealDisk disk;
  // The target lies inside the source, so a plain descent would meet its own output and go deeper
  // each round. Three rounds must still leave just one level of copy, img/site/img.
  for (int round = 0; round < 3; ++round) disk.copyFolder(t / "img", t / "img/site");
  EXPECT_EQ(readFile(t / "img/site/img/a.png"), "a");
  EXPECT_FALSE(tarsel::testing::exists(t / "img/site/img/site/img"));
}

TEST(RealDisk, CopyFolderSkipsLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
  TempFolder t;
  t.write("img/a.png", "a");
  t.write("secret.txt", "secret");
  // This link would lead back into the folder being copied without end, and the next one would
  // bring in a file from outside it. Neither is followed.
  ASSERT_EQ(::symlink((t / "img").c_str(), (t / "img/loop").c_str()), 0);
  ASSERT_EQ(::symlink((t / "secret.txt").c_str(), (t / "img/out.txt").c_str()), 0);
  t.makeFolder("site");
  RealDisk disk;
  EXPECT_TRUE(disk.copyFolder(t / "img", t / "site"));
  EXPECT_TRUE(tarsel::testing::exists(t / "site/img/a.png"));
  EXPECT_FALSE(tarsel::testing::exists(t / "site/img/loop"));
  EXPECT_FALSE(tarsel::testing::exists(t / "site/img/out.txt"));
#endif
}

TEST(RealDisk, MakeFoldersCreatesParents) {
  TempFolder t;
  RealDisk disk;
  disk.makeFolders(t / "a/b/c");
  EXPECT_TRUE(disk.isFolder(t / "a/b/c"));
  t.write("file", "x");
  // A regular file stands where a parent folder is needed.
  EXPECT_THROW(disk.makeFolders(t / "file/sub"), FileError);
}

TEST(RealDisk, ProgramFolderEndsInASlash) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows folder ends in a backslash, tested in windows_disk_test";
#endif
  const std::string folder = programFolder();
  ASSERT_FALSE(folder.empty());
  // The closing separator lets a file name be put right after the folder.
  EXPECT_EQ(folder.back(), '/');
  RealDisk disk;
  EXPECT_TRUE(disk.isFolder(folder));
}

}  // namespace
}  // namespace tarsel::platform
