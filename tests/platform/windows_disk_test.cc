// What only the Windows disk does: 8-bit names in the ANSI code page reach the system in UTF-16,
// drive letters and "\\?\" spellings name the same file, paths beyond MAX_PATH work, the system's
// reasons are given, and a page that another program holds open is replaced or left whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/disk.h"
#include "support/temp_folder.h"

namespace tarsel::platform {
namespace {

namespace fs = std::filesystem;
using tarsel::testing::readFile;
using tarsel::testing::TempFolder;

// The folder with backslashes only, as a Windows user writes it.
std::string windowsSpelling(const TempFolder& t) {
  return fs::path(t.path()).make_preferred().string();
}

std::vector<std::wstring> namesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(fs::path(folder)))
    names.push_back(entry.path().filename().wstring());
  std::sort(names.begin(), names.end());
  return names;
}

std::string systemSentence(DWORD err) {
  char* text = nullptr;
  ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, err, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string sentence = text ? text : "";
  ::LocalFree(text);
  return sentence;
}

TEST(WindowsDisk, EightBitNamesAreTheCodePagesLetters) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the rows are letters of code page 1252";
  TempFolder t;
  const std::wstring folder = fs::path(t.path()).wstring();
  struct Case {
    std::string written;  // as a script names it
    std::wstring onDisk;  // the name the system holds
  } cases[] = {
      {"caf\xE9.h", L"caf\u00E9.h"},
      {"\x80uro.c", L"\u20ACuro.c"},
      {"Stra\xDF"
       "e.wdl",
       L"Stra\u00DF"
       L"e.wdl"},
      {"\x93quoted\x94.h", L"\u201Cquoted\u201D.h"},
      {"plain.h", L"plain.h"},
  };
  RealDisk disk;
  for (const auto& c : cases) {
    disk.writeFile(t / c.written, "bytes of " + c.written);
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder + c.onDisk))) << c.written;
    EXPECT_TRUE(disk.isFile(t / c.written)) << c.written;
    EXPECT_EQ(disk.readFile(t / c.written), "bytes of " + c.written);
    EXPECT_EQ(fromCodePage(c.written), c.onDisk);
    EXPECT_EQ(toCodePage(c.onDisk), c.written);
  }
  // A file made under its UTF-16 name is found under its 8-bit one, in either case.
  std::ofstream(fs::path(folder + L"\u00C9t\u00E9.h"), std::ios::binary) << "summer";
  EXPECT_EQ(disk.readFile(t / "\xC9t\xE9.h"), "summer");
  EXPECT_EQ(disk.readFile(t / "\xE9T\xC9.H"), "summer");
}

TEST(WindowsDisk, NamesTheCodePageCannotHoldAreCopiedAndToldApart) {
  TempFolder t;
  const std::wstring folder = fs::path(t.path()).wstring();
  const std::wstring foreign = L"\u65E5\u672C";  // no letters of a Western code page
  fs::create_directories(fs::path(folder + L"tpl\\img\\" + foreign));
  std::ofstream(fs::path(folder + L"tpl\\img\\" + foreign + L"\\" + foreign + L".png"),
                std::ios::binary)
      << "picture";
  t.makeFolder("site");
  RealDisk disk;
  ASSERT_TRUE(disk.copyFolder(t / "tpl/img", t / "site"));
  EXPECT_EQ(namesIn(folder + L"site\\img"), std::vector<std::wstring>{foreign});
  EXPECT_EQ(namesIn(folder + L"site\\img\\" + foreign),
            std::vector<std::wstring>{foreign + L".png"});
  EXPECT_FALSE(toCodePage(foreign) && ::GetACP() != CP_UTF8);
  if (::GetACP() == CP_UTF8) return;
  // No 8-bit path names the folder; its canonical name must never look like one inside another.
  const fs::path inner = fs::path(folder + L"tpl\\img\\" + foreign);
  EXPECT_TRUE(fs::is_directory(inner));
  const std::string root = disk.canonicalFolder(t / "tpl\\img");
  ASSERT_FALSE(root.empty());
  EXPECT_EQ(root.back(), '\\');
  EXPECT_EQ(
      disk.canonicalFolder("\\\\?\\" + fs::path(folder).make_preferred().string() + "tpl\\img"),
      root);
}

