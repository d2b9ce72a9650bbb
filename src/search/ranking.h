// How a query ranks declarations, for the site's search box and the editor's workspace symbols
// alike (templates/search.js is the box's copy of this rule). Letters are compared with ASCII
// case folding. A name matches in the first of these tiers that holds:
//   0 the name is the query;
//   1 the name starts with it;
//   2 the name contains it;
//   3 a word of the comment's first line starts with it (a word is a run of ASCII letters,
//     digits and '_');
//   4 the name is one typo away (one letter replaced, added or left out), for queries of four
//     letters or more.
// Within a tier shorter names come first, then names in case-insensitive order, then bytewise,
// then by file.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarsel::search {

inline constexpr int kExact = 0;
inline constexpr int kPrefix = 1;
inline constexpr int kSubstring = 2;
inline constexpr int kCommentWord = 3;
inline constexpr int kOneTypo = 4;
// Queries shorter than this find no typos: with three letters, one typo matches too much.
inline constexpr std::size_t kTypoQueryLength = 4;

// The tier of a name for the query, or none when it does not match. `comment` may hold several
// lines (only the first counts) and may start with the comment's "//".
std::optional<int> matchTier(std::string_view query, std::string_view name,
                             std::string_view comment);

// Whether `a` turns into `b` by one replaced, added or left-out letter, ASCII case folded.
bool oneEditApart(std::string_view a, std::string_view b);

struct Candidate {
  std::string_view name;
  std::string_view comment;
  std::string_view file;
};

// The positions in `candidates` of those that match, best first.
std::vector<std::size_t> rank(std::string_view query, std::span<const Candidate> candidates);

}  // namespace tarsel::search
