#include "lsp/lsp_session.h"

#include <gtest/gtest.h>

#include <sstream>

#include "lsp/language_server.h"

namespace tarsel::testing {

using nlohmann::json;

std::string framed(std::string_view body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string request(const json& id, std::string_view method, json params) {
  return framed(
      json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}}
          .dump());
}

std::string notification(std::string_view method, json params) {
  return framed(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}}.dump());
}

std::string initialized(json capabilities, json more) {
  json params = {{"processId", nullptr}, {"capabilities", std::move(capabilities)}};
  params.update(more);
  return request(0, "initialize", std::move(params)) + notification("initialized");
}

std::string shutdownAndExit(int id) {
  return request(id, "shutdown", nullptr) + notification("exit", nullptr);
}

const json& Conversation::answer(const json& id) const {
  static const json kNone;
  const json* found = nullptr;
  for (const json& m : messages)
    if (!m.contains("method") && m.value("id", json()) == id) {
      EXPECT_EQ(found, nullptr) << "answered twice: " << id;
      found = &m;
    }
  EXPECT_NE(found, nullptr) << "no answer to " << id;
  return found ? *found : kNone;
}

std::size_t Conversation::answersTo(const json& id) const {
  std::size_t n = 0;
  for (const json& m : messages)
    if (!m.contains("method") && m.value("id", json()) == id) ++n;
  return n;
}

std::vector<json> Conversation::notifications(std::string_view method) const {
  std::vector<json> found;
  for (const json& m : messages)
    if (m.value("method", "") == method) found.push_back(m);
  return found;
}

Conversation converse(const std::string& input, platform::Disk& disk) {
  return converseWith(input, [&](std::istream& in, std::ostream& out, std::ostream& log) {
    return lsp::serve(in, out, log, disk);
  });
}

Conversation converseWith(
    const std::string& input,
    const std::function<int(std::istream&, std::ostream&, std::ostream&)>& serve) {
  std::istringstream in(input);
  std::ostringstream out, log;
  Conversation c;
  c.code = serve(in, out, log);
  c.log = log.str();
  const std::string written = out.str();
  std::string_view rest = written;
  constexpr std::string_view kHeader = "Content-Length: ";
  while (rest.starts_with(kHeader)) {
    const std::size_t end = rest.find("\r\n\r\n");
    if (end == std::string_view::npos) break;
    const std::size_t length = std::stoul(std::string(rest.substr(kHeader.size(), end)));
    if (end + 4 + length > rest.size()) break;
    c.messages.push_back(json::parse(rest.substr(end + 4, length)));
    rest.remove_prefix(end + 4 + length);
  }
  c.rest = rest;
  return c;
}

Conversation converse(const std::string& input) {
  platform::RealDisk disk;
  return converse(input, disk);
}

}  // namespace tarsel::testing
