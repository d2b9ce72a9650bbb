// Work that may crash or hang, run in a child process with a time limit, so that the program
// itself always goes on. Only POSIX systems run a child; elsewhere nothing is run.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace tarsel::platform {

struct ChildEnding {
  enum class How {
    Exited,      // the child ended by itself; `exitCode` says how it went
    Crashed,     // a signal ended it
    TimedOut,    // it sent nothing for the time limit and was killed
    NotStarted,  // no child could be started (or this system runs none)
  };
  How how = How::NotStarted;
  int exitCode = 0;
};

// Runs `work` in a child process. What the child writes to the descriptor it is given reaches
// `receive` in the parent as it comes; the child's exit code is what `work` returns. A child that
// sends nothing for `quietLimit` is killed. The child never returns into the caller's code: it
// leaves through _exit, so no buffer or destructor of the parent runs twice.
ChildEnding runInChild(const std::function<int(int output)>& work,
                       const std::function<void(std::string_view bytes)>& receive,
                       std::chrono::milliseconds quietLimit);

// Writes all bytes to the descriptor; false when it could not.
bool writeAll(int descriptor, std::string_view bytes);

}  // namespace tarsel::platform
