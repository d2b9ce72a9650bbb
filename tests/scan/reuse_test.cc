// A file met again under another path is taken from its earlier reading: the tree, the counts,
// the messages and what a listener hears must be exactly those of reading it again, and a file
// that changed in between must be read again.
// These tests make links and set times the POSIX way; the Windows disk's stamps are tested in
// windows_disk_test.
#ifndef _WIN32
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "scan/extract.h"
#include "scan/scan_fixture.h"

namespace tarsel::scan {
namespace {

// Every call a listener gets, as one line each.
class RecordingObserver : public ScanObserver {
 public:
  std::vector<std::string> calls;
  void fileStarted(std::string_view path, model::ProjectNode node) override {
    calls.push_back("file " + std::string(path) + " #" + std::to_string(node.id()));
  }
  void declarationFound(model::DeclarationKind kind, std::size_t line,
                        const Declaration& d) override {
    calls.push_back("decl " + std::string(model::categoryName(kind)) + " " + std::to_string(line) +
                    " [" + std::string(d.name) + "|" + std::string(d.value) + "|" +
                    std::string(d.comment) + "]");
  }
  void includeMet(std::string_view includer, std::string_view included, Include what) override {
    calls.push_back("include " + std::string(includer) + " -> " + std::string(included) + " " +
                    std::to_string(static_cast<int>(what)));
  }
};

// A real disk that counts the readings of each path and can act after a chosen reading.
class WatchedDisk : public platform::RealDisk {
 public:
  int reads = 0;
  std::function<void(int reading)> afterRead;
  std::string readStart(std::string_view path, std::size_t limit) override {
    std::string bytes = RealDisk::readStart(path, limit);
    ++reads;
    if (afterRead) afterRead(reads);
    return bytes;
  }
};

// One scan of a project with reuse on or off, and everything that can be seen of it.
struct Seen {
  std::string tree;  // each node as its level and text, in flat order
  ScanStatistics statistics;
  std::vector<std::string> messages;
  std::vector<std::string> calls;
  int reads = 0;
};

void expectSame(const Seen& on, const Seen& off) {
  EXPECT_EQ(on.tree, off.tree);
  EXPECT_EQ(on.statistics, off.statistics);
  EXPECT_EQ(on.messages, off.messages);
  EXPECT_EQ(on.calls, off.calls);
}

Seen scanWith(const testing::TempFolder& folder, bool reuse, bool ignoreHeaderFunctions,
              const std::function<void(int)>& afterRead = {}) {
  model::ProjectTree tree;
  ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = folder / "main.c";
  settings.ignoreHeaderFunctions = ignoreHeaderFunctions;
  testing::RecordingPrompts prompts;
  WatchedDisk disk;
  disk.afterRead = afterRead;
  RecordingObserver observer;
  ScanContext ctx{tree, state, settings, prompts, disk, &observer};
  ctx.reuseFiles = reuse;
  EXPECT_EQ(scanProject(ctx), ScanOutcome::Completed);
  Seen seen;
  tree.forEachInFlatOrder([&](int level, std::string_view text) {
    seen.tree += std::to_string(level) + " " + std::string(text) + "\n";
  });
  seen.statistics = state.statistics;
  seen.messages = prompts.messages;
  seen.calls = std::move(observer.calls);
  seen.reads = disk.reads;
  return seen;
}

constexpr std::string_view kDeclarations =
    "function walk(var a); // steps\n"
    "action guard() { // stands\n"
    "var speed = 3; // quants\n"
    "var bare;\n"
    "STRING* title = \"Hello\"; // shown first\n"
    "BMAP* dot = \"dot.png\";\n"
    "PANEL* hud = { // top left\n";

TEST(FileReuse, TheScanIsTheSameWithReuseOnAndOff) {
  struct Case {
    std::string_view name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
    int readsSaved;              // at least this many readings fewer with reuse on
    bool headerAndCode = false;  // met both as a header and as code
  };
  const std::string decl(kDeclarations);
  const Case cases[] = {
      {"headers in two folders including each other: the paths grow until too long",
       {{"main.c", "#include \"a.h\"\n" + decl},
        {"a.h", decl + "#include \"inc/b.h\"\n#include <gone.h>\n"},
        {"inc/b.h", "#include \"c.h\"\n#include \"../a.h\"\nTEXT* t = { // b\n"},
        {"inc/c.h", "#include \"../a.h\"\n" + decl}},
       {},
       100},
      {"one file under several spellings, and the main file included back",
       {{"main.c", "#include \"s.h\"\n#include \"./s.h\"\n#include \"././s.h\"\n" + decl},
        {"s.h", decl + "#include \"main.c\"\n"}},
       {},
       1},
      {"a file met as a header and then as code: its functions count only as code",
       {{"main.c", "#include \"f.h\"\n#include \"./f.h\"\n#include \"f.c\"\n#include \"./f.c\"\n"},
        {"f.h", decl}},
       {{"f.c", "f.h"}},
       1,
       true},
      {"a file met first under a name that gets no node",
       {{"main.c",
         "#include \"g.inc\"\n#include \"./g.inc\"\n#include \"g.h\"\n#include "
         "\"./g.h\"\n"},
        {"g.inc", decl + "#include \"x.h\"\n"},
        {"x.h", "var x;\n"}},
       {{"g.h", "g.inc"}},
       1},
      {"a file that includes itself under a growing name",
       {{"main.c", "#include \"self.h\"\n"}, {"self.h", "#include \".\\self.h\"\n" + decl}},
       {},
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempFolder folder;
    for (const auto& [name, text] : c.files) folder.write(name, text);
    for (const auto& [name, target] : c.links)
      ASSERT_EQ(::symlink(target.c_str(), (folder / name).c_str()), 0);
    for (bool ignoreHeaderFunctions : {true, false}) {
      if (!ignoreHeaderFunctions && !c.headerAndCode) continue;  // the setting changes nothing
      SCOPED_TRACE(ignoreHeaderFunctions ? "header functions ignored" : "header functions taken");
      const Seen off = scanWith(folder, false, ignoreHeaderFunctions);
      const Seen on = scanWith(folder, true, ignoreHeaderFunctions);
      expectSame(on, off);
      EXPECT_LE(on.reads + c.readsSaved, off.reads);
    }
  }
}

// Rewrites a file in place, keeping its inode, and gives it a time of change of its own.
void rewriteInPlace(const std::string& path, const std::string& text, long seconds) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileReuse, AFileChangedBetweenTwoReadingsIsReadAgain) {
  // s.h is met under four paths; between two readings it changes.
  const std::string before = "var first; // before\n";
  struct Case {
    std::string_view name;
    int afterReading;  // the main file is reading 1, the .wdl file none
    std::function<void(const testing::TempFolder&)> change;
    std::string_view changed;  // a text of the changed file
  };
  const Case cases[] = {
      {"longer, after its first reading", 2,
       [](const testing::TempFolder& f) {
         rewriteInPlace(f / "s.h", "var first; // after, longer\n", 2000000000);
       },
       "after, longer"},
      {"longer, after its second reading", 3,
       [](const testing::TempFolder& f) {
         rewriteInPlace(f / "s.h", "var first; // after, longer\n", 2000000000);
       },
       "after, longer"},
      {"the same size, another time of change", 3,
       [](const testing::TempFolder& f) {
         rewriteInPlace(f / "s.h", "var later; // after\n", 2000000000);
       },
       "// after"},
      {"replaced by a new file under its name", 3,
       [](const testing::TempFolder& f) {
         platform::RealDisk().writeFile(f / "s.h", "var other; // new file\n");
       },
       "// new file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seen seen[2];
    testing::TempFolder folder;
    for (bool reuse : {false, true}) {
      ::unlink((folder / "s.h").c_str());
      folder.write("main.c",
                   "#include \"s.h\"\n#include \"./s.h\"\n#include \"././s.h\"\n#include "
                   "\"./././s.h\"\n");
      folder.write("s.h", before);
      rewriteInPlace(folder / "s.h", before, 1000000000);
      seen[reuse] = scanWith(folder, reuse, true, [&](int reading) {
        if (reading == c.afterReading) c.change(folder);
      });
    }
    expectSame(seen[true], seen[false]);
    EXPECT_NE(seen[true].tree.find(c.changed), std::string::npos);
    EXPECT_NE(seen[true].tree.find("before"), std::string::npos);
  }
}

TEST(FileReuse, ADiskThatKnowsNoTimesIsAlwaysRead) {
  // A disk that gives identities alone (as a fake does) never has a file taken as unchanged.
  class PlainDisk : public WatchedDisk {
   public:
    std::optional<platform::FileStamp> fileStamp(std::string_view path) override {
      return Disk::fileStamp(path);
    }
  };
  ScanFixture f;
  f.write("main.c", "#include \"s.h\"\n#include \"./s.h\"\n#include \"././s.h\"\n");
  f.write("s.h", "var s;\n");
  PlainDisk disk;
  ScanContext ctx{f.tree, f.state, f.settings, f.prompts, disk};
  ctx.reuseFiles = true;
  f.settings.mainFile = f.folder / "main.c";
  ASSERT_EQ(scanProject(ctx), ScanOutcome::Completed);
  EXPECT_EQ(disk.reads, 4);
  EXPECT_EQ(f.state.statistics.variables, 3);
}

}  // namespace
}  // namespace tarsel::scan

#endif  // _WIN32
