// A page being built: its lines, each followed by CR LF, kept as the bytes that will be written.
#pragma once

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
  void clear() { bytes_.clear(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace tarsel::site
