#include "platform/socket_options.h"

#ifndef _WIN32  // the Windows side is windows_socket_options.cc

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace tarsel::platform {

void listenAlone(SocketHandle socket) {
  const int yes = 1;
  // SO_REUSEADDR alone: SO_REUSEPORT would let a second server share the port unnoticed.
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

void clearSocketError() {
  errno = 0;
}

std::optional<std::string> socketError() {
  if (errno == 0) return std::nullopt;
  return std::string(std::strerror(errno));
}

}  // namespace tarsel::platform

#endif  // _WIN32
