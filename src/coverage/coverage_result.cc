/*
 * Turns tallies and counts into the text the reports show, reads a list of kinds into a set, and
 * sums a file's tallies. Percentages are handled as whole hundredths, so no floating-point
 * rounding enters the text.
 */
#include "coverage/coverage_result.h"

#include <cctype>

namespace tarsel::coverage {

std::string percentText(const Tally& tally) {
  const std::int64_t h = tally.hundredths();
  std::string text = std::to_string(h / 100);
  text += '.';
  // Each decimal is taken singly to keep its zero: 7205 gives "72", then 5 / 10 = 0 and 5, so
  // "72.05".
  text += static_cast<char>('0' + h % 100 / 10);
  text += static_cast<char>('0' + h % 10);
  return text;
}

std::string countText(std::int64_t count) {
  const std::string digits = std::to_string(count < 0 ? -count : count);
  std::string text = count < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits remains: in 1024 at i = 1. The sign is not
    // among the digits, so -123 gets none.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::optional<KindSet> parseKinds(std::string_view list, std::string& problem) {
  const std::string_view whole = list;
  KindSet kinds{};
  while (true) {
    const std::size_t comma = list.find(',');
    std::string_view name = list.substr(0, comma);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
      name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
      name.remove_suffix(1);
    bool known = false;
    for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
      if (kindName(kind) != name) continue;
      kinds[model::indexOf(kind)] = true;
      known = true;
    }
    // An empty list or a trailing comma ends here as well, with an empty name. A kind named twice
    // is accepted.
    if (!known) {
      problem = name.empty() ? "an empty kind in '" + std::string(whole) + "'"
                             : "unknown kind '" + std::string(name) + "'";
      problem += " (kinds: functions, actions, panels, variables, texts, views, bitmaps, strings)";
      return std::nullopt;
    }
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return kinds;
}

Tally FileCoverage::total() const {
  Tally sum;
  // Adds counts, not percentages, so a kind with many declarations weighs more.
  for (const Tally& t : kinds) sum += t;
  return sum;
}

}  // namespace tarsel::coverage
