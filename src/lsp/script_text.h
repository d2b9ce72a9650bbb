// The places in one script's text that the editor points at: the #include directives, as include
// discovery finds them, and the word under the cursor.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_list.h"

namespace tarsel::lsp {

// A place in a text: its line (from 0) and the byte in that line.
struct BytePlace {
  std::size_t line = 0, byte = 0;
  friend bool operator==(const BytePlace&, const BytePlace&) = default;
};

struct IncludeAt {
  BytePlace start;   // the "#" of "#include"
  BytePlace end;     // after the closing delimiter
  std::string name;  // as written between the delimiters
  bool covers(std::size_t line) const { return line >= start.line && line <= end.line; }
};

// Every directive include discovery follows in these lines, in order.
std::vector<IncludeAt> includesOf(const platform::LineList& lines);

// The name that code writes for a declared one: the scan keeps an array's brackets with its name
// ("raiders_per_wave[3]"), as the pages show it; code writes "raiders_per_wave".
std::string_view identifierOf(std::string_view declaredName);

// The name (letters, digits, '_') at `byte` of the line, or just before it; empty when there is
// none. `start` is set to where it begins.
std::string_view wordAt(std::string_view line, std::size_t byte, std::size_t& start);

// Where `name` stands as a whole word in the lines, in order: code only, not inside a comment
// ("//" to the line's end, "/* */" over lines), a string or character literal, or a line that
// starts with '#' (a directive's name is a file's, not a declaration's).
std::vector<BytePlace> wordPlaces(const platform::LineList& lines, std::string_view name);

// When `byte` of the line stands inside the name of an #include directive (after its opening
// '"' or '<', with no closing one before it): the part of the name before it.
std::optional<std::string_view> includeNameBefore(std::string_view line, std::size_t byte);

}  // namespace tarsel::lsp
