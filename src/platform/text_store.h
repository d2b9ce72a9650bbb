// Texts kept in place for as long as their store: each stays where it was put, so views of them
// stay good. Hundreds of thousands of small texts (names, comments, ids) cost their bytes in a
// few big blocks instead of an allocation each.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace tarsel::platform {

class TextStore {
 public:
  // A copy of the text that lives as long as the store; an empty text gives an empty view.
  std::string_view keep(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;  // filled in turn, never moved
  std::size_t used_ = 0, size_ = 0;              // of the last block
};

}  // namespace tarsel::platform
