/*
 * Serves an export folder over HTTP from a background thread and lets open pages learn about later
 * exports. PreviewServer forwards to Impl, where start() binds a port and launches the listening
 * thread, and a single handler passes requests to answer(). That checks host and method, then
 * picks the reload channel, its script or a file. Two locks split the shared state: `files` keeps
 * reads apart from an export that writes, and stateMutex_ guards the news that exportSucceeded(),
 * exportFailed() and stop() change while events() waits on it.
 */
#include "preview/preview_server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/disk.h"
#include "platform/machine_names.h"
#include "platform/socket_options.h"
#include "platform/text.h"
#include "preview/request_path.h"

namespace tarsel::preview {

namespace {

// How many ports after the default are tried when it is taken.
constexpr int kPortsToTry = 100;

// Only A to Z change and the length stays the same. withReloadScript() relies on that: an offset
// found in the lowered copy is also an offset in the page.
std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return lower;
}

// The address as it stands in a URL or a Host header: an IPv6 address in brackets.
std::string hostForm(std::string_view address) {
  // front() is reached only when a colon was found, so never on an empty address. "::1" and
  // "[::1]" both give "[::1]".
  if (address.find(':') != std::string_view::npos && address.front() != '[')
    return "[" + std::string(address) + "]";
  return std::string(address);
}

// "10 seconds", "1 second", "250 ms".
std::string describe(std::chrono::milliseconds limit) {
  const long long ms = limit.count();
  // A limit that is not in whole seconds stays in milliseconds, so nothing is rounded away: 1500
  // gives "1500 ms", 10000 gives "10 seconds".
  if (ms == 0 || ms % 1000 != 0) return std::to_string(ms) + " ms";
  return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

}  // namespace

bool isLoopbackAddress(std::string_view address) {
  if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
    address = address.substr(1, address.size() - 2);
  const std::string text(address);
  const std::string lower = lowerAscii(text);
  if (lower == "localhost" || lower == "localhost.") return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, text.c_str(), &v4) == 1)
    return reinterpret_cast<const unsigned char*>(&v4)[0] == 127;
  in6_addr v6{};
  if (::inet_pton(AF_INET6, text.c_str(), &v6) != 1) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&v6);
  static constexpr unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  static constexpr unsigned char kMappedV4[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return std::memcmp(bytes, kLoopback, 16) == 0 ||
         (std::memcmp(bytes, kMappedV4, 12) == 0 && bytes[12] == 127);
}

bool hostAllowed(std::string_view host, std::string_view boundAddress,
                 std::span<const std::string> machineNames) {
  // The name, then nothing or a port: "[::1]:8000" → "[::1]", "localhost:8000" → "localhost".
  std::size_t nameEnd = host.find(':');
  if (!host.empty() && host.front() == '[') {
    nameEnd = host.find(']');
    if (nameEnd == std::string_view::npos) return false;
    ++nameEnd;
  }
  const std::string_view name = host.substr(0, nameEnd);
  // Without a colon nameEnd is npos, so this test is false and the name is the whole text.
  // Otherwise the rest must be a colon and one to five digits: "localhost:8000" leaves ":8000",
  // while "[::1]x" and a bare "::1" are refused.
  if (nameEnd < host.size()) {
    const std::string_view port = host.substr(nameEnd);
    if (port.size() < 2 || port.size() > 6 || port[0] != ':' ||
        port.substr(1).find_first_not_of("0123456789") != std::string_view::npos)
      return false;
  }
  const std::string lower = lowerAscii(name);
  if (lower.empty()) return false;
  if (lower == "localhost" || lower == "127.0.0.1" || lower == "[::1]" ||
      lower == lowerAscii(hostForm(boundAddress)))
    return true;
  for (const std::string& machine : machineNames)
    if (!machine.empty() && lower == lowerAscii(hostForm(machine))) return true;
  return false;
}

std::string withReloadScript(std::string_view page, unsigned long generation,
                             std::string_view error) {
  std::string added;
  if (!error.empty())
    added +=
        "<pre id=\"tarseldoc-preview-error\" style=\"position:fixed;top:0;left:0;right:0;"
        "margin:0;padding:1em;background:#b00020;color:#fff;white-space:pre-wrap;"
        "z-index:2147483647\">" +
        platform::escapeMarkup(error) + "</pre>";
  added += pageChannelScript(generation);
  const std::string lower = lowerAscii(page);
  const std::size_t body = lower.rfind("</body>");
  std::string out;
  out.reserve(page.size() + added.size());
  if (body == std::string::npos) {
    out.append(page).append(added);
  } else {
    out.append(page.substr(0, body)).append(added).append(page.substr(body));
  }
  return out;
}

