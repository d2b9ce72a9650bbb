// Bytes made a few at a time and read as one text: the A-Z pages and the ids of a page. Room is
// made without clearing it, as every byte is written once, and a buffer is kept for the next use.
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
  void append(std::string_view text) {
    if (!text.empty()) std::memcpy(grow(text.size()), text.data(), text.size());
  }
  // Room for `count` more bytes at the end, all to be written; returns where they go.
  char* grow(std::size_t count) {
    if (capacity_ - size_ < count) {
      const std::size_t capacity = std::max(size_ + count, capacity_ * 2);
      std::unique_ptr<char[]> bytes(new char[capacity]);
      if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
      bytes_ = std::move(bytes);
      capacity_ = capacity;
    }
    char* at = bytes_.get() + size_;
    size_ += count;
    return at;
  }
  const char* data() const { return bytes_.get(); }
  std::string_view view() const { return {bytes_.get(), size_}; }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0, capacity_ = 0;
};

}  // namespace tarsel::search
