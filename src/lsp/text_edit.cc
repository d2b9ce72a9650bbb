/*
 * Applies an editor's change to a buffer by turning both ends of its range into byte offsets and
 * replacing what lies between.
 */
#include "lsp/text_edit.h"

#include <stdexcept>

namespace tarsel::lsp {

std::size_t offsetOf(std::string_view text, ClientPosition position, PositionEncoding client) {
  std::size_t lineStart = 0;
  for (std::size_t line = 0; line < position.line; ++line) {
    const std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
    if (lineEnd == std::string_view::npos) return text.size();
    lineStart = lineEnd + (text.compare(lineEnd, 2, "\r\n") == 0 ? 2 : 1);
  }
  const std::size_t lineEnd = std::min(text.find_first_of("\r\n", lineStart), text.size());
  const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
  return lineStart + byteOffset(line, position.character, ByteEncoding::Utf8, client);
}

void applyEdit(std::string& text, ClientPosition start, ClientPosition end,
               std::string_view replacement, PositionEncoding client) {
  // Both offsets come from the unchanged text; equal ones make an insertion.
  const std::size_t from = offsetOf(text, start, client);
  const std::size_t to = offsetOf(text, end, client);
  // Without this check `to - from` would wrap to a huge length and erase the rest of the text.
  if (to < from) throw std::invalid_argument("a change's range ends before it starts");
  text.replace(from, to - from, replacement);
}

}  // namespace tarsel::lsp
