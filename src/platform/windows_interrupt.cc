#include <windows.h>

#include <atomic>

#include "platform/interrupt.h"

namespace tarsel::platform {

namespace {

std::atomic<void (*)()> g_stop{nullptr};

// Called on a thread of the system's. Ctrl-C and Ctrl-Break are taken; for a closing console the
// system ends the program anyway once this returns, so the stop is only a head start.
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      if (auto stop = g_stop.load()) {
        stop();
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

StopRequests::StopRequests(void (*stop)()) {
  g_stop = stop;
  ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopRequests::~StopRequests() {
  ::SetConsoleCtrlHandler(onConsoleEvent, FALSE);
  g_stop = nullptr;
}

}  // namespace tarsel::platform