TEST(WindowsDisk, DriveLettersSlashesAndTheLongPrefixNameOneFile) {
  TempFolder t;
  t.write("sub/inner/util.h", "util");
  const std::string folder = windowsSpelling(t);  // "C:\...\tarsel-test-N\"
  ASSERT_EQ(folder.substr(1, 2), ":\\");
  const std::string drive = folder.substr(0, 2);
  const std::string lowerDrive = std::string(1, static_cast<char>(folder[0] | 0x20)) + ":";
  std::string slashed = folder;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  const std::string rest = folder.substr(2);  // "\...\tarsel-test-N\"
  RealDisk disk;
  const auto identity = disk.fileIdentity(folder + "sub\\inner\\util.h");
  ASSERT_TRUE(identity);
  struct Case {
    std::string path;
    bool found;
  } cases[] = {
      {folder + "sub\\inner\\util.h", true},
      {slashed + "sub/inner/util.h", true},
      {folder + "sub/inner\\util.h", true},
      {lowerDrive + rest + "SUB\\Inner\\UTIL.H", true},
      {folder + "sub\\.\\inner\\..\\inner\\util.h", true},
      {"\\\\?\\" + folder + "sub\\inner\\util.h", true},
      {"\\\\?\\" + drive + rest + "sub\\INNER\\util.h", true},
      {"\\\\?\\" + folder + "sub/inner/util.h", false},       // taken literally: no slashes there
      {"\\\\?\\" + folder + "sub\\.\\inner\\util.h", false},  // nor "." settled
      {folder + "sub\\missing\\util.h", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(disk.isFile(c.path), c.found) << c.path;
    EXPECT_FALSE(disk.isFolder(c.path)) << c.path;
    if (!c.found) continue;
    EXPECT_EQ(disk.fileIdentity(c.path), identity) << c.path;
    EXPECT_EQ(disk.readFile(c.path), "util") << c.path;
  }
  EXPECT_TRUE(disk.isFolder(drive + "\\"));
  EXPECT_TRUE(disk.isFolder("\\\\?\\" + drive + "\\"));
  EXPECT_EQ(disk.canonicalFolder(slashed + "sub/inner/.."), disk.canonicalFolder(folder + "SUB"));
}

TEST(WindowsDisk, PathsBeyondMaxPathWork) {
  TempFolder t;
  std::string deep;
  for (int i = 0; i < 12; ++i) deep += std::string(30, static_cast<char>('a' + i)) + "\\";
  ASSERT_GT((t / deep).size(), std::size_t{MAX_PATH});
  RealDisk disk;
  disk.makeFolders(t / deep);
  EXPECT_TRUE(disk.isFolder(t / deep));
  disk.writeFile(t / deep + "page.html", "old");
  disk.writeFile(t / deep + "page.html", "new");
  EXPECT_EQ(disk.readFile(t / deep + "page.html"), "new");
  EXPECT_TRUE(disk.copyFile(t / deep + "page.html", t / deep + "copy.html"));
  EXPECT_EQ(disk.readStart(t / deep + "copy.html", 2), "ne");
  t.makeFolder("site");
  EXPECT_TRUE(disk.copyFolder(t / "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", t / "site"));
  EXPECT_TRUE(disk.isFile(t / "site\\" + deep + "copy.html"));
  EXPECT_FALSE(disk.canonicalFolder(t / deep).empty());
}

TEST(WindowsDisk, ThePathGrowsUntilTheSystemsLimit) {
  // A script that includes itself as ".\self.h" is met under a path two bytes longer each time.
  // The system settles every ".", so the file is found until the path as written passes the
  // system's limit of 32767 UTF-16 units; beyond it, it is too long.
  TempFolder t;
  t.write("self.h", "x");
  RealDisk disk;
  std::string grown = t / "";
  while (grown.size() < 32000) grown += ".\\";
  EXPECT_TRUE(disk.isFile(grown + "self.h"));
  while (grown.size() <= 32767) grown += ".\\";
  EXPECT_FALSE(disk.isFile(grown + "self.h"));
  EXPECT_FALSE(disk.fileIdentity(grown + "self.h"));
  try {
    disk.readFile(grown + "self.h");
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.reason() + ".\r\n", systemSentence(ERROR_FILENAME_EXCED_RANGE));
  }
}

