// The names by which this machine is reached: what a server listening beyond loopback may find
// in a request's Host header when the request is meant for it.
#pragma once

#include <string>
#include <vector>

namespace tarsel::platform {

// This machine's host name and the numeric addresses of its network interfaces (IPv6 without a
// zone), each once, in no particular order. Empty when the system tells none.
std::vector<std::string> thisMachineNames();

}  // namespace tarsel::platform
