// `tarseldoc serve` and `tarseldoc export --watch`: the export runs again whenever a file it read
// changes; serve also shows the site to the browser and has open pages reload by themselves.
#ifdef TARSEL_HAVE_PREVIEW
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <random>
#include <sstream>

#include "cli/cli.h"
#include "cli/project_options.h"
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

struct LiveOptions {
  std::vector<std::string> exportArgs;  // for `export`, -o included
  std::string outputFolder;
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
    std::ostringstream ignored;
    std::unique_lock<std::shared_mutex> hold;
    if (server) hold = server->holdFiles();
    lastCode = runExport(o.exportArgs, ignored, messages, recording, &memory);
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
  if (server) {
    out << "tarseldoc: serving \"" << o.outputFolder << "\" at " << server->url()
        << " (Ctrl-C ends)\n"
        << std::flush;
    if (o.open && !platform::openInBrowser(server->url()))
      err << "tarseldoc: could not start a browser; open " << server->url() << " yourself\n";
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

// The arguments less the options that belong to the watch or the server, for `export` itself.
std::vector<std::string> exportArguments(const std::vector<std::string>& args) {
  static const std::pair<std::string_view, bool> kOwn[] = {
      {"--watch", false}, {"--open", false}, {"--port", true}, {"--bind", true}};
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      kept.insert(kept.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    bool own = false;
    for (const auto& [name, takesValue] : kOwn) {
      if (args[i] == name) {
        own = true;
        if (takesValue) ++i;
      } else if (takesValue && args[i].rfind(std::string(name) + "=", 0) == 0) {
        own = true;
      }
    }
    if (!own) kept.push_back(args[i]);
  }
  return kept;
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
  const bool watch = std::any_of(args.begin(), std::find(args.begin(), args.end(), "--"),
                                 [](const std::string& arg) { return arg == "--watch"; });
  if (!watch) return runExport(args, out, err, disk);
  CLI::App app;
  ProjectOptions project(app, "export");
  bool watchGiven = false;
  addOwnOption(app, kExportOwnOptions, "--watch", watchGiven);
  if (auto code = project.parse(args, out, err)) return *code;
  if (auto code = project.settle(err, disk, ProjectOptions::kNeedsMainAndOutput)) return *code;
  LiveOptions o;
  o.outputFolder = *project.settings().values.output;
  o.exportArgs = exportArguments(args);
  return runLive(o, out, err);
}

int runServe(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             platform::Disk& disk) {
  CLI::App app;
  ProjectOptions project(app, "serve");
  LiveOptions o;
  o.serve = true;
  std::string port;
  auto* portOption = addOwnOption(app, kServeOptions, "--port", port);
  addOwnOption(app, kServeOptions, "--bind", o.bind);
  addOwnOption(app, kServeOptions, "--open", o.open);
  if (auto code = project.parse(args, out, err)) return *code;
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
  o.exportArgs = exportArguments(args);
  // Without -o the site goes into a temporary folder, removed at the end, whatever the project
  // file says: a preview does not write over the real site unless asked to.
  std::optional<ScratchFolder> scratch;
  if (app.get_option("--output")->count() > 0) {
    o.outputFolder = *project.settings().values.output;
  } else {
    scratch.emplace();
    if (scratch->path().empty()) {
      err << "tarseldoc: cannot create a temporary folder for the site\n";
      return kFailed;
    }
    o.outputFolder = scratch->path();
    o.exportArgs.insert(o.exportArgs.begin(), {"-o", o.outputFolder});
  }
  return runLive(o, out, err);
}

}  // namespace tarsel::cli

#endif  // TARSEL_HAVE_PREVIEW
