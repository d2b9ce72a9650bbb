// The reload channel of the preview's pages. Each open page hears through it when to reload or
// why an export failed. It is a long poll: a request waits at most kChannelWait, answers at once
// when news is due, and ends, so that no page holds a connection or a server thread for ever.
// The pages of one browser ask through one shared worker (channel.js), so that any number of tabs
// costs one connection: a browser gives a server six at a time.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tarsel::preview {

// Where the channel listens, and its script; no exported file can have these names.
inline constexpr std::string_view kEventsPath = "/__tarseldoc/events";
inline constexpr std::string_view kChannelScriptPath = "/__tarseldoc/channel.js";
// The longest a request of the channel waits for news before it is answered without any.
inline constexpr std::chrono::seconds kChannelWait{20};
// The server's threads, and how many of them may wait in the channel at once: the others stay
// free for files, whatever number of channels is open.
inline constexpr int kServerThreads = 64;
inline constexpr int kWaitingChannels = kServerThreads / 2;
// The header that tells which failure a "failed" event was, for the next request's `failed=`.
inline constexpr std::string_view kFailedHeader = "X-Tarseldoc-Failed";

// What a request of the channel says it has: "?since=G&failed=F&wait=0". A number missing or not
// written in plain digits counts as 0; wait is on unless "wait=0".
struct ChannelQuery {
  unsigned long since = 0;   // the generation of the site the page shows
  unsigned long failed = 0;  // the last failure it was told of
  bool wait = true;          // whether to wait for news
};
ChannelQuery channelQueryOf(std::string_view target);

// What the preview has to tell: the site's generation, and the last failure when the last export
// failed (serial 0: none yet).
struct ChannelNews {
  unsigned long generation = 1;
  unsigned long failureSerial = 0;
  std::string failure;
};

// The event due to a page, as server-sent event text ("event: reload\ndata: 2\n\n"), or nothing.
std::optional<std::string> eventDue(const ChannelQuery& query, const ChannelNews& news);
// One data line of a server-sent event cannot hold a line break.
std::string eventOf(std::string_view name, std::string_view data);

// The answers without news: after the wait (ask again at once), and when no wait was asked for or
// too many wait already (ask again in a second).
inline constexpr std::string_view kNothingYet = ": still here\n\n";
inline constexpr std::string_view kAskLater = "retry: 1000\n\n";

// The script put into the pages as served, for a page of `generation`.
std::string pageChannelScript(unsigned long generation);
// channel.js: the shared worker, which is also the page's own follower where there is none.
std::string_view channelScript();

}  // namespace tarsel::preview