class PreviewServer::Impl {
 public:
  Impl(std::string folder, std::chrono::milliseconds startLimit)
      : folder_(std::move(folder)), startLimit_(startLimit) {
    std::error_code ec;
    // Resolved to an absolute path once, so a later change of the working directory does not move
    // the site.
    root_ = std::filesystem::canonical(folder_, ec).string();
    server_.set_socket_options([](socket_t socket) { platform::listenAlone(socket); });
    server_.set_default_headers({{"Cache-Control", "no-store"}});
    // One request per connection: a connection kept open would be polled while it idles.
    server_.set_keep_alive_max_count(1);
    server_.set_payload_max_length(64 * 1024);
    // A reload channel waits on a thread for a while; at most half of them wait at once.
    server_.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // Returning Handled ends httplib's own routing, so answer() has to set the whole response,
    // refusals and 404 included.
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      answer(req, res);
      return httplib::Server::HandlerResponse::Handled;
    });
  }

  std::optional<std::string> start(const std::string& address, std::optional<int> port,
                                   int& bound) {
    address_ = address;
    // Beyond loopback, this machine's own names reach it too; other names stay refused.
    if (!isLoopbackAddress(address)) machineNames_ = platform::thisMachineNames();
    const int first = port.value_or(kDefaultPort);
    // A given port makes last equal to first, a single try. Without one the loop goes from 8000 to
    // 8099 and stops at the first port that binds; if none does, the caller gets the problem of
    // the last one.
    const int last = port ? first : first + kPortsToTry - 1;
    std::string problem;
    for (int p = first; p <= last; ++p) {
      const auto cannot = [&](std::string_view why) {
        return "cannot listen on " + hostForm(address) + ":" + std::to_string(p) + ": " +
               std::string(why);
      };
      // Cleared before each try, so that the error read after a failed bind belongs to this port
      // and not to an earlier call.
      platform::clearSocketError();
      if (server_.bind_to_port(address, p)) {
        port_ = p;
        // address_, machineNames_ and port_ are set before this thread exists. The request
        // handlers read them without a lock, so they must not change while the server runs.
        thread_ = std::thread([this] {
          server_.listen_after_bind();
          listenEnded_ = true;
        });
        // The window waits here on its own thread: for a while, not for ever.
        const auto deadline = std::chrono::steady_clock::now() + startLimit_;
        // listenEnded_ cuts the wait short when listening fails at once, since is_running() would
        // then stay false until the deadline. On both error returns below thread_ is still
        // joinable, and it takes stop() to end it.
        while (!server_.is_running() && !listenEnded_) {
          if (std::chrono::steady_clock::now() >= deadline)
            return cannot("the server did not start within " + describe(startLimit_));
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (listenEnded_) return cannot("the server ended as soon as it started");
        bound = p;
        return std::nullopt;
      }
      problem = cannot(platform::socketError().value_or("the address cannot be used"));
    }
    return problem;
  }

  std::string url() const {
    return "http://" + hostForm(address_) + ":" + std::to_string(port_) + "/";
  }

  std::shared_mutex files;

  void exportSucceeded(bool siteChanged) {
    std::lock_guard lock(stateMutex_);
    // Pages that show an error must reload even if the export changed no file, so an earlier
    // failure counts as a change. From generation 4, an unchanged site leaves 4 after a good
    // export but gives 5 after a failed one.
    if (siteChanged || !news_.failure.empty()) ++news_.generation;
    news_.failure.clear();
    changed_.notify_all();
  }

  void exportFailed(std::string message) {
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // An empty failure means "no failure" to exportSucceeded() and withReloadScript(), so a failed
    // export without a message needs a text of its own.
    if (message.empty()) message = "The export failed.";
    std::lock_guard lock(stateMutex_);
    news_.failure = std::move(message);
    // Counts each failure, so that two in a row with the same text can still be told apart; the
    // generation is left alone.
    ++news_.failureSerial;
    changed_.notify_all();
  }

  void stop() {
    {
      std::lock_guard lock(stateMutex_);
      // Set under the lock that events() tests it with, so a channel about to wait cannot miss it.
      // Otherwise the join below could last until that channel's wait runs out.
      stopping_ = true;
      changed_.notify_all();
    }
    // There is no thread to join when no port was bound or an earlier stop() has joined it, as
    // when the destructor follows an explicit stop().
    if (!thread_.joinable()) return server_.stop();
    // A server that has not begun to listen yet would miss a stop: it is stopped once it runs,
    // unless its thread ends without.
    while (!listenEnded_) {
      if (server_.is_running()) {
        server_.stop();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    thread_.join();
  }

 private:
  void answer(const httplib::Request& req, httplib::Response& res) {
    // A request names one host: with two, a check of the first could pass a second that a proxy
    // or the browser goes by.
    if (req.get_header_value_count("Host") > 1) {
      res.status = 400;
      res.set_content("Bad Request\n", "text/plain");
      return;
    }
    // A missing Host header gives an empty string here, which hostAllowed() refuses. The check
    // stands before the channel and the files, so it covers both.
    if (!hostAllowed(req.get_header_value("Host"), address_, machineNames_)) {
      res.status = 403;
      res.set_content("Forbidden\n", "text/plain");
      return;
    }
    if (req.method != "GET" && req.method != "HEAD") {
      res.status = 405;
      res.set_header("Allow", "GET, HEAD");
      res.set_content("Method Not Allowed\n", "text/plain");
      return;
    }
    const std::string_view target = req.target;
    const std::string_view path = target.substr(0, target.find('?'));
    if (path == kEventsPath) return events(req, res);
    if (path == kChannelScriptPath) {
      res.set_content(std::string(channelScript()), "text/javascript");
      return;
    }
    const std::optional<std::string> relative = sitePathOf(target);
    std::optional<std::string> file;
    std::string bytes;
    {
      // Shared, so file requests run side by side but wait while an export has the lock from
      // holdFiles(). Lookup and read lie under one hold, so that export cannot replace the file
      // between them.
      std::shared_lock hold(files);
      if (relative) file = fileInside(root_, *relative);
      if (file) {
        try {
          platform::RealDisk disk;
          bytes = disk.readFile(*file);
        } catch (const platform::FileError&) {
          file.reset();
        }
      }
    }
    if (!file) {
      res.status = 404;
      res.set_content("Not Found\n", "text/plain");
      return;
    }
    const std::string_view type = contentTypeOf(*file);
    if (type == "text/html") {
      std::lock_guard lock(stateMutex_);
      // Generation and failure are read under one lock, so the page never gets one from before an
      // export's news and the other from after it.
      bytes = withReloadScript(bytes, news_.generation, news_.failure);
    }
    res.set_content(std::move(bytes), std::string(type).c_str());
  }

  // The reload channel, for this server's own pages only: one event when one is due, else after
  // a while a comment that says there is none yet.
  void events(const httplib::Request& req, httplib::Response& res) {
    if (req.has_header("Origin")) {
      const std::string origin = req.get_header_value("Origin");
      const std::string prefix = "http://";
      const std::size_t portAt = origin.rfind(':');
      if (origin.rfind(prefix, 0) != 0 || portAt == std::string::npos || portAt < prefix.size() ||
          origin.substr(portAt + 1) != std::to_string(port_) ||
          !hostAllowed(origin.substr(prefix.size()), address_, machineNames_)) {
        res.status = 403;
        res.set_content("Forbidden\n", "text/plain");
        return;
      }
    }
    const ChannelQuery query = channelQueryOf(req.target);
    std::unique_lock lock(stateMutex_);
    const auto due = [&] { return stopping_ || eventDue(query, news_).has_value(); };
    // A thread waits only while others stay free for files.
    bool waited = false;
    if (!due() && query.wait && waitingChannels_ < kWaitingChannels) {
      ++waitingChannels_;
      // The lock is released during the wait, so exports can still post their news, and it is held
      // again whenever `due` runs and when waitingChannels_ is changed.
      changed_.wait_for(lock, kChannelWait, due);
      --waitingChannels_;
      waited = true;
    }
    std::string answer;
    // Asked again because the news may have changed during the wait. If stop() ended the wait,
    // there may be no event, and the answer is kNothingYet.
    if (auto event = eventDue(query, news_)) {
      answer = std::move(*event);
      if (query.since == news_.generation)
        res.set_header(std::string(kFailedHeader), std::to_string(news_.failureSerial));
    } else {
      answer = waited ? kNothingYet : kAskLater;
    }
    res.set_content(std::move(answer), "text/event-stream");
  }

  std::string folder_, root_, address_;
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> listenEnded_ = false;
  std::chrono::milliseconds startLimit_;
  int port_ = 0;
  std::mutex stateMutex_;
  std::condition_variable changed_;
  ChannelNews news_;
  int waitingChannels_ = 0;
  bool stopping_ = false;
  std::vector<std::string> machineNames_;
};

PreviewServer::PreviewServer(std::string folder, std::chrono::milliseconds startLimit)
    : impl_(std::make_unique<Impl>(std::move(folder), startLimit)) {}

// Destroying a joinable std::thread terminates the program, so the thread is joined before impl_
// goes.
PreviewServer::~PreviewServer() {
  stop();
}

std::optional<std::string> PreviewServer::start(const std::string& address,
                                                std::optional<int> port) {
  // The outer port_ is filled through `bound` only on success, so after a first start() that fails
  // port() still gives 0.
  return impl_->start(address, port, port_);
}

std::string PreviewServer::url() const {
  return impl_->url();
}

// The caller owns the hold and ends it by letting the lock go, on the thread that took it and
// while the server still exists.
std::unique_lock<std::shared_mutex> PreviewServer::holdFiles() {
  return std::unique_lock<std::shared_mutex>(impl_->files);
}

void PreviewServer::exportSucceeded(bool siteChanged) {
  impl_->exportSucceeded(siteChanged);
}

void PreviewServer::exportFailed(std::string message) {
  impl_->exportFailed(std::move(message));
}

void PreviewServer::stop() {
  if (impl_) impl_->stop();
}

}  // namespace tarsel::preview
