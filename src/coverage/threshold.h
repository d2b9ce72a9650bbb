// The percentage a run must reach: a decimal from 0 to 100, held as written so that it is
// compared with the count exactly, with no rounding on either side.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "coverage/coverage_result.h"

namespace tarsel::coverage {

class Threshold {
 public:
  // "75", "72.995", "100.0"; nothing for anything else ("-1", "101", "abc", "1e2", "").
  static std::optional<Threshold> parse(std::string_view text);

  // Whether the tally's exact percentage lies below the threshold.
  bool isMissedBy(const Tally& tally) const;
  // As the user wrote it, for the line that says the run failed.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  int whole_ = 0;         // 0 to 100
  std::string decimals_;  // the digits after the point, trailing zeros dropped
};

}  // namespace tarsel::coverage
