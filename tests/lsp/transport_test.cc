// Frames the server cannot read: each gets an error answer, or, where the stream cannot be trusted
// any more, a message on standard error and exit code 1; never a crash or a wait for bytes that
// were never announced.
#include "lsp/transport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lsp/lsp_session.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

struct BrokenStream {
  const char* what;
  std::string input;
  std::string logged;  // a part of the message on standard error
};

TEST(LspTransport, AStreamThatCannotBeReadOnEndsWithItsReason) {
  const std::string huge = "Content-Length: 300000000\r\n\r\n{}";
  const BrokenStream rows[] = {
      {"letters for a length", "Content-Length: abc\r\n\r\n{}",
       "is not a number of bytes: \"abc\""},
      {"a negative length", "Content-Length: -1\r\n\r\n{}", "is not a number of bytes"},
      {"a length beyond 64 bits", "Content-Length: 99999999999999999999999\r\n\r\n{}",
       "is not a number of bytes"},
      {"digits and more", "Content-Length: 12x\r\n\r\n{}", "is not a number of bytes"},
      {"an empty length", "Content-Length:\r\n\r\n{}", "is not a number of bytes: \"\""},
      {"a length over the limit", huge, "300000000 bytes is larger than"},
      {"no length", "Content-Type: application/vscode-jsonrpc\r\n\r\n{}", "has no Content-Length"},
      {"a line that is no header", "hello\r\n\r\n{}", "is not \"Name: value\": \"hello\""},
      {"a header without end", "Content-Length: 2\r\nX-Long: " + std::string(9000, 'a'),
       "longer than 8192 bytes"},
      {"cut in the header", "Content-Length: 5\r\n", "ends inside a message's header"},
      {"cut in the body", "Content-Length: 50\r\n\r\n{\"jsonrpc\"", "10 of 50 bytes came"},
      {"cut after a good message",
       framed(R"({"jsonrpc":"2.0","method":"$/x"})") + "Content-Length: 9\r\n\r\n{}",
       "2 of 9 bytes came"},
      {"nothing at all", "", "the input ended before exit"},
  };
  for (const BrokenStream& row : rows) {
    SCOPED_TRACE(row.what);
    const Conversation c = converse(row.input);
    EXPECT_EQ(c.code, 1);
    EXPECT_NE(c.log.find(row.logged), std::string::npos) << c.log;
    EXPECT_EQ(c.log.rfind("tarseldoc lsp: ", 0), 0u) << c.log;
    EXPECT_TRUE(c.messages.empty()) << c.messages.front();
  }
}

struct BadMessage {
  const char* what;
  std::string body;
  int code;
  json id;  // the id the answer carries
};

// A frame that was read whole, but is no good message: answered, and the next one read.
TEST(LspTransport, AMessageThatIsNoGoodRequestIsAnsweredAndTheNextRead) {
  const BadMessage rows[] = {
      {"no JSON", "{\"jsonrpc\": \"2.0\", \"id\": 3,", -32700, nullptr},
      {"JSON that is no UTF-8", "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"\xE9\"}", -32700,
       nullptr},
      {"an array", "[1, 2]", -32600, nullptr},
      {"a number", "42", -32600, nullptr},
      {"no jsonrpc", R"({"id": 4, "method": "shutdown"})", -32600, 4},
      {"another jsonrpc", R"({"jsonrpc": "1.0", "id": "s", "method": "shutdown"})", -32600, "s"},
      {"a method that is no text", R"({"jsonrpc": "2.0", "id": 5, "method": 7})", -32600, 5},
      {"an id that is an object", R"({"jsonrpc": "2.0", "id": {}, "method": "shutdown"})", -32600,
       nullptr},
      {"an id that is a fraction", R"({"jsonrpc": "2.0", "id": 1.5, "method": "shutdown"})", -32600,
       nullptr},
      {"params that are a number", R"({"jsonrpc": "2.0", "id": 6, "method": "x", "params": 1})",
       -32600, 6},
  };
  for (const BadMessage& row : rows) {
    SCOPED_TRACE(row.what);
    // The good request after it is still answered: the stream was not lost.
    const Conversation c =
        converse(framed(row.body) + request(77, "initialize", json::object()) + shutdownAndExit());
    EXPECT_EQ(c.code, 0) << c.log;
    ASSERT_GE(c.messages.size(), 1u);
    EXPECT_EQ(c.messages.front().value("id", json("none")), row.id) << c.messages.front();
    EXPECT_EQ(c.messages.front()["error"]["code"], row.code) << c.messages.front();
    EXPECT_TRUE(c.answer(77).contains("result"));
  }
}

// The header as clients really write it: names in any letter case, blanks around the value,
// other headers beside it, and lines ended by LF alone.
TEST(LspTransport, HeadersAreReadAsClientsWriteThem) {
  const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";
  const std::string n = std::to_string(body.size());
  const std::string headers[] = {
      "Content-Length: " + n + "\r\n\r\n",
      "content-length:" + n + "  \r\n\r\n",
      "Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: " + n +
          "\r\n\r\n",
      "Content-Length: " + n + "\n\n",
  };
  for (const std::string& header : headers) {
    SCOPED_TRACE(header);
    const Conversation c = converse(header + body + shutdownAndExit());
    EXPECT_EQ(c.code, 0) << c.log;
    EXPECT_TRUE(c.answer(1).contains("result"));
    EXPECT_EQ(c.rest, "");
  }
}

// What the server writes: a byte count that is the body's, whatever its characters.
TEST(LspTransport, TheLengthCountsBytes) {
  std::istringstream in;
  std::ostringstream out;
  lsp::Transport transport(in, out);
  transport.write(json{{"text", "é😀"}});
  const std::string body = R"({"text":"é😀"})";
  EXPECT_EQ(out.str(), "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(body.size(), 17u);
}

}  // namespace
}  // namespace tarsel::testing
