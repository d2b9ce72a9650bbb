// What a scan keeps besides the tree: the files met, the picture search folders and the counts.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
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
// A hash index beside the list answers "met already?" in constant time. The texts lie one after
// the other in large blocks, which never move: a project whose includes go round between folders
// meets tens of thousands of paths of up to some thousand characters each.
class KnownFiles {
 public:
  KnownFiles() = default;
  KnownFiles(const KnownFiles&) = delete;  // the index points into the blocks
  KnownFiles& operator=(const KnownFiles&) = delete;
  KnownFiles(KnownFiles&&) = default;
  KnownFiles& operator=(KnownFiles&&) = default;

  bool contains(std::string_view path) const { return index_.count(path) > 0; }
  // The path as kept, valid until clear().
  std::string_view append(std::string_view path) {
    char* at;
    if (path.size() > kBlockSize / 2) {
      own_.push_back(std::make_unique_for_overwrite<char[]>(path.size()));  // rare: a block of its own
      at = own_.back().get();
    } else {
      if (path.size() > kBlockSize - used_) {
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
        used_ = 0;
      }
      at = blocks_.back().get() + used_;
      used_ += path.size();
    }
    std::copy(path.begin(), path.end(), at);
    const std::string_view kept(at, path.size());
    list_.push_back(kept);
    index_.insert(kept);
    return kept;
  }
  void clear() {
    index_.clear();
    list_.clear();
    blocks_.clear();
    own_.clear();
    used_ = kBlockSize;
  }
  const std::deque<std::string_view>& list() const { return list_; }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::vector<std::unique_ptr<char[]>> own_;
  std::size_t used_ = kBlockSize;  // bytes used in the last block
  std::deque<std::string_view> list_;
  std::unordered_set<std::string_view> index_;
};

struct ScanState {
  KnownFiles knownFiles;
  std::vector<std::string> searchFolders;  // each ends in a backslash
  ScanStatistics statistics;
};

}  // namespace tarsel::scan
