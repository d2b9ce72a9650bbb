// The protocol's lifecycle: what is answered before initialize, after shutdown, and how exit ends
// the server; cancellation, unknown methods, and the position encoding agreed on.
#include "lsp/server.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "lsp/lsp_session.h"
#include "lsp/transport.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

// Well-formed params for requests that are refused for another reason: they come before
// initialize, after shutdown, or name an unknown method. No row expects a result from them.
const json kPosition = {{"textDocument", {{"uri", "file:///nowhere/x.c"}}},
                        {"position", {{"line", 0}, {"character", 0}}}};

// One whole session: the client's framed messages joined into a single input, the exit code, and
// the complete set of answers. Notifications get no entry, as they are never answered.
struct Lifecycle {
  const char* what;
  std::string input;
  int exitCode;
  // Each request's id with the error code of its answer, 0 for a result.
  std::vector<std::pair<json, int>> answers;
};

TEST(LspServer, TheLifecycleAnswersAsTheProtocolSays) {
  // Id 0 is the initialize that initialized() sends, and 999 the shutdown from shutdownAndExit().
  // The exit code is 0 only where a shutdown was accepted and exit followed: in the first row
  // shutdown itself is refused with -32002, so exit gives 1. In the last row the failed initialize
  // leaves the server uninitialized, so the shutdown after it is refused in the same way.
  const Lifecycle rows[] = {
      {"a request before initialize",
       request(1, "textDocument/hover", kPosition) + request(2, "shutdown", nullptr) +
           notification("exit"),
       1,
       {{1, -32002}, {2, -32002}}},
      {"notifications before initialize are dropped",
       notification("textDocument/didOpen", {{"bogus", 1}}) + initialized() + shutdownAndExit(),
       0,
       {{0, 0}, {999, 0}}},
      {"shutdown, then exit", initialized() + shutdownAndExit(), 0, {{0, 0}, {999, 0}}},
      {"exit without shutdown", initialized() + notification("exit"), 1, {{0, 0}}},
      {"exit before initialize", notification("exit"), 1, {}},
      {"the input ends without exit",
       initialized() + request(999, "shutdown", nullptr),
       1,
       {{0, 0}, {999, 0}}},
      {"a request after shutdown",
       initialized() + request(3, "shutdown", nullptr) +
           request(4, "textDocument/hover", kPosition) + notification("exit"),
       0,
       {{0, 0}, {3, 0}, {4, -32600}}},
      {"initialize twice",
       initialized() + request(5, "initialize", json::object()) + shutdownAndExit(),
       0,
       {{0, 0}, {5, -32600}, {999, 0}}},
      {"an unknown request",
       initialized() + request(6, "textDocument/rename", kPosition) +
           request("seven", "$/unknown") + shutdownAndExit(),
       0,
       {{0, 0}, {6, -32601}, {"seven", -32601}, {999, 0}}},
      {"unknown notifications are ignored",
       initialized() + notification("$/setTrace", {{"value", "off"}}) +
           notification("workspace/didChangeConfiguration", {{"settings", {}}}) + shutdownAndExit(),
       0,
       {{0, 0}, {999, 0}}},
      {"a field of the wrong type",
       initialized() +
           request(
               8, "textDocument/hover",
               {{"textDocument", {{"uri", 5}}}, {"position", {{"line", 0}, {"character", 0}}}}) +
           request(9, "textDocument/hover",
                   {{"textDocument", {{"uri", "file:///x.c"}}},
                    {"position", {{"line", "one"}, {"character", 0}}}}) +
           request(10, "textDocument/hover",
                   {{"textDocument", {{"uri", "file:///x.c"}}},
                    {"position", {{"line", -1}, {"character", 0}}}}) +
           request(11, "textDocument/documentSymbol", json::array()) + shutdownAndExit(),
       0,
       {{0, 0}, {8, -32602}, {9, -32602}, {10, -32602}, {11, -32602}, {999, 0}}},
      {"a URI that names no file",
       initialized() +
           request(12, "textDocument/documentSymbol",
                   {{"textDocument", {{"uri", "untitled:Untitled-1"}}}}) +
           shutdownAndExit(),
       0,
       {{0, 0}, {12, -32602}, {999, 0}}},
      {"initialize with params of the wrong type",
       request(13, "initialize", json::array({1})) + request(14, "shutdown") + notification("exit"),
       1,
       {{13, -32602}, {14, -32002}}},
  };
  for (const Lifecycle& row : rows) {
    SCOPED_TRACE(row.what);
    const Conversation c = converse(row.input);
    EXPECT_EQ(c.code, row.exitCode) << c.log;
    std::size_t answers = 0;
    // Messages with a method are the server's own, such as log messages, and do not count as
    // answers. The total catches an answer nobody asked for, which the lookups by id below would
    // miss.
    for (const json& m : c.messages) answers += m.contains("method") ? 0 : 1;
    EXPECT_EQ(answers, row.answers.size());
    for (const auto& [id, code] : row.answers) {
      const json& answer = c.answer(id);
      // Only the presence of a result is tested, so a null one passes. In the other branch a
      // missing error code reads as 0, which equals none of the expected negative codes, so a
      // result in place of an error fails.
      if (code == 0)
        EXPECT_TRUE(answer.contains("result")) << answer;
      else
        EXPECT_EQ(answer.value("/error/code"_json_pointer, 0), code) << answer;
    }
  }
}

