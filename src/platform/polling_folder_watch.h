// The watch that looks at the folders now and then and compares what they hold: where the system
// has no watch of its own, and to test the watch's users against both. Each system says how a
// folder is listed and how a sleep between looks is woken.
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_watch.h"

namespace tarsel::platform {

class PollingFolderWatch : public FolderWatch {
 public:
  explicit PollingFolderWatch(std::chrono::milliseconds interval) : interval_(interval) {}

  std::vector<std::string> watch(const std::vector<std::string>& folders) override;
  Changes wait(std::optional<std::chrono::milliseconds> timeout) override;

 protected:
  // Each name in a folder with what a change to it shows: its identity, size, times and kind.
  using Listing = std::map<std::string, std::array<long long, 5>>;
  // Nothing when the folder cannot be listed (it is gone).
  virtual std::optional<Listing> listingOf(const std::string& folder) = 0;
  // Sleeps `step` at most; true when wake() was called, during the sleep or before it.
  virtual bool sleepUnlessWoken(std::chrono::milliseconds step) = 0;

 private:
  std::chrono::milliseconds interval_;
  std::map<std::string, Listing> listings_;
};

}  // namespace tarsel::platform
