#include "platform/interrupt.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tarsel::platform {
namespace {

#ifndef _WIN32  // Windows asks through its console's control events
volatile std::sig_atomic_t g_stops = 0;
void countStop() {
  g_stops = g_stops + 1;
}

// Ctrl-C, a polite kill and a closed terminal all end the watch the same way, so that `serve`
// removes its temporary folder; what was set before comes back afterwards.
TEST(StopRequests, InterruptTerminateAndHangUpEachAskToStop) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    g_stops = 0;
    const auto before = std::signal(signal, SIG_DFL);
    {
      StopRequests requests(countStop);
      ASSERT_EQ(std::raise(signal), 0);
      EXPECT_EQ(g_stops, 1) << "signal " << signal;
    }
    EXPECT_EQ(std::signal(signal, before), SIG_DFL) << "signal " << signal;
  }
}

// Started with nohup, the program goes on when the terminal closes.
TEST(StopRequests, AHangUpThatWasIgnoredStaysIgnored) {
  g_stops = 0;
  const auto before = std::signal(SIGHUP, SIG_IGN);
  {
    StopRequests requests(countStop);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(g_stops, 0);
  }
  EXPECT_EQ(std::signal(SIGHUP, before), SIG_IGN);
}
#endif

}  // namespace
}  // namespace tarsel::platform
