#include "sources/where_used.h"

namespace tarsel::sources {

void WhereUsed::group() {
  // A counting sort: stable, and one look at each place.
  starts_.assign(names_ + 1, 0);
  for (const Recorded& r : recorded_) ++starts_[r.name + 1];
  for (std::size_t n = 1; n < starts_.size(); ++n) starts_[n] += starts_[n - 1];
  uses_.resize(recorded_.size());
  std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
  for (const Recorded& r : recorded_) uses_[next[r.name]++] = r.use;
  recorded_.clear();
  recorded_.shrink_to_fit();
}

}  // namespace tarsel::sources
