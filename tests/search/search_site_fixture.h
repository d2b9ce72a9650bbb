// A project exported with the site's search as its add-on: the export fixture with the search's
// templates, and the add-on kept for the test to ask.
#pragma once

#include <optional>

#include "export/export_fixture.h"
#include "search/site_search.h"

namespace tarsel::search {

struct SearchSiteFixture : site::ExportFixture {
  SearchSiteFixture() {
    write("templates/search.js", "// the box\n");
    write("templates/search.css", ".permalink { }\n");
  }
  // Exports into "site", through `through` when given.
  site::ExportOutcome exportWith(SiteSearchOptions options, platform::Disk* through = nullptr) {
    platform::Disk& used = through ? *through : disk;
    folder.makeFolder("site");
    site::ExportContext ctx{tree, settings, state.searchFolders, prompts, used, templates};
    search.emplace(used, options);
    ctx.addOn = &*search;
    const site::ExportOutcome outcome = site::exportInto(ctx, folder / "site");
    leftOut = std::move(ctx.leftOut);
    return outcome;
  }
  std::optional<SiteSearch> search;
};

}  // namespace tarsel::search
