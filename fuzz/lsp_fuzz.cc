// Fuzz target: any bytes read as what an editor sends the language server, over a small project
// in a private temp folder. "file:///p/" in the input stands for the project folder's URI, so the
// messages can name its files. Besides crashes it checks what the server promises: it ends with
// 0 or 1, writes only whole messages of valid JSON, and writes no file.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "lsp/language_server.h"
#include "lsp/uri.h"
#include "sandbox.h"

using namespace tarsel;
using fuzz::require;

namespace {

fuzz::Sandbox& sandbox() {
  static fuzz::Sandbox box;
  return box;
}

void writeProject() {
  static const bool written = [] {
    fuzz::Sandbox& box = sandbox();
    box.write("p/tarseldoc.toml", "main = \"main.c\"\n");
    box.write("p/main.c",
              "#include \"AI\\Patrol.h\"\n#include \"gone.h\"\nvar lives = 3; // lives\n"
              "function main() { patrol(); }\n");
    box.write("p/ai/patrol.h", "action patrol() // walks\nSTRING* s = \"caf\xE9\";\n");
    return true;
  }();
  (void)written;
}

std::string withProjectUri(std::string_view input) {
  static const std::string uri = lsp::uriFromPath(sandbox().root() + "/p/");
  constexpr std::string_view kStandIn = "file:///p/";
  std::string out;
  for (std::size_t at = 0;;) {
    const std::size_t found = input.find(kStandIn, at);
    out += input.substr(at, found - at);
    if (found == std::string_view::npos) return out;
    out += uri;
    at = found + kStandIn.size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  writeProject();
  const std::string root = sandbox().root();
  const std::set<std::string> before = sandbox().snapshot();
  std::istringstream in(
      withProjectUri(std::string_view(reinterpret_cast<const char*>(data), size)));
  std::ostringstream out, log;
  fuzz::FencedDisk disk(root, root + "/no-writes-here");
  const int code = lsp::serve(in, out, log, disk);
  require(code == 0 || code == 1, "an exit code other than 0 or 1");
  require(disk.written.empty(), "the server wrote a file");

  const std::string written = out.str();
  std::string_view rest = written;
  constexpr std::string_view kHeader = "Content-Length: ";
  while (!rest.empty()) {
    require(rest.starts_with(kHeader), "output that is no message header");
    const std::size_t end = rest.find("\r\n\r\n");
    require(end != std::string_view::npos, "a header without its end");
    const std::size_t length = std::stoul(std::string(rest.substr(kHeader.size(), end)));
    require(end + 4 + length <= rest.size(), "a message shorter than its length");
    const nlohmann::json message =
        nlohmann::json::parse(rest.substr(end + 4, length), nullptr, false);
    require(!message.is_discarded(), "a message that is no JSON");
    rest.remove_prefix(end + 4 + length);
  }
  require(sandbox().snapshot() == before, "the server changed the project folder");
  return 0;
}
