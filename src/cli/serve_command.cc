// `tarseldoc serve` and `tarseldoc export --watch`: the export runs again whenever a file it read
// changes; serve also shows the site to the browser and has open pages reload by themselves.
#ifdef TARSEL_HAVE_PREVIEW
#include <atomic>
#include <charconv>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <random>

#include "cli/cli.h"
#include "cli/command_parser.h"
#include "platform/browser.h"
#include "platform/folder_watch.h"
#include "platform/interrupt.h"
#include "preview/live_export.h"
#include "preview/preview_server.h"

namespace tarsel::cli {

namespace {

namespace fs = std::filesystem;

// Ctrl-C (and a polite request to stop) end the watch; the handler may only wake it.
std::atomic<preview::LiveExport*> g_running{nullptr};

void endWatch() {
  if (preview::LiveExport* live = g_running.load()) live->stop();
}

class SignalsEndWatch {
 public:
  explicit SignalsEndWatch(preview::LiveExport& live) { g_running = &live; }
  ~SignalsEndWatch() { g_running = nullptr; }
  SignalsEndWatch(const SignalsEndWatch&) = delete;
  SignalsEndWatch& operator=(const SignalsEndWatch&) = delete;

 private:
  platform::StopRequests requests_{endWatch};
};

// A folder of its own under the system's temporary folder, removed with all it holds at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device random;
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const fs::path candidate = base / ("tarseldoc-preview-" + std::to_string(random()));
      if (fs::create_directory(candidate, ec)) path_ = candidate.string();
    }
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Where the opener's failure to start a browser is told: the error stream while the command runs,
// nowhere once it has ended (the opener is waited for on a thread of its own).
class BrowserFailures {
 public:
  BrowserFailures(std::ostream& err, std::string url) : shared_(std::make_shared<Shared>()) {
    shared_->err = &err;
    shared_->url = std::move(url);
  }
  ~BrowserFailures() {
    std::lock_guard lock(shared_->mutex);
    shared_->err = nullptr;
  }
  BrowserFailures(const BrowserFailures&) = delete;
  BrowserFailures& operator=(const BrowserFailures&) = delete;

