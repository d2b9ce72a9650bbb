/*
 * Reads and writes JSON messages, each behind a header that gives its length in bytes. read()
 * collects the header byte by byte, then the announced body in pieces, and tells a clean end of
 * input from a broken one through the frame's kind. After a broken frame the stream may stand
 * anywhere inside a message, so nothing further should be read from it.
 */
#include "lsp/transport.h"

#include <algorithm>
#include <charconv>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string_view>

namespace tarsel::lsp {

namespace {

// Header names match whatever their case, so "content-length" is accepted; only ASCII letters are
// folded.
bool sameLetters(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

Frame broken(std::string problem) {
  return Frame{Frame::Kind::Broken, {}, std::move(problem)};
}

}  // namespace

Transport::Transport(std::istream& in, std::ostream& out, TransportLimits limits)
    : in_(in), out_(out), limits_(limits) {}

Frame Transport::read() {
  // Being optional, it tells a missing length from a length of 0, which gives a message with an
  // empty body. If the header repeats the field, the last one counts.
  std::optional<std::size_t> length;
  std::size_t headerBytes = 0;
  // Tells an end of input between two messages, which is normal, from one in the middle of a
  // header.
  bool anyByte = false;
  for (;;) {
    // One header line, ended by LF (its CR, as the protocol has it, taken off).
    std::string line;
    for (;;) {
      const int c = in_.get();
      if (c == std::char_traits<char>::eof()) {
        if (!anyByte) return Frame{};
        return broken("the input ends inside a message's header");
      }
      anyByte = true;
      // Counts across all lines of the header, line ends included, so input without a line break
      // or an empty line cannot grow it without limit.
      if (++headerBytes > limits_.headerBytes)
        return broken("a message's header is longer than " + std::to_string(limits_.headerBytes) +
                      " bytes");
      if (c == '\n') break;
      line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
      return broken("a header line is not \"Name: value\": \"" + line + "\"");
    const std::string_view name = trimmed(std::string_view(line).substr(0, colon));
    const std::string_view value = trimmed(std::string_view(line).substr(colon + 1));
    if (!sameLetters(name, "Content-Length")) continue;  // Content-Type and others: UTF-8 JSON
    std::size_t n = 0;
    // from_chars stops at the first byte that is no digit, so "12x" leaves `end` before the 'x'
    // and is refused, as is "-1"; a number too large for size_t sets `ec`.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || ec != std::errc{} || end != value.data() + value.size())
      return broken("Content-Length is not a number of bytes: \"" + std::string(value) + "\"");
    length = n;
  }
  if (!length) return broken("a message's header has no Content-Length");
  // Checked before any memory is taken for the body.
  if (*length > limits_.bodyBytes)
    return broken("a message of " + std::to_string(*length) + " bytes is larger than the " +
                  std::to_string(limits_.bodyBytes) + " bytes allowed");
  // Read in pieces, so that a header announcing more than ever comes costs no more memory than
  // what came.
  Frame frame{Frame::Kind::Message, {}, {}};
  constexpr std::size_t kPiece = 64 * 1024;
  while (frame.body.size() < *length) {
    const std::size_t at = frame.body.size();
    // A body of 150000 bytes is read as 65536, 65536 and 18928.
    const std::size_t piece = std::min(kPiece, *length - at);
    frame.body.resize(at + piece);
    in_.read(frame.body.data() + at, static_cast<std::streamsize>(piece));
    const auto got = static_cast<std::size_t>(in_.gcount());
    // The stream's read waits for the full piece, so a smaller count means that the input ended or
    // failed.
    if (got != piece)
      return broken("the input ends inside a message: " + std::to_string(at + got) + " of " +
                    std::to_string(*length) + " bytes came");
  }
  return frame;
}

bool Transport::moreWaiting() const {
  // Looks only at what the stream buffer reports as available, without blocking. When it reports
  // nothing, run() handles a queued message instead of waiting for input.
  return in_.good() && in_.rdbuf()->in_avail() > 0;
}

void Transport::write(const nlohmann::json& message) {
  // Texts from script files are made UTF-8 before they get here; should one slip through, a
  // replacement character is better than a message that cannot be written.
  const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The length is that of the dumped UTF-8 text in bytes, not characters. The flush matters
  // because the client may be waiting for this message before it sends more.
  out_ << "Content-Length: " << body.size() << "\r\n\r\n" << body << std::flush;
}

}  // namespace tarsel::lsp
