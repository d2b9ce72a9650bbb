#include "search/declarations_page.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <numeric>
#include <string>

#include "export/page_link.h"
#include "platform/text.h"
#include "search/ascii_case.h"
#include "search/byte_buffer.h"
#include "search/text_numbers.h"

namespace tarsel::search {

namespace {

constexpr std::array<std::string_view, model::kDeclarationKindCount> kKindLabels = {
    "function", "action", "panel", "variable", "text", "view", "bitmap", "string"};

// Initials are the 26 letters, either case, and then one group for every other first byte.
constexpr int kOther = 26;
constexpr int kGroups = 27;

int groupOf(std::string_view name) {
  if (name.empty()) return kOther;
  const char c = name[0];
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return kOther;
}

std::string groupLabel(int group) {
  return group == kOther ? "Other" : std::string(1, static_cast<char>('A' + group));
}
std::string groupSlug(int group) {
  return group == kOther ? "other" : std::string(1, static_cast<char>('a' + group));
}

// Compares names as readers look them up: letters without case first, the bytes after that;
// negative, zero or positive.
int compareNames(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const auto x = static_cast<unsigned char>(lower(a[i]));
    const auto y = static_cast<unsigned char>(lower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// Eight bytes of a name from `from` without case, as a number that orders as compareNames does
// up to the first difference; a name that ends first is padded with zeros.
std::uint64_t foldedPrefix(std::string_view name, std::size_t from) {
  std::uint64_t word = 0;
  if (from + 8 <= name.size()) {
    std::memcpy(&word, name.data() + from, 8);
  } else if (from < name.size()) {
    char bytes[8] = {};
    std::memcpy(bytes, name.data() + from, name.size() - from);
    std::memcpy(&word, bytes, 8);
  }
  word = lowerAsciiWord(word);
  if constexpr (std::endian::native == std::endian::little) {
    // The first byte made the most significant.
    word = (word & 0x00000000FFFFFFFFull) << 32 | word >> 32;
    word = (word & 0x0000FFFF0000FFFFull) << 16 | (word >> 16 & 0x0000FFFF0000FFFFull);
    word = (word & 0x00FF00FF00FF00FFull) << 8 | (word >> 8 & 0x00FF00FF00FF00FFull);
  }
  return word;
}

constexpr std::array<bool, 256> makeSpecialInMarkup() {
  std::array<bool, 256> special{};
  for (const char c : {'&', '<', '>', '"', '\''}) special[static_cast<unsigned char>(c)] = true;
  return special;
}
constexpr std::array<bool, 256> kSpecialInMarkup = makeSpecialInMarkup();

bool plainInMarkup(std::string_view text) {
  for (const char c : text)
    if (kSpecialInMarkup[static_cast<unsigned char>(c)]) return false;
  return true;
}

// The rows in the pages' order: by initial, by name as compareNames orders, then by kind and
// file, and in the order told where all of those are the same. A big project declares a name a
// few times over and has few files: both are sorted once each, and the entries placed by them.
// What the rows need of an entry is gathered in the order told and read from small arrays, as
// the entries themselves lie far apart in the pages' order; the texts that rows share are
// escaped once.
class Rows {
 public:
  explicit Rows(const EntryList& entries);
  std::size_t size() const { return order_.size(); }
  int group(std::size_t row) const { return groupOf(names_[nameOf_[order_[row]]]); }
  // Appends rows [from, to): the name, linked to its declaration when its file has a page, its
  // kind and its file. Their bytes are counted first and then copied into room made once.
  void add(ByteBuffer& out, std::size_t from, std::size_t to) const {
    std::size_t total = 0;
    for (std::size_t row = from; row < to; ++row) {
      const std::uint32_t i = order_[row];
      const std::uint32_t f = fileOf_[i];
      total += shownNames_[nameOf_[i]].size() + kindFile(kinds_[i], f).size() +
               (links_[f].empty() ? 5 : links_[f].size() + entries_.anchor(i).size() + 7);
    }
    char* p = out.grow(total);
    const auto put = [&p](std::string_view text) {
      // An empty view may hold no pointer at all, which memcpy must never be given.
      if (!text.empty()) std::memcpy(p, text.data(), text.size());
      p += text.size();
    };
    for (std::size_t row = from; row < to; ++row) {
      const std::uint32_t i = order_[row];
      const std::uint32_t f = fileOf_[i];
      const std::string_view name = shownNames_[nameOf_[i]];
      if (links_[f].empty()) {
        std::memcpy(p, "<li>", 4);
        p += 4;
        put(name);
      } else {
        put(links_[f]);
        put(entries_.anchor(i));
        std::memcpy(p, "\">", 2);
        p += 2;
        put(name);
        std::memcpy(p, "</a>", 4);
        p += 4;
      }
      *p++ = ' ';
      put(kindFile(kinds_[i], f));
    }
  }

 private:
  std::string_view shown(std::string_view text) {
    return plainInMarkup(text) ? text : escaped_.emplace_back(platform::escapeMarkup(text));
  }
  std::vector<std::uint32_t> order_;            // the entries in the pages' order
  std::vector<std::uint32_t> nameOf_, fileOf_;  // of each entry, in the order told
  std::vector<std::uint8_t> kinds_;
  const EntryList& entries_;                  // for the ids, read where they are kept
  std::vector<std::string_view> names_;       // by rank
  std::vector<std::string_view> shownNames_;  // the same, escaped
  std::vector<std::string> links_;            // of each file: the row's start up to the id
  // Of each kind and file: the row's end after the name, kept one after another.
  std::string_view kindFile(std::uint8_t kind, std::uint32_t file) const {
    const std::size_t n = std::size_t{kind} * links_.size() + file;
    return std::string_view(kindFiles_).substr(kindFileAt_[n], kindFileAt_[n + 1] - kindFileAt_[n]);
  }
  std::string kindFiles_;
  std::vector<std::size_t> kindFileAt_;
  std::deque<std::string> escaped_;
};

Rows::Rows(const EntryList& entries)
    : nameOf_(entries.size()), fileOf_(entries.size()), kinds_(entries.size()), entries_(entries) {
  TextNumbers nameNumbers(entries.size() / 4), fileNumbers;
  std::vector<std::string> shownFiles;  // of each file: the row's end after the kind
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry e = entries[i];
    kinds_[i] = static_cast<std::uint8_t>(model::indexOf(e.kind));
    nameOf_[i] = nameNumbers.number(e.name).first;
    // Entries come file by file.
    if (i > 0 && entries.placeOf(i) == entries.placeOf(i - 1)) {
      fileOf_[i] = fileOf_[i - 1];
      continue;
    }
    const auto [file, newFile] = fileNumbers.number(e.file);
    if (newFile) {
      links_.push_back(e.page.empty() ? std::string()
                                      : "<li><a href=\"" + site::pageLink(e.page) + "#");
      shownFiles.push_back(" " + std::string(shown(e.file)) + "</li>\r\n");
    }
    fileOf_[i] = file;
  }
  names_ = nameNumbers.takeTexts();
  kindFileAt_.push_back(0);
  for (const std::string_view label : kKindLabels)
    for (const std::string& file : shownFiles) {
      kindFiles_.append(label).append(file);
      kindFileAt_.push_back(kindFiles_.size());
    }
  const std::vector<std::string_view>& files = fileNumbers.texts();
  std::vector<std::uint32_t> fileRank(files.size());
  {
    std::vector<std::uint32_t> byName(files.size());
    std::iota(byName.begin(), byName.end(), 0u);
    std::sort(byName.begin(), byName.end(),
              [&](std::uint32_t a, std::uint32_t b) { return files[a] < files[b]; });
    for (std::size_t r = 0; r < byName.size(); ++r)
      fileRank[byName[r]] = static_cast<std::uint32_t>(r);
  }
  // The names are placed by initial first and then sorted within each.
  struct Key {
    std::uint64_t prefix, next;
    std::uint32_t number;
  };
  std::array<std::size_t, kGroups + 1> groupStart{};
  std::vector<std::uint8_t> groups(names_.size());
  for (std::uint32_t n = 0; n < names_.size(); ++n) {
    groups[n] = static_cast<std::uint8_t>(groupOf(names_[n]));
    ++groupStart[groups[n] + 1];
  }
  for (int g = 0; g < kGroups; ++g) groupStart[g + 1] += groupStart[g];
  std::vector<Key> keys(names_.size());
  {
    std::array<std::size_t, kGroups + 1> next = groupStart;
    for (std::uint32_t n = 0; n < names_.size(); ++n)
      keys[next[groups[n]]++] = {foldedPrefix(names_[n], 0), foldedPrefix(names_[n], 8), n};
  }
  for (int g = 0; g < kGroups; ++g)
    std::sort(keys.begin() + static_cast<std::ptrdiff_t>(groupStart[g]),
              keys.begin() + static_cast<std::ptrdiff_t>(groupStart[g + 1]),
              [&](const Key& x, const Key& y) {
                if (x.prefix != y.prefix) return x.prefix < y.prefix;
                if (x.next != y.next) return x.next < y.next;
                return compareNames(names_[x.number], names_[y.number]) < 0;
              });
  {
    std::vector<std::uint32_t> rank(names_.size());
    std::vector<std::string_view> byRank(names_.size());
    for (std::uint32_t r = 0; r < keys.size(); ++r) {
      rank[keys[r].number] = r;
      byRank[r] = names_[keys[r].number];
    }
    names_ = std::move(byRank);
    for (std::uint32_t& n : nameOf_) n = rank[n];
  }
  shownNames_.reserve(names_.size());
  for (const std::string_view name : names_) shownNames_.push_back(shown(name));
  std::vector<std::uint32_t> start(names_.size() + 1, 0);
  for (const std::uint32_t n : nameOf_) ++start[n + 1];
  for (std::size_t n = 1; n < start.size(); ++n) start[n] += start[n - 1];
  order_.resize(entries.size());
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < entries.size(); ++i)
      order_[next[nameOf_[i]]++] = static_cast<std::uint32_t>(i);
  }
  const auto before = [&](std::uint32_t a, std::uint32_t b) {
    if (kinds_[a] != kinds_[b]) return kinds_[a] < kinds_[b];
    return fileRank[fileOf_[a]] < fileRank[fileOf_[b]];
  };
  for (std::size_t n = 0; n + 1 < start.size(); ++n) {
    const auto first = order_.begin() + start[n], last = order_.begin() + start[n + 1];
    if (last - first <= 16) {
      for (auto it = first + 1; it < last; ++it)
        for (auto at = it; at != first && before(*at, *(at - 1)); --at) std::iter_swap(at, at - 1);
    } else {
      std::stable_sort(first, last, before);
    }
  }
}

}  // namespace

