// Bytes made a few at a time and read as one text: the index's files, the A-Z pages and the ids
// of a page. Room is made without clearing it, as every byte is written once, and a buffer is
// kept for the next use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace tarsel::search {

class ByteBuffer {
 public:
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  // Drops the bytes from `size` on.
  void cut(std::size_t size) { size_ = std::min(size, size_); }
  [[gnu::always_inline]] void append(std::string_view text) {
    // An empty view may hold no pointer at all, which memcpy must never be given.
    if (!text.empty()) std::memcpy(grow(text.size()), text.data(), text.size());
  }
  [[gnu::always_inline]] void append(char c) { *grow(1) = c; }
  // Room for `count` more bytes at the end, all to be written; returns where they go.
  [[gnu::always_inline]] char* grow(std::size_t count) {
    char* at = room(count);
    size_ += count;
    return at;
  }
  // Room for at most `count` bytes at the end, to be written in place and then told with
  // advance(): for a record whose length is known only once it is written.
  [[gnu::always_inline]] char* room(std::size_t count) {
    if (capacity_ - size_ < count) reallocate(count);
    return bytes_.get() + size_;
  }
  void advance(std::size_t count) { size_ += count; }
  void reserve(std::size_t capacity) {
    if (capacity_ < capacity) reallocate(capacity - size_);
  }
  const char* data() const { return bytes_.get(); }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  // Apart, so that the calls above stay small enough to be inlined.
  [[gnu::noinline]] void reallocate(std::size_t count) {
    const std::size_t capacity = std::max(size_ + count, capacity_ * 2);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace tarsel::search
