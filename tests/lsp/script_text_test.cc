// The places in a script's text that references and include completion read: a name as a word
// of code, and the part of an include's name before the cursor.
#include "lsp/script_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarsel::testing {
namespace {

using lsp::BytePlace;

// Each place is a line and a byte offset in it, both from 0. Comment and string state decides what
// counts as code: a block comment carries over a line break, an open string does not.
TEST(ScriptText, ANameIsFoundAsAWordOfCodeOnly) {
  struct Row {
    const char* what;
    const char* text;
    std::vector<BytePlace> places;
  };
  // In the escaped quote row the string runs from byte 4 to byte 14, since the quote at 7 does not
  // close it; the word inside starts at 9 and is passed over, and the one at 17 is found.
  const Row rows[] = {
      {"words", "speed = speed + 1;\nx = speed;", {{0, 0}, {0, 8}, {1, 4}}},
      {"not part of a longer name", "speeds; my_speed; speed2; _speed", {}},
      {"not in a line comment", "x = speed; // speed", {{0, 4}}},
      {"not in a block comment over lines", "/* speed\nspeed */ speed", {{1, 9}}},
      {"a block comment ends within the line", "a /* speed */ speed", {{0, 14}}},
      {"not in strings", "s = \"speed\"; c = 'speed'; speed", {{0, 26}}},
      {"an escaped quote stays in the string", "s = \"a\\\" speed\"; speed", {{0, 17}}},
      {"a string ends with its line", "s = \"open\nspeed", {{1, 0}}},
      {"not in directives", "#include \"speed.h\"\n  #define speed 1\nspeed", {{2, 0}}},
      {"a comment marker in a string is text", "s = \"//\"; speed", {{0, 10}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(lsp::wordPlaces(platform::LineList::fromBytes(std::string(row.text)), "speed"),
              row.places);
  }
}

TEST(ScriptText, TheIncludeNameBeforeTheCursor) {
  struct Row {
    const char* line;
    std::size_t byte;
    // An empty text means the cursor stands right after the opening quote, where a name may begin;
    // nullopt means it is not in an include's name at all.
    std::optional<std::string> typed;
  };
  const Row rows[] = {
      {"#include \"AI\\Pa", 15, "AI\\Pa"},
      {"#include \"AI\\Patrol.h\"", 13, "AI\\"},
      {"#include \"", 10, ""},
      {"  #include <lib", 15, "lib"},
      {"#include \"x.h\" // y", 19, std::nullopt},  // after the closing quote
      {"#include \"x.h\"", 9, std::nullopt},        // before the opening one
      {"#inc \"x", 7, std::nullopt},
      {"var s = \"text", 13, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    const std::optional<std::string_view> typed = lsp::includeNameBefore(row.line, row.byte);
    // The view is copied into a string so that both sides have one type, with empty and absent
    // kept apart.
    EXPECT_EQ(typed ? std::optional<std::string>(*typed) : std::nullopt, row.typed);
  }
}

}  // namespace
}  // namespace tarsel::testing
