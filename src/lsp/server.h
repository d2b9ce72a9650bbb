// The protocol's lifecycle and dispatch, apart from what the server knows of scripts: requests
// before initialize, shutdown and exit, cancelled, unknown and malformed messages are answered
// here; the features register a handler per method.
#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "lsp/positions.h"
#include "lsp/transport.h"

namespace tarsel::lsp {

// The protocol's error codes.
namespace error {
inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestCancelled = -32800;
}  // namespace error

// Thrown by a handler to answer its request with an error.
class RequestError : public std::runtime_error {
 public:
  RequestError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class Server {
 public:
  // Problems that end the conversation go to `log`, the program's standard error.
  Server(Transport& transport, std::ostream& log);

  using RequestHandler = std::function<nlohmann::json(const nlohmann::json& params)>;
  using NotificationHandler = std::function<void(const nlohmann::json& params)>;
  // A handler that reads a field of the wrong type (nlohmann::json's type_error) gets its request
  // answered with -32602; one that throws RequestError with that error.
  void onRequest(std::string method, RequestHandler handler);
  void onNotification(std::string method, NotificationHandler handler);
  // Told of initialize's params once the position encoding is agreed; adds its capabilities.
  using InitializeHandler =
      std::function<void(const nlohmann::json& params, nlohmann::json& capabilities)>;
  void onInitialize(InitializeHandler handler) { initialize_ = std::move(handler); }
  // Called before each message is handled, once the server runs. When it throws, the editor's
  // log is told, a request is answered with the error and a notification is handled all the same.
  void beforeEachMessage(std::function<void()> hook) { beforeEach_ = std::move(hook); }

  // A notification to the client.
  void notify(std::string_view method, nlohmann::json params);
  // A request to the client whose answer the server does not wait for.
  void ask(std::string_view id, std::string_view method, nlohmann::json params);
  PositionEncoding positionEncoding() const { return encoding_; }

  // Reads and answers messages until exit; returns the exit code: 0 after shutdown and exit, 1
  // after exit alone or when the input ends or breaks.
  int run();

 private:
  enum class State { Waiting, Running, ShutDown };

  // A message as it arrives: cancellations and malformed messages are answered at once, the
  // rest waits in order.
  void take(const std::string& body);
  // Runs the hook before the message; false when the message was answered with its failure.
  bool prepare(const nlohmann::json& message);
  void handle(const nlohmann::json& message);
  void handleRequest(const nlohmann::json& id, const std::string& method,
                     const nlohmann::json& params);
  void handleNotification(const std::string& method, const nlohmann::json& params);
  nlohmann::json initialize(const nlohmann::json& params);
  void cancel(const nlohmann::json& params);
  void answer(const nlohmann::json& id, nlohmann::json result);
  void fail(const nlohmann::json& id, int code, std::string_view message);

  Transport& transport_;
  std::ostream& log_;
  State state_ = State::Waiting;
  PositionEncoding encoding_ = PositionEncoding::Utf16;
  std::optional<int> exitCode_;
  std::deque<nlohmann::json> waiting_;
  std::map<std::string, RequestHandler, std::less<>> requests_;
  std::map<std::string, NotificationHandler, std::less<>> notifications_;
  InitializeHandler initialize_;
  std::function<void()> beforeEach_;
};

}  // namespace tarsel::lsp
