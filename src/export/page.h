// A page being built: its lines, each followed by CR LF, kept as the bytes that will be written.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarsel::site {

class Page {
 public:
  // Adds one line made of the parts joined; texts are inserted unchanged.
  template <typename... Parts>
  void add(const Parts&... parts) {
    (bytes_.append(std::string_view(parts)), ...);
    bytes_.append("\r\n");
  }
  // Adds lines that are already joined, each followed by CR LF.
  void addLines(std::string_view joined) { bytes_.append(joined); }
  // The same for lines that every page of an export shares: they are not copied but written from
  // where they lie, which must outlive the page. A page holds one such block at most.
  void addSharedLines(std::string_view joined);
  void clear();

  // The page's bytes, as the pieces that make them up in order.
  std::array<std::string_view, 3> pieces() const;
  // The page's bytes, joined.
  std::string bytes() const;

 private:
  std::string bytes_;
  std::size_t sharedAt_ = std::string::npos;  // where in bytes_ the shared block stands
  std::string_view shared_;
};

}  // namespace tarsel::site
