// A conversation with the language server in-process: the client's messages written as framed
// bytes into a string stream, the server's answers read back from another.
#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"

namespace tarsel::testing {

// One message as the protocol frames it.
std::string framed(std::string_view body);
std::string request(const nlohmann::json& id, std::string_view method,
                    nlohmann::json params = nlohmann::json::object());
std::string notification(std::string_view method, nlohmann::json params = nlohmann::json::object());
// initialize with the client's capabilities, and initialized.
std::string initialized(nlohmann::json capabilities = nlohmann::json::object(),
                        nlohmann::json more = nlohmann::json::object());
std::string shutdownAndExit(int id = 999);

struct Conversation {
  int code = -1;
  std::vector<nlohmann::json> messages;  // everything the server wrote, in order
  std::string log;                       // its standard error
  std::string rest;                      // output that was no whole message

  // The answer to the request with that id; fails the test when there is none or more than one.
  const nlohmann::json& answer(const nlohmann::json& id) const;
  std::size_t answersTo(const nlohmann::json& id) const;
  // The notifications of that method, in order.
  std::vector<nlohmann::json> notifications(std::string_view method) const;
};

Conversation converse(const std::string& input, platform::Disk& disk);
// The conversation with a server that `serve` runs over the streams (in, out, log).
Conversation converseWith(
    const std::string& input,
    const std::function<int(std::istream&, std::ostream&, std::ostream&)>& serve);
Conversation converse(const std::string& input);

}  // namespace tarsel::testing
