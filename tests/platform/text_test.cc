#include "platform/text.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/line_list.h"
#include "platform/path.h"

namespace tarsel::platform {
namespace {

TEST(TextRules, PosCountsFromOneAndAnswersZeroForEmptyTexts) {
  EXPECT_EQ(pos("=", "a = b = c"), 3u);
  EXPECT_EQ(pos("//", "x // y // z"), 3u);
  EXPECT_EQ(pos("(", "no parenthesis"), 0u);
  EXPECT_EQ(pos("", "text"), 0u);
  EXPECT_EQ(pos("x", ""), 0u);
}

TEST(TextRules, CopyClampsItsStartAndCount) {
  struct Case {
    std::ptrdiff_t from, count;
    std::string_view expected;
  } cases[] = {
      {1, 3, "abc"}, {0, 2, "ab"}, {-5, 2, "ab"}, {4, 10, "def"},
      {7, 1, ""},    {3, 0, ""},   {3, -1, ""},   {6, 1, "f"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(copy("abcdef", c.from, c.count), c.expected) << c.from << "," << c.count;
}

TEST(TextRules, FindTextAgreesWithTheStandardSearch) {
  // Texts made of the needles' own bytes, so that near misses abound, at every start.
  std::mt19937 random(11);
  const std::string_view needles[] = {"#include", "#i", "##", "ii#", "#", ""};
  for (int round = 0; round < 400; ++round) {
    std::string text;
    const std::size_t length = random() % 120;
    while (text.size() < length) text += "#incl\0ude"[random() % 9];
    if (random() % 3 == 0) text.insert(random() % (text.size() + 1), "#include");
    for (std::string_view needle : needles)
      for (std::size_t from = 0; from <= text.size() + 1; ++from)
        ASSERT_EQ(findText(text, needle, from), std::string_view(text).find(needle, from))
            << testing::PrintToString(text) << " " << needle << " from " << from;
  }
}

TEST(TextRules, EscapeMarkupLeavesOnlyTextForAPage) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"plain \xE9 bytes", "plain \xE9 bytes"},
      {"a&b.h", "a&amp;b.h"},
      {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
      {"say \"&amp;\"", "say &quot;&amp;amp;&quot;"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(escapeMarkup(text), escaped) << text;
}

TEST(PathRules, FolderNameAndExtension) {
  struct Case {
    std::string_view path, folder, name, ext;
  } cases[] = {
      {"C:\\games\\demo\\main.c", "C:\\games\\demo\\", "main.c", ".c"},
      {"sub/x.h", "sub/", "x.h", ".h"},
      {"C:main.c", "C:", "main.c", ".c"},
      {"main", "", "main", ""},
      {"dir.v2\\file", "dir.v2\\", "file", ""},
      {"archive.tar.gz", "", "archive.tar.gz", ".gz"},
      {"a\\", "a\\", "", ""},
      {"UTIL.H", "", "UTIL.H", ".H"},
      {".\\self.h", ".\\", "self.h", ".h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(folderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(fileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(extension(c.path), c.ext) << c.path;
  }
  EXPECT_EQ(toDiskPath("sub\\inner\\x.h"), "sub/inner/x.h");
}

// Every spelling of one path that the scripts' file system takes for the same file gives one key.
TEST(PathRules, NormalPathsAndTheKeysOfFilesNotThere) {
  struct Case {
    std::string_view path, normal, key;
  } cases[] = {
      {"/p/sub\\gone.h", "/p/sub/gone.h", "/p/sub/gone.h"},
      {"/p/sub/./GONE.h", "/p/sub/GONE.h", "/p/sub/gone.h"},
      {"/p/lib/../lib/../gone.h", "/p/gone.h", "/p/gone.h"},
      {"lib//x/../a.h", "lib/a.h", "lib/a.h"},
      {"../../a.h", "../../a.h", "../../a.h"},
      {"C:\\Games\\..\\Main.c", "C:/Main.c", "c:/main.c"},
      {"\\\\server\\share\\A.h", "//server/share/A.h", "//server/share/a.h"},
      {"\xC9t\xE9.h", "\xC9t\xE9.h", "\xC9t\xE9.h"},  // ASCII letters only
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalPath(c.path), c.normal) << c.path;
    EXPECT_EQ(spellingKey(c.path), c.key) << c.path;
  }
}

TEST(LineList, SplitsAtEveryKindOfLineBreak) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"\r\r\n", {"", ""}},
      {"\n\r", {"", ""}},
      {"x\n\ny\n", {"x", "", "y"}},
      {std::string_view("ab\0cd\nef", 8), {"ab"}},
      {std::string_view("\0abc", 4), {}},
      // Already CR LF throughout, and near misses; lines longer than a word of eight bytes.
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\n\rb\r\n", {"a", "", "b"}},
      {"function fly_to(var x) { // up\r\nvar speed = 1234567; // q\nz\r\n",
       {"function fly_to(var x) { // up", "var speed = 1234567; // q", "z"}},
      {std::string_view("0123456789abcdef\r\n0123\0x\r\n", 26), {"0123456789abcdef", "0123"}},
  };
  for (const auto& c : cases) {
    // A string given away may be kept as it is when it already has the joined form.
    const LineList owned = LineList::fromBytes(std::string(c.bytes));
    EXPECT_EQ(owned.text(), LineList::fromBytes(c.bytes).text());
    ASSERT_EQ(owned.size(), c.lines.size());
    for (std::size_t i = 0; i < owned.size(); ++i) EXPECT_EQ(owned[i], c.lines[i]);
    const LineList list = LineList::fromBytes(c.bytes);
    ASSERT_EQ(list.size(), c.lines.size()) << testing::PrintToString(std::string(c.bytes));
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i], c.lines[i]);
      joined += std::string(c.lines[i]) + "\r\n";
    }
    EXPECT_EQ(list.text(), joined);
  }
}

