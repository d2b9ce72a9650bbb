/*
 * watch() stores a first listing of each folder; wait() then sleeps, lists the folders again and
 * compares, until something changed, it is woken or time runs out. Each new listing replaces the
 * stored one, so a change is told once, and one made between two waits is found by the next.
 */
#include "platform/polling_folder_watch.h"

#include <algorithm>

namespace tarsel::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Every name that is new, gone or different in `now`.
void compare(const std::string& folder,
             const std::map<std::string, std::array<long long, 5>>& before,
             const std::map<std::string, std::array<long long, 5>>& now,
             FolderWatch::Changes& changes) {
  for (const auto& [name, entry] : now) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != entry) changes.entries.emplace(folder, name);
  }
  for (const auto& [name, entry] : before)
    if (!now.count(name)) changes.entries.emplace(folder, name);
}

}  // namespace

std::vector<std::string> PollingFolderWatch::watch(const std::vector<std::string>& folders) {
  listings_.clear();
  std::vector<std::string> watched;
  for (const std::string& folder : folders) {
    auto listing = listingOf(folder);
    if (!listing) continue;
    listings_[folder] = std::move(*listing);
    watched.push_back(folder);
  }
  return watched;
}

FolderWatch::Changes PollingFolderWatch::wait(std::optional<std::chrono::milliseconds> timeout) {
  Changes changes;
  const auto deadline = timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
  for (;;) {
    auto step = interval_;
    // With an interval of 500 ms and 200 ms left, it sleeps 200. A deadline already passed clamps
    // to 0, so the folders are still looked at once.
    if (deadline)
      step = std::clamp(
          std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()),
          std::chrono::milliseconds(0), interval_);
    // A wake returns before any listing is replaced, so changes not yet seen are left for the next
    // wait.
    if (sleepUnlessWoken(step)) {
      changes.woken = true;
      return changes;
    }
    for (auto it = listings_.begin(); it != listings_.end();) {
      auto& [folder, listing] = *it;
      auto now = listingOf(folder);
      if (!now) {  // the folder is gone: stop looking at it
        // The empty name stands for the folder itself. `folder` refers into the map entry, so this
        // must come before the erase.
        changes.entries.emplace(folder, "");
        it = listings_.erase(it);
        continue;
      }
      compare(folder, listing, *now, changes);
      listing = std::move(*now);
      ++it;
    }
    if (changes.any() || (deadline && Clock::now() >= *deadline)) return changes;
  }
}

}  // namespace tarsel::platform
