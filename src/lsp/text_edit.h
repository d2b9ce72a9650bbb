// The changes of textDocument/didChange applied to a buffer's text: a range given in the
// editor's positions is replaced by new text. The text is the editor's, UTF-8 as JSON carries
// it; its lines end at CR LF, a lone CR or a lone LF, as the protocol counts them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "lsp/positions.h"

namespace tarsel::lsp {

struct ClientPosition {
  std::size_t line = 0, character = 0;
  friend bool operator==(const ClientPosition&, const ClientPosition&) = default;
};

// The byte offset of a position in the text: a line past the last stands for the text's end, a
// character past its line's end for the line's end (before its line break).
std::size_t offsetOf(std::string_view text, ClientPosition position, PositionEncoding client);

// Replaces the range from `start` to `end` with `replacement`; throws std::invalid_argument when
// `end` comes before `start`.
void applyEdit(std::string& text, ClientPosition start, ClientPosition end,
               std::string_view replacement, PositionEncoding client);

}  // namespace tarsel::lsp
