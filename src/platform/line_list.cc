#include "platform/line_list.h"

#include <cstring>

namespace tarsel::platform {

LineList LineList::fromBytes(std::string_view bytes) {
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  if (nul) bytes = bytes.substr(0, static_cast<const char*>(nul) - bytes.data());

  LineList list;
  list.text_.reserve(bytes.size() + bytes.size() / 16 + 2);
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    list.starts_.push_back(list.text_.size());
    const char* start = bytes.data() + i;
    // Find the next CR or LF; lines are long enough on average for a scan to pay off.
    std::size_t j = i;
    while (j < n && bytes[j] != '\r' && bytes[j] != '\n') ++j;
    list.text_.append(start, j - i);
    list.text_.append("\r\n");
    if (j < n && bytes[j] == '\r' && j + 1 < n && bytes[j + 1] == '\n')
      i = j + 2;
    else
      i = j + 1;
  }
  return list;
}

std::string joinWithCrLf(const std::vector<std::string>& items) {
  std::size_t total = 0;
  for (const auto& item : items) total += item.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& item : items) {
    out += item;
    out += "\r\n";
  }
  return out;
}

}  // namespace tarsel::platform
