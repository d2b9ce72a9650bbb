// The index is a set of JavaScript files, each a call of tarselSearchData(name, data), so that a
// page opened from disk loads them with <script> tags where fetch() is refused. Declarations are
// put in one order, shortest name first, then by name and file: the order in which the search
// box ranks the results of each tier, so a tier's best results are its first entries and a name
// stands for one run of them. The files:
//   root.js   the number of each kind of file, and the span of names in each name file
//   files.js  the files the entries lie in, with their pages; loaded beside the root
//   c<N>.js   the entries in that order, entriesPerChunk to a file, with their comments, each
//             once in the chunk
//   n<N>.js   each name's run of entries, by name, cut where a file grows past shardBytes
//   p<N>.js   the same runs by the parts of their names ("move12" of "player_move12"), spread
//             over the files by the hash of a part's first three characters
//   w<N>.js   the entries whose comment holds a word, spread by the word's hash
// An export of hundreds of thousands of declarations writes it, so it is built in a few passes
// over flat arrays, and each file's text is appended in place.
#include "search/search_index.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <unordered_map>

#include "platform/text.h"
#include "search/index_layout.h"
#include "search/index_text.h"

namespace tarsel::search {

namespace {

struct Prepared {
  std::string name;  // as UTF-8
  std::string key;
  std::size_t length = 0;
  std::uint32_t file = 0;     // in the table of files
  std::uint32_t summary = 0;  // in the table of comments
};

// A name's run of entries in the index's order, with the kinds it holds as bits.
struct Run {
  std::string_view key;
  std::size_t first = 0;
  std::size_t count = 0;
  unsigned kinds = 0;
};

void appendNumber(std::string& out, std::size_t n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

void appendRun(std::string& out, std::string_view text, const Run& run) {
  out += '[';
  appendJsString(out, text);
  out += ',';
  appendNumber(out, run.first);
  out += ',';
  appendNumber(out, run.count);
  out += ',';
  appendNumber(out, run.kinds);
  out += ']';
}

// A file's text up to its data; closed by closeFile.
std::string openFile(std::string_view name) {
  std::string bytes = "tarselSearchData(";
  appendJsString(bytes, name);
  bytes += ',';
  return bytes;
}

IndexFile closeFile(std::string_view name, std::string bytes) {
  bytes += ");\n";
  return {"search/" + std::string(name) + ".js", std::move(bytes)};
}

// The smallest power of two that spreads `total` bytes over files of about `each`.
std::size_t spread(std::size_t total, std::size_t each) {
  std::size_t count = 1;
  while (count * each < total) count *= 2;
  return count;
}

// The base-36 gaps between the ascending entries, joined with ','.
void appendPostings(std::string& out, const std::vector<std::uint32_t>& entries) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    std::uint32_t gap = entries[i] - last;
    last = entries[i];
    char digits[8];
    std::size_t n = 0;
    do {
      digits[n++] = kDigits[gap % 36];
      gap /= 36;
    } while (gap > 0);
    while (n > 0) out += digits[--n];
  }
}

// Records spread over `count` files by the hash of a text, each file an array.
class SpreadFiles {
 public:
  SpreadFiles(char letter, std::size_t count) : letter_(letter), bodies_(count, "[") {}
  std::string& add(std::string_view hashed) {
    std::string& body = bodies_[spreadHash(hashed) % bodies_.size()];
    if (body.size() > 1) body += ',';
    return body;
  }
  void writeInto(std::vector<IndexFile>& files) {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
      const std::string name = letter_ + std::to_string(i);
      files.push_back(closeFile(name, openFile(name) + bodies_[i] + "]"));
    }
  }

 private:
  char letter_;
  std::vector<std::string> bodies_;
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

}  // namespace

