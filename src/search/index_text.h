// The text rules the index and the search box share: how a name becomes the key it is found by,
// which file of the index holds a word or a trigram, and how texts are written into the index's
// JavaScript. templates/search.js follows the same rules; a change here is a change there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarsel::search {

// The key a text is found by: its UTF-8 with A-Z lowered and nothing else changed, so that a
// key and its text have the same length in characters and a match marks the same places.
std::string keyOf(std::string_view utf8);

// The characters of a UTF-8 text, each as its own bytes.
std::vector<std::string_view> characters(std::string_view utf8);

// The number of characters of a UTF-8 text.
std::size_t lengthOf(std::string_view utf8);

// The first `count` characters of a UTF-8 text (all of it when shorter).
std::string_view firstCharacters(std::string_view utf8, std::size_t count);

// Parts and comment words are spread over their files by the hash of this many first
// characters: a query of two characters already names the one file of each kind that every
// longer query it begins reads, and the box asks for them before the third is typed.
inline constexpr std::size_t kSpreadCharacters = 2;

// Where the parts of a name after its first begin: after '_' or any other ASCII character that
// is neither letter nor digit, where digits begin or end, and at a capital after a small letter
// ("player_move2" -> move2, 2; "playerMove" -> Move). Bytes beyond ASCII count as letters.
std::vector<std::size_t> partStarts(std::string_view name);
// The same into `starts`, which is cleared first: a caller that asks for many names keeps one.
void partStarts(std::string_view name, std::vector<std::size_t>& starts);

// FNV-1a over the bytes, 32 bits: the search box spreads trigrams and words over the files of
// the index with the same sum.
std::uint32_t spreadHash(std::string_view bytes);

// The words of a comment's line, as keys: runs of characters that are not ASCII punctuation,
// spaces or controls ('_' belongs to a word), each once, in the order they first appear.
std::vector<std::string> wordsOf(std::string_view key);

// A JavaScript string literal of the UTF-8 text holding only ASCII: every other character as
// \uXXXX (so U+2028 and U+2029 end no line, and the file reads the same under any charset), and
// '<' as \u003c, so no "</script" or "<!--" appears in the file.
void appendJsString(std::string& out, std::string_view utf8);

// True when appendJsString writes the text as it is between its quotes: printable ASCII with no
// '"', '\\' or '<', as most names and comments are.
bool plainInJs(std::string_view utf8);

// The first `limit` characters of a UTF-8 text, with "…" after it when it was longer.
std::string cut(std::string_view utf8, std::size_t limit);

}  // namespace tarsel::search
