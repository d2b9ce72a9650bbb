// Being asked to stop by the person at the terminal (Ctrl-C, or closing it) or, politely, by the
// system (SIGTERM and SIGHUP on POSIX; Ctrl-Break or the console window closing on Windows).
#pragma once

namespace tarsel::platform {

// While it lives, such a request calls `stop` instead of ending the program. `stop` may be called
// from a signal handler (POSIX) or from a thread of the system's (Windows): it may only do what
// is safe there, such as waking a wait. One at a time.
class StopRequests {
 public:
  explicit StopRequests(void (*stop)());
  ~StopRequests();
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;
};

}  // namespace tarsel::platform
