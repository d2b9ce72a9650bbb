#include "platform/interrupt.h"

#ifndef _WIN32  // the Windows side is windows_interrupt.cc

#include <csignal>

namespace tarsel::platform {

namespace {

void (*g_stop)() = nullptr;
struct sigaction g_oldInt {
}, g_oldTerm{};

extern "C" void onStopSignal(int) {
  if (g_stop) g_stop();
}

}  // namespace

StopRequests::StopRequests(void (*stop)()) {
  g_stop = stop;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &g_oldInt);
  ::sigaction(SIGTERM, &action, &g_oldTerm);
}

StopRequests::~StopRequests() {
  ::sigaction(SIGINT, &g_oldInt, nullptr);
  ::sigaction(SIGTERM, &g_oldTerm, nullptr);
  g_stop = nullptr;
}

}  // namespace tarsel::platform

#endif  // _WIN32