// A cancellation that arrives while its request still waits: that request is answered with
// -32800, once; one for a request never made changes nothing.
TEST(LspServer, ACancelledRequestIsAnsweredOnceWithItsCode) {
  // Both requests stand before the cancellation in the input, so request 2 can only get -32800 if
  // the server reads ahead of the request it is working on. A server that answered each message
  // before reading the next would give it a result.
  const Conversation c =
      converse(initialized() +
               request(1, "textDocument/documentSymbol",
                       {{"textDocument", {{"uri", "file:///nowhere/a.c"}}}}) +
               request(2, "textDocument/documentSymbol",
                       {{"textDocument", {{"uri", "file:///nowhere/b.c"}}}}) +
               notification("$/cancelRequest", {{"id", 2}}) +
               notification("$/cancelRequest", {{"id", 55}}) + shutdownAndExit());
  EXPECT_EQ(c.code, 0);
  EXPECT_TRUE(c.answer(0).contains("result"));
  // The cancellation names id 2 alone, so its neighbour must still be answered normally.
  EXPECT_TRUE(c.answer(1).contains("result"));
  EXPECT_EQ(c.answer(2)["error"]["code"], -32800);
  // answersTo is used here because answer() fails the test when there is no answer, and none is
  // what is wanted.
  EXPECT_EQ(c.answersTo(55), 0u);
}

TEST(LspServer, PositionsAreInUtf16UnlessTheClientOffersUtf8) {
  // In the third row utf-8 wins although utf-32 is listed before it, so the client's order does
  // not decide. A client that offers only utf-32 still gets utf-16, as does one that says nothing.
  const std::pair<json, std::string> rows[] = {
      {json::object(), "utf-16"},
      {{{"general", {{"positionEncodings", {"utf-16"}}}}}, "utf-16"},
      {{{"general", {{"positionEncodings", {"utf-32", "utf-8", "utf-16"}}}}}, "utf-8"},
      {{{"general", {{"positionEncodings", {"utf-32"}}}}}, "utf-16"},
  };
  for (const auto& [capabilities, agreed] : rows) {
    SCOPED_TRACE(capabilities.dump());
    const Conversation c = converse(initialized(capabilities) + shutdownAndExit());
    EXPECT_EQ(c.answer(0)["result"]["capabilities"]["positionEncoding"], agreed);
  }
}

// The hook before each message rescans when files changed; what it throws, of any kind, is
// told in the editor's log and answers the request it came before, and the server goes on.
TEST(LspServer, AHookThatThrowsFailsOneRequestAndTheServerGoesOn) {
  // Declared outside the serving function because it is checked after the server has ended.
  std::vector<std::string> heard;
  const Conversation c = converseWith(
      initialized() + request(1, "test/ask") + notification("test/tell", {{"n", 1}}) +
          request(2, "test/ask") + request(3, "test/ask") + shutdownAndExit(),
      [&](std::istream& in, std::ostream& out, std::ostream& log) {
        lsp::Transport transport(in, out);
        lsp::Server server(transport, log);
        int calls = 0;
        // The hook's calls are told apart only by their number. Two messages, initialize and
        // initialized, come before request 1, yet the second call belongs to request 1, so just
        // one of those two runs the hook. If that changes, the numbers 2 and 3 below must move
        // with it.
        server.beforeEachMessage([&] {
          ++calls;
          if (calls == 2) throw std::logic_error("the scan broke");  // before request 1
          // An int is not a std::exception, so a handler for that type alone would let it through
          // and end the session. With no what() to quote, the log can only call it an error of
          // unknown kind.
          if (calls == 3) throw 42;                                  // before the notification
        });
        server.onRequest("test/ask", [](const json&) { return json("answered"); });
        server.onNotification("test/tell", [&](const json& p) { heard.push_back(p.dump()); });
        // What run() returns becomes the conversation's code. The hook and the notification
        // handler hold references to calls and heard, both of which outlive this call.
        return server.run();
      });
  EXPECT_EQ(c.code, 0) << c.log;
  // Request 1 gets the hook's failure in place of "answered", with the exception's own text as the
  // message.
  EXPECT_EQ(c.answer(1)["error"]["code"], -32603);
  EXPECT_EQ(c.answer(1)["error"]["message"], "the scan broke");
  // A notification has no answer that could carry the failure, so it is still delivered and the
  // failure shows only in the log.
  EXPECT_EQ(heard, std::vector<std::string>{R"({"n":1})"});  // taken all the same
  EXPECT_EQ(c.answer(2)["result"], "answered");
  EXPECT_EQ(c.answer(3)["result"], "answered");
  const std::vector<json> logged = c.notifications("window/logMessage");
  // An assertion rather than an expectation, since the lines below index both entries. Exactly two
  // also shows that the hook's later calls, which do not throw, log nothing.
  ASSERT_EQ(logged.size(), 2u);
  // Type 1 is the protocol's number for an error message.
  EXPECT_EQ(logged[0]["params"]["type"], 1);
  EXPECT_EQ(logged[0]["params"]["message"], "before test/ask: the scan broke");
  EXPECT_EQ(logged[1]["params"]["message"], "before test/tell: an error of unknown kind");
}

}  // namespace
}  // namespace tarsel::testing
