#include "platform/interrupt.h"

#ifndef _WIN32  // the Windows side is windows_interrupt.cc

#include <csignal>
#include <iterator>

namespace tarsel::platform {

namespace {

void (*g_stop)() = nullptr;
// SIGHUP comes when the terminal closes: the program ends as it does for Ctrl-C, cleaning up
// after itself. One that was ignored (nohup) stays ignored.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_old[std::size(kStopSignals)];

extern "C" void onStopSignal(int) {
  if (g_stop) g_stop();
}

}  // namespace

StopRequests::StopRequests(void (*stop)()) {
  g_stop = stop;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
    ::sigaction(kStopSignals[i], nullptr, &g_old[i]);
    if (kStopSignals[i] == SIGHUP && g_old[i].sa_handler == SIG_IGN) continue;
    ::sigaction(kStopSignals[i], &action, nullptr);
  }
}

StopRequests::~StopRequests() {
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    ::sigaction(kStopSignals[i], &g_old[i], nullptr);
  g_stop = nullptr;
}

}  // namespace tarsel::platform

#endif  // _WIN32
