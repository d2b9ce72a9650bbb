// The index is a set of JavaScript files, each a call of tarselSearchData(name, data), so that a
// page opened from disk loads them with <script> tags where fetch() is refused. Declarations are
// put in one order, shortest name first, then by name, definitions before prototypes, then by
// file and line: the order in which the search
// box ranks the results of each tier, so a tier's best results are its first entries and a name
// stands for one run of them. The files:
//   root.js   the number of each kind of file, and the span of names in each name file
//   files.js  the files the entries lie in, with their pages; loaded beside the root
//   c<N>.js   the entries in that order, entriesPerChunk to a file, with their comments, each
//             once in the chunk
//   n<N>.js   each name's run of entries, by name, cut where a file grows past shardBytes
//   p<N>.js   the same runs by the parts of their names ("move12" of "player_move12"), spread
//             over the files by the hash of a part's first two characters (kSpreadCharacters)
//   w<N>.js   the entries whose comment holds a word, spread by the hash of the word's first
//             two characters, so that a word typed on is looked for in one file
// An export of hundreds of thousands of declarations writes it, so it is built in a few passes
// over flat arrays, and each file's text is appended in place.
#include "search/search_index.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <deque>
#include <future>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>

#include "export/page_link.h"
#include "platform/text.h"
#include "search/byte_buffer.h"
#include "search/index_layout.h"
#include "search/index_text.h"
#include "search/text_numbers.h"

namespace tarsel::search {

namespace {

// A file's text, grown without a call per character: each record makes room once, then its
// bytes are stored in place.
class Writer {
 public:
  [[gnu::always_inline]] void put(char c) { bytes_.append(c); }
  [[gnu::always_inline]] void put(std::string_view text) { bytes_.append(text); }
  void number(std::size_t n) {
    char* const at = bytes_.room(24);
    bytes_.advance(static_cast<std::size_t>(std::to_chars(at, at + 24, n).ptr - at));
  }
  // As appendJsString writes it; `plain` when plainInJs is known to hold.
  void js(std::string_view utf8, bool plain = false) {
    if (plain || plainInJs(utf8)) {
      quoted(utf8);
    } else {
      std::string escaped;
      appendJsString(escaped, utf8);
      put(escaped);
    }
  }
  // A path or a fragment as a link holds it: pageLink's bytes need no escape in a string.
  void link(std::string_view path) {
    if (site::plainInPageLinks(path))
      quoted(path);
    else
      quoted(site::pageLink(path));
  }
  // Room for `n` bytes at the end, to be stored in place and then told with advance().
  char* room(std::size_t n) { return bytes_.room(n); }
  void advance(std::size_t n) { bytes_.advance(n); }
  void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  std::size_t size() const { return bytes_.size(); }
  void clear() { bytes_.clear(); }
  std::string_view view() const { return bytes_.view(); }

