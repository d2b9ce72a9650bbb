// The places in one script's text that the editor points at: the #include directives, as include
// discovery finds them, and the word under the cursor.
#pragma once

#include <cstddef>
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

// The name (letters, digits, '_') at `byte` of the line, or just before it; empty when there is
// none. `start` is set to where it begins.
std::string_view wordAt(std::string_view line, std::size_t byte, std::size_t& start);

}  // namespace tarsel::lsp
