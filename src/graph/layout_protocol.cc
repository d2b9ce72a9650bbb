/*
 * Frames messages as length-prefixed records and cuts them back out of a byte stream. recordText
 * writes the form that RecordReader::next parses, and effortOfTag searches effortTag's own
 * answers, so the two mappings cannot disagree. A reader is fed with take, then next is called
 * until it gives none; broken then tells a bad stream from one that needs more bytes.
 */
#include "graph/layout_protocol.h"

#include <charconv>

namespace tarsel::graph {

char effortTag(Effort effort) {
  switch (effort) {
    case Effort::Quick:
      return 'q';
    case Effort::Fast:
      return 'f';
    case Effort::Normal:
      break;
  }
  return 'n';
}

std::optional<Effort> effortOfTag(char tag) {
  for (Effort effort : {Effort::Normal, Effort::Quick, Effort::Fast})
    if (effortTag(effort) == tag) return effort;
  return std::nullopt;
}

std::string recordText(char tag, std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 24);
  out += tag;
  out += ' ';
  out += std::to_string(bytes.size());
  out += '\n';
  out += bytes;
  return out;
}

std::optional<Record> RecordReader::next() {
  if (broken_) return std::nullopt;
  const std::string_view rest = std::string_view(buffer_).substr(start_);
  const std::size_t eol = rest.find('\n');
  if (eol == std::string_view::npos) {
    // A tag, a space and the 20 digits of the largest 64-bit length make 22 characters.
    broken_ = rest.size() > 32;  // no first line is that long
    return std::nullopt;
  }
  std::size_t length = 0;
  const char* digits = rest.data() + 2;
  const auto [end, error] = std::from_chars(digits, rest.data() + eol, length);
  // The number must end exactly at the newline: "n 12" passes, "n 12x" breaks the stream.
  if (eol < 3 || rest[1] != ' ' || error != std::errc() || end != rest.data() + eol) {
    broken_ = true;
    return std::nullopt;
  }
  // start_ has not moved, so the next call parses this header again with more bytes behind it.
  if (rest.size() - eol - 1 < length) return std::nullopt;
  Record record{rest[0], std::string(rest.substr(eol + 1, length))};
  start_ += eol + 1 + length;
  // Let go of what was read once it is most of the buffer.
  if (start_ * 2 > buffer_.size()) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return record;
}

}  // namespace tarsel::graph
