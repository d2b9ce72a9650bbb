#include "platform/socket_options.h"

#ifndef _WIN32  // the preview, which alone uses this, is not in the Windows build yet

#include <sys/socket.h>

namespace tarsel::platform {

void listenAlone(int socket) {
  const int yes = 1;
  // SO_REUSEADDR alone: SO_REUSEPORT would let a second server share the port unnoticed.
  ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace tarsel::platform

#endif  // _WIN32
