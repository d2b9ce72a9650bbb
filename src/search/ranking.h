// How a query ranks declarations: the one rule of the site's search box and of the editor's
// workspace symbols. The box finds its candidates through the index (templates/search.js), the
// language server looks through every declaration with rank(). The test search.ranking_in_node
// (tests/search.cmake) runs both on one table and compares the orders.
//
// The query and the names are compared as keys (keyOf: A-Z lowered, nothing else). An empty
// query finds every name. A declaration falls into the first of these tiers that holds:
//   0 its name is the query;
//   1 its name begins with the query;
//   2 a later part of its name begins with the query, which has three characters or more
//     (partStarts: after '_' or another sign, where digits begin or end, at a capital after a
//     small letter); "ayer" does not find "player_move", "move1" finds "player_move12";
//   3 the words of its comment's first line, as the site shows it, hold every word of the
//     query, whole (wordsOf);
//   4 the query, of four characters or more, is within one typo (a character changed, left out
//     or added) of a beginning of the name, whose first character it shares.
// Tiers 0, 1, 2 and 4 are for a query without blanks. Within a tier shorter names come first
// (in characters), then by key, then by name bytewise, then a definition before its prototypes,
// then by file: the index's order.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tarsel::search {

inline constexpr int kExact = 0;
inline constexpr int kPrefix = 1;
inline constexpr int kLaterPart = 2;
inline constexpr int kCommentWords = 3;
inline constexpr int kOneTypo = 4;
// Queries shorter than this find no later parts: with two letters, a part matches too much.
inline constexpr std::size_t kPartQueryLength = 3;
// Queries shorter than this find no typos: with three letters, one typo matches too much.
inline constexpr std::size_t kTypoQueryLength = 4;
// The characters of a comment's first line that the site shows, and so searches.
inline constexpr std::size_t kSummaryLength = 120;

// The tier of a declaration for the query, or none when it does not match. Texts are UTF-8 or,
// as the tree may hold them, Windows-1252; `comment` may hold several lines (only the first
// counts) and may start with the comment's "//".
std::optional<int> matchTier(std::string_view query, std::string_view name,
                             std::string_view comment);

// Whether the key `query` is within one edit (a character changed, left out or added) of a
// beginning of the key `key`.
bool nearBeginning(std::string_view query, std::string_view key);

struct Candidate {
  std::string_view name;
  std::string_view comment;
  std::string_view file;
  bool prototype = false;  // ends in ';' while a definition of its kind and name exists
};

// The positions in `candidates` of those that match, best first.
std::vector<std::size_t> rank(std::string_view query, std::span<const Candidate> candidates);

}  // namespace tarsel::search