TEST(WindowsDisk, ErrorsNameTheFileAndGiveTheSystemsReason) {
  TempFolder t;
  t.write("file.h", "x");
  t.makeFolder("folder.html");
  RealDisk disk;
  struct Case {
    std::string what;
    std::function<void()> act;
    std::string message;  // before the system's sentence
    DWORD err;
  } cases[] = {
      {"missing file", [&] { disk.readFile(t / "missing.c"); },
       "Cannot read file \"" + t / "missing.c" + "\": ", ERROR_FILE_NOT_FOUND},
      {"missing folder", [&] { disk.readFile(t / "no\\such.c"); },
       "Cannot read file \"" + t / "no\\such.c" + "\": ", ERROR_PATH_NOT_FOUND},
      {"empty name", [&] { disk.readFile(""); }, "Cannot read file \"\": ", ERROR_FILE_NOT_FOUND},
      {"a folder for a file", [&] { disk.readFile(t / "folder.html"); },
       "Cannot read file \"" + t / "folder.html" + "\": ", ERROR_ACCESS_DENIED},
      {"a file on the way", [&] { disk.makeFolders(t / "file.h\\sub"); },
       "Cannot create folder \"" + t / "file.h\\sub" + "\": ", ERROR_DIRECTORY},
  };
  for (const auto& c : cases) {
    try {
      c.act();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FileError& e) {
      std::string sentence = systemSentence(c.err);
      sentence.resize(sentence.find_last_not_of(" .\r\n") + 1);
      EXPECT_EQ(std::string(e.what()), c.message + sentence) << c.what;
    }
  }
  // A device is no file: reading the console would wait for a person to type.
  EXPECT_FALSE(disk.isFile(t / "CON"));
  EXPECT_THROW(disk.readFile(t / "CON"), FileError);
  EXPECT_THROW(disk.writeFile(t / "folder.html", "x"), FileError);
  EXPECT_EQ(namesIn(fs::path(t.path()).wstring()),
            (std::vector<std::wstring>{L"file.h", L"folder.html"}));
}

TEST(WindowsDisk, APageOpenElsewhereIsReplacedOrLeftWhole) {
  // A browser or an editor may hold the page open. Shared for deletion, it can be replaced at
  // once; otherwise the export says why and the open page stays as it was. Nothing is left
  // beside it either way.
  struct Case {
    const char* holder;
    DWORD share;
    bool replaced;
  } cases[] = {
      {"a reader sharing everything", FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, true},
      {"a reader sharing reads and writes", FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {"a reader sharing reads", FILE_SHARE_READ, false},
      {"a reader sharing nothing", 0, false},
  };
  for (const auto& c : cases) {
    TempFolder t;
    const std::string page = t.write("site/index.html", "old page");
    const std::wstring wide = fs::path(page).wstring();
    const HANDLE open = ::CreateFileW(wide.c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE) << c.holder;
    RealDisk disk;
    bool threw = false;
    try {
      disk.writeFile(page, "new page");
    } catch (const FileError& e) {
      threw = true;
      EXPECT_EQ(e.path(), page) << c.holder;
    }
    ::CloseHandle(open);
    EXPECT_EQ(threw, !c.replaced) << c.holder;
    EXPECT_EQ(readFile(page), c.replaced ? "new page" : "old page") << c.holder;
    EXPECT_EQ(namesIn(fs::path(t / "site").wstring()), std::vector<std::wstring>{L"index.html"})
        << c.holder;
  }
}

TEST(WindowsDisk, TheProgramFolderEndsInABackslashAndHoldsTheProgram) {
  const std::string folder = programFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  RealDisk disk;
  EXPECT_TRUE(disk.isFile(folder + "tarsel_tests.exe"));
}

TEST(WindowsDisk, ResolvedPathsAreSplitAtSlashes) {
  struct Row {
    std::string path, resolved;
  } rows[] = {
      {"C:\\game\\main.c", "C:/game/main.c"},
      {"game\\lib/a.h", "game/lib/a.h"},
      {"\\\\server\\share\\a.h", "//server/share/a.h"},
      {"plain.h", "plain.h"},
      {"", ""},
      // The system's own spelling is taken as it is: there a slash is no separator.
      {"\\\\?\\C:\\game\\main.c", "\\\\?\\C:\\game\\main.c"},
  };
  RealDisk disk;
  for (const Row& row : rows) EXPECT_EQ(disk.resolve(row.path), row.resolved) << row.path;
}

// The file's id and time of last write: both stay when a file is left as it is.
struct Written {
  std::string id;
  std::int64_t time;
  bool operator==(const Written&) const = default;
};
Written writtenOf(const std::string& path) {
  RealDisk disk;
  const std::optional<FileStamp> stamp = disk.fileStamp(path);
  if (!stamp) return {"", -1};
  return {stamp->identity, stamp->modified.value_or(-1)};
}
// Sets the time of last write to 1 January 2000, so that a write today shows.
void ageFile(const std::string& path) {
  const std::wstring wide = fs::path(path).wstring();
  HANDLE file = ::CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  const std::uint64_t old = 125911584000000000;  // 2000-01-01 in 100 ns steps since 1601
  const FILETIME time{static_cast<DWORD>(old), static_cast<DWORD>(old >> 32)};
  EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &time));
  ::CloseHandle(file);
}

