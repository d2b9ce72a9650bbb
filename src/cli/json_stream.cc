#include "cli/json_stream.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/text.h"

namespace tarsel::cli {

namespace {

// Printable ASCII but for the quote and the backslash: the bytes a JSON string holds as they are.
bool plain(std::string_view bytes) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace

JsonStream& JsonStream::key(std::string_view name) {
  buffer_ += '"';
  buffer_ += name;
  buffer_ += "\": ";
  return *this;
}

JsonStream& JsonStream::string(std::string_view bytes) {
  // Nearly every name and comment is plain: it is written as it is, which spares building a
  // value of the library for each of hundreds of thousands. Anything else goes through it.
  if (plain(bytes)) {
    buffer_ += '"';
    buffer_ += bytes;
    buffer_ += '"';
  } else {
    buffer_ += nlohmann::json(platform::toUtf8(bytes))
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  if (out_ && buffer_.size() >= kPiece) flush();
  return *this;
}

JsonStream& JsonStream::number(std::uint64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  return raw(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void JsonStream::flush() {
  if (!out_ || buffer_.empty()) return;
  out_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace tarsel::cli
