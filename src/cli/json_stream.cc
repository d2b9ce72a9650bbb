#include "cli/json_stream.h"

#include <array>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/text.h"

namespace tarsel::cli {

namespace {

// Printable ASCII but for the quote and the backslash: the bytes a JSON string holds as they are.
constexpr std::array<bool, 256> makePlain() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}
constexpr std::array<bool, 256> kPlain = makePlain();

// Whether the bytes can stand in a JSON string as they are.
bool isPlain(std::string_view bytes) {
  for (const char c : bytes)
    if (!kPlain[static_cast<unsigned char>(c)]) return false;
  return true;
}

}  // namespace

struct JsonStream::Escaper {
  explicit Escaper(std::string& out)
      : writer(nlohmann::detail::output_adapter<char>(out), ' ',
               nlohmann::json::error_handler_t::replace) {}
  nlohmann::json value = std::string();
  nlohmann::detail::serializer<nlohmann::json> writer;
};

JsonStream::JsonStream(std::ostream& out) : out_(&out) {
  buffer_.reserve(kPiece + 4096);
}

JsonStream::JsonStream() = default;
JsonStream::~JsonStream() = default;

JsonStream& JsonStream::key(std::string_view name) {
  buffer_ += '"';
  buffer_ += name;
  buffer_ += "\": ";
  return *this;
}

// Nearly every name and comment is plain, and is written as it is; anything else goes through
// the library, as UTF-8 (platform::toUtf8).
JsonStream& JsonStream::string(std::string_view bytes) {
  if (isPlain(bytes)) {
    buffer_ += '"';
    buffer_ += bytes;
    buffer_ += '"';
  } else {
    if (!escaper_) escaper_ = std::make_unique<Escaper>(buffer_);
    escaper_->value.get_ref<std::string&>() = platform::toUtf8(bytes);
    escaper_->writer.dump(escaper_->value, false, false, 0);
  }
  if (out_ && buffer_.size() >= kPiece) flush();
  return *this;
}

void JsonStream::appendString(std::string& out, std::string_view bytes) {
  JsonStream one;
  one.string(bytes);
  out += one.text();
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