 private:
  void quoted(std::string_view plain) {
    char* at = bytes_.grow(plain.size() + 2);
    *at++ = '"';
    if (!plain.empty()) std::memcpy(at, plain.data(), plain.size());
    at[plain.size()] = '"';
  }
  ByteBuffer bytes_;
};

// What a byte of a name asks of it, as bits.
constexpr unsigned kBeyondAscii = 1, kCapital = 2, kNotPlain = 4;  // kNotPlain: as plainInJs
constexpr std::array<unsigned char, 256> makeByteClass() {
  std::array<unsigned char, 256> classes{};
  for (unsigned c = 0; c < 256; ++c)
    classes[c] = static_cast<unsigned char>(
        (c >= 0x80 ? kBeyondAscii : 0) | (c >= 'A' && c <= 'Z' ? kCapital : 0) |
        (c < 0x20 || c >= 0x7F || c == '"' || c == '\\' || c == '<' ? kNotPlain : 0));
  return classes;
}
constexpr std::array<unsigned char, 256> kByteClass = makeByteClass();

// A key has as many bytes as its name, so the two share their size: a record per entry, kept
// small.
struct Prepared {
  const char* nameAt = nullptr;  // as UTF-8
  const char* keyAt = nullptr;
  std::uint32_t size = 0;
  std::uint32_t file = 0;     // in the table of files
  std::uint32_t summary = 0;  // in the table of comments
  bool plain = false;         // the name, and so its key and their parts, as plainInJs has it
  std::string_view name() const { return {nameAt, size}; }
  std::string_view key() const { return {keyAt, size}; }
};

// A name's run of entries in the index's order, with the kinds it holds as bits.
struct Run {
  std::string_view key;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  unsigned kinds = 0;
  bool plain = false;  // as Prepared::plain
};

// Stores at `at`, in room made before, a number (at most 20 bytes) or a text that needs no
// escape between quotes; gives the end.
char* putNumber(char* at, std::size_t n) {
  return std::to_chars(at, at + 20, n).ptr;
}
char* putQuoted(char* at, std::string_view plain) {
  *at++ = '"';
  if (!plain.empty()) std::memcpy(at, plain.data(), plain.size());
  at += plain.size();
  *at++ = '"';
  return at;
}

void appendRun(Writer& out, std::string_view text, const Run& run) {
  if (run.plain) {
    // Most runs: the text needs no escape, so the record is stored in place at once.
    char* const start = out.room(text.size() + 4 + 3 * 21);
    char* at = start;
    *at++ = '[';
    at = putQuoted(at, text);
    for (const std::uint32_t n : {run.first, run.count, run.kinds}) {
      *at++ = ',';
      at = putNumber(at, n);
    }
    *at++ = ']';
    out.advance(static_cast<std::size_t>(at - start));
    return;
  }
  out.put('[');
  out.js(text, run.plain);
  out.put(',');
  out.number(run.first);
  out.put(',');
  out.number(run.count);
  out.put(',');
  out.number(run.kinds);
  out.put(']');
}

// A file of the index: the call that hands its data to the search box, handed on as the pieces
// it is made of, so that its data is not copied to be joined.
void emitFile(const IndexSink& sink, std::string_view name,
              std::initializer_list<std::string_view> data) {
  std::string call = "tarselSearchData(";
  appendJsString(call, name);
  call += ',';
  std::vector<std::string_view> pieces;
  pieces.reserve(data.size() + 2);
  pieces.push_back(call);
  pieces.insert(pieces.end(), data.begin(), data.end());
  pieces.push_back(");\n");
  sink("search/" + std::string(name) + ".js", pieces);
}

// The smallest power of two that spreads `total` bytes over files of about `each`.
std::size_t spread(std::size_t total, std::size_t each) {
  std::size_t count = 1;
  while (count * each < total) count *= 2;
  return count;
}

// The base-36 gaps between the ascending entries, joined with ','. A big project's common words
// have hundreds of thousands of entries: room is made once and the digits are stored in place.
void appendPostings(Writer& out, std::span<const std::uint32_t> entries) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // A gap of 32 bits has at most seven base-36 digits, and a ',' before it.
  char* const start = out.room(entries.size() * 8);
  char* at = start;
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) *at++ = ',';
    std::uint32_t gap = entries[i] - last;
    last = entries[i];
    if (gap < 36) {
      *at++ = kDigits[gap];
      continue;
    }
    char* const first = at;
    do {
      *at++ = kDigits[gap % 36];
      gap /= 36;
    } while (gap > 0);
    std::reverse(first, at);
  }
  out.advance(static_cast<std::size_t>(at - start));
}

// Records spread over `count` files by the hash of a text, each file an array.
class SpreadFiles {
 public:
  SpreadFiles(char letter, std::size_t count) : letter_(letter), bodies_(count) {
    for (Writer& body : bodies_) body.put('[');
  }
  Writer& add(std::string_view hashed) {
    Writer& body = bodies_[spreadHash(hashed) % bodies_.size()];
    if (body.size() > 1) body.put(',');
    return body;
  }
  void emit(const IndexSink& sink) const {
    for (std::size_t i = 0; i < bodies_.size(); ++i)
      emitFile(sink, letter_ + std::to_string(i), {bodies_[i].view(), "]"});
  }

 private:
  char letter_;
  std::vector<Writer> bodies_;
};

