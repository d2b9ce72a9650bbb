// What a long scan or export tells while it works, and how it is asked to stop. The window shows
// it with a Cancel button; the command line shows it on a terminal.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace tarsel::scan {

class Progress {
 public:
  virtual ~Progress() = default;
  // A file the scan reads (or takes from an earlier reading), with its lines; or a page the
  // export has written whole, with no lines.
  virtual void step(std::string_view file, std::int64_t lines) {
    (void)file;
    (void)lines;
  }
  // Asked between files and between pages; true stops the work with Cancelled.
  virtual bool cancelled() { return false; }
};

// Thrown where a scan or export stops because it was cancelled. A cancelled scan leaves a tree
// that is only part of the project (show the one before instead); a cancelled export leaves the
// pages written so far, each whole.
class Cancelled : public std::runtime_error {
 public:
  Cancelled() : std::runtime_error("cancelled") {}
};

// Asks whether to stop; throws Cancelled when the answer is yes.
inline void stopIfCancelled(Progress* progress) {
  if (progress && progress->cancelled()) throw Cancelled();
}

}  // namespace tarsel::scan
