#include "export/page.h"

namespace tarsel::site {

void Page::addSharedLines(std::string_view joined) {
  if (sharedAt_ != std::string::npos) {
    // A second block is rare enough to be copied.
    bytes_.append(joined);
    return;
  }
  sharedAt_ = bytes_.size();
  shared_ = joined;
}

void Page::clear() {
  bytes_.clear();
  sharedAt_ = std::string::npos;
  shared_ = {};
}

std::array<std::string_view, 3> Page::pieces() const {
  const std::string_view own(bytes_);
  if (sharedAt_ == std::string::npos) return {own, {}, {}};
  return {own.substr(0, sharedAt_), shared_, own.substr(sharedAt_)};
}

std::string Page::bytes() const {
  std::string joined;
  for (std::string_view piece : pieces()) joined.append(piece);
  return joined;
}

}  // namespace tarsel::site
