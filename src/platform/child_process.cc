#include "platform/child_process.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#endif

namespace tarsel::platform {

#ifdef _WIN32

ChildEnding runInChild(const std::function<int(int)>&, const std::function<void(std::string_view)>&,
                       std::chrono::milliseconds) {
  return {};
}

bool writeAll(int, std::string_view) {
  return false;
}

#else

bool writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

ChildEnding runInChild(const std::function<int(int)>& work,
                       const std::function<void(std::string_view)>& receive,
                       std::chrono::milliseconds quietLimit) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(ends[0]);
    ::close(ends[1]);
    return {};
  }
  if (child == 0) {
    ::close(ends[0]);
    int code = 70;
    try {
      code = work(ends[1]);
    } catch (...) {
    }
    ::_exit(code);
  }
  ::close(ends[1]);

  using Clock = std::chrono::steady_clock;
  bool killed = false;
  auto deadline = Clock::now() + quietLimit;
  char buffer[64 * 1024];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      ::kill(child, SIGKILL);
      killed = true;
      break;
    }
    pollfd wait{ends[0], POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (ready < 0 && errno != EINTR) {
      ::kill(child, SIGKILL);
      killed = true;
      break;
    }
    if (ready <= 0) continue;
    const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its end: it is leaving
    receive(std::string_view(buffer, static_cast<std::size_t>(got)));
    deadline = Clock::now() + quietLimit;
  }
  ::close(ends[0]);

  int status = 0;
  // A child that closed its end but does not leave is stopped after the same time.
  for (;;) {
    const pid_t done = ::waitpid(child, &status, killed ? 0 : WNOHANG);
    if (done == child) break;
    if (done < 0 && errno != EINTR) return {ChildEnding::How::Crashed, 0};
    if (done == 0) {
      if (Clock::now() >= deadline) {
        ::kill(child, SIGKILL);
        killed = true;
      } else {
        ::usleep(1000);
      }
    }
  }
  if (killed) return {ChildEnding::How::TimedOut, 0};
  if (WIFEXITED(status)) return {ChildEnding::How::Exited, WEXITSTATUS(status)};
  return {ChildEnding::How::Crashed, 0};
}

#endif

}  // namespace tarsel::platform
