#include "platform/text.h"

namespace tarsel::platform {

std::size_t pos(std::string_view needle, std::string_view text) {
  if (needle.empty() || text.empty()) return 0;
  const std::size_t at = text.find(needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view copy(std::string_view text, std::ptrdiff_t from, std::ptrdiff_t count) {
  if (from < 1) from = 1;
  const auto size = static_cast<std::ptrdiff_t>(text.size());
  if (from > size || count < 1) return {};
  const std::size_t start = static_cast<std::size_t>(from - 1);
  return text.substr(start, static_cast<std::size_t>(count));
}

}  // namespace tarsel::platform