// The line rules spelled out one byte at a time, to hold the fast splitting to.
std::vector<std::string> referenceLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      open = false;
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
      open = true;
    }
  }
  if (open) lines.push_back(line);
  return lines;
}

TEST(LineList, LongTextsSplitAsTheRulesSayWhereverTheBreaksFall) {
  // Breaks on both sides of every 16- and 64-byte boundary: mostly CR LF, so that the path that
  // keeps a text as it is gets taken too, with a stray CR, LF or NUL now and then.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const std::size_t length = random() % 300;
    const unsigned strays = random() % 4;
    while (bytes.size() < length) {
      const unsigned r = random() % 40;
      if (r < 6)
        bytes += "\r\n";
      else if (r == 6 && strays > 0)
        bytes += "\r\n\0"[random() % 3];
      else
        bytes += static_cast<char>('a' + r % 26);
    }
    if (random() % 2 && !bytes.empty()) bytes += "\r\n";
    const std::vector<std::string> expected = referenceLines(bytes);
    for (const LineList& list :
         {LineList::fromBytes(std::string_view(bytes)), LineList::fromBytes(std::string(bytes))}) {
      ASSERT_EQ(list.size(), expected.size()) << testing::PrintToString(bytes);
      std::string joined;
      for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_EQ(list[i], expected[i]) << testing::PrintToString(bytes);
        joined += expected[i] + "\r\n";
      }
      ASSERT_EQ(list.text(), joined);
    }
  }
}