TEST(WindowsDisk, AFileThatHoldsTheBytesAlreadyIsNotWrittenAgain) {
  struct Case {
    std::string name, old;
    std::vector<std::string> pieces;
    bool kept;
  } cases[] = {
      {"same.html", "<p>same</p>", {"<p>same</p>"}, true},
      {"pieces.html", "<p>same</p>", {"<p>", "same", "</p>"}, true},
      {"empty.html", "", {}, true},
      {"longer.html", "<p>same</p>", {"<p>same</p>", "\n"}, false},
      {"shorter.html", "<p>same</p>\n", {"<p>same</p>"}, false},
      {"differs.html", "<p>same</p>", {"<p>sane</p>"}, false},
      {"differs-late.html", std::string(100000, 'a') + "b", {std::string(100001, 'a')}, false},
  };
  TempFolder t;
  RealDisk disk;
  for (const Case& c : cases) {
    t.write(c.name, c.old);
    ageFile(t / c.name);
    const Written before = writtenOf(t / c.name);
    std::vector<std::string_view> views(c.pieces.begin(), c.pieces.end());
    disk.writePieces(t / c.name, views);
    std::string all;
    for (const auto& piece : c.pieces) all += piece;
    EXPECT_EQ(readFile(t / c.name), all) << c.name;
    EXPECT_EQ(writtenOf(t / c.name) == before, c.kept) << c.name;
  }
  // A copy onto a file that holds its bytes leaves that file too.
  t.write("from.css", "body {}\n");
  t.write("to.css", "body {}\n");
  ageFile(t / "to.css");
  const Written before = writtenOf(t / "to.css");
  EXPECT_TRUE(disk.copyFile(t / "from.css", t / "to.css"));
  EXPECT_EQ(writtenOf(t / "to.css"), before);
}

TEST(WindowsDisk, AFileStampIsOneForEverySpellingAndFollowsTheFile) {
  TempFolder t;
  RealDisk disk;
  t.write("Game/Main.c", "12345");
  ageFile(t / "Game/Main.c");
  const std::optional<FileStamp> stamp = disk.fileStamp(t / "Game/Main.c");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->identity, disk.fileIdentity(t / "Game/Main.c"));
  EXPECT_EQ(stamp->size, 5u);
  EXPECT_EQ(stamp->modified, 946684800LL * 1000000000);  // 2000-01-01 since 1970, in ns
  const std::string other = "\\\\?\\" + fs::path(t / "game\\MAIN.C").make_preferred().string();
  EXPECT_TRUE(stamp->sameUnchanged(disk.fileStamp(other).value()));
  disk.writeFile(t / "Game/Main.c", "123456");
  const std::optional<FileStamp> after = disk.fileStamp(t / "Game/Main.c");
  ASSERT_TRUE(after);
  EXPECT_FALSE(stamp->sameUnchanged(*after));
  EXPECT_EQ(after->size, 6u);
  // Folders and missing files have none.
  EXPECT_FALSE(disk.fileStamp(t / "Game"));
  EXPECT_FALSE(disk.fileStamp(t / "Game/missing.h"));
}

}  // namespace
}  // namespace tarsel::platform
