#include "platform/line_list.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tarsel::platform {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// A word whose lowest set bit lies in the first zero byte of `x`, or 0 when none is zero.
constexpr std::uint64_t zeroBytes(std::uint64_t x) {
  return (x - kOnes) & ~x & kHighBits;
}

// The first NUL, CR or LF at or after `p`, or `end`. Lines are short and their ends many, so the
// bytes are tested eight at a time rather than searched for one character at a time.
const char* nextBreakOrNul(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t x;
      std::memcpy(&x, p, 8);
      const std::uint64_t found =
          zeroBytes(x) | zeroBytes(x ^ (kOnes * '\r')) | zeroBytes(x ^ (kOnes * '\n'));
      if (found) return p + std::countr_zero(found) / 8;
      p += 8;
    }
  }
  while (p < end && *p != '\0' && *p != '\r' && *p != '\n') ++p;
  return p;
}

}  // namespace

LineList LineList::adopt(std::string&& bytes) {
  // Most files already are their own joined lines: every line ended by CR LF, no NUL.
  LineList list;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  for (const char* p = begin; p < end;) {
    list.starts_.push_back(static_cast<std::size_t>(p - begin));
    const char* q = nextBreakOrNul(p, end);
    if (end - q < 2 || q[0] != '\r' || q[1] != '\n') return fromBytes(std::string_view(bytes));
    p = q + 2;
  }
  list.text_ = std::move(bytes);
  return list;
}

LineList LineList::fromBytes(std::string_view bytes) {
  return leadingLines(bytes, {});
}

LineList LineList::leadingLines(std::string_view bytes, std::string_view prefix) {
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  if (nul) bytes = bytes.substr(0, static_cast<const char*>(nul) - bytes.data());

  LineList list;
  if (prefix.empty()) list.text_.reserve(bytes.size() + bytes.size() / 16 + 2);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* lineEnd = nextBreakOrNul(p, end);
    const std::string_view line(p, static_cast<std::size_t>(lineEnd - p));
    if (line.substr(0, prefix.size()) != prefix) break;
    list.starts_.push_back(list.text_.size());
    list.text_.append(line);
    list.text_.append("\r\n");
    if (lineEnd == end)
      p = end;
    else if (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n')
      p = lineEnd + 2;
    else
      p = lineEnd + 1;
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
