// The index is a set of JavaScript files, each a call of tarselSearchData(name, data), so that a
// page opened from disk loads them with <script> tags where fetch() is refused. Declarations are
// put in one order, shortest name first, then by name and file: the order in which the search
// box ranks the results of each tier, so a tier's best results are its first entries and a name
// stands for one run of them. The files:
//   root.js     the files and where the other files begin; loaded at the box's first use
//   c<N>.js     the entries, in that order, entriesPerChunk to a file
//   n<N>.js     every name's run of entries, by name, cut where a file grows too big
//   t<N>.js     the names holding a trigram, spread over the files by the trigram's hash
//   w<N>.js     the entries whose comment holds a word, spread by the word's hash
#include "search/search_index.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "platform/text.h"
#include "search/index_layout.h"
#include "search/index_text.h"

namespace tarsel::search {

namespace {

struct Prepared {
  std::string name;  // as UTF-8
  std::string key;
  std::size_t length = 0;
  std::size_t file = 0;  // in the table of files
  const Entry* entry = nullptr;
  std::string summary;  // as UTF-8, cut
};

// A name's run of entries in the index's order, with the kinds it holds as bits.
struct Run {
  std::string key;
  std::size_t first = 0;
  std::size_t count = 0;
  unsigned kinds = 0;
};

void appendNumber(std::string& out, std::size_t n) {
  out += std::to_string(n);
}

void appendRun(std::string& out, const Run& run) {
  out += '[';
  appendJsString(out, run.key);
  out += ',';
  appendNumber(out, run.first);
  out += ',';
  appendNumber(out, run.count);
  out += ',';
  appendNumber(out, run.kinds);
  out += ']';
}

IndexFile dataFile(const std::string& name, const std::string& data) {
  std::string bytes = "tarselSearchData(";
  appendJsString(bytes, name);
  bytes += ',';
  bytes += data;
  bytes += ");\n";
  return {"search/" + name + ".js", std::move(bytes)};
}

// The smallest power of two that spreads `total` bytes over files of about `each`.
std::size_t spread(std::size_t total, std::size_t each) {
  std::size_t count = 1;
  while (count * each < total) count *= 2;
  return count;
}

// Indexes of the given records' files joined as a JavaScript array of arrays.
std::string arrayOf(const std::vector<std::string>& records) {
  std::string out = "[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) out += ',';
    out += records[i];
  }
  out += ']';
  return out;
}

std::string runRecord(const Run& run) {
  std::string out;
  appendRun(out, run);
  return out;
}

// The base-36 gaps between the ascending entries, joined with ','.
std::string postingText(const std::vector<std::size_t>& entries) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out;
  std::size_t last = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ',';
    std::size_t gap = entries[i] - last;
    last = entries[i];
    char digits[16];
    std::size_t n = 0;
    do {
      digits[n++] = kDigits[gap % 36];
      gap /= 36;
    } while (gap > 0);
    while (n > 0) out += digits[--n];
  }
  return out;
}

}  // namespace

