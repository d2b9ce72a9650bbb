// Columns as the editor counts them and as the scan counts them. The scan counts bytes; the
// editor counts UTF-16 code units, or UTF-8 bytes when both sides agreed on it. Script files are
// UTF-8 or, when they are not valid UTF-8, Windows-1252, which the editor shows as Unicode: a
// column there counts the characters the window shows, not the file's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarsel::lsp {

// How the editor counts columns, agreed on at initialize.
enum class PositionEncoding { Utf16, Utf8 };

// How a file's bytes are read: UTF-8 when all of them are valid UTF-8, else Windows-1252.
enum class ByteEncoding { Utf8, Windows1252 };
ByteEncoding encodingOf(std::string_view bytes);

// The editor's column of the byte at `byteOffset` of `line` (an offset past the end counts as
// the end).
std::size_t clientColumn(std::string_view line, std::size_t byteOffset, ByteEncoding bytes,
                         PositionEncoding client);
// The byte offset in `line` of the editor's column: a column inside a character (the second
// half of a surrogate pair) stands for that character, a column past the end for the end.
std::size_t byteOffset(std::string_view line, std::size_t column, ByteEncoding bytes,
                       PositionEncoding client);

// The text as the editor shows it, in UTF-8: valid UTF-8 as it is, anything else read as
// Windows-1252. Every JSON text the server writes goes through this.
std::string clientText(std::string_view bytes);

}  // namespace tarsel::lsp
