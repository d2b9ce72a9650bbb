// Hostile rows: very large files. Reading, extracting and searching for directives must be
// linear: a quadratic step would not end within the row's time bound. Memory is checked, not
// time: the command line's peak resident memory must stay within a small multiple of the file.
#include <gtest/gtest.h>

#include <string>

#include "hostile_support.h"
#include "support/temp_folder.h"

namespace tarsel::hostile {
namespace {

constexpr long kBaseKb = 64 * 1024;  // the program, its libraries and its buffers

// The peak memory allowed for scanning a file of `bytes` bytes: the file is held a few times
// over while it is read, split into lines, cut into the tree and printed.
[[maybe_unused]] long allowedKb(std::size_t bytes, long times) {
  return kBaseKb + times * static_cast<long>(bytes / 1024);
}

void expectMemoryWithin(const ProcessResult& r, std::size_t bytes, long times) {
#ifdef TARSEL_SANITIZED
  (void)r, (void)bytes, (void)times;  // the sanitizers' shadow memory says nothing about ours
#else
  EXPECT_LE(r.maxRssKb, allowedKb(bytes, times))
      << "peak memory " << r.maxRssKb / 1024 << " MB for a file of " << bytes / (1024 * 1024)
      << " MB";
#endif
}

// Input: main.c of 50 MB in one line, a variable whose value and comment are 25 MB each, with
// "#include" and delimiters scattered through it. Must: one line counted, the variable with its
// value and comment, no crash; memory within 8 times the file.
TEST(HostileSize, A50MegabyteFileInOneLine) {
  testing::TempFolder folder;
  const std::size_t half = 25u * 1024 * 1024;
  std::string line = "var huge = ";
  line.reserve(2 * half + 64);
  // Directive-like text that never closes: every search must still move on.
  while (line.size() < half) line += "#include <#include #include ( = ";
  line += "; //";
  while (line.size() < 2 * half) line += "comment #include \" ; = ( ";
  folder.write("main.c", line);
  const ProcessResult r = runTarseldoc({"scan", folder / "main.c", "--wdl", "no"});
  ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
  EXPECT_NE(r.out.find("Variables: 1\nStrings: 0\nTexts: 0\nViews: 0\nLines: 1\n"),
            std::string::npos);
  expectMemoryWithin(r, line.size(), 8);
}

// Input: main.c of 2 million short lines: code, comments, a declaration every tenth line and a
// directive every thousandth line naming a file that is not there. Must: every line counted,
// every declaration found, each missing file reported once; memory within 12 times the file,
// the tree's nodes included.
TEST(HostileSize, TwoMillionShortLines) {
  testing::TempFolder folder;
  constexpr int n = 2000000;
  std::string text;
  text.reserve(static_cast<std::size_t>(n) * 16);
  int declarations = 0, directives = 0;
  for (int i = 0; i < n; ++i) {
    if (i % 1000 == 999) {
      text += "#include \"m" + std::to_string(i) + ".h\"\n";
      ++directives;
    } else if (i % 10 == 0) {
      text += "var v = 1; // c\n";
      ++declarations;
    } else {
      text += i % 2 ? "x = x + 1;\n" : "// note\n";
    }
  }
  folder.write("main.c", text);
  const ProcessResult r = runTarseldoc({"scan", folder / "main.c", "--wdl", "no"});
  ASSERT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
  EXPECT_NE(r.out.find("Header files: " + std::to_string(directives) + "\n"), std::string::npos);
  EXPECT_NE(r.out.find("Variables: " + std::to_string(declarations) + "\n"), std::string::npos);
  EXPECT_NE(r.out.find("Lines: " + std::to_string(n) + "\n"), std::string::npos);
  std::size_t reported = 0;
  for (std::size_t at = 0; (at = r.err.find(" was not found!", at)) != std::string::npos; ++at)
    ++reported;
  EXPECT_EQ(reported, static_cast<std::size_t>(directives));
  expectMemoryWithin(r, text.size(), 12);
}

}  // namespace
}  // namespace tarsel::hostile
