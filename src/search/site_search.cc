#include "search/site_search.h"

#include <unordered_map>

#include "scan/extract.h"
#include "search/declarations_page.h"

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
    // Every declaration is told before the first page: the names are known in full by now.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry e = entries_[i];
      links_.add(e.name, e.page, e.anchor);
    }
    linksReady_ = true;
  }
  return links_.link(text, toRoot, out);
}

std::string SiteSearch::placesOf(std::string_view name) {
  // The lines of a script's declarations of one name, in order, read once per script.
  std::unordered_map<std::string, std::vector<std::size_t>> linesIn;
  std::unordered_map<std::string, std::size_t> met;
  std::string places;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry e = entries_[i];
    if (e.name != name) continue;
    const std::string_view path = paths_[entries_.placeOf(i)];
    const std::string key = std::string(path) + '\n' + std::string(model::kindName(e.kind));
    if (!path.empty() && !linesIn.contains(key)) {
      std::vector<std::size_t>& lines = linesIn[key];
      try {
        const platform::LineList script = disk_.readLines(path);
        for (std::size_t n = 0; n < script.size(); ++n) {
          const auto cut = scan::cutDeclaration(e.kind, script[n]);
          if (cut && cut->name == name) lines.push_back(n + 1);
        }
      } catch (const platform::FileError&) {
        // Gone since the scan: the place is named without its line.
      }
    }
    const std::vector<std::size_t>& lines = linesIn[key];
    const std::size_t nth = met[key]++;
    if (nth < lines.size()) {
      e.line = static_cast<int>(lines[nth]);
      entries_.setLine(i, e.line);
    }
    if (!places.empty()) places += ", ";
    places += e.file;
    if (e.line > 0) places += ":" + std::to_string(e.line);
  }
  return places;
}

void addToExport(site::ExportContext& ctx, std::optional<SiteSearch>& holder) {
  if (!ctx.settings.search && !ctx.settings.crossLinks) return;
  holder.emplace(ctx.disk, SiteSearchOptions{ctx.settings.search, ctx.settings.crossLinks});
  ctx.addOn = &*holder;
}

void SiteSearch::finish(site::SiteOutput& output) {
  for (std::string_view name : links_.ambiguousNames())
    output.note("\"" + std::string(name) + "\" in a comment is not linked: several declarations " +
                "have that name (" + placesOf(name) + ")");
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
