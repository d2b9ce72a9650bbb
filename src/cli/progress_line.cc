/*
 * Counts every step but draws at most once in 100 ms; the width last drawn is kept so that a
 * shorter line, or clear(), can blank it.
 */
#include "cli/progress_line.h"

#include <ostream>

namespace tarsel::cli {

std::string ProgressLine::text(std::int64_t files, std::int64_t lines, std::string_view file) {
  std::string out = std::to_string(files) + (files == 1 ? " file, " : " files, ");
  if (lines > 0) out += std::to_string(lines) + (lines == 1 ? " line: " : " lines: ");
  const std::size_t room = kWidth > out.size() ? kWidth - out.size() : 0;
  if (file.size() > room) {
    // With 50 characters left, "..." takes 3 and the last 47 of the path stay.
    const std::size_t keep = room > 3 ? room - 3 : 0;
    out += "...";
    out += file.substr(file.size() - keep);
  } else {
    out += file;
  }
  // With fewer than 3 characters left, "..." itself would pass kWidth.
  return out.substr(0, kWidth);
}

void ProgressLine::step(std::string_view file, std::int64_t lines) {
  ++files_;
  lines_ += lines;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + std::chrono::milliseconds(100);
  const std::string line = text(files_, lines_, file);
  err_ << '\r' << line;
  // Blanks cover the old tail; the second write puts the cursor back after the text.
  if (line.size() < shown_) err_ << std::string(shown_ - line.size(), ' ') << '\r' << line;
  err_ << std::flush;
  shown_ = line.size();
}

void ProgressLine::clear() {
  if (shown_ == 0) return;
  err_ << '\r' << std::string(shown_, ' ') << '\r' << std::flush;
  shown_ = 0;
}

}  // namespace tarsel::cli
