#include "search/declarations_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/text.h"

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

// Appends the text with markup's characters as references; most names need none.
void appendText(std::string& out, std::string_view text) {
  if (text.find_first_of("&<>\"'") == std::string_view::npos) {
    out += text;
    return;
  }
  out += platform::escapeMarkup(text);
}

void addEntry(std::string& out, const Entry& e) {
  out += "<li>";
  if (e.page.empty()) {
    appendText(out, e.name);
  } else {
    out += "<a href=\"";
    appendText(out, e.page);
    out += '#';
    out += e.anchor;
    out += "\">";
    appendText(out, e.name);
    out += "</a>";
  }
  out += " <span class=\"kind\">";
  out += kKindLabels[model::indexOf(e.kind)];
  out += "</span> <span class=\"file\">";
  appendText(out, e.file);
  out += "</span></li>\r\n";
}

}  // namespace

void writeDeclarationPages(const std::vector<Entry>& entries, const WritePage& write,
                           std::size_t perPage) {
  // Each name's initial and first eight bytes without case, worked out once: most comparisons of
  // a big project's sort end there.
  struct Key {
    int group;
    std::uint64_t prefix;
    const Entry* entry;
  };
  std::vector<Key> keys;
  keys.reserve(entries.size());
  for (const Entry& e : entries) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      const char c = i < e.name.size() ? e.name[i] : '\0';
      prefix = prefix << 8 | static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    keys.push_back({groupOf(e.name), prefix, &e});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
    if (x.group != y.group) return x.group < y.group;
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    const Entry* a = x.entry;
    const Entry* b = y.entry;
    if (const int order = compareNames(a->name, b->name)) return order < 0;
    if (a->kind != b->kind) return a->kind < b->kind;
    return a->file < b->file;
  });
  std::vector<const Entry*> sorted;
  sorted.reserve(keys.size());
  for (const Key& key : keys) sorted.push_back(key.entry);
  // Where each initial's names start in the sorted list.
  std::array<std::size_t, kGroups + 1> start{};
  for (const Entry* e : sorted) ++start[groupOf(e->name) + 1];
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
  if (!split) {
    content.assign(heading).append(bar);
    for (int g = 0; g < kGroups; ++g) {
      if (start[g] == start[g + 1]) continue;
      content += "<h2 id=\"letter-" + groupSlug(g) + "\">" + groupLabel(g) + "</h2>\r\n";
      content += "<ul class=\"declarations\">\r\n";
      for (std::size_t i = start[g]; i < start[g + 1]; ++i) addEntry(content, *sorted[i]);
      content += "</ul>\r\n";
    }
    write("declarations.html", title, content);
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
      for (std::size_t i = from; i < to; ++i) addEntry(content, *sorted[i]);
      content += "</ul>\r\n";
      write(pageOf(g, part), title + " - " + groupLabel(g), content);
    }
  }
}

}  // namespace tarsel::search
