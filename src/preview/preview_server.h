// The preview's HTTP server: the export folder as a site for the browser on this machine, and a
// channel that tells open pages to reload after an export, or shows them why one failed.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "preview/reload_channel.h"

namespace tarsel::preview {

inline constexpr int kDefaultPort = 8000;
// How long start() waits for the server's thread to listen.
inline constexpr std::chrono::milliseconds kStartLimit{10'000};

class PreviewServer {
 public:
  // Serves the files inside `folder` (which must exist). start() waits at most `startLimit` for
  // the server to run.
  explicit PreviewServer(std::string folder, std::chrono::milliseconds startLimit = kStartLimit);
  ~PreviewServer();
  PreviewServer(const PreviewServer&) = delete;
  PreviewServer& operator=(const PreviewServer&) = delete;

  // Listens on `address` and serves from another thread. Without a port, kDefaultPort or the
  // next free one after it; a port given that cannot be had is an error. Returns the problem
  // ("cannot listen on 127.0.0.1:8000: Address already in use"), or nothing.
  std::optional<std::string> start(const std::string& address, std::optional<int> port);
  int port() const { return port_; }
  // The address to open in a browser.
  std::string url() const;

  // Held while an export writes: requests for files wait, so that none sees a page half written
  // or a site half exported.
  std::unique_lock<std::shared_mutex> holdFiles();
  // After a good export: open pages reload when something changed, or when they showed an error.
  void exportSucceeded(bool siteChanged);
  // After a failed export: open pages show `message` until the next good export.
  void exportFailed(std::string message);

  // Ends every connection and the server; called by the destructor too.
  void stop();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// Whether `address` (a name or a numeric address, IPv6 with or without brackets) is this machine
// only: localhost, 127.0.0.0/8, ::1 (also written out, or as ::ffff:127.x.y.z).
bool isLoopbackAddress(std::string_view address);

// The host names a request may carry in its Host header (DNS rebinding is refused): localhost,
// 127.0.0.1, [::1], the address listened on and, for a server that listens beyond loopback,
// `machineNames`: this machine's host name and addresses (platform::thisMachineNames()).
bool hostAllowed(std::string_view host, std::string_view boundAddress,
                 std::span<const std::string> machineNames = {});

// The page as served: the reload script (and the error, HTML-escaped, when there is one) put in
// before the last "</body>", or at the end when there is none.
std::string withReloadScript(std::string_view page, unsigned long generation,
                             std::string_view error);

}  // namespace tarsel::preview