std::vector<IndexFile> indexFiles(const std::vector<Entry>& entries, const IndexLayout& layout) {
  // Texts as the pages show them.
  std::vector<Prepared> prepared(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Prepared& p = prepared[i];
    p.entry = &entries[i];
    p.name = platform::toUtf8(entries[i].name);
    p.key = keyOf(p.name);
    p.length = lengthOf(p.name);
    p.summary = cut(platform::toUtf8(entries[i].summary), layout.summaryLength);
  }
  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Prepared& x = prepared[a];
    const Prepared& y = prepared[b];
    if (x.length != y.length) return x.length < y.length;
    if (x.key != y.key) return x.key < y.key;
    if (x.name != y.name) return x.name < y.name;
    if (x.entry->file != y.entry->file) return x.entry->file < y.entry->file;
    return x.entry->line < y.entry->line;
  });

  // The files, numbered as the ordered entries first name them.
  std::map<std::pair<std::string_view, std::string_view>, std::size_t> fileNumbers;
  std::vector<std::string> fileRecords;
  for (const std::size_t i : order) {
    const Entry& e = entries[i];
    const auto [at, added] = fileNumbers.try_emplace({e.file, e.page}, fileRecords.size());
    prepared[i].file = at->second;
    if (!added) continue;
    std::string record = "[";
    appendJsString(record, platform::toUtf8(e.file));
    record += ',';
    appendJsString(record, e.page.empty() ? std::string() : linkPath(e.page));
    record += ']';
    fileRecords.push_back(std::move(record));
  }

  std::vector<IndexFile> files;
  files.push_back({});  // the root, written last

  // The entries.
  const std::size_t perChunk = std::max<std::size_t>(layout.entriesPerChunk, 1);
  const std::size_t chunkCount = (order.size() + perChunk - 1) / perChunk;
  for (std::size_t c = 0; c < chunkCount; ++c) {
    std::vector<std::string> records;
    for (std::size_t k = c * perChunk; k < std::min(order.size(), (c + 1) * perChunk); ++k) {
      const Prepared& p = prepared[order[k]];
      const Entry& e = *p.entry;
      std::string r = "[";
      appendJsString(r, p.name);
      r += ',';
      appendNumber(r, model::indexOf(e.kind));
      r += ',';
      appendNumber(r, p.file);
      r += ',';
      appendNumber(r, static_cast<std::size_t>(std::max(e.line, 0)));
      r += ',';
      appendJsString(r, e.page.empty() ? std::string() : linkPath(e.anchor));
      r += ',';
      appendJsString(r, p.summary);
      r += ']';
      records.push_back(std::move(r));
    }
    files.push_back(dataFile("c" + std::to_string(c), arrayOf(records)));
  }

  // Each name's run of entries.
  std::vector<Run> runs;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Prepared& p = prepared[order[k]];
    if (runs.empty() || runs.back().key != p.key) runs.push_back({p.key, k, 0, 0});
    ++runs.back().count;
    runs.back().kinds |= 1u << model::indexOf(p.entry->kind);
  }

  // The runs by name, in files of about shardBytes; the root gives each file's first and last
  // name, so the box loads the files whose span meets the names a query begins.
  std::vector<const Run*> byName;
  for (const Run& run : runs) byName.push_back(&run);
  std::sort(byName.begin(), byName.end(),
            [](const Run* a, const Run* b) { return a->key < b->key; });
  std::vector<std::string> nameSpans;
  for (std::size_t begin = 0; begin < byName.size();) {
    std::vector<std::string> records;
    std::size_t bytes = 0;
    std::size_t end = begin;
    while (end < byName.size() && (end == begin || bytes < layout.shardBytes)) {
      records.push_back(runRecord(*byName[end]));
      bytes += records.back().size() + 1;
      ++end;
    }
    std::string span = "[";
    appendJsString(span, byName[begin]->key);
    span += ',';
    appendJsString(span, byName[end - 1]->key);
    span += ']';
    nameSpans.push_back(std::move(span));
    files.push_back(dataFile("n" + std::to_string(nameSpans.size() - 1), arrayOf(records)));
    begin = end;
  }

  // The runs by trigram of their name, for the names a query lies within. A name shorter than
  // three characters holds no trigram and is found by its beginning alone.
  std::vector<std::vector<std::string>> runTrigrams(runs.size());
  std::size_t trigramBytes = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::vector<std::string_view> chars = characters(runs[r].key);
    std::set<std::string> seen;
    for (std::size_t i = 0; i + 3 <= chars.size(); ++i) {
      std::string trigram(chars[i]);
      trigram += chars[i + 1];
      trigram += chars[i + 2];
      seen.insert(std::move(trigram));
    }
    runTrigrams[r].assign(seen.begin(), seen.end());
    trigramBytes += seen.size() * (runs[r].key.size() + 20);
  }
  const std::size_t trigramFiles = spread(trigramBytes, layout.shardBytes);
  {
    std::vector<std::vector<std::string>> shards(trigramFiles);
    std::vector<std::size_t> lastRun(trigramFiles, runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r)
      for (const std::string& trigram : runTrigrams[r]) {
        const std::size_t s = spreadHash(trigram) % trigramFiles;
        if (lastRun[s] == r) continue;
        lastRun[s] = r;
        shards[s].push_back(runRecord(runs[r]));
      }
    for (std::size_t s = 0; s < trigramFiles; ++s)
      files.push_back(dataFile("t" + std::to_string(s), arrayOf(shards[s])));
  }

  // The entries by word of their comment.
  std::map<std::string, std::vector<std::size_t>> words;
  std::size_t wordBytes = 0;
  for (std::size_t k = 0; k < order.size(); ++k)
    for (std::string& word : wordsOf(keyOf(prepared[order[k]].summary))) {
      auto& list = words[std::move(word)];
      wordBytes += list.empty() ? 16 : 3;
      list.push_back(k);
    }
  const std::size_t wordFiles = spread(wordBytes, layout.shardBytes);
  {
    std::vector<std::vector<std::string>> shards(wordFiles);
    for (const auto& [word, list] : words) {
      std::string record = "[";
      appendJsString(record, word);
      record += ',';
      appendJsString(record, postingText(list));
      record += ']';
      shards[spreadHash(word) % wordFiles].push_back(std::move(record));
    }
    for (std::size_t s = 0; s < wordFiles; ++s)
      files.push_back(dataFile("w" + std::to_string(s), arrayOf(shards[s])));
  }

  std::string root = "{\"version\":1,\"count\":";
  appendNumber(root, order.size());
  root += ",\"perChunk\":";
  appendNumber(root, perChunk);
  root += ",\"trigramFiles\":";
  appendNumber(root, trigramFiles);
  root += ",\"wordFiles\":";
  appendNumber(root, wordFiles);
  root += ",\"names\":";
  root += arrayOf(nameSpans);
  root += ",\"files\":";
  root += arrayOf(fileRecords);
  root += '}';
  files.front() = dataFile("root", root);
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
