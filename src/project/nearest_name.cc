/*
 * Measures how many keystroke errors separate two names and picks the closest candidate that
 * passes two limits on that distance.
 */
#include "project/nearest_name.h"

#include <algorithm>

namespace tarsel::project {

std::size_t editDistance(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // d[i][j] is the distance between the first i letters of a and the first j of b; row and column
  // 0 are pure deletes and inserts.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap of neighbours costs one edit: "tema" and "team" are 1 apart, where two replacements
      // would make 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::optional<std::string_view> nearest(std::string_view name,
                                        const std::vector<std::string_view>& names) {
  std::optional<std::string_view> best;
  std::size_t bestDistance = 0;
  for (std::string_view candidate : names) {
    const std::size_t d = editDistance(name, candidate);
    // Nothing of the shorter name left: no slip ('s' is none of 'lsp').
    if (d >= std::min(name.size(), candidate.size())) continue;
    // Candidates of up to 8 letters may differ by 2 edits, one of 9 by 3.
    if (d > std::max<std::size_t>(2, candidate.size() / 3)) continue;
    // On a tie the earlier name stays.
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace tarsel::project
