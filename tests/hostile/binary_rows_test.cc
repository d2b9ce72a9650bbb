// Hostile rows: files that are not text at all, named as the main file or included.
#include <gtest/gtest.h>

#include <string>

#include "hostile_support.h"
#include "scan/scan_fixture.h"

namespace tarsel::hostile {
namespace {

using scan::ScanFixture;
using scan::ScanOutcome;

// The number of lines the rules give: the text ends at the first NUL; CR LF, lone CR and lone
// LF each end a line; a last line without a break still counts.
int linesOf(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\0'));
  int lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (text[i] == '\r' || text[i] == '\n') ++lines;
  }
  if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++lines;
  return lines;
}

// The start of a 2x1 bitmap picture: its header holds NUL bytes early on.
std::string bitmapBytes() {
  const unsigned char bytes[] = {'B',  'M', 0x3e, 0, 0, 0, 0,    0,    0,    0, 0x36, 0, 0, 0,
                                 0x28, 0,   0,    0, 2, 0, 0,    0,    1,    0, 0,    0, 1, 0,
                                 0x18, 0,   0,    0, 0, 0, 0xff, 0xff, 0xff, 0, 0,    0, 0, 0};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Input: the program's own executable named as the main file.
// Must: a complete scan, no crash; the lines before the first NUL are counted and nothing after
// it is read.
TEST(HostileBinary, AnExecutableAsTheMainFile) {
  ScanFixture f;
  const std::string program = testing::readFile(TARSELDOC_EXE);
  f.write("game.c", program);
  ASSERT_EQ(f.scan("game.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.state.statistics.lines, linesOf(program));
  EXPECT_EQ(f.code(), std::vector<std::string>{"game.c"});
}

// Input: main.c includes a picture saved as logo.h, the bundled logo as art.h, and an
// executable as tool.c. Must: each gets its node and its lines before the first NUL counted;
// no crash, no message.
TEST(HostileBinary, PicturesAndAnExecutableIncluded) {
  ScanFixture f;
  const std::string logo =
      testing::readFile(std::string(TARSEL_SOURCE_DIR) + "/examples/starfall/logo.png");
  const std::string program = testing::readFile(TARSELDOC_EXE);
  f.write("main.c", "#include \"logo.h\"\n#include \"art.h\"\n#include \"tool.c\"\n");
  f.write("logo.h", bitmapBytes());
  f.write("art.h", logo);
  f.write("tool.c", program);
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.headers(), (std::vector<std::string>{"logo.h", "art.h"}));
  EXPECT_EQ(f.code(), (std::vector<std::string>{"main.c", "tool.c"}));
  EXPECT_EQ(f.state.statistics.lines,
            3 + linesOf(bitmapBytes()) + linesOf(logo) + linesOf(program));
  EXPECT_TRUE(f.prompts.messages.empty());
}

// Input: a file whose text holds declarations and directives on both sides of a NUL byte.
// Must: only what stands before the NUL is taken: one variable, one include followed, and the
// include after the NUL neither followed nor reported.
TEST(HostileBinary, NothingAfterTheFirstNulIsRead) {
  ScanFixture f;
  f.write("main.c", std::string("var before = 1; // kept\r\n#include \"seen.h\"\r\nvar cut") +
                        '\0' + "\r\nvar after = 2;\r\n#include \"hidden.h\"\r\n");
  f.write("seen.h", "");
  ASSERT_EQ(f.scan("main.c"), ScanOutcome::Completed);
  EXPECT_EQ(f.state.statistics.variables, 2);  // "before" and the cut-off "var cut"
  EXPECT_EQ(f.state.statistics.lines, 3);
  EXPECT_EQ(f.headers(), std::vector<std::string>{"seen.h"});
  EXPECT_TRUE(f.prompts.messages.empty());
}

// Input: an executable as the main file, through the command line. Must: exit 0, counts printed.
TEST(HostileBinary, AnExecutableThroughTheCommandLine) {
  testing::TempFolder folder;
  const std::string program = testing::readFile(TARSELDOC_EXE);
  folder.write("game.c", program);
  const ProcessResult r = runTarseldoc({"scan", folder / "game.c", "--wdl", "no"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Lines: " + std::to_string(linesOf(program)) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace tarsel::hostile
