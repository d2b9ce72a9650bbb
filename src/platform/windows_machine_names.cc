/*
 * Collects the host name and the numeric IPv4 and IPv6 addresses it resolves to, as one sorted
 * list without duplicates, empty if Winsock cannot start.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "platform/machine_names.h"

namespace tarsel::platform {

std::vector<std::string> thisMachineNames() {
  std::vector<std::string> names;
  WSADATA data{};
  // A failed start must not be paired with WSACleanup, hence the return before it.
  if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) return names;
  char host[256] = {};
  // The last byte stays zero, so the name is terminated whatever gethostname writes.
  if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
    names.emplace_back(host);
    // Windows answers for its own name from its interfaces, without asking a name server.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) == 0) {
      for (const addrinfo* a = found; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* address = nullptr;
        if (a->ai_family == AF_INET)
          address = &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
        else if (a->ai_family == AF_INET6)
          address = &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
        if (address && ::inet_ntop(a->ai_family, address, text, sizeof text))
          names.emplace_back(text);
      }
      ::freeaddrinfo(found);
    }
  }
  ::WSACleanup();
  // unique drops only neighbouring equals, so sorting comes first; the host name therefore need
  // not stay in front.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace tarsel::platform
