// How the preview server's listening socket is set up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tarsel::platform {

#ifdef _WIN32
using SocketHandle = std::uintptr_t;  // SOCKET
#else
using SocketHandle = int;
#endif

// Lets a port be listened on again at once after a server ended (its old connections may linger),
// but never by two servers at the same time: a port that is taken stays taken.
void listenAlone(SocketHandle socket);

// Forgets the last socket error, so that socketError() tells of the calls made after this.
void clearSocketError();
// The system's reason for the last socket call of this thread that failed since
// clearSocketError(); nothing when none did.
std::optional<std::string> socketError();

}  // namespace tarsel::platform