// The texts that the entries of one chunk share (their comments), each written once in the
// chunk and named by its place there.
class SharedTexts {
 public:
  explicit SharedTexts(const std::vector<std::string>& written)
      : written_(written), place_(written.size(), 0) {}
  std::uint32_t placeOf(std::uint32_t item) {
    if (place_[item] == 0) {
      used_.push_back(item);
      place_[item] = static_cast<std::uint32_t>(used_.size());
      text_ += used_.size() > 1 ? "," : "[";
      text_ += written_[item];
    }
    return place_[item] - 1;
  }
  // The chunk's table, as a JavaScript array; the next chunk starts a table of its own.
  std::string take() {
    for (const std::uint32_t item : used_) place_[item] = 0;
    std::string table = used_.empty() ? "[]" : std::move(text_) + "]";
    used_.clear();
    text_.clear();
    return table;
  }

 private:
  const std::vector<std::string>& written_;
  std::vector<std::uint32_t> place_;  // from 1; 0 when not yet in the chunk
  std::vector<std::uint32_t> used_;
  std::string text_;
};

// Eight bytes of a text from `from` as a number that orders as the texts do: the bytes compared as
// unsigned, a text that ends first padded with zeros, so that different numbers order their
// texts and only equal ones need the texts compared.
std::uint64_t orderPrefix(std::string_view text, std::size_t from) {
  std::uint64_t prefix = 0;
  for (std::size_t i = from; i < from + 8; ++i)
    prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return prefix;
}

// Whether the text has at least `count` characters, counted as lengthOf counts them.
bool hasCharacters(std::string_view utf8, std::size_t count) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++n >= count) return true;
  return count == 0;
}

}  // namespace

