/*
 * Keeps a page as one growing buffer plus a view of one block stored elsewhere. The buffer holds
 * only the offset where that block belongs, and pieces() cuts there.
 */
#include "export/page.h"

#include <algorithm>

namespace tarsel::site {

void Page::addSharedLines(std::string_view joined) {
  if (sharedAt_ != std::string::npos) {
    addLines(joined);  // a second block is rare enough to be copied
    return;
  }
  sharedAt_ = size_;
  shared_ = joined;
}

// Capacity at least doubles: 4096 full bytes and one more give 8192. The buffer is null before the
// first growth, hence the size test.
void Page::reserve(std::size_t needed) {
  const std::size_t capacity = std::max({needed, capacity_ * 2, std::size_t{4096}});
  auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(bigger.get(), buffer_.get(), size_);
  buffer_ = std::move(bigger);
  capacity_ = capacity;
}

// Keeps the buffer and its capacity for the next page.
void Page::clear() {
  size_ = 0;
  sharedAt_ = std::string::npos;
  shared_ = {};
}

std::array<std::string_view, 3> Page::pieces() const {
  const std::string_view bytes = own();
  if (sharedAt_ == std::string::npos) return {bytes, {}, {}};
  return {bytes.substr(0, sharedAt_), shared_, bytes.substr(sharedAt_)};
}

std::string Page::bytes() const {
  std::string joined;
  for (std::string_view piece : pieces()) joined.append(piece);
  return joined;
}

}  // namespace tarsel::site
