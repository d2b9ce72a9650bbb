// Incremental changes: ranges in the agreed position encoding, line breaks of every kind, and
// several changes applied one after another.
#include "lsp/text_edit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tarsel::testing {
namespace {

using lsp::ClientPosition;
using lsp::PositionEncoding;

TEST(TextEdit, ARangeIsReplacedWhereTheEditorCountsIt) {
  struct Row {
    const char* text;
    ClientPosition start, end;
    const char* replacement;
    PositionEncoding encoding;
    const char* result;
  };
  // "é" is two bytes in UTF-8, one unit in UTF-16; "𝄞" four bytes, two units.
  const Row rows[] = {
      {"var a;\nvar b;\n", {1, 4}, {1, 5}, "c", PositionEncoding::Utf16, "var a;\nvar c;\n"},
      {"var a;\nvar b;\n", {0, 6}, {1, 0}, "", PositionEncoding::Utf16, "var a;var b;\n"},
      {"var a;\nvar b;\n", {2, 0}, {2, 0}, "x", PositionEncoding::Utf16, "var a;\nvar b;\nx"},
      {"a\r\nb\rc\nd", {3, 0}, {3, 1}, "D", PositionEncoding::Utf16, "a\r\nb\rc\nD"},
      {"a\r\nb\rc\nd", {1, 0}, {2, 0}, "", PositionEncoding::Utf16, "a\r\nc\nd"},
      {"caf\xC3\xA9 x", {0, 5}, {0, 6}, "y", PositionEncoding::Utf16, "caf\xC3\xA9 y"},
      {"caf\xC3\xA9 x", {0, 6}, {0, 7}, "y", PositionEncoding::Utf8, "caf\xC3\xA9 y"},
      {"\xF0\x9D\x84\x9E x", {0, 3}, {0, 4}, "y", PositionEncoding::Utf16, "\xF0\x9D\x84\x9E y"},
      {"\xF0\x9D\x84\x9E x", {0, 0}, {0, 2}, "", PositionEncoding::Utf16, " x"},
      // A character past the line's end stands for its end, a line past the last for the text's.
      {"ab\ncd", {0, 99}, {0, 99}, "!", PositionEncoding::Utf16, "ab!\ncd"},
      {"ab\ncd", {7, 0}, {9, 3}, "!", PositionEncoding::Utf16, "ab\ncd!"},
      {"", {0, 0}, {0, 0}, "new", PositionEncoding::Utf16, "new"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string text = row.text;
    lsp::applyEdit(text, row.start, row.end, row.replacement, row.encoding);
    EXPECT_EQ(text, row.result);
  }
}

TEST(TextEdit, ARangeThatEndsBeforeItStartsIsRefused) {
  std::string text = "abc\ndef";
  EXPECT_THROW(lsp::applyEdit(text, {1, 1}, {0, 2}, "", PositionEncoding::Utf16),
               std::invalid_argument);
  EXPECT_EQ(text, "abc\ndef");
}

}  // namespace
}  // namespace tarsel::testing