void writeIndex(const EntryList& entries, const IndexLayout& layout, const IndexSink& sink) {
  // Texts as the pages show them; files and comments numbered as they first come. Names are
  // seen in place when they are UTF-8 already and their keys when they hold no capital; the
  // others are kept here, where they do not move.
  std::deque<std::string> converted;
  const auto kept = [&](std::string text) -> std::string_view {
    return converted.emplace_back(std::move(text));
  };
  std::vector<Prepared> prepared(entries.size());
  std::vector<std::string> fileRecords;
  std::vector<std::string_view> fileNames;  // of each record, as the tree names it
  std::unordered_map<std::string, std::uint32_t> fileNumbers;
  std::vector<std::string> summaries;
  TextNumbers summaryNumbers;
  struct Recent {
    std::string_view text;
    std::uint32_t number = 0;
    bool known = false;
  };
  std::array<Recent, 64> recentSummaries{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry e = entries[i];
    Prepared& p = prepared[i];
    // One look at the name's bytes: a name beyond ASCII has its capitals where they were once
    // it is UTF-8, and is never plain.
    unsigned found = 0;
    for (const char c : e.name) found |= kByteClass[static_cast<unsigned char>(c)];
    const std::string_view name = found & kBeyondAscii ? kept(platform::toUtf8(e.name)) : e.name;
    const std::string_view key = found & kCapital ? kept(keyOf(name)) : name;
    p.nameAt = name.data();
    p.keyAt = key.data();
    p.size = static_cast<std::uint32_t>(name.size());
    p.plain = !(found & kNotPlain);
    if (i > 0 && entries.placeOf(i) == entries.placeOf(i - 1)) {
      p.file = prepared[i - 1].file;
    } else {
      std::string both = std::string(e.file) + '\0' + std::string(e.page);
      const auto [at, added] =
          fileNumbers.try_emplace(std::move(both), static_cast<std::uint32_t>(fileRecords.size()));
      if (added) {
        std::string record = "[";
        appendJsString(record, platform::toUtf8(e.file));
        record += ',';
        appendJsString(record, e.page.empty() ? std::string() : site::pageLink(e.page));
        record += ']';
        fileRecords.push_back(std::move(record));
        fileNames.push_back(e.file);
      }
      p.file = at->second;
    }
    // A project repeats a few comments over and over: the last comment of each length is
    // compared before the table is asked.
    Recent& recent = recentSummaries[e.summary.size() % recentSummaries.size()];
    if (recent.known && recent.text == e.summary) {
      p.summary = recent.number;
    } else {
      const auto [known, added] = summaryNumbers.number(e.summary);
      if (added) summaries.push_back(cut(platform::toUtf8(e.summary), layout.summaryLength));
      p.summary = known;
      recent = {e.summary, known, true};
    }
  }
  // The files in the tree's order of their names: entries of one name are ordered by file as a
  // number, not as a text.
  std::vector<std::uint32_t> fileRank(fileNames.size());
  {
    std::vector<std::uint32_t> byName(fileNames.size());
    std::iota(byName.begin(), byName.end(), 0u);
    std::sort(byName.begin(), byName.end(),
              [&](std::uint32_t a, std::uint32_t b) { return fileNames[a] < fileNames[b]; });
    std::uint32_t rank = 0;
    for (std::size_t r = 0; r < byName.size(); ++r) {
      if (r > 0 && fileNames[byName[r]] != fileNames[byName[r - 1]]) ++rank;
      fileRank[byName[r]] = rank;
    }
  }
  // The order: the names' keys sorted once each, then the entries of each key by name, file
  // and line. Most keys stand for few entries, and a big project has far fewer keys than entries.
  TextNumbers keyNumbers(entries.size() / 4);
  std::vector<std::uint32_t> keyOfEntry(entries.size());
  std::vector<std::uint32_t> keyEntry;  // an entry of each key, for its text and length
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto [number, added] = keyNumbers.number(prepared[i].key());
    if (added) keyEntry.push_back(static_cast<std::uint32_t>(i));
    keyOfEntry[i] = number;
  }
  // The keys by name, then (stably) by length: one sort of texts for both orders. The keys are
  // different texts, so their order is total.
  struct SortedKey {
    std::uint64_t prefix, next;  // the first sixteen bytes: most names differ within them
    std::string_view key;
    std::uint32_t number;
  };
  std::vector<SortedKey> keysByName(keyEntry.size());
  for (std::uint32_t k = 0; k < keyEntry.size(); ++k) {
    const std::string_view key = prepared[keyEntry[k]].key();
    keysByName[k] = {orderPrefix(key, 0), orderPrefix(key, 8), key, k};
  }
  std::sort(keysByName.begin(), keysByName.end(), [](const SortedKey& a, const SortedKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (a.next != b.next) return a.next < b.next;
    return a.key < b.key;
  });
  std::vector<std::uint32_t> keyOrder(keyEntry.size());
  {
    std::vector<std::uint32_t> keyLength(keyEntry.size());
    std::vector<std::uint32_t> lengthStart;
    for (const SortedKey& sorted : keysByName) {
      const std::size_t length = lengthOf(sorted.key);
      keyLength[sorted.number] = static_cast<std::uint32_t>(length);
      if (lengthStart.size() < length + 2) lengthStart.resize(length + 2, 0);
      ++lengthStart[length + 1];
    }
    for (std::size_t n = 1; n < lengthStart.size(); ++n) lengthStart[n] += lengthStart[n - 1];
    for (const SortedKey& sorted : keysByName)
      keyOrder[lengthStart[keyLength[sorted.number]]++] = sorted.number;
  }
  std::vector<std::uint32_t> rank(keyEntry.size());
  for (std::size_t r = 0; r < keyOrder.size(); ++r)
    rank[keyOrder[r]] = static_cast<std::uint32_t>(r);
  for (std::uint32_t& k : keyOfEntry) k = rank[k];
  std::vector<std::uint32_t> keyStart(keyEntry.size() + 1, 0);
  for (const std::uint32_t k : keyOfEntry) ++keyStart[k + 1];
  for (std::size_t k = 1; k < keyStart.size(); ++k) keyStart[k] += keyStart[k - 1];
  std::vector<std::uint32_t> order(entries.size());
  {
    std::vector<std::uint32_t> next(keyStart.begin(), keyStart.end() - 1);
    for (std::size_t i = 0; i < entries.size(); ++i)
      order[next[keyOfEntry[i]]++] = static_cast<std::uint32_t>(i);
  }
  {
    // A prototype after the definitions, then file and line as one number; the line's sign
    // bit flipped so that it orders as an int.
    const auto place = [&](std::uint32_t i) {
      const Entry e = entries[i];
      return (std::uint64_t{e.prototype} << 63) |
             (std::uint64_t{fileRank[prepared[i].file]} << 32) |
             (static_cast<std::uint32_t>(e.line) ^ 0x80000000u);
    };
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
      const int names = prepared[a].name().compare(prepared[b].name());
      return names != 0 ? names < 0 : place(a) < place(b);
    };
    const auto byPlace = [&](std::uint32_t a, std::uint32_t b) { return place(a) < place(b); };
    const auto sortRun = [](auto first, auto last, const auto& less) {
      // Most names are declared a few times: those runs are sorted in place, stably.
      if (last - first <= 16) {
        for (auto it = first + 1; it != last; ++it)
          for (auto at = it; at != first && less(*at, *(at - 1)); --at) std::iter_swap(at, at - 1);
      } else {
        std::stable_sort(first, last, less);
      }
    };
    for (std::size_t k = 0; k + 1 < keyStart.size(); ++k) {
      const auto first = order.begin() + keyStart[k], last = order.begin() + keyStart[k + 1];
      if (last - first < 2) continue;
      // The names of a key differ in case at most, and mostly not at all: then their places
      // alone order them, and the names are compared once each.
      const std::string_view name = prepared[*first].name();
      if (std::all_of(first + 1, last, [&](std::uint32_t i) { return prepared[i].name() == name; }))
        sortRun(first, last, byPlace);
      else
        sortRun(first, last, before);
    }
  }

  // Each name's run of entries.
  std::vector<Run> runs;
  runs.reserve(keyEntry.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Prepared& p = prepared[order[k]];
    // The order holds each key's entries together: a new key is a new number.
    if (k == 0 || keyOfEntry[order[k]] != keyOfEntry[order[k - 1]])
      runs.push_back({p.key(), static_cast<std::uint32_t>(k), 0, 0, p.plain});
    ++runs.back().count;
    runs.back().kinds |= 1u << model::indexOf(entries[order[k]].kind);
  }

  // The four kinds of file read what is built above and nothing of each other's, so they are
  // written side by side, each into its own list, and joined in one order whatever the threads.
  const std::size_t perChunk = std::max<std::size_t>(layout.entriesPerChunk, 1);
  std::vector<Writer> nameShards;
  std::optional<SpreadFiles> partShards, wordShards;
  Writer spans;
  std::size_t partFiles = 0, wordFiles = 0;
  // The entries, with the comments and files of each chunk once.
  const auto writeChunks = [&] {
    const std::size_t chunkCount = (order.size() + perChunk - 1) / perChunk;
    std::vector<std::string> summaryTexts(summaries.size());
    for (std::size_t i = 0; i < summaries.size(); ++i)
      appendJsString(summaryTexts[i], summaries[i]);
    SharedTexts chunkComments(summaryTexts);
    Writer body;
    body.reserve(perChunk * 64);  // an entry's usual size
    for (std::size_t c = 0; c < chunkCount; ++c) {
      const std::size_t end = std::min(order.size(), (c + 1) * perChunk);
      body.clear();
      for (std::size_t k = c * perChunk; k < end; ++k) {
        const Prepared& p = prepared[order[k]];
        const Entry e = entries[order[k]];
        const std::string_view anchor = e.page.empty() ? std::string_view() : e.anchor;
        if (p.plain &&
            (anchor.empty() || entries.plainAnchor(order[k]) || site::plainInPageLinks(anchor))) {
          // Most entries: no text needs an escape, so the record is stored in place at once.
          char* const start = body.room(p.size + anchor.size() + 96);
          char* at = start;
          if (k > c * perChunk) *at++ = ',';
          *at++ = '[';
          at = putQuoted(at, p.name());
          *at++ = ',';
          at = putNumber(at, model::indexOf(e.kind));
          *at++ = ',';
          at = putNumber(at, p.file);
          *at++ = ',';
          at = putNumber(at, static_cast<std::size_t>(std::max(e.line, 0)));
          *at++ = ',';
          at = putQuoted(at, anchor);
          *at++ = ',';
          at = putNumber(at, chunkComments.placeOf(p.summary));
          *at++ = ']';
          body.advance(static_cast<std::size_t>(at - start));
          continue;
        }
        body.put(k > c * perChunk ? ",[" : "[");
        body.js(p.name(), p.plain);
        body.put(',');
        body.number(model::indexOf(e.kind));
        body.put(',');
        body.number(p.file);
        body.put(',');
        body.number(static_cast<std::size_t>(std::max(e.line, 0)));
        body.put(',');
        if (e.page.empty())
          body.put("\"\"");
        else
          body.link(e.anchor);
        body.put(',');
        body.number(chunkComments.placeOf(p.summary));
        body.put(']');
      }
      // Handed on at once: the chunks are most of the index, and none of them is kept.
      emitFile(sink, "c" + std::to_string(c), {"[", chunkComments.take(), ",[", body.view(), "]]"});
    }
  };

  // The runs by name, in files of about shardBytes; the root gives each file's first and last
  // name, so the box loads the files whose span meets the names a query begins.
  const auto writeNames = [&] {
    spans.put('[');
    std::size_t nameFiles = 0;
    for (std::size_t begin = 0; begin < keysByName.size();) {
      Writer& shard = nameShards.emplace_back();
      shard.reserve(layout.shardBytes + 256);
      shard.put('[');
      std::size_t end = begin;
      while (end < keysByName.size() && (end == begin || shard.size() < layout.shardBytes)) {
        if (end > begin) shard.put(',');
        const Run& run = runs[rank[keysByName[end].number]];
        appendRun(shard, run.key, run);
        ++end;
      }
      if (nameFiles > 0) spans.put(',');
      spans.put('[');
      spans.js(keysByName[begin].key);
      spans.put(',');
      spans.js(keysByName[end - 1].key);
      spans.put(']');
      shard.put(']');
      ++nameFiles;
      begin = end;
    }
    spans.put(']');
  };

  // The runs by the later parts of their names, for a query that begins inside a name. Parts of
  // fewer than three characters are left out: the box looks for parts from three characters on.
  const auto writeParts = [&] {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> parts;  // run, where in its key
    parts.reserve(runs.size() * 2);
    std::size_t partBytes = 0;
    std::vector<std::size_t> starts;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      partStarts(prepared[order[runs[r].first]].name(), starts);
      for (const std::size_t at : starts)
        if (hasCharacters(runs[r].key.substr(at), 3)) {
          parts.emplace_back(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(at));
          partBytes += runs[r].key.size() - at + 24;
        }
    }
    partFiles = spread(partBytes, layout.shardBytes);
    SpreadFiles& spreadParts = partShards.emplace('p', partFiles);
    for (const auto& [r, at] : parts) {
      const std::string_view part = runs[r].key.substr(at);
      appendRun(spreadParts.add(firstCharacters(part, kSpreadCharacters)), part, runs[r]);
    }
  };

  // The entries by word of their comment; the words of each comment are found once.
  const auto writeWords = [&] {
    std::vector<std::vector<std::uint32_t>> wordsOfSummary(summaries.size());
    std::vector<std::string> words;
    std::unordered_map<std::string, std::uint32_t> wordNumbers;
    for (std::size_t s = 0; s < summaries.size(); ++s)
      for (std::string& word : wordsOf(keyOf(summaries[s]))) {
        const auto [at, added] =
            wordNumbers.try_emplace(word, static_cast<std::uint32_t>(words.size()));
        if (added) words.push_back(std::move(word));
        wordsOfSummary[s].push_back(at->second);
      }
    // Each word's entries, ascending, one word after another in one array: counted first, so
    // that the array is made once at its size.
    std::vector<std::size_t> postingStart(words.size() + 1, 0);
    for (std::size_t k = 0; k < order.size(); ++k)
      for (const std::uint32_t w : wordsOfSummary[prepared[order[k]].summary])
        ++postingStart[w + 1];
    for (std::size_t w = 1; w < postingStart.size(); ++w) postingStart[w] += postingStart[w - 1];
    const std::size_t postingCount = postingStart.back();
    std::vector<std::uint32_t> postings(postingCount);
    {
      std::vector<std::size_t> next(postingStart.begin(), postingStart.end() - 1);
      for (std::size_t k = 0; k < order.size(); ++k)
        for (const std::uint32_t w : wordsOfSummary[prepared[order[k]].summary])
          postings[next[w]++] = static_cast<std::uint32_t>(k);
    }
    wordFiles = spread(postingCount * 3 + words.size() * 16, layout.shardBytes);
    {
      std::vector<std::uint32_t> byWord(words.size());
      std::iota(byWord.begin(), byWord.end(), 0u);
      std::sort(byWord.begin(), byWord.end(),
                [&](std::uint32_t a, std::uint32_t b) { return words[a] < words[b]; });
      SpreadFiles& spreadWords = wordShards.emplace('w', wordFiles);
      // The digits are written apart first: the room they ask for, eight bytes an entry, is
      // made once here, and each file grows only by what they take.
      Writer digits;
      for (const std::uint32_t w : byWord) {
        Writer& out = spreadWords.add(firstCharacters(words[w], kSpreadCharacters));
        out.put('[');
        out.js(words[w]);
        out.put(",\"");
        digits.clear();
        appendPostings(digits, std::span(postings).subspan(postingStart[w],
                                                           postingStart[w + 1] - postingStart[w]));
        out.put(digits.view());
        out.put("\"]");
      }
    }
  };
  if (layout.threads > 1) {
    // Where no thread can be started, a task runs when its result is asked for.
    constexpr auto policy = std::launch::async | std::launch::deferred;
    auto names = std::async(policy, writeNames);
    auto parts = std::async(policy, writeParts);
    auto words = std::async(policy, writeWords);
    writeChunks();
    names.get();
    parts.get();
    words.get();
  } else {
    writeChunks();
    writeNames();
    writeParts();
    writeWords();
  }

  Writer root;
  root.put("{\"version\":1,\"count\":");
  root.number(order.size());
  root.put(",\"perChunk\":");
  root.number(perChunk);
  root.put(",\"partFiles\":");
  root.number(partFiles);
  root.put(",\"wordFiles\":");
  root.number(wordFiles);
  root.put(",\"names\":");
  root.put(spans.view());
  root.put('}');
  emitFile(sink, "root", {root.view()});
  Writer table;
  table.put('[');
  for (std::size_t f = 0; f < fileRecords.size(); ++f) {
    if (f > 0) table.put(',');
    table.put(fileRecords[f]);
  }
  table.put(']');
  emitFile(sink, "files", {table.view()});
  for (std::size_t n = 0; n < nameShards.size(); ++n)
    emitFile(sink, "n" + std::to_string(n), {nameShards[n].view()});
  partShards->emit(sink);
  wordShards->emit(sink);
}

