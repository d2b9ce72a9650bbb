/*
 * Turns a percentage such as "72.995" into a whole part and a string of decimal digits, then
 * compares a tally with it in integer arithmetic, so no rounding can tip the result.
 */
#include "coverage/threshold.h"

namespace tarsel::coverage {

namespace {

// True for empty text too, so parse tests for a missing whole part itself.
bool allDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::optional<Threshold> Threshold::parse(std::string_view text) {
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view decimals =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (whole.empty() || !allDigits(whole) || !allDigits(decimals)) return std::nullopt;
  if (point != std::string_view::npos && decimals.empty()) return std::nullopt;  // "75."
  while (whole.size() > 1 && whole.front() == '0') whole.remove_prefix(1);
  while (!decimals.empty() && decimals.back() == '0') decimals.remove_suffix(1);
  // With leading zeros gone, four digits already exceed 100, and std::stoi below cannot overflow.
  if (whole.size() > 3) return std::nullopt;
  Threshold t;
  t.whole_ = std::stoi(std::string(whole));
  // "100.0" passes because its decimals were stripped to nothing; "100.5" does not.
  if (t.whole_ > 100 || (t.whole_ == 100 && !decimals.empty())) return std::nullopt;
  t.text_ = std::string(text);
  t.decimals_ = std::string(decimals);
  return t;
}

bool Threshold::isMissedBy(const Tally& tally) const {
  if (tally.total == 0) return false;  // nothing to count is 100 %
  // Long division of 100 * documented by total, digit by digit, against the threshold's digits.
  const std::int64_t wholePercent = tally.documented * 100 / tally.total;
  if (wholePercent != whole_) return wholePercent < whole_;
  std::int64_t rest = tally.documented * 100 % tally.total;
  // For 2 of 3 against "66.67", the remainder 2 yields 6, then 6 again, below 7: missed.
  for (char digit : decimals_) {
    rest *= 10;
    const std::int64_t next = rest / tally.total;
    rest %= tally.total;
    if (next != digit - '0') return next < digit - '0';
  }
  return false;  // equal to the threshold, or above it in a later digit
}

}  // namespace tarsel::coverage
