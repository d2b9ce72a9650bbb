#include "lsp/positions.h"

#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace tarsel::lsp {

namespace {

using platform::windows1252;

// One character of a text: where its bytes end and what it is.
struct Character {
  std::size_t size;  // bytes in the file
  std::uint32_t code;
};

// The UTF-8 character at `at`, if the bytes there are one (no overlong form, no surrogate).
std::optional<Character> utf8At(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return Character{1, lead};
  std::size_t size = (lead & 0xE0) == 0xC0   ? 2
                     : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4
                                             : 0;
  if (size == 0 || at + size > text.size()) return std::nullopt;
  std::uint32_t code = lead & (0x7F >> size);
  for (std::size_t k = 1; k < size; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[size] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
    return std::nullopt;
  return Character{size, code};
}

Character characterAt(std::string_view text, std::size_t at, ByteEncoding bytes) {
  if (bytes == ByteEncoding::Utf8)
    if (std::optional<Character> c = utf8At(text, at)) return *c;
  // Bytes that are no UTF-8 in a text taken as UTF-8 cannot be told apart by the editor either;
  // counted one each, they keep the columns after them in step.
  return Character{1, windows1252(static_cast<unsigned char>(text[at]))};
}

std::size_t utf8Size(std::uint32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// The character's width in the editor's units.
std::size_t width(std::uint32_t code, PositionEncoding client) {
  if (client == PositionEncoding::Utf8) return utf8Size(code);
  return code < 0x10000 ? 1 : 2;
}

void appendUtf8(std::string& out, std::uint32_t code) {
  const std::size_t size = utf8Size(code);
  if (size == 1) {
    out += static_cast<char>(code);
    return;
  }
  static constexpr unsigned char kLead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLead[size] | (code >> (6 * (size - 1))));
  for (std::size_t k = size - 1; k > 0; --k)
    out += static_cast<char>(0x80 | ((code >> (6 * (k - 1))) & 0x3F));
}

}  // namespace

ByteEncoding encodingOf(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const std::optional<Character> c = utf8At(bytes, at);
    if (!c) return ByteEncoding::Windows1252;
    at += c->size;
  }
  return ByteEncoding::Utf8;
}

std::size_t clientColumn(std::string_view line, std::size_t byteOffset, ByteEncoding bytes,
                         PositionEncoding client) {
  std::size_t column = 0;
  for (std::size_t at = 0; at < line.size() && at < byteOffset;) {
    const Character c = characterAt(line, at, bytes);
    column += width(c.code, client);
    at += c.size;
  }
  return column;
}

std::size_t byteOffset(std::string_view line, std::size_t column, ByteEncoding bytes,
                       PositionEncoding client) {
  std::size_t at = 0;
  for (std::size_t counted = 0; at < line.size();) {
    const Character c = characterAt(line, at, bytes);
    counted += width(c.code, client);
    if (counted > column) break;
    at += c.size;
  }
  return at;
}

std::string clientText(std::string_view bytes) {
  if (encodingOf(bytes) == ByteEncoding::Utf8) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) appendUtf8(out, windows1252(static_cast<unsigned char>(byte)));
  return out;
}

}  // namespace tarsel::lsp