std::vector<IndexFile> indexFiles(const std::vector<Entry>& entries, const IndexLayout& layout) {
  // Texts as the pages show them; files and comments numbered as they first come.
  std::vector<Prepared> prepared(entries.size());
  std::vector<std::string> fileRecords;
  std::unordered_map<std::string, std::uint32_t> fileNumbers;
  std::vector<std::string> summaries;
  std::unordered_map<std::string_view, std::uint32_t> summaryNumbers;
  const Entry* lastFile = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    Prepared& p = prepared[i];
    p.name = platform::toUtf8(e.name);
    p.key = keyOf(p.name);
    p.length = lengthOf(p.name);
    if (lastFile && lastFile->file == e.file && lastFile->page == e.page) {
      p.file = prepared[i - 1].file;
    } else {
      std::string both = e.file + '\0' + e.page;
      const auto [at, added] =
          fileNumbers.try_emplace(std::move(both), static_cast<std::uint32_t>(fileRecords.size()));
      if (added) {
        std::string record = "[";
        appendJsString(record, platform::toUtf8(e.file));
        record += ',';
        appendJsString(record, e.page.empty() ? std::string() : linkPath(e.page));
        record += ']';
        fileRecords.push_back(std::move(record));
      }
      p.file = at->second;
      lastFile = &e;
    }
    const auto known = summaryNumbers.find(e.summary);
    if (known != summaryNumbers.end()) {
      p.summary = known->second;
    } else {
      p.summary = static_cast<std::uint32_t>(summaries.size());
      summaryNumbers.emplace(e.summary, p.summary);
      summaries.push_back(cut(platform::toUtf8(e.summary), layout.summaryLength));
    }
  }
  // The order: the names' keys sorted once each, then the entries of each key by name, file
  // and line. Most keys stand for few entries, and a big project has far fewer keys than entries.
  std::unordered_map<std::string_view, std::uint32_t> keyNumbers;
  std::vector<std::uint32_t> keyOfEntry(entries.size());
  std::vector<std::uint32_t> keyEntry;  // an entry of each key, for its text and length
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto [at, added] =
        keyNumbers.try_emplace(prepared[i].key, static_cast<std::uint32_t>(keyEntry.size()));
    if (added) keyEntry.push_back(static_cast<std::uint32_t>(i));
    keyOfEntry[i] = at->second;
  }
  // The keys by name, then (stably) by length: one sort of texts for both orders.
  std::vector<std::pair<std::string_view, std::uint32_t>> keysByName(keyEntry.size());
  for (std::uint32_t k = 0; k < keyEntry.size(); ++k)
    keysByName[k] = {prepared[keyEntry[k]].key, k};
  std::sort(keysByName.begin(), keysByName.end());
  std::vector<std::uint32_t> keyOrder(keyEntry.size());
  {
    std::vector<std::uint32_t> lengthStart;
    for (const auto& [key, k] : keysByName) {
      const std::size_t length = prepared[keyEntry[k]].length;
      if (lengthStart.size() < length + 2) lengthStart.resize(length + 2, 0);
      ++lengthStart[length + 1];
    }
    for (std::size_t n = 1; n < lengthStart.size(); ++n) lengthStart[n] += lengthStart[n - 1];
    for (const auto& [key, k] : keysByName)
      keyOrder[lengthStart[prepared[keyEntry[k]].length]++] = k;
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
  for (std::size_t k = 0; k + 1 < keyStart.size(); ++k)
    if (keyStart[k + 1] - keyStart[k] > 1)
      std::stable_sort(order.begin() + keyStart[k], order.begin() + keyStart[k + 1],
                       [&](std::uint32_t a, std::uint32_t b) {
                         if (const int c = prepared[a].name.compare(prepared[b].name); c != 0)
                           return c < 0;
                         if (const int c = entries[a].file.compare(entries[b].file); c != 0)
                           return c < 0;
                         return entries[a].line < entries[b].line;
                       });

  std::vector<IndexFile> files;
  files.push_back({});  // the root, written last

  // The entries, with the comments and files of each chunk once.
  const std::size_t perChunk = std::max<std::size_t>(layout.entriesPerChunk, 1);
  const std::size_t chunkCount = (order.size() + perChunk - 1) / perChunk;
  std::vector<std::string> summaryTexts(summaries.size());
  for (std::size_t i = 0; i < summaries.size(); ++i) appendJsString(summaryTexts[i], summaries[i]);
  SharedTexts chunkComments(summaryTexts);
  for (std::size_t c = 0; c < chunkCount; ++c) {
    const std::size_t end = std::min(order.size(), (c + 1) * perChunk);
    std::string body = "[";
    body.reserve(perChunk * 64);  // an entry's usual size: one allocation per chunk, not ten
    for (std::size_t k = c * perChunk; k < end; ++k) {
      const Prepared& p = prepared[order[k]];
      const Entry& e = entries[order[k]];
      if (body.size() > 1) body += ',';
      body += '[';
      appendJsString(body, p.name);
      body += ',';
      appendNumber(body, model::indexOf(e.kind));
      body += ',';
      appendNumber(body, p.file);
      body += ',';
      appendNumber(body, static_cast<std::size_t>(std::max(e.line, 0)));
      body += ',';
      if (e.page.empty())
        body += "\"\"";
      else
        appendJsString(body, linkPath(e.anchor));
      body += ',';
      appendNumber(body, chunkComments.placeOf(p.summary));
      body += ']';
    }
    const std::string name = "c" + std::to_string(c);
    files.push_back(
        closeFile(name, openFile(name) + "[" + chunkComments.take() + "," + body + "]]"));
  }

  // Each name's run of entries.
  std::vector<Run> runs;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Prepared& p = prepared[order[k]];
    if (runs.empty() || runs.back().key != p.key) runs.push_back({p.key, k, 0, 0});
    ++runs.back().count;
    runs.back().kinds |= 1u << model::indexOf(entries[order[k]].kind);
  }

  // The runs by name, in files of about shardBytes; the root gives each file's first and last
  // name, so the box loads the files whose span meets the names a query begins.
  std::vector<const Run*> byName(runs.size());
  for (std::size_t i = 0; i < keysByName.size(); ++i) byName[i] = &runs[rank[keysByName[i].second]];
  std::string spans = "[";
  std::size_t nameFiles = 0;
  for (std::size_t begin = 0; begin < byName.size();) {
    std::string body = "[";
    std::size_t end = begin;
    while (end < byName.size() && (end == begin || body.size() < layout.shardBytes)) {
      if (end > begin) body += ',';
      appendRun(body, byName[end]->key, *byName[end]);
      ++end;
    }
    if (nameFiles > 0) spans += ',';
    spans += '[';
    appendJsString(spans, byName[begin]->key);
    spans += ',';
    appendJsString(spans, byName[end - 1]->key);
    spans += ']';
    const std::string name = "n" + std::to_string(nameFiles++);
    files.push_back(closeFile(name, openFile(name) + body + "]"));
    begin = end;
  }
  spans += ']';

  // The runs by the later parts of their names, for a query that begins inside a name. Parts of
  // fewer than three characters are left out: the box looks for parts from three characters on.
  std::vector<std::pair<std::size_t, std::size_t>> parts;  // run, where in its key
  std::size_t partBytes = 0;
  for (std::size_t r = 0; r < runs.size(); ++r)
    for (const std::size_t at : partStarts(prepared[order[runs[r].first]].name))
      if (lengthOf(runs[r].key.substr(at)) >= 3) {
        parts.emplace_back(r, at);
        partBytes += runs[r].key.size() - at + 24;
      }
  const std::size_t partFiles = spread(partBytes, layout.shardBytes);
  {
    SpreadFiles spreadParts('p', partFiles);
    for (const auto& [r, at] : parts) {
      const std::string_view part = runs[r].key.substr(at);
      appendRun(spreadParts.add(firstCharacters(part, 3)), part, runs[r]);
    }
    spreadParts.writeInto(files);
  }

  // The entries by word of their comment; the words of each comment are found once.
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
  std::vector<std::vector<std::uint32_t>> postings(words.size());
  std::size_t postingCount = 0;
  for (std::size_t k = 0; k < order.size(); ++k)
    for (const std::uint32_t w : wordsOfSummary[prepared[order[k]].summary]) {
      postings[w].push_back(static_cast<std::uint32_t>(k));
      ++postingCount;
    }
  const std::size_t wordFiles = spread(postingCount * 3 + words.size() * 16, layout.shardBytes);
  {
    std::vector<std::uint32_t> byWord(words.size());
    std::iota(byWord.begin(), byWord.end(), 0u);
    std::sort(byWord.begin(), byWord.end(),
              [&](std::uint32_t a, std::uint32_t b) { return words[a] < words[b]; });
    SpreadFiles spreadWords('w', wordFiles);
    for (const std::uint32_t w : byWord) {
      std::string& body = spreadWords.add(words[w]);
      body += '[';
      appendJsString(body, words[w]);
      body += ",\"";
      appendPostings(body, postings[w]);
      body += "\"]";
    }
    spreadWords.writeInto(files);
  }

  std::string root = "{\"version\":1,\"count\":";
  appendNumber(root, order.size());
  root += ",\"perChunk\":";
  appendNumber(root, perChunk);
  root += ",\"partFiles\":";
  appendNumber(root, partFiles);
  root += ",\"wordFiles\":";
  appendNumber(root, wordFiles);
  root += ",\"names\":";
  root += spans;
  root += '}';
  files.front() = closeFile("root", openFile("root") + root);
  std::string table = "[";
  for (std::size_t f = 0; f < fileRecords.size(); ++f) {
    if (f > 0) table += ',';
    table += fileRecords[f];
  }
  files.insert(files.begin() + 1, closeFile("files", openFile("files") + table + "]"));
  return files;
}

std::vector<IndexFile> indexFiles(const std::vector<Entry>& entries) {
  return indexFiles(entries, IndexLayout{});
}

std::string searchHeadLines(std::string_view toRoot) {
  std::string out = "<link rel=\"stylesheet\" href=\"";
  out += toRoot;
  out += kStyleFile;
  out += "\" media=\"screen\" />\n<script src=\"";
  out += toRoot;
  out += kScriptFile;
  out += "\" defer></script>";
  return out;
}

std::string searchBoxLines(std::string_view toRoot) {
  std::string out = "<div class=\"search\" data-root=\"";
  out += toRoot;
  out += "\"></div>";
  return out;
}

}  // namespace tarsel::search
