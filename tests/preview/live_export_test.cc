// How many exports each way of saving a file causes, and that the folder then holds exactly what a
// plain export writes; what an export is recorded to have read; the line printed per export.
#include "preview/live_export.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "preview/preview_fixture.h"
#include "support/system_reasons.h"

namespace tarsel::preview {
namespace {

using namespace std::chrono_literals;

// A file renamed over another, and a file's time set to now, as editors and `touch` do it.
#ifdef _WIN32
// rename() on Windows refuses to replace a file: editors use the system's replacing move.
int renameFile(const char* from, const char* to) {
  return ::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 0 : -1;
}
int touchFile(const char* path) {
  std::error_code ec;
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  return ec ? -1 : 0;
}
#else
int renameFile(const char* from, const char* to) {
  return ::rename(from, to);
}
int touchFile(const char* path) {
  return ::utimensat(AT_FDCWD, path, nullptr, 0);
}
#endif

// Long enough for every event of a change already made to arrive and settle, short enough to
// keep the table quick: the changes are all made before the watch is asked.
constexpr auto kQuiet = 400ms;

struct SavePattern {
  std::string name;
  std::function<void(const testing::TempFolder&)> save;
  int exports;
};

void renameOver(const testing::TempFolder& t, const std::string& temp, const std::string& to) {
  t.write(temp, "// Helpers\nfunction help() { // helps a lot\n}\n");
  ASSERT_EQ(renameFile((t / temp).c_str(), (t / to).c_str()), 0);
}

const SavePattern kPatterns[] = {
    {"write in place",
     [](const auto& t) { t.write("game/a.h", "// Helpers\nfunction help() { // helps more\n}\n"); },
     1},
    {"temporary file renamed over",
     [](const auto& t) { renameOver(t, "game/a.h.tmp", "game/a.h"); }, 1},
    {"delete and re-create",
     [](const auto& t) {
       ASSERT_EQ(::unlink((t / "game/a.h").c_str()), 0);
       t.write("game/a.h", "// Helpers\nfunction helper() { // renamed\n}\n");
     },
     1},
    {"touch only", [](const auto& t) { ASSERT_EQ(touchFile((t / "game/a.h").c_str()), 0); }, 0},
    {"same bytes saved again",
     [](const auto& t) { t.write("game/a.h", "// Helpers\nfunction help() { // helps\n}\n"); }, 0},
    {"a new file included (script saved first)",
     [](const auto& t) {
       t.write("game/main.c",
               "// The game\n#include \"a.h\"\n#include \"missing.h\"\n#include \"b.h\"\n"
               "function main() { // starts it\n}\n");
       t.write("game/b.h", "var b; // new\n");
     },
     1},
    {"an editor's swap file appearing",
     [](const auto& t) {
       t.write("game/.a.h.swp", "swap");
       t.write("game/a.h~", "backup");
       t.write("game/4913", "");
       ASSERT_EQ(::unlink((t / "game/4913").c_str()), 0);
     },
     0},
    {"the missing include appears",
     [](const auto& t) { t.write("game/missing.h", "var m; // m\n"); }, 1},
    {"the missing include appears, spelled in another case",
     [](const auto& t) { t.write("game/MISSING.H", "var m; // m\n"); }, 1},
    {"a file nobody reads", [](const auto& t) { t.write("game/notes.txt", "later"); }, 0},
    {"the description file edited", [](const auto& t) { t.write("text/about.txt", "Changed.\n"); },
     1},
    {"the .wdl file created", [](const auto& t) { t.write("game/main.wdl", "path \"lib\";\n"); },
     1},
    {"a template picture changed", [](const auto& t) { t.write("tpl/img/new.png", "png"); }, 1},
    {"the stylesheet replaced through a rename",
     [](const auto& t) {
       t.write("tpl/doc.css.new", "body { color: red; }\n");
       ASSERT_EQ(renameFile((t / "tpl/doc.css.new").c_str(), (t / "tpl/doc.css").c_str()), 0);
     },
     1},
};

// Counts the exports that follow until the watch has been quiet for a while.
int exportsAfter(LiveExport& live) {
  int exports = 0;
  while (auto report = live.next(kQuiet)) {
    EXPECT_TRUE(report->ok) << report->messages;
    ++exports;
  }
  return exports;
}

class SavePatterns : public ::testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<platform::FolderWatch> makeWatch() {
    return GetParam() ? platform::makeFolderWatch() : platform::makePollingFolderWatch(20ms);
  }
};

TEST_P(SavePatterns, EachCausesItsNumberOfExportsAndLeavesAPlainExport) {
  for (const SavePattern& pattern : kPatterns) {
    SCOPED_TRACE(pattern.name);
    PreviewProject p;
    platform::RealDisk disk;
    auto watch = makeWatch();
    LiveExport live(p.job(), p.options(), disk, *watch);
    ASSERT_TRUE(live.exportNow().ok);
    pattern.save(p.t);
    EXPECT_EQ(exportsAfter(live), pattern.exports);
    EXPECT_EQ(PreviewProject::filesIn(p.t / "site"), p.plainExport());
  }
}

INSTANTIATE_TEST_SUITE_P(KernelAndPolling, SavePatterns, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Kernel" : "Polling"; });

TEST(LiveExport, RecordsWhatTheExportReadOrLookedForButNotItsOwnFolder) {
  PreviewProject p;
  p.t.write("game/main.wdl", "path \"lib\";\n");
  platform::RealDisk disk;
  RecordingDisk recording(disk, {p.t / "site"});
  std::ostringstream messages;
  ASSERT_TRUE(p.job()(recording, messages)) << messages.str();
  const std::vector<Question> questions = recording.takeQuestions();
  auto asked = [&](Question::Kind kind, const std::string& path) {
    return std::any_of(questions.begin(), questions.end(),
                       [&](const Question& q) { return q.kind == kind && q.path == path; });
  };
  struct Row {
    Question::Kind kind;
    std::string path;
  };
  const Row rows[] = {
      {Question::Kind::Read, p.t / "game/main.c"},   {Question::Kind::Read, p.t / "game/a.h"},
      {Question::Kind::Read, p.t / "game/main.wdl"}, {Question::Kind::Read, p.t / "text/about.txt"},
      {Question::Kind::Read, p.t / "tpl/doc.css"},   {Question::Kind::Tree, p.t / "tpl/img"}};
  for (const Row& row : rows) EXPECT_TRUE(asked(row.kind, row.path)) << row.path;
  // The missing include was looked for, beside the main file and in the .wdl's folder.
  EXPECT_TRUE(std::any_of(questions.begin(), questions.end(), [&](const Question& q) {
    return q.path.find("missing.h") != std::string::npos && q.answer == "0";
  }));
  for (const Question& q : questions)
    EXPECT_EQ(q.path.find(p.t / "site"), std::string::npos) << q.path;
  // Asked again with nothing changed, every answer is the same.
  for (const Question& q : questions) EXPECT_EQ(q.askAgain(disk), q.answer) << q.path;
}

TEST(LiveExport, AFailedExportIsReportedAndTheWatchGoesOn) {
  PreviewProject p;
  platform::RealDisk disk;
  auto watch = platform::makeFolderWatch();
  LiveExport live(p.job(), p.options(), disk, *watch);
  ASSERT_TRUE(live.exportNow().ok);
  const auto before = PreviewProject::filesIn(p.t / "site");
  // A folder where the description file was: it cannot be read.
  ASSERT_EQ(::unlink((p.t / "text/about.txt").c_str()), 0);
  p.t.makeFolder("text/about.txt");
  auto failed = live.next(kQuiet);
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->ok);
  EXPECT_EQ(
      testing::asPinned(failed->messages),
      testing::asPinned("Cannot read file \"" + (p.t / "text/about.txt") + "\": Is a directory\n"));
  EXPECT_EQ(PreviewProject::filesIn(p.t / "site"), before);
  EXPECT_EQ(testing::asPinned(describe(*failed, "site")),
            testing::asPinned("tarseldoc: \"" + (p.t / "text/about.txt") +
                              "\" changed: the export failed after " +
                              std::to_string(failed->took.count()) + " ms\n  Cannot read file \"" +
                              (p.t / "text/about.txt") + "\": Is a directory\n"));
  // Mended, it exports again.
  std::filesystem::remove(p.t / "text/about.txt");
  p.t.write("text/about.txt", "Back again.\n");
  auto good = live.next(kQuiet);
  ASSERT_TRUE(good);
  EXPECT_TRUE(good->ok) << good->messages;
  EXPECT_TRUE(good->siteChanged);
  EXPECT_EQ(PreviewProject::filesIn(p.t / "site"), p.plainExport());
}

TEST(LiveExport, AJobThatThrowsIsAFailedExportAndTheWatchGoesOn) {
  // The window's preview runs its own job, in which more than a file can fail; what escaped it
  // would end the program with the window's unsaved work.
  const struct {
    const char* name;
    std::function<void()> fail;
    const char* message;
  } rows[] = {
      {"a library's exception", [] { throw std::length_error("ProjectTree: too many nodes"); },
       "The export stopped: ProjectTree: too many nodes\n"},
      {"anything else", [] { throw 42; }, "The export stopped on an unknown error\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PreviewProject p;
    platform::RealDisk disk;
    auto watch = platform::makeFolderWatch();
    bool fail = true;
    const ExportJob plain = p.job();
    LiveExport live(
        [&](platform::Disk& d, std::ostream& messages) {
          if (fail) row.fail();
          return plain(d, messages);
        },
        p.options(), disk, *watch);
    const ExportReport failed = live.exportNow();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messages, row.message);
    fail = false;
    live.exportSoon("Headline");
    auto good = live.next(kQuiet);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->ok) << good->messages;
  }
}

