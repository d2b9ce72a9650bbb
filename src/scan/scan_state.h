// What a scan keeps besides the tree: the files met, the picture search folders and the counts.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tarsel::scan {

struct ScanStatistics {
  std::int32_t headerFiles = 0;
  std::int32_t codeFiles = 0;
  std::int32_t functions = 0;
  std::int32_t actions = 0;
  std::int32_t panels = 0;
  std::int32_t variables = 0;
  std::int32_t strings = 0;
  std::int32_t texts = 0;
  std::int32_t views = 0;
  std::int32_t lines = 0;

  friend bool operator==(const ScanStatistics&, const ScanStatistics&) = default;
};

// Raises a counter; a project too large for 32 bits stops at the largest count instead of wrapping.
inline void raise(std::int32_t& counter, std::int64_t by = 1) {
  const std::int64_t sum = static_cast<std::int64_t>(counter) + by;
  counter = sum > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(sum);
}

// The included files met in one scan, in the order first met, each spelled as discovery built it.
// A hash index beside the list answers "met already?" in constant time.
class KnownFiles {
 public:
  KnownFiles() = default;
  KnownFiles(const KnownFiles&) = delete;  // the index points into this list
  KnownFiles& operator=(const KnownFiles&) = delete;
  KnownFiles(KnownFiles&&) = default;
  KnownFiles& operator=(KnownFiles&&) = default;

  bool contains(std::string_view path) const { return index_.count(path) > 0; }
  void append(std::string path) {
    list_.push_back(std::move(path));
    index_.insert(list_.back());  // a deque never moves its elements
  }
  void clear() {
    index_.clear();
    list_.clear();
  }
  const std::deque<std::string>& list() const { return list_; }

 private:
  std::deque<std::string> list_;
  std::unordered_set<std::string_view> index_;
};

struct ScanState {
  KnownFiles knownFiles;
  std::vector<std::string> searchFolders;  // each ends in a backslash
  ScanStatistics statistics;
};

}  // namespace tarsel::scan
