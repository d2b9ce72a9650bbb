#include "lsp/language_server.h"

#include "lsp/server.h"
#include "lsp/transport.h"
#include "lsp/workspace.h"

namespace tarsel::lsp {

int serve(std::istream& in, std::ostream& out, std::ostream& log, platform::Disk& disk) {
  Transport transport(in, out);
  Server server(transport, log);
  Workspace workspace(server, disk);
  return server.run();
}

}  // namespace tarsel::lsp
