// The protocol's framing over a pair of byte streams: each message is a header of
// "Name: value" lines ended by an empty line, of which Content-Length counts the bytes of the
// JSON body that follows. A header that cannot be read leaves no way to find the next message,
// so it ends the conversation; a body that is no JSON is the server's to answer.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tarsel::lsp {

struct TransportLimits {
  std::size_t headerBytes = 8 * 1024;         // one header, all its lines together
  std::size_t bodyBytes = 256 * 1024 * 1024;  // one message's body
};

// What one read gives.
struct Frame {
  enum class Kind {
    Message,  // `body` holds the message's bytes
    End,      // the input ended between two messages
    Broken,   // the input cannot be read on: `problem` says why
  };
  Kind kind = Kind::End;
  std::string body;
  std::string problem;
};

class Transport {
 public:
  Transport(std::istream& in, std::ostream& out, TransportLimits limits = {});

  // Reads the next message; waits only for bytes that the header has announced.
  Frame read();
  // Whether bytes of a further message are already there to be read without waiting.
  bool moreWaiting() const;
  // Writes one message with its header, at once.
  void write(const nlohmann::json& message);

 private:
  std::istream& in_;
  std::ostream& out_;
  TransportLimits limits_;
};

}  // namespace tarsel::lsp
