// The progress display of the command line: one line that fits the terminal, rewritten in place
// and wiped at the end or before a message, and none at all when standard error is no terminal.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/scan_command.h"
#include "support/recording_prompts.h"

namespace tarsel::cli {
namespace {

TEST(ProgressLine, TheTextFitsOneLine) {
  const std::string longPath = "/projects/" + std::string(100, 'x') + "/end.h";
  struct Case {
    std::int64_t files, lines;
    std::string file;
    std::string text;
  } cases[] = {
      {1, 1, "main.c", "1 file, 1 line: main.c"},
      {12, 3400, "/p/a.h", "12 files, 3400 lines: /p/a.h"},
      {3, 0, "/site/index.html", "3 files, /site/index.html"},  // pages have no lines
      {7, 10, longPath,
       "7 files, 10 lines: ..." + longPath.substr(longPath.size() - (ProgressLine::kWidth - 22))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressLine::text(c.files, c.lines, c.file), c.text);
    EXPECT_LE(ProgressLine::text(c.files, c.lines, c.file).size(), ProgressLine::kWidth);
  }
}

TEST(ProgressLine, ShownInPlaceAndWipedBeforeMessagesAndAtTheEnd) {
  std::ostringstream err;
  testing::RecordingPrompts recorded;
  {
    ProgressLine line(err);
    PromptsBesideProgress prompts(recorded, &line);
    line.step("/p/main.c", 20);
    EXPECT_EQ(err.str(), "\r1 file, 20 lines: /p/main.c");
    err.str("");
    prompts.inform("/p/x.h was not found! The file will be added anyway!");
    // Wiped: as many blanks as were shown, and back to the line's start.
    EXPECT_EQ(err.str(), "\r" + std::string(27, ' ') + "\r");
    EXPECT_EQ(recorded.messages.size(), 1u);
    err.str("");
    line.step("/p/a.h", 5);  // within a tenth of a second: not shown again
    EXPECT_EQ(err.str(), "");
  }
  EXPECT_EQ(err.str(), "");  // nothing shown, nothing to wipe
}

TEST(ProgressLine, NeverOnAStreamThatIsNotTheProgramsOwn) {
  std::ostringstream err;
  EXPECT_FALSE(showsProgress(err));
}

}  // namespace
}  // namespace tarsel::cli
