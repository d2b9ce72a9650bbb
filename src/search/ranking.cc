// The rule is the search box's: its index holds names by their beginnings and later parts, and
// comments by whole words, so a match anywhere inside a name or a word could not be found there
// without reading every name. The same helpers that cut the index cut the texts here.
#include "search/ranking.h"

#include <algorithm>
#include <string>

#include "platform/text.h"
#include "search/index_text.h"

namespace tarsel::search {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A query as the box reads it: its key, its length in characters, and its words.
struct Query {
  std::string key;
  std::size_t length = 0;
  bool oneName = false;  // no blank in it: the tiers of names apply
  std::vector<std::string> words;

  explicit Query(std::string_view text)
      : key(keyOf(platform::toUtf8(trimmed(text)))),
        length(lengthOf(key)),
        oneName(!key.empty() && std::none_of(key.begin(), key.end(), isBlank)),
        words(wordsOf(key)) {}
};

bool laterPartBegins(std::string_view name, std::string_view key, std::string_view query) {
  std::vector<std::size_t> starts;
  partStarts(name, starts);
  return std::any_of(starts.begin(), starts.end(),
                     [&](std::size_t at) { return key.substr(at).starts_with(query); });
}

bool commentHoldsWords(std::string_view comment, const std::vector<std::string>& words) {
  if (words.empty()) return false;
  const std::string line =
      cut(platform::toUtf8(comment.substr(0, comment.find('\n'))), kSummaryLength);
  const std::vector<std::string> held = wordsOf(keyOf(line));
  return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
    return std::find(held.begin(), held.end(), word) != held.end();
  });
}

std::optional<int> tierOf(const Query& q, std::string_view name, std::string_view key,
                          std::string_view comment) {
  if (q.key.empty()) return kPrefix;
  if (q.oneName) {
    if (key == q.key) return kExact;
    if (key.starts_with(q.key)) return kPrefix;
    if (q.length >= kPartQueryLength && laterPartBegins(name, key, q.key)) return kLaterPart;
  }
  if (commentHoldsWords(comment, q.words)) return kCommentWords;
  if (q.oneName && q.length >= kTypoQueryLength &&
      firstCharacters(key, 1) == firstCharacters(q.key, 1) && nearBeginning(q.key, key))
    return kOneTypo;
  return std::nullopt;
}

}  // namespace

bool nearBeginning(std::string_view query, std::string_view key) {
  const std::vector<std::string_view> q = characters(query);
  const std::vector<std::string_view> k = characters(key);
  const std::size_t n = q.size();
  std::size_t i = 0;  // the length of their common beginning
  while (i < n && i < k.size() && q[i] == k[i]) ++i;
  if (i == n) return true;
  // After the first difference the rest of the query is the key's next characters, shifted by
  // the edit: a character changed, one more in the query, or one more in the key.
  const auto same = [&](std::size_t from, std::size_t to, std::size_t length) {
    for (std::size_t m = 0; m < length; ++m)
      if (to + m >= k.size() || q[from + m] != k[to + m]) return false;
    return true;
  };
  return (n <= k.size() && same(i + 1, i + 1, n - i - 1)) ||
         (n > 1 && n - 1 <= k.size() && same(i + 1, i, n - i - 1)) ||
         (n + 1 <= k.size() && same(i, i + 1, n - i));
}

std::optional<int> matchTier(std::string_view query, std::string_view name,
                             std::string_view comment) {
  const std::string utf8 = platform::toUtf8(name);
  return tierOf(Query(query), utf8, keyOf(utf8), comment);
}

std::vector<std::size_t> rank(std::string_view query, std::span<const Candidate> candidates) {
  const Query q(query);
  struct Found {
    int tier;
    std::size_t length;
    std::string key, name;
    std::size_t at;
  };
  std::vector<Found> found;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    std::string name = platform::toUtf8(candidates[i].name);
    std::string key = keyOf(name);
    if (const std::optional<int> tier = tierOf(q, name, key, candidates[i].comment))
      found.push_back({*tier, lengthOf(key), std::move(key), std::move(name), i});
  }
  std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.length != b.length) return a.length < b.length;
    if (a.key != b.key) return a.key < b.key;
    if (a.name != b.name) return a.name < b.name;
    const Candidate& x = candidates[a.at];
    const Candidate& y = candidates[b.at];
    if (x.prototype != y.prototype) return y.prototype;
    return x.file < y.file;
  });
  std::vector<std::size_t> order;
  order.reserve(found.size());
  for (const Found& f : found) order.push_back(f.at);
  return order;
}

}  // namespace tarsel::search
