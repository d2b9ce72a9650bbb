#include "platform/line_list.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/wide_scan.h"

namespace tarsel::platform {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// A word whose lowest set bit lies in the first zero byte of `x`, or 0 when none is zero.
constexpr std::uint64_t zeroBytes(std::uint64_t x) {
  return (x - kOnes) & ~x & kHighBits;
}

// The first NUL, CR or LF at or after `p`, or `end`. Lines are short and their ends many, so the
// bytes are tested many at a time rather than searched for one character at a time.
const char* nextBreakOrNul(const char* p, const char* end) {
  p = wide::findBreak(p, end);  // a break, or the few bytes left for the word-wide test below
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

// Whether `bytes` already are joined lines, every one ended by CR LF and no NUL among them; if
// so, the start of each line is added to `starts`.
bool findCrLfLines(std::string_view bytes, std::vector<std::size_t>& starts) {
  if (bytes.empty()) return true;
  if (bytes.size() < 2 || bytes[bytes.size() - 2] != '\r' || bytes.back() != '\n') return false;
  starts.reserve(bytes.size() / 24 + 1);
  starts.push_back(0);
  const char* const begin = bytes.data();
  std::size_t at = 0;
  // Sixty-four bytes at a time: every LF must follow a CR and every CR precede an LF, so the LF
  // mask is the CR mask moved one place (carrying a CR at the end of a block into the next).
  std::uint64_t carry = 0;
  constexpr std::size_t kBatch = 64;  // blocks whose masks are taken in one call
  wide::BlockMasks masks[kBatch];
  while (bytes.size() - at >= 64) {
    const std::size_t count = std::min(kBatch, (bytes.size() - at) / 64);
    wide::blockMasks(begin + at, count, masks);
    for (std::size_t b = 0; b < count; ++b, at += 64) {
      const wide::BlockMasks& m = masks[b];
      if (m.nul || m.lf != ((m.cr << 1) | carry)) return false;
      carry = m.cr >> 63;
      for (std::uint64_t lf = m.lf; lf != 0; lf &= lf - 1)
        starts.push_back(at + static_cast<std::size_t>(std::countr_zero(lf)) + 1);
    }
  }
  if (carry != 0) {
    if (begin[at] != '\n') return false;
    starts.push_back(at + 1);
    ++at;
  }
  for (; at < bytes.size(); ++at) {
    const char c = begin[at];
    if (c == '\0' || c == '\n') return false;
    if (c == '\r') {
      if (begin[at + 1] != '\n') return false;
      ++at;
      starts.push_back(at + 1);
    }
  }
  // The break at the very end starts no line.
  starts.pop_back();
  return true;
}

}  // namespace

LineList LineList::adopt(std::string&& bytes) {
  // Most files already are their own joined lines: every line ended by CR LF, no NUL.
  LineList list;
  if (!findCrLfLines(bytes, list.starts_)) return fromBytes(std::string_view(bytes));
  list.text_ = std::move(bytes);
  return list;
}

LineList LineList::fromBytes(std::string_view bytes) {
  return leadingLines(bytes, {});
}

LineList LineList::leadingLines(std::string_view bytes, std::string_view prefix) {
  LineList list;
  list.takeLeadingLines(bytes, prefix, true);
  return list;
}

std::optional<LineList> LineList::leadingLinesOfStart(std::string_view start,
                                                      std::string_view prefix) {
  LineList list;
  if (!list.takeLeadingLines(start, prefix, false)) return std::nullopt;
  return list;
}

bool LineList::takeLeadingLines(std::string_view bytes, std::string_view prefix, bool whole) {
  // The text ends at its first NUL, so a start that holds one holds all there is.
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  if (nul) {
    bytes = bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data()));
    whole = true;
  }

  if (prefix.empty()) text_.reserve(bytes.size() + bytes.size() / 16 + 2);
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* lineEnd = nextBreakOrNul(p, end);
    const std::string_view line(p, static_cast<std::size_t>(lineEnd - p));
    if (line.substr(0, prefix.size()) != prefix) {
      // A cut-off line that may yet turn out to begin with the prefix.
      const bool undecided = !whole && lineEnd == end && prefix.substr(0, line.size()) == line;
      return !undecided;
    }
    // A cut-off line, or a CR whose LF may follow.
    if (!whole && (lineEnd == end || (*lineEnd == '\r' && lineEnd + 1 == end))) return false;
    starts_.push_back(text_.size());
    text_.append(line);
    text_.append("\r\n");
    if (lineEnd == end)
      p = end;
    else if (*lineEnd == '\r' && lineEnd + 1 < end && lineEnd[1] == '\n')
      p = lineEnd + 2;
    else
      p = lineEnd + 1;
  }
  return whole;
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
