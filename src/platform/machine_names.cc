/*
 * Collects the host name, then walks the system's list of interface addresses and writes each IPv4
 * or IPv6 one as text. A call that fails adds nothing and the rest still goes on.
 */
#include "platform/machine_names.h"

#ifndef _WIN32  // the Windows side is windows_machine_names.cc

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace tarsel::platform {

std::vector<std::string> thisMachineNames() {
  std::vector<std::string> names;
  char host[HOST_NAME_MAX + 1] = {};
  // One byte less than the buffer is offered, so the zeroed last byte still ends a name that was
  // cut off.
  if (::gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') names.emplace_back(host);
  ifaddrs* interfaces = nullptr;
  if (::getifaddrs(&interfaces) == 0) {
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
      // An interface may carry no address, and its family cannot be read then.
      if (!i->ifa_addr) continue;
      char text[INET6_ADDRSTRLEN] = {};
      const void* address = nullptr;
      if (i->ifa_addr->sa_family == AF_INET)
        address = &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
      else if (i->ifa_addr->sa_family == AF_INET6)
        address = &reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
      if (address && ::inet_ntop(i->ifa_addr->sa_family, address, text, sizeof text))
        names.emplace_back(text);
    }
    ::freeifaddrs(interfaces);
  }
  // std::unique drops only equal neighbours, hence the sort.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace tarsel::platform

#endif  // _WIN32
