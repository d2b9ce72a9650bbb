// The one-line progress display of a long scan or export on a terminal: files, lines and the file
// at hand, rewritten in place at most ten times a second and cleared when the work ends, or
// before a message is written, so that no message lands in the middle of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "scan/progress.h"
#include "scan/user_prompts.h"

namespace tarsel::cli {

class ProgressLine : public scan::Progress {
 public:
  static constexpr std::size_t kWidth = 79;  // the line never wraps on an 80-column terminal

  explicit ProgressLine(std::ostream& err) : err_(err) {}
  ~ProgressLine() override { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void step(std::string_view file, std::int64_t lines) override;
  // Removes the line from the terminal, if it is shown.
  void clear();

  // The text shown after `files` files (or pages) and `lines` lines, with the file at hand cut
  // from the left to fit kWidth.
  static std::string text(std::int64_t files, std::int64_t lines, std::string_view file);

 private:
  std::ostream& err_;
  std::int64_t files_ = 0;
  std::int64_t lines_ = 0;
  std::size_t shown_ = 0;  // characters on the terminal's line
  std::chrono::steady_clock::time_point next_{};
};

// Prompts that clear the progress line before they write.
class PromptsBesideProgress : public scan::UserPrompts {
 public:
  PromptsBesideProgress(scan::UserPrompts& prompts, ProgressLine* line)
      : prompts_(prompts), line_(line) {}
  void inform(std::string_view text) override {
    if (line_) line_->clear();
    prompts_.inform(text);
  }
  bool confirm(std::string_view text) override {
    if (line_) line_->clear();
    return prompts_.confirm(text);
  }

 private:
  scan::UserPrompts& prompts_;
  ProgressLine* line_;
};

}  // namespace tarsel::cli