  platform::BrowserFailed reporter() const {
    return [shared = shared_](const std::string& reason) {
      std::lock_guard lock(shared->mutex);
      if (shared->err)
        *shared->err << "tarseldoc: could not start a browser (" + reason + "); open " +
                            shared->url + " yourself\n"
                     << std::flush;
    };
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::ostream* err = nullptr;
    std::string url;
  };
  std::shared_ptr<Shared> shared_;
};

struct LiveOptions {
  ProjectOptions* project = nullptr;  // the command line, parsed; settled again for each export
  std::string outputFolder;
  bool outputGiven = true;  // false: a temporary folder, whatever the project file says
  bool serve = false;
  std::optional<int> port;
  std::string bind;
  bool open = false;
};

// Runs the export again and again; with `serve`, behind the server. Returns the exit code.
int runLive(const LiveOptions& o, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  fs::create_directories(o.outputFolder, ec);
  if (ec) {
    err << "tarseldoc: cannot create the folder \"" << o.outputFolder << "\": " << ec.message()
        << '\n';
    return kFailed;
  }
  std::unique_ptr<preview::PreviewServer> server;
  if (o.serve) {
    server = std::make_unique<preview::PreviewServer>(o.outputFolder);
    const std::string address = o.bind.empty() ? "127.0.0.1" : o.bind;
    if (auto problem = server->start(address, o.port)) {
      err << "tarseldoc: " << *problem << '\n';
      return kFailed;
    }
    if (!o.bind.empty() && !preview::isLoopbackAddress(o.bind))
      err << "tarseldoc: warning: listening on " << o.bind
          << ": other machines that reach this address can read the site\n";
  }

  // Each export reads through the disk it is given; the watch sees the real one.
  platform::RealDisk disk;
  auto watch = platform::makeFolderWatch();
  int lastCode = kOk;
  ExportMemory memory;
  preview::ExportJob job = [&](platform::Disk& recording, std::ostream& messages) {
    std::unique_lock<std::shared_mutex> hold;
    if (server) hold = server->holdFiles();
    lastCode = exportProject(*o.project, messages, recording, &memory,
                             o.outputGiven ? nullptr : &o.outputFolder);
    return lastCode == kOk;
  };
  preview::LiveExport live(job, {o.outputFolder, {}}, disk, *watch);
  SignalsEndWatch signals(live);

  auto publish = [&](const preview::ExportReport& report) {
    out << preview::describe(report, o.outputFolder) << std::flush;
    if (!server) return;
    if (report.ok)
      server->exportSucceeded(report.siteChanged);
    else
      server->exportFailed(report.messages);
  };
  const preview::ExportReport first = live.exportNow();
  if (lastCode == kUsage) {  // the export's own options were wrong: nothing to watch
    err << first.messages;
    return kUsage;
  }
  publish(first);
  std::optional<BrowserFailures> browserFailures;
  if (server) {
    out << "tarseldoc: serving \"" << o.outputFolder << "\" at " << server->url()
        << " (Ctrl-C ends)\n"
        << std::flush;
    if (o.open) {
      browserFailures.emplace(err, server->url());
      if (!platform::openInBrowser(server->url(), browserFailures->reporter()))
        err << "tarseldoc: could not start a browser; open " << server->url() << " yourself\n";
    }
  } else {
    const std::size_t folders = live.watchedFolders().size();
    out << "tarseldoc: watching " << folders << (folders == 1 ? " folder" : " folders")
        << " for changes (Ctrl-C ends)\n"
        << std::flush;
  }
  while (auto report = live.next()) publish(*report);
  out << "tarseldoc: stopped\n" << std::flush;
  return kOk;
}

const OwnOption kOwn[] = {
    {"--port", "N", "serve on port N (default 8000, or the next free one)", "Preview options"},
    {"--bind", "ADDR", "listen on ADDR instead of 127.0.0.1", "Preview options"},
    {"--open", "", "open the site in the browser", "Preview options"},
};

}  // namespace

const std::span<const OwnOption> kServeOptions = kOwn;

int runExportOrWatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     platform::Disk& disk) {
  CommandParser parser("export");
  bool watch = false;
  parser.own("--watch", watch);
  if (auto code = parser.parse(args, out, err)) return *code;
  ProjectOptions& project = parser.project();
  if (!watch) return exportProject(project, err, disk);
  if (auto code = project.settle(err, disk, ProjectOptions::kNeedsMainAndOutput)) return *code;
  LiveOptions o;
  o.project = &project;
  o.outputFolder = *project.settings().values.output;
  return runLive(o, out, err);
}

int runServe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             platform::Disk& disk) {
  CommandParser parser("serve");
  ProjectOptions& project = parser.project();
  LiveOptions o;
  o.serve = true;
  o.project = &project;
  std::string port;
  auto* portOption = parser.own("--port", port);
  parser.own("--bind", o.bind);
  parser.own("--open", o.open);
  if (auto code = parser.parse(args, out, err)) return *code;
  if (portOption->count()) {
    int number = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), number);
    if (ec != std::errc{} || end != port.data() + port.size() || number < 1 || number > 65535) {
      printUsageError(err, "--port takes a port number from 1 to 65535, not '" + port + "'");
      return kUsage;
    }
    o.port = number;
  }
  if (auto code = project.settle(err, disk, ProjectOptions::kNeedsMain)) return *code;
  // Without -o the site goes into a temporary folder, removed at the end, whatever the project
  // file says: a preview does not write over the real site unless asked to.
  std::optional<ScratchFolder> scratch;
  o.outputGiven = project.given(project::Key::Output);
  if (o.outputGiven) {
    o.outputFolder = *project.settings().values.output;
  } else {
    scratch.emplace();
    if (scratch->path().empty()) {
      err << "tarseldoc: cannot create a temporary folder for the site\n";
      return kFailed;
    }
    o.outputFolder = scratch->path();
  }
  return runLive(o, out, err);
}

}  // namespace tarsel::cli

#endif  // TARSEL_HAVE_PREVIEW