TEST(LineList, LeadingLinesStopAtTheFirstLineWithoutThePrefix) {
  struct Case {
    std::string_view bytes;
    std::vector<std::string_view> lines;
  } cases[] = {
      {"// a\r\n//b\nvar x; // c\r\n// d\r\n", {"// a", "//b"}},
      {"// only", {"// only"}},
      {"\r\n// after an empty line", {}},
      {"/ / no\n// yes", {}},
      {"//a\r//b\r\r//c", {"//a", "//b"}},
      {std::string_view("//a\n//b\0//c\n", 13), {"//a", "//b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const LineList list = LineList::leadingLines(c.bytes, "//");
    ASSERT_EQ(list.size(), c.lines.size()) << testing::PrintToString(std::string(c.bytes));
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], c.lines[i]);
  }
}

TEST(LineList, TheStartOfATextTellsItsLeadingLinesOnceItHoldsTheirEnd) {
  // Every cut of each text: a start either gives the same lines as the whole text, or asks for
  // more. Asking is wrong only when the start already shows where the lines end.
  struct Case {
    std::string_view bytes;
    std::size_t enoughFrom;  // the shortest start that tells
  } cases[] = {
      {"// a\r\n//b\nvar x; // c\r\n// d\r\n", 11},
      {"// a\r\n\r\n// b", 7},  // the empty line ends them as soon as its CR is seen
      {"//a\r//b\r\r//c", 9},
      {std::string_view("//a\n//b\0//c\n", 13), 8},  // the NUL ends the text
      {"x// never", 1},
      {"/x", 2},
      {"//a\n/", 99},  // "/" might become "//": only the whole text tells
  };
  for (const auto& c : cases) {
    const LineList whole = LineList::leadingLines(c.bytes, "//");
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      const auto start = LineList::leadingLinesOfStart(c.bytes.substr(0, cut), "//");
      const std::string label =
          testing::PrintToString(std::string(c.bytes)) + " cut at " + std::to_string(cut);
      EXPECT_EQ(start.has_value(), cut >= c.enoughFrom) << label;
      if (start) {
        EXPECT_EQ(start->text(), whole.text()) << label;
      }
    }
  }
}

TEST(LineList, JoinPutsCrLfAfterEveryItem) {
  EXPECT_EQ(joinWithCrLf({}), "");
  EXPECT_EQ(joinWithCrLf({"a", "", "b\r\nc"}), "a\r\n\r\nb\r\nc\r\n");
}

// One rule for names in JSON and SVG: valid UTF-8 as it is, anything else as Windows-1252.
TEST(Text, NamesThatAreNotUtf8ReadAsWindows1252) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain.c", "plain.c"},
      {"caf\xC3\xA9.c", "caf\xC3\xA9.c"},                // UTF-8 already
      {"caf\xE9.c", "caf\xC3\xA9.c"},                    // e acute in Windows-1252
      {"\x80\x9F", "\xE2\x82\xAC\xC5\xB8"},              // the euro sign and Y diaeresis
      {"\x81\x8D", "\xC2\x81\xC2\x8D"},                  // undefined: the control of that number
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},      // mixed: every byte as Windows-1252
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                  // an overlong form is no UTF-8
      {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // nor is a surrogate
  };
  for (const auto& [bytes, utf8] : cases)
    EXPECT_EQ(toUtf8(bytes), utf8) << testing::PrintToString(std::string(bytes));
}

// A name stored as text finds its bytes again: every byte that is not UTF-8 comes back.
TEST(Text, Windows1252BytesUndoToUtf8) {
  for (std::string_view bytes : {"caf\xE9.c", "\x80\x9F", "\x81\x8D\x8F\x90\x9D", "\xFF\xA0 x"})
    EXPECT_EQ(windows1252Bytes(toUtf8(bytes)), std::string(bytes))
        << testing::PrintToString(std::string(bytes));
  // Nothing to undo: plain ASCII, or a character Windows-1252 does not have.
  for (std::string_view text : {"plain.c", "\xE2\x86\x92.c", "\xF0\x9F\x98\x80", "caf\xE9"})
    EXPECT_EQ(windows1252Bytes(text), std::nullopt) << testing::PrintToString(std::string(text));
}

}  // namespace
}  // namespace tarsel::platform
