// The folder watches, the system's own and the polling one, each held to the same rules: a change
// is told with its folder and name, a wake is never lost, a folder watched no longer is quiet,
// and a folder that goes away is told as a change to the whole folder.
#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temp_folder.h"

namespace tarsel::platform {
namespace {

using namespace std::chrono_literals;
using tarsel::testing::TempFolder;

// The name becomes the last part of the generated test name, so it may hold only letters, digits
// and underscores. make gives each test a watch of its own.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<FolderWatch>()> make;
};

const Kind kKinds[] = {
    {"System", [] { return makeFolderWatch(); }},
    {"Polling", [] { return makePollingFolderWatch(20ms); }},
};

// Holds both kinds of watch to the same tests. An answer may name the changed entry or set
// everything, so the tests that expect a change accept either.
class FolderWatches : public ::testing::TestWithParam<Kind> {
 protected:
  // Every change told within `within`, gathered over as many waits as it takes.
  static FolderWatch::Changes gather(FolderWatch& watch, std::chrono::milliseconds within) {
    FolderWatch::Changes all;
    const auto end = std::chrono::steady_clock::now() + within;
    // Keeps waiting until the time is up even after a change has come, because one write may be
    // told in several answers. Entries and flags add up across them.
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      // The cast rounds down, so a rest below one millisecond counts as 0 and ends the loop.
      if (left <= 0ms) return all;
      FolderWatch::Changes some = watch.wait(left);
      all.entries.insert(some.entries.begin(), some.entries.end());
      all.everything = all.everything || some.everything;
      all.woken = all.woken || some.woken;
    }
  }
  // Folders are compared as text with those in the answers, so trailing separators are taken off
  // first.
  static std::string folder(const TempFolder& t, const char* name) {
    std::string path = t.makeFolder(name);
    while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
  }
};

TEST_P(FolderWatches, AChangeIsToldWithItsFolderAndName) {
  TempFolder t;
  const std::string a = folder(t, "a");
  auto watch = GetParam().make();
  // watch returns the folders it really watches, and the missing one is left out without an error.
  ASSERT_EQ(watch->watch({a, t / "missing"}), std::vector<std::string>{a});
  t.write("a/one.h", "1");
  const FolderWatch::Changes changes = gather(*watch, 500ms);
  EXPECT_TRUE(changes.entries.count({a, "one.h"}) || changes.everything);
  for (const auto& [where, name] : changes.entries) EXPECT_EQ(where, a) << name;
}

TEST_P(FolderWatches, NothingChangedIsAnEmptyAnswerOnceTheTimeIsUp) {
  TempFolder t;
  auto watch = GetParam().make();
  watch->watch({folder(t, "a")});
  const FolderWatch::Changes changes = watch->wait(100ms);
  EXPECT_FALSE(changes.any());
  EXPECT_FALSE(changes.woken);
}

TEST_P(FolderWatches, AWakeBeforeTheWaitIsNotLost) {
  TempFolder t;
  auto watch = GetParam().make();
  watch->watch({folder(t, "a")});
  watch->wake();
  // The ten seconds are an upper bound: a wake that is remembered ends the wait early, a lost one
  // would use them up and answer false.
  EXPECT_TRUE(watch->wait(10s).woken);
  // Taken once: the next wait runs its time.
  EXPECT_FALSE(watch->wait(50ms).woken);
}

TEST_P(FolderWatches, AFolderWatchedNoLongerIsQuiet) {
  TempFolder t;
  const std::string a = folder(t, "a");
  const std::string b = folder(t, "b");
  auto watch = GetParam().make();
  watch->watch({a});
  // A second call replaces the watched folders instead of adding to them.
  watch->watch({b});
  t.write("a/one.h", "1");
  EXPECT_FALSE(gather(*watch, 300ms).any());
  t.write("b/two.h", "2");
  const FolderWatch::Changes changes = gather(*watch, 500ms);
  EXPECT_TRUE(changes.entries.count({b, "two.h"}) || changes.everything);
  EXPECT_FALSE(changes.entries.count({a, "one.h"}));
}

TEST_P(FolderWatches, AFolderThatGoesAwayIsAChangeToAllOfIt) {
  TempFolder t;
  const std::string a = folder(t, "a");
  t.write("a/one.h", "1");
  auto watch = GetParam().make();
  watch->watch({a});
  std::filesystem::remove_all(a);
  const FolderWatch::Changes changes = gather(*watch, 500ms);
  // remove_all deletes one.h before its folder, so the answer may name the file, the folder with
  // an empty name, or everything.
  EXPECT_TRUE(changes.entries.count({a, ""}) || changes.entries.count({a, "one.h"}) ||
              changes.everything);
}

#ifdef _WIN32
TEST_P(FolderWatches, ANameTheCodePageCannotHoldIsAChangeToAllOfTheFolder) {
  TempFolder t;
  const std::string a = folder(t, "a");
  auto watch = GetParam().make();
  watch->watch({a});
  // The path is built from wide characters because a narrow string could not carry this name.
  std::ofstream(std::filesystem::path(std::filesystem::path(a).wstring() + L"\\\u65E5\u672C.h"))
      << "x";
  const FolderWatch::Changes changes = gather(*watch, 500ms);
  EXPECT_TRUE(changes.entries.count({a, ""}) || changes.everything);
}
#endif

INSTANTIATE_TEST_SUITE_P(SystemAndPolling, FolderWatches, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarsel::platform
