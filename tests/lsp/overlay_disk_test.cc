// The overlay of the editor's buffers over the disk: a scan through it looks at each file no more
// often than a scan of the disk itself, buffers still stand for their files under every
// spelling, and what it learnt of the disk is learnt again after a refresh.
#include "lsp/overlay_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "lsp/script_project.h"
#include "support/temp_folder.h"

namespace tarsel::testing {
namespace {

// A real disk that counts every question about a file: whether it is one, its identity, its
// stamp and its bytes.
class LookCountingDisk : public platform::RealDisk {
 public:
  bool isFile(std::string_view path) override {
    ++looks;
    return RealDisk::isFile(path);
  }
  std::optional<std::string> fileIdentity(std::string_view path) override {
    ++looks;
    return RealDisk::fileIdentity(path);
  }
  std::optional<platform::FileStamp> fileStamp(std::string_view path) override {
    ++looks;
    return RealDisk::fileStamp(path);
  }
  std::string readStart(std::string_view path, std::size_t limit) override {
    ++looks;
    return RealDisk::readStart(path, limit);
  }
  int looks = 0;
};

// main.c reaches ai/patrol.h as "AI\Patrol.h", meets a.h under two paths and misses one file.
class OverlayScan : public ::testing::Test {
 protected:
  OverlayScan() {
    t.write("main.c",
            "#include \"AI\\Patrol.h\"\n#include \"a.h\"\n#include \"missing.h\"\nvar lives;\n");
    t.write("ai/patrol.h", "#include \"..\\a.h\"\nvar patrol_speed = 5; // on the disk\n");
    t.write("a.h", "#include \"a.h\"\nvar shared = 1; // in a.h\n");
    setup.main = t / "main.c";
  }
  std::vector<std::string> comments(const lsp::ScannedProject& scanned, std::string_view name) {
    std::vector<std::string> found;
    for (const lsp::IndexedDeclaration* d : scanned.index.named(name))
      found.emplace_back(d->comment);
    return found;
  }

  TempFolder t;
  lsp::ProjectSetup setup;
};

TEST_F(OverlayScan, LooksAtEachFileNoMoreOftenThanAScanOfTheDisk) {
  LookCountingDisk direct;
  const auto plain = lsp::scanScripts(direct, setup);
  ASSERT_EQ(comments(*plain, "patrol_speed"), std::vector<std::string>{"// on the disk"});
  struct Row {
    const char* buffer;  // relative to the folder; none: no buffer open
    const char* patrolComment;
  };
  for (const Row& row : {Row{nullptr, "// on the disk"}, Row{"ai/patrol.h", "// typed"},
                         Row{"AI/Patrol.h", "// typed"}, Row{"main.c", "// on the disk"}}) {
    SCOPED_TRACE(row.buffer ? row.buffer : "no buffer");
    LookCountingDisk below;
    lsp::OverlayDisk overlay(below);
    if (row.buffer) {
      const std::string text = std::string(row.buffer) == "main.c"
                                   ? readFile(t / "main.c")
                                   : "var patrol_speed = 6; // typed\n";
      overlay.put(t / row.buffer, text);
    }
    below.looks = 0;
    const auto scanned = lsp::scanScripts(overlay, setup);
    EXPECT_LE(below.looks, direct.looks);
    EXPECT_EQ(comments(*scanned, "patrol_speed"), std::vector<std::string>{row.patrolComment});
  }
}

TEST_F(OverlayScan, WhatItLearntOfTheDiskIsLearntAgainAfterARefresh) {
  platform::RealDisk below;
  lsp::OverlayDisk overlay(below);
  // A buffer makes it ask for identities.
  overlay.put(t / "main.c", "#include \"a.h\"\nvar typed;\n");
  const std::string made = t / "made.h";
  const std::string removed = t / "a.h";
  ASSERT_FALSE(overlay.fileIdentity(made));
  ASSERT_TRUE(overlay.fileIdentity(removed));
  t.write("made.h", "var made;\n");
  std::filesystem::remove(removed);
  overlay.refresh();
  EXPECT_TRUE(overlay.fileIdentity(made));
  EXPECT_TRUE(overlay.isFile(made));
  EXPECT_FALSE(overlay.fileIdentity(removed));
  EXPECT_FALSE(overlay.isFile(removed));
  // A scan forgets as a refresh does.
  t.write("a.h", "var shared = 2; // back again\n");
  EXPECT_EQ(comments(*lsp::scanScripts(overlay, setup), "shared"),
            std::vector<std::string>{"// back again"});
}

// The names and comments outlive the scan's tree; a name has its declarations in the order the
// scan met them, each file once however many paths lead to it.
TEST_F(OverlayScan, TheIndexKeepsEveryDeclarationOfANameInTheScansOrder) {
  t.write("main.c",
          "#include \"b.h\"\n#include \"B.H\"\n#include \"c.h\"\n"
          "var twice = 1; // in main\nvar shared = 1; // in main too\n");
  t.write("b.h", "var twice = 2; // in b\n");
  t.write("c.h", "var twice = 3; // in c\n");
  platform::RealDisk disk;
  const auto scanned = lsp::scanScripts(disk, setup);
  EXPECT_EQ(comments(*scanned, "twice"),
            (std::vector<std::string>{"// in main", "// in b", "// in c"}));
  EXPECT_EQ(comments(*scanned, "shared"), std::vector<std::string>{"// in main too"});
  EXPECT_TRUE(comments(*scanned, "twic").empty());
  EXPECT_TRUE(comments(*scanned, "").empty());
}

}  // namespace
}  // namespace tarsel::testing
