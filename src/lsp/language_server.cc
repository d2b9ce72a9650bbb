/*
 * Builds one conversation from the bottom up, since each part holds on to the one before:
 * transport, server, then workspace, before run() starts.
 */
#include "lsp/language_server.h"

#include "lsp/server.h"
#include "lsp/transport.h"
#include "lsp/workspace.h"
#include "platform/folder_watch.h"

namespace tarsel::lsp {

int serve(std::istream& in, std::ostream& out, std::ostream& log, platform::Disk& disk) {
  Transport transport(in, out);
  Server server(transport, log);
  Workspace workspace(server, disk, [] { return platform::makeFolderWatch(); });
  return server.run();
}

}  // namespace tarsel::lsp