std::vector<IndexFile> indexFiles(const std::vector<Entry>& entries, const IndexLayout& layout) {
  std::vector<IndexFile> files;
  writeIndex(EntryList(entries), layout,
             [&](std::string_view name, std::span<const std::string_view> pieces) {
               IndexFile& file = files.emplace_back();
               file.name = name;
               for (const std::string_view piece : pieces) file.bytes += piece;
             });
  // The chunks come first, as they are built: the root and the table of files lead the list.
  const auto root = std::find_if(files.begin(), files.end(), [](const IndexFile& file) {
    return file.name == "search/root.js";
  });
  std::rotate(files.begin(), root, root + 2);
  return files;
}

std::vector<IndexFile> indexFiles(const std::vector<Entry>& entries) {
  return indexFiles(entries, IndexLayout{});
}

void writeIndex(const EntryList& entries, const IndexSink& sink) {
  writeIndex(entries, IndexLayout{}, sink);
}

std::string searchHeadLines(std::string_view toRoot) {
  // The script is async, not deferred: the page is shown and DOMContentLoaded fires without
  // waiting for it to be read from disk; it builds the box then, or at once when it comes later.
  std::string out = "<link rel=\"stylesheet\" href=\"";
  out += toRoot;
  out += kStyleFile;
  out += "\" media=\"screen\" />\n<script src=\"";
  out += toRoot;
  out += kScriptFile;
  out += "\" async></script>";
  return out;
}

std::string searchBoxLines(std::string_view toRoot) {
  std::string out = "<div class=\"search\" data-root=\"";
  out += toRoot;
  out += "\"></div>";
  return out;
}

}  // namespace tarsel::search
