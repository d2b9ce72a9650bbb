// Save-to-reload time of the live preview, and what it costs while nothing changes.
//
//   tarsel_preview_bench [--size S|L] [--runs N] [--idle SECONDS] FOLDER
//
// Writes the generated project into FOLDER (new or empty), serves it as `tarseldoc serve` does
// (the same export, watch and server, on 127.0.0.1), and asks the reload channel as a page in a
// browser does, again after each answer. Each run saves one header with a new title line and times
// until the channel has said "reload" and the page, fetched again, shows the new title. Then it
// sits idle and reports the process's CPU time and context switches over that time.
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "bench/project_generator.h"
#include "cli/cli.h"
#include "platform/folder_watch.h"
#include "preview/live_export.h"
#include "preview/preview_server.h"

using namespace tarsel;
using Clock = std::chrono::steady_clock;

namespace {

std::string readWhole(const std::string& path) {
  platform::RealDisk disk;
  return disk.readFile(path);
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Usage {
  double cpuSeconds;
  long switches;
};
Usage usageNow() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return {static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
              static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
          u.ru_nvcsw + u.ru_nivcsw};
}

// The reload events a page would get, counted as they arrive.
class ReloadChannel {
 public:
  explicit ReloadChannel(int port) : client_("127.0.0.1", port) {
    client_.set_read_timeout(preview::kChannelWait.count() + 60, 0);
    thread_ = std::thread([this] {
      unsigned long since = 1;
      for (;;) {
        {
          std::lock_guard lock(mutex_);
          if (stopping_) return;
        }
        const auto answer =
            client_.Get(std::string(preview::kEventsPath) + "?since=" + std::to_string(since));
        if (!answer) continue;
        const std::string reload = "event: reload\ndata: ";
        if (answer->body.rfind(reload, 0) != 0) continue;
        since = std::stoul(answer->body.substr(reload.size()));
        std::lock_guard lock(mutex_);
        ++reloads_;
        changed_.notify_all();
      }
    });
  }
  ~ReloadChannel() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    client_.stop();
    thread_.join();
  }
  int reloads() {
    std::lock_guard lock(mutex_);
    return reloads_;
  }
  // Waits for a reload after the `seen`-th; false after two minutes without one.
  bool waitForMoreThan(int seen) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(120), [&] { return reloads_ > seen; });
  }

 private:
  httplib::Client client_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int reloads_ = 0;
  bool stopping_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  bench::ProjectShape shape = bench::kSmall;
  std::string sizeName = "S";
  int runs = 20;
  int idleSeconds = 10;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      sizeName = argv[++i];
      shape = sizeName == "L" ? bench::kLarge : bench::kSmall;
    } else if (arg == "--runs" && i + 1 < argc) {
      runs = std::stoi(argv[++i]);
    } else if (arg == "--idle" && i + 1 < argc) {
      idleSeconds = std::stoi(argv[++i]);
    } else {
      folder = arg;
    }
  }
  if (folder.empty()) {
    std::cerr << "usage: tarsel_preview_bench [--size S|L] [--runs N] [--idle SECONDS] FOLDER\n";
    return 2;
  }
  platform::RealDisk disk;
  bench::writeProject(folder + "/project", shape, disk);
  const std::string site = folder + "/site";
  std::filesystem::create_directories(site);

  preview::PreviewServer server(site);
  if (auto problem = server.start("127.0.0.1", std::nullopt)) {
    std::cerr << *problem << '\n';
    return 1;
  }
  const std::vector<std::string> args = {folder + "/project/main.c", "-o", site};
  auto watch = platform::makeFolderWatch();
  preview::LiveExportOptions options;
  options.exportFolder = site;
  preview::LiveExport live(
      [&](platform::Disk& d, std::ostream& messages) {
        std::ostringstream out;
        auto hold = server.holdFiles();
        return cli::runExport(args, out, messages, d) == cli::kOk;
      },
      options, disk, *watch);
  const auto first = Clock::now();
  live.exportNow();
  std::cout << "size " << sizeName << ": first export " << msSince(first) << " ms, watching "
            << live.watchedFolders().size() << " folders\n";
  std::vector<double> exportMs;
  std::thread loop([&] {
    while (auto report = live.next()) {
      exportMs.push_back(static_cast<double>(report->took.count()));
      if (std::getenv("TARSEL_BENCH_VERBOSE")) std::cerr << preview::describe(*report, site);
      server.exportSucceeded(report->siteChanged);
    }
  });

  // A root header whose page lies in the site: its title line changes on every save.
  const std::string header = bench::planProject(shape)[1].path;
  const std::string path = folder + "/project/" + header;
  const std::string original = readWhole(path);
  ReloadChannel channel(server.port());
  httplib::Client pages("127.0.0.1", server.port());
  std::vector<double> reloadMs;
  int seen = 0;
  for (int run = 1; run <= runs; ++run) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // apart, as saves by hand are
    const std::string title = "// saved " + std::to_string(run) + "\r\n";
    const auto start = Clock::now();
    {
      std::FILE* f = std::fopen(path.c_str(), "wb");
      std::fwrite(title.data(), 1, title.size(), f);
      std::fwrite(original.data(), 1, original.size(), f);
      std::fclose(f);
    }
    // Reloads may come together (two exports before the page asked again): the page is fetched
    // after each until it shows the save.
    const std::string page = "/" + std::filesystem::path(header).filename().string() + ".html";
    bool shown = false;
    while (!shown && channel.waitForMoreThan(seen)) {
      seen = channel.reloads();
      auto answer = pages.Get(page);
      shown = answer && answer->body.find("saved " + std::to_string(run)) != std::string::npos;
    }
    if (!shown) {
      std::cerr << "the page does not show save " << run << '\n';
      break;
    }
    reloadMs.push_back(msSince(start));
  }

  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::cout << "save to reloaded page: median " << median(reloadMs) << " ms, min "
            << (reloadMs.empty() ? 0 : *std::min_element(reloadMs.begin(), reloadMs.end()))
            << " ms, max "
            << (reloadMs.empty() ? 0 : *std::max_element(reloadMs.begin(), reloadMs.end()))
            << " ms over " << reloadMs.size() << " saves; export alone: median " << median(exportMs)
            << " ms\n";

  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Usage before = usageNow();
  std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
  const Usage after = usageNow();
  std::cout << "idle for " << idleSeconds
            << " s with a page open: " << (after.cpuSeconds - before.cpuSeconds) * 1000
            << " ms of CPU (" << (after.cpuSeconds - before.cpuSeconds) / idleSeconds * 100
            << " % of a core), " << (after.switches - before.switches) << " context switches\n";

  live.stop();
  loop.join();
  server.stop();
  return 0;
}
