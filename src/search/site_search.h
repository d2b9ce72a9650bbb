// The site's search as the export's add-on: ids and permalinks for every declaration, and with
// search on the box, the index and the A-Z pages; with cross links on, the links in comments.
// The faces make one per export when either setting is on and hand it to the export.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/export_site.h"
#include "platform/disk.h"
#include "platform/text_store.h"
#include "search/anchors.h"
#include "search/cross_links.h"
#include "search/search_index.h"

namespace tarsel::search {

struct SiteSearchOptions {
  bool search = false;      // the box, the index and the A-Z pages
  bool crossLinks = false;  // names in comments link to their declarations
};

// The names, files and comments told are the tree's own texts, which stay as they are while the
// export runs: the entries point at them. The pages, paths and ids are kept here.
class SiteSearch : public site::SiteAddOn {
 public:
  // The disk reads each script with a page once more, after the last declaration is told: the
  // tree keeps no lines, and the index and the notes name them.
  SiteSearch(platform::Disk& disk, SiteSearchOptions options) : disk_(disk), options_(options) {}

  void expect(std::size_t declarations) override;
  void declare(const site::SiteDeclaration& declaration) override;
  std::string_view anchor(std::size_t index) override { return entries_.anchor(index); }
  std::string headLines(std::string_view toRoot) override;
  std::string afterHeaderLines(std::string_view toRoot) override;
  std::string navigationLines(std::string_view toRoot) override;
  bool linkComment(std::string_view text, std::string_view toRoot, std::string& out) override;
  void finish(site::SiteOutput& output) override;

  // Every declaration told, in the order told.
  const EntryList& told() const { return entries_; }
  // The same, each entry whole.
  std::vector<Entry> entries() const;

 private:
  // Reads each script with a page once: the line of each of its declarations, and which are
  // prototypes. Once, before the lines or the links are first asked for.
  void placeDeclarations();
  // "player.c:12, patrol.c:40": the declarations with each name that is not linked, by name.
  std::unordered_map<std::string_view, std::string> placesOf(
      const std::vector<std::string_view>& names) const;

  platform::Disk& disk_;
  SiteSearchOptions options_;
  EntryList entries_;
  std::vector<std::string_view> paths_;  // the script of each of the entries' places, or ""
  platform::TextStore texts_;
  PageAnchors anchors_;
  std::string_view anchorsPage_;  // the page anchors_ hands ids out for
  std::string_view lastPath_;
  std::string id_;
  CrossLinks links_;
  bool placed_ = false;
  bool linksReady_ = false;
};

// Makes the add-on in `holder` and hands it to the export when the export's settings turn the
// search or the cross links on; leaves the export as it is otherwise.
void addToExport(site::ExportContext& ctx, std::optional<SiteSearch>& holder);

}  // namespace tarsel::search
