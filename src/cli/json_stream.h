// JSON written as it goes, for a document too large to be built whole (the model of a project of
// hundreds of thousands of declarations): punctuation and keys are written as given, values
// through the JSON library's own rules.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace tarsel::cli {

class JsonStream {
 public:
  // Written to `out` a piece at a time.
  explicit JsonStream(std::ostream& out);
  // Kept, for a part of a document that is written later; text() gives it.
  JsonStream();
  ~JsonStream();
  JsonStream(const JsonStream&) = delete;
  JsonStream& operator=(const JsonStream&) = delete;
  // What is not flushed is dropped: a document cut short by a failed scan ends where its last
  // piece ended, as the text report does.

  // Text that is JSON already: braces, commas, line breaks, keys known to need no escaping.
  JsonStream& raw(std::string_view text) {
    buffer_ += text;
    if (out_ && buffer_.size() >= kPiece) flush();
    return *this;
  }
  // `"name": `, for a key that needs no escaping.
  JsonStream& key(std::string_view name);
  // A string value. Bytes that are not UTF-8 are read as Windows-1252, as the coverage report's
  // JSON reads them (platform::toUtf8).
  JsonStream& string(std::string_view bytes);
  // The same value appended to `out`: for a text written many times, made once.
  static void appendString(std::string& out, std::string_view bytes);
  // A string value, or null when there is none.
  JsonStream& stringOrNull(bool has, std::string_view bytes) {
    return has ? string(bytes) : raw("null");
  }
  JsonStream& number(std::uint64_t value);
  JsonStream& boolean(bool value) { return raw(value ? "true" : "false"); }
  // Hands what is written so far to the stream; nothing for a kept one.
  void flush();
  // What a kept one holds.
  const std::string& text() const { return buffer_; }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  // The library's writer of strings, made once: a value of the library made and dumped for each
  // string that needs escaping would cost an allocation or two each.
  struct Escaper;
  std::ostream* out_ = nullptr;
  std::string buffer_;
  std::unique_ptr<Escaper> escaper_;
};

}  // namespace tarsel::cli