void writeDeclarationPages(const std::vector<Entry>& entries, const WritePage& write,
                           std::size_t perPage) {
  writeDeclarationPages(EntryList(entries), write, perPage);
}

void writeDeclarationPages(const EntryList& entries, const WritePage& write, std::size_t perPage) {
  const Rows rows(entries);
  // Where each initial's names start in the sorted list.
  std::array<std::size_t, kGroups + 1> start{};
  for (std::size_t row = 0; row < rows.size(); ++row) ++start[rows.group(row) + 1];
  for (int g = 0; g < kGroups; ++g) start[g + 1] += start[g];

  const bool split = entries.size() > perPage;
  auto pageOf = [&](int group, std::size_t part) {
    std::string name = split ? "declarations-" + groupSlug(group) : "declarations";
    if (part > 0) name += "-" + std::to_string(part + 1);
    return name + ".html";
  };
  std::string bar = "<p class=\"letters\">";
  for (int g = 0; g < kGroups; ++g) {
    if (start[g] == start[g + 1]) continue;
    bar += "<a href=\"" + (split ? pageOf(g, 0) : "#letter-" + groupSlug(g)) + "\">" +
           groupLabel(g) + "</a> ";
  }
  if (bar.back() == ' ') bar.pop_back();
  bar += "</p>\r\n";
  const std::string heading = "<h1>Declarations A-Z</h1>\r\n";
  const std::string title = "Declarations A-Z";

  std::string content;
  ByteBuffer page;
  if (!split) {
    page.append(heading);
    page.append(bar);
    for (int g = 0; g < kGroups; ++g) {
      if (start[g] == start[g + 1]) continue;
      page.append("<h2 id=\"letter-" + groupSlug(g) + "\">" + groupLabel(g) + "</h2>\r\n");
      page.append("<ul class=\"declarations\">\r\n");
      rows.add(page, start[g], start[g + 1]);
      page.append("</ul>\r\n");
    }
    write("declarations.html", title, page.view());
    return;
  }
  content.assign(heading).append(bar).append("<ul>\r\n");
  for (int g = 0; g < kGroups; ++g)
    if (start[g] != start[g + 1])
      content += "<li><a href=\"" + pageOf(g, 0) + "\">" + groupLabel(g) + "</a> (" +
                 std::to_string(start[g + 1] - start[g]) + ")</li>\r\n";
  content += "</ul>\r\n";
  write("declarations.html", title, content);
  for (int g = 0; g < kGroups; ++g) {
    const std::size_t count = start[g + 1] - start[g];
    const std::size_t parts = (count + perPage - 1) / perPage;
    for (std::size_t part = 0; part < parts; ++part) {
      content.assign(heading).append(bar);
      content += "<h2 id=\"letter-" + groupSlug(g) + "\">" + groupLabel(g) + "</h2>\r\n";
      if (parts > 1) {
        content += "<p class=\"parts\">";
        for (std::size_t p = 0; p < parts; ++p) {
          const std::string number = std::to_string(p + 1);
          content += p == part ? number : "<a href=\"" + pageOf(g, p) + "\">" + number + "</a>";
          content += p + 1 < parts ? " " : "</p>\r\n";
        }
      }
      content += "<ul class=\"declarations\">\r\n";
      const std::size_t from = start[g] + part * perPage;
      const std::size_t to = std::min(from + perPage, start[g + 1]);
      page.clear();
      page.append(content);
      rows.add(page, from, to);
      page.append("</ul>\r\n");
      write(pageOf(g, part), title + " - " + groupLabel(g), page.view());
    }
  }
}

}  // namespace tarsel::search
