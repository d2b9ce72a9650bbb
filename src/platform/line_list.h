// A text file read as a list of lines.
#pragma once

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel::platform {

// The lines of a text: the text ends at its first NUL; a line ends at CR LF, a lone CR or a lone
// LF; a last line without a break is still a line, and a break at the very end starts none.
// The lines are kept joined, each followed by CR LF, which is also the text that include
// discovery searches; so one reading of a file serves every reader.
class LineList {
 public:
  LineList() = default;
  static LineList fromBytes(std::string_view bytes);
  // The first lines of fromBytes(bytes), as long as each begins with `prefix`: for readers that
  // want only the top of a file, such as its title comments.
  static LineList leadingLines(std::string_view bytes, std::string_view prefix);
  // The same when `start` is only the beginning of the bytes: nothing when more of them is needed
  // to tell where the leading lines end.
  static std::optional<LineList> leadingLinesOfStart(std::string_view start,
                                                     std::string_view prefix);
  // The same for a string given away: bytes that are already lines each ended by CR LF become
  // the text without a copy.
  template <typename S>
  requires std::same_as<S, std::string>
  static LineList fromBytes(S&& bytes) { return adopt(std::move(bytes)); }

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t end = (i + 1 < starts_.size() ? starts_[i + 1] : text_.size()) - 2;
    return std::string_view(text_).substr(starts_[i], end - starts_[i]);
  }
  // The first byte of line i: CR when the line is empty. Lets a reader pass over the lines it has
  // no use for without cutting them out.
  char firstByte(std::size_t i) const { return text_[starts_[i]]; }
  // The lines joined, each followed by CR LF, the last one too.
  const std::string& text() const { return text_; }

 private:
  static LineList adopt(std::string&& bytes);
  // Adds the leading lines of `bytes` that begin with `prefix`; false when `bytes` is only a start
  // (`whole` false) and ends before their end is known.
  bool takeLeadingLines(std::string_view bytes, std::string_view prefix, bool whole);

  std::string text_;
  std::vector<std::size_t> starts_;
};

// The items joined, each followed by CR LF: the bytes of a written page.
std::string joinWithCrLf(const std::vector<std::string>& items);

}  // namespace tarsel::platform
