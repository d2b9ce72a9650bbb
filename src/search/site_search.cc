#include "search/site_search.h"

#include <unordered_map>

#include "search/declarations_page.h"
#include "search/script_lines.h"

namespace tarsel::search {

void SiteSearch::expect(std::size_t declarations) {
  entries_.reserve(declarations);
}

void SiteSearch::declare(const site::SiteDeclaration& d) {
  Entry entry{d.name, d.kind, d.file, 0, {}, {}, d.summary};
  if (d.path != lastPath_) lastPath_ = texts_.keep(d.path);
  if (!d.page.empty()) {
    if (d.page != anchorsPage_) {
      anchors_.clear();
      anchorsPage_ = texts_.keep(d.page);
    }
    entry.page = anchorsPage_;
    // A page in a folder of the site (every script has one with all_files) tells the result its
    // folder, which the tree's name of the file leaves out: "ai/patrol.c", not "patrol.c".
    // Scripts from outside the main folder keep their own name.
    if (anchorsPage_.find('/') != std::string_view::npos && anchorsPage_.ends_with(".html") &&
        !anchorsPage_.starts_with("_outside/"))
      entry.file = anchorsPage_.substr(0, anchorsPage_.size() - 5);
    id_.clear();
    anchors_.append(d.kind, d.name, id_);
    entry.anchor = texts_.keep(id_);
  }
  // An id holds letters, digits, '_', '-' and '.' only, all kept as they are in a link.
  entries_.add(entry, true);
  if (paths_.size() < entries_.places()) paths_.push_back(lastPath_);
}

std::vector<Entry> SiteSearch::entries() const {
  std::vector<Entry> all;
  all.reserve(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) all.push_back(entries_[i]);
  return all;
}

std::string SiteSearch::headLines(std::string_view toRoot) {
  return options_.search ? searchHeadLines(toRoot) : std::string();
}

std::string SiteSearch::afterHeaderLines(std::string_view toRoot) {
  return options_.search ? searchBoxLines(toRoot) : std::string();
}

std::string SiteSearch::navigationLines(std::string_view toRoot) {
  if (!options_.search) return {};
  if (toRoot.empty()) return std::string(kDeclarationsNavigation);
  std::string lines(kDeclarationsNavigation);
  const std::string_view link = "href=\"";
  lines.insert(lines.find(link) + link.size(), toRoot);
  return lines;
}

bool SiteSearch::linkComment(std::string_view text, std::string_view toRoot, std::string& out) {
  if (!options_.crossLinks) return false;
  if (!linksReady_) {
    // Every declaration is told before the first page: the names are known in full by now. A
    // prototype leaves the name to its definition.
    placeDeclarations();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry e = entries_[i];
      if (!e.prototype) links_.add(e.name, e.page, e.anchor);
    }
    linksReady_ = true;
  }
  return links_.link(text, toRoot, out);
}

void SiteSearch::placeDeclarations() {
  if (placed_) return;
  placed_ = true;
  // The entries of one place follow one another, kind by kind, each kind in line order.
  for (std::size_t i = 0; i < entries_.size();) {
    const std::uint32_t place = entries_.placeOf(i);
    std::size_t end = i + 1;
    while (end < entries_.size() && entries_.placeOf(end) == place) ++end;
    const std::string_view path = paths_[place];
    if (!path.empty()) {
      try {
        const platform::LineList lines = disk_.readLines(path);
        ScriptLines script(lines);
        for (std::size_t k = i; k < end; ++k) {
          const Entry e = entries_[k];
          const DeclarationPlace found = script.next(e.kind, e.name);
          entries_.setLine(k, found.line);
          entries_.setPrototype(k, found.line > 0 && found.endsInSemicolon);
        }
      } catch (const platform::FileError&) {
        // Gone since the scan: its declarations are shown without their lines.
      }
    }
    i = end;
  }
  // A declaration ending in ';' is a prototype only when a definition of its kind and name
  // exists; otherwise it is the declaration itself.
  std::unordered_map<std::string, bool> defined;  // by kind and name
  std::string key;
  const auto keyOf = [&](const Entry& e) -> const std::string& {
    key.assign(1, static_cast<char>('0' + model::indexOf(e.kind)));
    key += e.name;
    return key;
  };
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry e = entries_[i];
    if (!e.prototype) defined[keyOf(e)] = true;
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry e = entries_[i];
    if (e.prototype && !defined.contains(keyOf(e))) entries_.setPrototype(i, false);
  }
}

std::unordered_map<std::string_view, std::string> SiteSearch::placesOf(
    const std::vector<std::string_view>& names) const {
  std::unordered_map<std::string_view, std::string> places;
  for (std::string_view name : names) places.emplace(name, std::string());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry e = entries_[i];
    const auto at = places.find(e.name);
    if (at == places.end()) continue;
    std::string& list = at->second;
    if (!list.empty()) list += ", ";
    list += e.file;
    if (e.line > 0) list += ":" + std::to_string(e.line);
  }
  return places;
}

void addToExport(site::ExportContext& ctx, std::optional<SiteSearch>& holder) {
  if (!ctx.settings.search && !ctx.settings.crossLinks) return;
  holder.emplace(ctx.disk, SiteSearchOptions{ctx.settings.search, ctx.settings.crossLinks});
  ctx.addOn = &*holder;
}

void SiteSearch::finish(site::SiteOutput& output) {
  placeDeclarations();
  const std::vector<std::string_view>& ambiguous = links_.ambiguousNames();
  if (!ambiguous.empty()) {
    const std::unordered_map<std::string_view, std::string> places = placesOf(ambiguous);
    for (std::string_view name : ambiguous)
      output.note("\"" + std::string(name) + "\" in a comment is not linked: several " +
                  "declarations have that name (" + places.at(name) + ")");
  }
  if (!options_.search) return;
  writeIndex(entries_, [&](std::string_view name, std::span<const std::string_view> pieces) {
    output.writePieces(name, pieces);
  });
  output.copyTemplate(kScriptFile);
  output.copyTemplate(kStyleFile);
  writeDeclarationPages(
      entries_, [&](std::string_view name, std::string_view title, std::string_view content) {
        output.writePage(name, title, content);
      });
}

}  // namespace tarsel::search
