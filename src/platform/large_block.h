// Memory for stores that grow to many megabytes (the project tree), handed out in whole blocks
// that never move. Touching fresh memory costs a page fault for every 4 KB page, and on some
// machines a fault costs tens of microseconds; where the system can, a block is therefore one
// huge page, filled after a single fault.
#pragma once

#include <cstddef>

namespace tarsel::platform {

inline constexpr std::size_t kLargeBlockSize = std::size_t{2} << 20;

class LargeBlock {
 public:
  LargeBlock() = default;
  // At least `size` bytes. From kLargeBlockSize on, whole blocks of that size aligned to it;
  // smaller ones come from the heap. Throws std::bad_alloc.
  explicit LargeBlock(std::size_t size);
  ~LargeBlock();
  LargeBlock(LargeBlock&& other) noexcept
      : data_(other.data_), size_(other.size_), mapped_(other.mapped_) {
    other.data_ = nullptr;
    other.size_ = 0;
  }
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;  // from the system's page mapping rather than the heap
};

}  // namespace tarsel::platform
