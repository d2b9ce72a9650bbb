// A helper program run as a child process, its standard input and output one channel that the
// caller writes to and waits on. Work that may crash or hang runs there, so that the program
// itself always goes on. The child is a fresh process (posix_spawn; CreateProcessW on Windows):
// nothing of the caller's threads, locks or memory comes along, whatever threads the caller runs,
// and no other child's channel either.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel::platform {

struct ChildWait;

struct ChildEnding {
  enum class How {
    Exited,      // the child ended by itself; `exitCode` says how it went
    Crashed,     // a signal (an unhandled exception on Windows) ended it
    TimedOut,    // the caller stopped it for taking too long
    NotStarted,  // no child could be started
  };
  How how = How::NotStarted;
  int exitCode = 0;
};

class ChildProcess {
 public:
  ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();  // a child still running is killed

  // Starts `program` with `arguments` (after its name) and the caller's environment plus
  // `environment` ("NAME=value" each); false when it could not start.
  bool start(const std::string& program, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment = {});
  bool running() const;
  // Never blocks: wait with waitForChildren first. Bytes taken (perhaps fewer than given, or
  // none), or -1 when the child can take no more.
  long send(std::string_view bytes);
  // Never blocks. Bytes read into `buffer`: 0 when the child closed its end, -1 for none yet (or a
  // fault: `closed` then says so).
  long receive(char* buffer, std::size_t size, bool& closed);
  // Waits for the child to end, killing it first when `kill`; how it ended.
  ChildEnding finish(bool kill);

  struct Channel;  // the system's side: a process and its end of the channel

 private:
  friend void waitForChildren(std::vector<ChildWait>& waits, std::chrono::milliseconds timeout);

  std::unique_ptr<Channel> channel_;
};

// One child that waitForChildren looks at, and what it found.
struct ChildWait {
  ChildProcess* child = nullptr;
  bool sending = false;     // the caller has bytes for it
  bool canSend = false;     // found: send takes bytes now
  bool canReceive = false;  // found: receive has bytes, or the child's end, for the caller
};

// Waits until one of the running children can be sent to (those `sending`) or has something to
// receive, or `timeout` has passed.
void waitForChildren(std::vector<ChildWait>& waits, std::chrono::milliseconds timeout);

}  // namespace tarsel::platform
