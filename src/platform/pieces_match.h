// Whether a file already holds the bytes that are to be written: the pieces, one after another,
// compared with what is read from the file a block at a time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace tarsel::platform {

class PiecesMatch {
 public:
  explicit PiecesMatch(std::span<const std::string_view> pieces) : pieces_(pieces) {}

  // How many bytes the pieces hold together.
  std::size_t total() const {
    std::size_t total = 0;
    for (const std::string_view piece : pieces_) total += piece.size();
    return total;
  }

  // Compares the next bytes read with the pieces; false when they differ. The caller reads no
  // more than total() bytes.
  bool next(std::string_view got) {
    while (!got.empty()) {
      const std::string_view want = pieces_[piece_].substr(offset_);
      const std::size_t step = std::min(want.size(), got.size());
      if (want.compare(0, step, got.substr(0, step)) != 0) return false;
      got.remove_prefix(step);
      offset_ += step;
      if (offset_ == pieces_[piece_].size()) {
        ++piece_;
        offset_ = 0;
      }
    }
    return true;
  }

 private:
  std::span<const std::string_view> pieces_;
  std::size_t piece_ = 0, offset_ = 0;  // where the comparison stands in the pieces
};

}  // namespace tarsel::platform
