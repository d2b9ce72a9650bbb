/*
 * Copies each text behind the previous one in the newest block, and starts another block when the
 * rest is too small.
 */
#include "platform/text_store.h"

#include <algorithm>
#include <cstring>

namespace tarsel::platform {

std::string_view TextStore::keep(std::string_view text) {
  if (text.empty()) return {};
  if (used_ + text.size() > size_) {
    // A text above 256 KiB gets a block of exactly its size.
    size_ = std::max<std::size_t>(text.size(), 256 * 1024);
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size_));
    used_ = 0;
  }
  char* at = blocks_.back().get() + used_;
  std::memcpy(at, text.data(), text.size());
  used_ += text.size();
  return {at, text.size()};
}

}  // namespace tarsel::platform
