/*
 * Runs the JSON-RPC conversation with the editor and routes its messages to the registered
 * handlers. run() reads frames, take() answers malformed ones and queues the rest, and each queued
 * message then passes through prepare() and handle(). The state goes from Waiting to Running on
 * initialize and to ShutDown on shutdown, and decides which messages are accepted. Handlers run
 * inside the same loop that reads, so a request can be cancelled only while it is still queued.
 */
#include "lsp/server.h"

#include <algorithm>
#include <ostream>

namespace tarsel::lsp {

using nlohmann::json;

namespace {

// Null and fractional numbers are refused; an error for a message with such an id is sent with a
// null id.
bool isId(const json& id) {
  return id.is_number_integer() || id.is_string();
}

}  // namespace

Server::Server(Transport& transport, std::ostream& log) : transport_(transport), log_(log) {}

// Registering a method again replaces its handler. "initialize" and "shutdown" are dealt with
// before the table is searched, so a handler under those names is not reached.
void Server::onRequest(std::string method, RequestHandler handler) {
  requests_[std::move(method)] = std::move(handler);
}

void Server::onNotification(std::string method, NotificationHandler handler) {
  notifications_[std::move(method)] = std::move(handler);
}

void Server::notify(std::string_view method, json params) {
  transport_.write({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

// The caller chooses the id. The client's answer has no "method", and take() drops it for that
// reason.
void Server::ask(std::string_view id, std::string_view method, json params) {
  transport_.write(
      {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
}

int Server::run() {
  // Remembered rather than acted on at once: messages queued before the input ended are still
  // handled, and an exit among them still decides the return code.
  std::optional<std::string> ended;  // why no more is read
  for (;;) {
    // Everything already there is read first, so that a cancellation overtakes the request it
    // names; otherwise one message at a time.
    while (!ended && (waiting_.empty() || transport_.moreWaiting())) {
      Frame frame = transport_.read();
      if (frame.kind == Frame::Kind::Message)
        take(frame.body);
      else
        ended = frame.kind == Frame::Kind::End ? "the input ended before exit" : frame.problem;
    }
    // The loop above leaves the queue empty only once the input has ended, so `ended` holds a
    // value here.
    if (waiting_.empty()) {
      log_ << "tarseldoc lsp: " << *ended << '\n';
      return 1;
    }
    const json message = std::move(waiting_.front());
    waiting_.pop_front();
    // The hook waits for the Running state, so it does not run before initialize itself. When
    // prepare() gives false the request has its error already, and handling it would answer it
    // twice.
    if (state_ == State::Running && !prepare(message)) continue;
    handle(message);
    if (exitCode_) return *exitCode_;
  }
}

bool Server::prepare(const json& message) {
  if (!beforeEach_) return true;
  std::string problem;
  try {
    beforeEach_();
    return true;
  } catch (const std::exception& e) {
    problem = e.what();
  } catch (...) {
    problem = "an error of unknown kind";
  }
  // The server goes on: the next message tries again. A request is answered with the error; a
  // notification is still taken, or the buffers would drift from the editor's.
  notify(
      "window/logMessage",
      {{"type", 1},
       {"message", clientText("before " + message["method"].get<std::string>() + ": " + problem)}});
  // Shutdown goes through even when the hook fails; otherwise the state would stay Running and a
  // later exit would return 1.
  if (!message.contains("id") || message["method"] == "shutdown") return true;
  fail(message["id"], error::kInternalError, problem);
  return false;
}

void Server::take(const std::string& body) {
  // With exceptions turned off, a body that does not parse comes back as a discarded value.
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) return fail(nullptr, error::kParseError, "the message is no JSON");
  // Taken before the other checks so that their errors can name the request; it is null when there
  // is no id.
  const json id = message.is_object() && message.contains("id") ? message["id"] : json();
  if (!message.is_object() || message.value("jsonrpc", json()) != "2.0")
    return fail(isId(id) ? id : json(), error::kInvalidRequest,
                "a message is an object with \"jsonrpc\": \"2.0\"");
  if (!message.contains("method")) return;  // an answer: the server asks the client nothing
  if (!message["method"].is_string() || (message.contains("id") && !isId(id)))
    return fail(isId(id) ? id : json(), error::kInvalidRequest,
                "\"method\" is a text and \"id\" a whole number or a text");
  // Some clients send null for no params, as for shutdown.
  const json& params = message.contains("params") ? message["params"] : json::object();
  if (!params.is_object() && !params.is_array() && !params.is_null())
    return fail(message.contains("id") ? id : json(), error::kInvalidRequest,
                "\"params\" is an object or an array");
  // Acted on now, not queued, because in the queue it would come after the very request it is to
  // stop.
  if (message["method"] == "$/cancelRequest" && !message.contains("id")) {
    cancel(message.value("params", json::object()));
    return;
  }
  waiting_.push_back(std::move(message));
}

void Server::cancel(const json& params) {
  if (!params.is_object() || !params.contains("id")) return;
  const json& id = params["id"];
  // Ids are compared as JSON values, so 5 and "5" are different requests. With 4, 5 and 6 queued,
  // cancelling 5 leaves 4 and 6 in order and answers 5 with -32800.
  const auto queued = std::ranges::find_if(
      waiting_, [&](const json& m) { return m.contains("id") && m["id"] == id; });
  // A request already answered is not answered again.
  if (queued == waiting_.end()) return;
  // Once out of the queue the request cannot reach handle(), so the error below is its only
  // answer.
  waiting_.erase(queued);
  fail(id, error::kRequestCancelled, "the request was cancelled");
}

void Server::handle(const json& message) {
  // take() lets only messages with a text as method into the queue, which this relies on. The
  // reference points into `message`, which run() keeps until handling is over.
  const std::string& method = message["method"].get_ref<const std::string&>();
  const json params = message.value("params", json());
  if (message.contains("id"))
    handleRequest(message["id"], method, params);
  else
    handleNotification(method, params);
}

void Server::handleRequest(const json& id, const std::string& method, const json& params) {
  if (state_ == State::Waiting && method != "initialize")
    return fail(id, error::kServerNotInitialized, "the server is not initialized yet");
  if (state_ == State::ShutDown) return fail(id, error::kInvalidRequest, "the server is shut down");
  // The order of the catches matters: RequestError and json::exception both derive from
  // std::exception, and after the general one their own codes would be lost.
  try {
    if (method == "initialize") {
      if (state_ != State::Waiting)
        return fail(id, error::kInvalidRequest, "the server is initialized already");
      return answer(id, initialize(params));
    }
    if (method == "shutdown") {
      // Only the state changes; run() goes on reading until exit, and requests still in the queue
      // are now refused.
      state_ = State::ShutDown;
      return answer(id, nullptr);
    }
    const auto handler = requests_.find(method);
    if (handler == requests_.end())
      return fail(id, error::kMethodNotFound, "no such method: " + method);
    // The handler has returned before anything is written, so one that throws gets an error in
    // place of a result, not after it.
    answer(id, handler->second(params));
  } catch (const RequestError& e) {
    fail(id, e.code(), e.what());
  } catch (const json::exception& e) {
    fail(id, error::kInvalidParams,
         std::string("the params do not fit ") + method + ": " + e.what());
  } catch (const std::exception& e) {
    fail(id, error::kInternalError, e.what());
  }
}

void Server::handleNotification(const std::string& method, const json& params) {
  if (method == "exit") {
    // Obeyed in any state, so an exit before initialize also ends the loop, with code 1.
    exitCode_ = state_ == State::ShutDown ? 0 : 1;
    return;
  }
  // Before initialize, and after shutdown, notifications are dropped.
  if (state_ != State::Running) return;
  const auto handler = notifications_.find(method);
  if (handler == notifications_.end()) return;  // "$/" ones and any other the server lacks
  try {
    handler->second(params);
  } catch (const std::exception& e) {
    // A notification has no answer: the editor is told in its log.
    notify("window/logMessage", {{"type", 1}, {"message", clientText(method + ": " + e.what())}});
  }
}

json Server::initialize(const json& params) {
  if (!params.is_object()) throw RequestError(error::kInvalidParams, "initialize takes an object");
  // A client that does not name its encodings gives an empty array here, and so gets UTF-16.
  const json offered =
      params.value("/capabilities/general/positionEncodings"_json_pointer, json::array());
  // UTF-8 is taken wherever it stands in the list: ["utf-16", "utf-8"] gives UTF-8 too.
  encoding_ = offered.is_array() && std::ranges::find(offered, json("utf-8")) != offered.end()
                  ? PositionEncoding::Utf8
                  : PositionEncoding::Utf16;
  json capabilities = {
      {"positionEncoding", encoding_ == PositionEncoding::Utf8 ? "utf-8" : "utf-16"}};
  // The encoding is set by now, so the callback can ask positionEncoding().
  if (initialize_) initialize_(params, capabilities);
  // Set only after the callback, so if that throws the server stays in Waiting and the client can
  // send initialize again.
  state_ = State::Running;
  return {{"capabilities", std::move(capabilities)},
          {"serverInfo", {{"name", "tarseldoc"}, {"version", TARSEL_VERSION}}}};
}

void Server::answer(const json& id, json result) {
  transport_.write({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
}

// Every error answer goes through clientText here, so callers pass their message as it is. The id
// is null when the message gave no usable one.
void Server::fail(const json& id, int code, std::string_view message) {
  transport_.write({{"jsonrpc", "2.0"},
                    {"id", id},
                    {"error", {{"code", code}, {"message", clientText(message)}}}});
}

}  // namespace tarsel::lsp
