// Where each declared name is used: the places are recorded as the pages' one pass over the code
// meets them, then grouped by name once, so that no declaration needs a search of its own.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tarsel::sources {

struct Use {
  std::uint32_t file;  // the index of the script, as the caller numbers them
  std::uint32_t line;  // from 1
};

class WhereUsed {
 public:
  explicit WhereUsed(std::size_t names = 0) : names_(names) {}
  void record(std::uint32_t name, Use use) { recorded_.push_back({name, use}); }
  // Groups what was recorded by name, each name's places in the order recorded.
  void group();
  // After group(): the places of name `name` (from 0 to the count given at construction).
  std::span<const Use> of(std::uint32_t name) const {
    if (name + 1 >= starts_.size()) return {};
    return std::span<const Use>(uses_).subspan(starts_[name], starts_[name + 1] - starts_[name]);
  }

 private:
  struct Recorded {
    std::uint32_t name;
    Use use;
  };
  std::size_t names_;
  std::vector<Recorded> recorded_;
  std::vector<Use> uses_;
  std::vector<std::size_t> starts_;  // where each name's places begin in uses_, one past the last
};

}  // namespace tarsel::sources
