// Fuzz target: the preview server's checks of a request. The input is a request target, then
// after a line break a Host header, then after another the bytes of a page. The target's file,
// when one is named, must be a plain relative path that cannot climb out, and must resolve inside
// the site folder of the sandbox, whose links lead both inside and out; only the names that
// are this machine's pass the Host check, on loopback and beyond; the reload channel reads any
// query without fault and tells a page of another generation to reload; the reload script leaves
// the page's own bytes whole.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "preview/preview_server.h"
#include "preview/reload_channel.h"
#include "preview/request_path.h"
#include "sandbox.h"

using namespace tarsel;
using fuzz::require;

namespace {

fuzz::Sandbox& sandbox() {
  static fuzz::Sandbox box;
  static const bool made = [] {
    box.write("site/index.html", "<body></body>");
    box.write("site/img/a.png", "png");
    box.write("secret.txt", "secret");
    const std::string site = box.root() + "/site/";
    [[maybe_unused]] int a =
        ::symlink((box.root() + "/secret.txt").c_str(), (site + "out").c_str());
    [[maybe_unused]] int b = ::symlink(box.root().c_str(), (site + "up").c_str());
    [[maybe_unused]] int c = ::symlink((site + "img").c_str(), (site + "pictures").c_str());
    return true;
  }();
  (void)made;
  return box;
}

std::string_view nextLine(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view target = nextLine(rest);
  const std::string_view host = nextLine(rest);
  const std::string_view page = rest;

  if (const auto file = preview::sitePathOf(target)) {
    require(!file->empty() && file->front() != '/', "a site path is relative");
    require(file->find('\\') == std::string::npos && file->find('\0') == std::string::npos,
            "a site path holds no backslash or NUL");
    std::size_t at = 0;
    for (;;) {
      const std::size_t slash = file->find('/', at);
      const std::string part = file->substr(at, slash - at);
      require(!part.empty() && part != "." && part != "..", "a site path never climbs");
      if (slash == std::string::npos) break;
      at = slash + 1;
    }
    const std::string root = sandbox().root() + "/site";
    if (const auto found = preview::fileInside(root, *file))
      require(fuzz::liesInside(*found, root) && *found != root, "a served file lies in the site");
  }

  const auto nameOf = [&] {
    const std::size_t nameEnd =
        !host.empty() && host.front() == '[' ? host.find(']') + 1 : host.find(':');
    std::string name(host.substr(0, nameEnd));
    for (char& c : name)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return name;
  };
  if (preview::hostAllowed(host, "127.0.0.1")) {
    const std::string name = nameOf();
    require(name == "localhost" || name == "127.0.0.1" || name == "[::1]",
            "only this machine's names pass");
  }
  static const std::vector<std::string> machine = {"buildhost", "fe80::1"};
  if (preview::hostAllowed(host, "0.0.0.0", machine)) {
    const std::string name = nameOf();
    require(name == "localhost" || name == "127.0.0.1" || name == "[::1]" || name == "0.0.0.0" ||
                name == "buildhost" || name == "[fe80::1]",
            "beyond loopback, only this machine's names pass");
  }

  const preview::ChannelQuery query = preview::channelQueryOf(target);
  preview::ChannelNews news;
  news.generation = 3;
  const auto event = preview::eventDue(query, news);
  require(event.has_value() == (query.since != 3), "a page of another generation reloads");

  const std::string served = preview::withReloadScript(page, 1, host);
  require(served.size() > page.size(), "the script is added");
  std::size_t matched = 0;  // the page's bytes, in order, with one piece put in
  while (matched < page.size() && served[matched] == page[matched]) ++matched;
  const std::size_t tail = page.size() - matched;
  require(served.compare(served.size() - tail, tail, page.substr(matched)) == 0,
          "the page's own bytes stay whole around the script");
  return 0;
}
