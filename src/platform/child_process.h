// A helper program run as a child process, its standard input and output one socket that the
// caller writes to and polls. Work that may crash or hang runs there, so that the program itself
// always goes on. The child is a fresh process (posix_spawn): nothing of the caller's threads,
// locks or memory comes along, whatever threads the caller runs. Only POSIX systems run a child;
// elsewhere none starts.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace tarsel::platform {

struct ChildEnding {
  enum class How {
    Exited,      // the child ended by itself; `exitCode` says how it went
    Crashed,     // a signal ended it
    TimedOut,    // the caller stopped it for taking too long
    NotStarted,  // no child could be started (or this system runs none)
  };
  How how = How::NotStarted;
  int exitCode = 0;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();  // a child still running is killed

  // Starts `program` with `arguments` (after its name) and the caller's environment plus
  // `environment` ("NAME=value" each); false when it could not start.
  bool start(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment = {});
  bool running() const { return pid_ > 0; }
  // The caller's end of the socket, non-blocking: poll it, then `send` and `receive`.
  int descriptor() const { return socket_; }
  // Bytes written (perhaps fewer than given), or -1 when the child can take no more.
  long send(std::string_view bytes);
  // Bytes read into `buffer`: 0 when the child closed its end, -1 for none yet (or a fault:
  // `closed` then says so).
  long receive(char* buffer, std::size_t size, bool& closed);
  // Waits for the child to end, killing it first when `kill`; how it ended.
  ChildEnding finish(bool kill);

 private:
  pid_t pid_ = -1;
  int socket_ = -1;
};

}  // namespace tarsel::platform
