#include <winsock2.h>

#include "platform/disk.h"
#include "platform/socket_options.h"

namespace tarsel::platform {

void listenAlone(SocketHandle socket) {
  // On Windows SO_REUSEADDR would let another program take the port from under a running server;
  // SO_EXCLUSIVEADDRUSE keeps it ours, and a port whose server ended can be had again at once.
  BOOL yes = TRUE;
  ::setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
               reinterpret_cast<const char*>(&yes), sizeof yes);
}

void clearSocketError() {
  ::WSASetLastError(0);
}

std::optional<std::string> socketError() {
  const int error = ::WSAGetLastError();
  if (error == 0) return std::nullopt;
  return systemReason(static_cast<unsigned long>(error));
}

}  // namespace tarsel::platform
