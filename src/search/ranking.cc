// The algorithms of std rather than std::ranges: the fuzz build's clang cannot compile the
// standard library's ranges::subrange, which ranges::search returns.
#include "search/ranking.h"

#include <algorithm>

namespace tarsel::search {

namespace {

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameFolded(char a, char b) {
  return folded(a) == folded(b);
}

bool startsWithFolded(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), sameFolded);
}

bool containsFolded(std::string_view text, std::string_view part) {
  return !part.empty() &&
         std::search(text.begin(), text.end(), part.begin(), part.end(), sameFolded) != text.end();
}

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool aWordStartsWith(std::string_view line, std::string_view query) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!isWordByte(line[i]) || (i > 0 && isWordByte(line[i - 1]))) continue;
    std::size_t end = i;
    while (end < line.size() && isWordByte(line[end])) ++end;
    if (startsWithFolded(line.substr(i, end - i), query)) return true;
    i = end;
  }
  return false;
}

// Case-insensitive order, then bytewise: "Alpha" < "alpha" < "beta".
bool nameBefore(std::string_view a, std::string_view b) {
  const auto byFolded = [](char x, char y) {
    return static_cast<unsigned char>(folded(x)) < static_cast<unsigned char>(folded(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byFolded)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byFolded)) return false;
  return a < b;
}

}  // namespace

bool oneEditApart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  // Skip the common start and end; what differs must be one letter (or one left out).
  std::size_t front = 0;
  while (front < a.size() && sameFolded(a[front], b[front])) ++front;
  std::size_t back = 0;
  while (back < a.size() - front && sameFolded(a[a.size() - 1 - back], b[b.size() - 1 - back]))
    ++back;
  const std::size_t differA = a.size() - front - back;
  const std::size_t differB = b.size() - front - back;
  return differB == 1 && differA <= 1;
}

std::optional<int> matchTier(std::string_view query, std::string_view name,
                             std::string_view comment) {
  if (name.size() == query.size() && startsWithFolded(name, query)) return kExact;
  if (startsWithFolded(name, query)) return kPrefix;
  if (containsFolded(name, query)) return kSubstring;
  if (aWordStartsWith(comment.substr(0, comment.find('\n')), query)) return kCommentWord;
  if (query.size() >= kTypoQueryLength && oneEditApart(query, name)) return kOneTypo;
  return std::nullopt;
}

std::vector<std::size_t> rank(std::string_view query, std::span<const Candidate> candidates) {
  std::vector<std::pair<int, std::size_t>> found;
  for (std::size_t i = 0; i < candidates.size(); ++i)
    if (const std::optional<int> tier = matchTier(query, candidates[i].name, candidates[i].comment))
      found.emplace_back(*tier, i);
  std::stable_sort(found.begin(), found.end(), [&](const auto& x, const auto& y) {
    const Candidate& a = candidates[x.second];
    const Candidate& b = candidates[y.second];
    if (x.first != y.first) return x.first < y.first;
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    if (a.name != b.name) return nameBefore(a.name, b.name);
    return a.file < b.file;
  });
  std::vector<std::size_t> order;
  order.reserve(found.size());
  for (const auto& [tier, i] : found) order.push_back(i);
  return order;
}

}  // namespace tarsel::search
