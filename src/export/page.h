// A page being built: its lines, each followed by CR LF, kept as the bytes that will be written.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace tarsel::site {

class Page {
 public:
  // Adds one line made of the parts joined; texts are inserted unchanged.
  template <typename... Parts>
  void add(const Parts&... parts) {
    const std::string_view views[] = {std::string_view(parts)..., std::string_view("\r\n")};
    std::size_t total = 0;
    for (std::string_view view : views) total += view.size();
    char* out = grow(total);
    for (std::string_view view : views) {
      if (view.empty()) continue;  // an empty text may have no bytes to point at
      std::memcpy(out, view.data(), view.size());
      out += view.size();
    }
  }
  // Adds lines that are already joined, each followed by CR LF.
  void addLines(std::string_view joined) {
    if (!joined.empty()) std::memcpy(grow(joined.size()), joined.data(), joined.size());
  }
  // The same for lines that every page of an export shares: they are not copied but written from
  // where they lie, which must outlive the page. A page holds one such block at most.
  void addSharedLines(std::string_view joined);
  void clear();

  // The page's bytes, as the pieces that make them up in order.
  std::array<std::string_view, 3> pieces() const;
  // The page's bytes, joined.
  std::string bytes() const;

 private:
  // Room for `count` more bytes at the end; returns where they go. A page is built from many
  // short pieces, so the bytes live in a buffer that is not cleared before it is written.
  char* grow(std::size_t count) {
    if (capacity_ - size_ < count) reserve(size_ + count);
    char* at = buffer_.get() + size_;
    size_ += count;
    return at;
  }
  void reserve(std::size_t needed);
  std::string_view own() const { return {buffer_.get(), size_}; }

  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t sharedAt_ = std::string::npos;  // where among the bytes the shared block stands
  std::string_view shared_;
};

}  // namespace tarsel::site