TEST(LiveExport, StopEndsAWaitAtOnce) {
  PreviewProject p;
  platform::RealDisk disk;
  auto watch = platform::makeFolderWatch();
  LiveExport live(p.job(), p.options(), disk, *watch);
  ASSERT_TRUE(live.exportNow().ok);
  live.stop();  // before the wait: it must not be lost
  EXPECT_FALSE(live.next());
  EXPECT_TRUE(live.stopped());
}

TEST(LiveExport, RequestsCloseTogetherGiveOneExport) {
  // The window asks for an export on every keystroke; a burst of them is one export.
  PreviewProject p;
  platform::RealDisk disk;
  auto watch = platform::makeFolderWatch();
  LiveExport live(p.job(), p.options(), disk, *watch);
  ASSERT_TRUE(live.exportNow().ok);
  for (const char* reason : {"Headline", "Headline", "Footline"}) live.exportSoon(reason);
  auto report = live.next(kQuiet);
  ASSERT_TRUE(report);
  EXPECT_EQ(report->changed, (std::vector<std::string>{"Headline", "Footline"}));
  EXPECT_FALSE(live.next(kQuiet));
}

TEST(LiveExport, TheLinePerExportSaysWhatChangedAndHowLongItTook) {
  struct Row {
    ExportReport report;
    std::string line;
  };
  const Row rows[] = {
      {{true, "", 12ms, {}, true}, "tarseldoc: exported into \"site\" in 12 ms\n"},
      {{true, "Include file not found: x.h\n", 3ms, {"a.h"}, true},
       "tarseldoc: \"a.h\" changed: exported into \"site\" in 3 ms\n  Include file not found: "
       "x.h\n"},
      {{true, "", 4ms, {"a.h", "b.h", "c.h"}, false},
       "tarseldoc: \"a.h\" and 2 more changed: exported into \"site\" in 4 ms (no page changed)\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(describe(row.report, "site"), row.line);
}

}  // namespace
}  // namespace tarsel::preview
