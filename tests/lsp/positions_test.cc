// Columns between the scan's bytes and the editor's units, for UTF-8 text, text outside the
// Basic Multilingual Plane, and the Windows-1252 bytes of older scripts, shown as the window
// shows them.
#include "lsp/positions.h"

#include <gtest/gtest.h>

#include "lsp/uri.h"

namespace tarsel::lsp {
namespace {

// One line of text and a character boundary in it, given three ways: as an offset into the line's
// own bytes, and as the column in UTF-16 and in UTF-8 units. In the UTF-8 rows byte and utf8
// agree; in the Windows-1252 rows they differ, because utf8 counts the text after conversion.
struct Column {
  const char* what;
  std::string line;
  std::size_t byte;  // a character's first byte
  std::size_t utf16, utf8;
};

TEST(LspPositions, ColumnsCountTheCharactersTheEditorShows) {
  // Bytes that are not valid UTF-8 make the line Windows-1252, one character a byte: ED A0 80
  // becomes characters of 2, 2 and 3 UTF-8 bytes, so byte 3 is column 3 in UTF-16 and 7 in UTF-8.
  // Some literals are split before "b" because a hex escape would swallow it as another digit.
  const Column rows[] = {
      {"ASCII", "var x = 1;", 4, 4, 4},
      {"the end of the line", "var x", 5, 5, 5},
      {"after a two-byte character", "a\xC3\xA9 b", 4, 3, 4},
      {"after a three-byte character", "\xE2\x82\xAC x", 4, 2, 4},
      {"after a character outside the BMP",
       "a\xF0\x9F\x98\x80"
       "b",
       5, 3, 5},
      {"after two of them", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80x", 8, 4, 8},
      {"Windows-1252: an e acute",
       "a\xE9"
       "b",
       2, 2, 3},
      {"Windows-1252: the euro sign", "\x80x", 1, 1, 3},
      {"Windows-1252: a byte it leaves out", "\x81x", 1, 1, 2},
      {"Windows-1252: a lone lead byte", "\xC3 x", 2, 2, 3},
      {"Windows-1252: an overlong form", "\xC0\xAFx", 2, 2, 4},
      {"Windows-1252: a surrogate's bytes", "\xED\xA0\x80x", 3, 3, 7},
  };
  for (const Column& row : rows) {
    SCOPED_TRACE(row.what);
    // Both directions must be given the same encoding, or the way back would not land on the byte
    // it started from.
    const ByteEncoding bytes = encodingOf(row.line);
    EXPECT_EQ(clientColumn(row.line, row.byte, bytes, PositionEncoding::Utf16), row.utf16);
    EXPECT_EQ(clientColumn(row.line, row.byte, bytes, PositionEncoding::Utf8), row.utf8);
    // And back.
    EXPECT_EQ(byteOffset(row.line, row.utf16, bytes, PositionEncoding::Utf16), row.byte);
    EXPECT_EQ(byteOffset(row.line, row.utf8, bytes, PositionEncoding::Utf8), row.byte);
  }
}

TEST(LspPositions, AColumnInsideACharacterStandsForItsStart) {
  const std::string smile =
      "a\xF0\x9F\x98\x80"
      "b";
  // Column 2 falls between the two UTF-16 units of the character that starts at byte 1.
  EXPECT_EQ(byteOffset(smile, 2, ByteEncoding::Utf8, PositionEncoding::Utf16), 1u);
  EXPECT_EQ(byteOffset(smile, 3, ByteEncoding::Utf8, PositionEncoding::Utf8), 1u);
  // Past the end: the end.
  EXPECT_EQ(byteOffset(smile, 40, ByteEncoding::Utf8, PositionEncoding::Utf16), smile.size());
  // The end is 1 + 2 + 1 = 4 units, though the line has 6 bytes.
  EXPECT_EQ(clientColumn(smile, 40, ByteEncoding::Utf8, PositionEncoding::Utf16), 4u);
}

TEST(LspPositions, TextsForTheEditorAreUtf8) {
  EXPECT_EQ(clientText("caf\xC3\xA9"), "caf\xC3\xA9");
  EXPECT_EQ(clientText("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(clientText("\x80\x81\x9F"), "\xE2\x82\xAC\xC2\x81\xC5\xB8");
  EXPECT_EQ(clientText(""), "");
}

TEST(LspUri, FileUrisAndPaths) {
  const std::pair<std::string, std::string> rows[] = {
      {"file:///home/ann/game/main.c", "/home/ann/game/main.c"},
      {"file:///home/ann/my%20game/caf%C3%A9.c", "/home/ann/my game/caf\xC3\xA9.c"},
      {"file:///C:/Games/main.c", "C:/Games/main.c"},
  };
  for (const auto& [uri, path] : rows) {
    EXPECT_EQ(pathFromUri(uri), path);
    EXPECT_EQ(pathFromUri(uriFromPath(path)), path);
  }
  EXPECT_EQ(pathFromUri("file:///c%3A/Games/main.c"), "c:/Games/main.c");
  EXPECT_EQ(pathFromUri("file://localhost/x.c"), "/x.c");
  // Backslashes become slashes, so this path would not come back from its URI unchanged.
  EXPECT_EQ(uriFromPath("/a b/AI\\Patrol.h"), "file:///a%20b/AI/Patrol.h");
  EXPECT_EQ(pathFromUri("untitled:Untitled-1"), std::nullopt);
  EXPECT_EQ(pathFromUri("file:///bad%4"), std::nullopt);
  EXPECT_EQ(pathFromUri("file:///bad%zz"), std::nullopt);
}

}  // namespace
}  // namespace tarsel::lsp
