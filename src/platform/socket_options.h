// How the preview server's listening socket is set up.
#pragma once

namespace tarsel::platform {

// Lets a port be listened on again at once after a server ended (its old connections may linger),
// but never by two servers at the same time: a port that is taken stays taken.
void listenAlone(int socket);

}  // namespace tarsel::platform
