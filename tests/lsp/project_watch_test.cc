// The server's own watch: a script changed in a watched folder raises the flag once, with the
// system's watch and with the polling one.
#include "lsp/project_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/temp_folder.h"

namespace tarsel::testing {
namespace {

// Waits a while for the flag; false when it did not come.
bool changeSeen(lsp::ProjectWatch& watch) {
  for (int i = 0; i < 50; ++i) {
    if (watch.takeChanged()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(ProjectWatch, AScriptChangedInAWatchedFolderIsSeen) {
  for (const bool polling : {false, true}) {
    SCOPED_TRACE(polling ? "polling" : "the system's watch");
    TempFolder t;
    t.write("game.c", "var a;\n");
    lsp::ProjectWatch watch(polling
                                ? platform::makePollingFolderWatch(std::chrono::milliseconds(20))
                                : platform::makeFolderWatch());
    watch.watch({t.path()});
    // The watch starts in its own thread: a change is made until one is seen, for as long as a
    // slow machine may need.
    bool seen = false;
    for (int i = 0; i < 60 && !seen; ++i) {
      t.write("game.c", "var a" + std::to_string(i) + ";\n");
      seen = changeSeen(watch);
    }
    EXPECT_TRUE(seen);
  }
}

}  // namespace
}  // namespace tarsel::testing
