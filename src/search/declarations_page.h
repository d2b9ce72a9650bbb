// The A-Z page: every declaration of the site by name, with its kind and file, grouped by initial
// under a letter bar. A big project gets a page per initial, and a letter with more names than a
// page holds gets several, so that no page grows past a few megabytes.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "search/search_index.h"

namespace tarsel::search {

// The first page, linked from the navigation block.
inline constexpr std::string_view kDeclarationsPage = "declarations.html";
// The navigation block's lines that lead to it.
inline constexpr std::string_view kDeclarationsNavigation =
    "<h2>Declarations</h2>\r\n<ul>\r\n<li><a href=\"declarations.html\">A-Z</a></li>\r\n</ul>\r\n";

// Names per page: up to this many the whole list is one page; past it every initial has pages of
// its own, of at most this many names each.
inline constexpr std::size_t kDeclarationsPerPage = 20000;

// Writes the pages: `write(name, title, content)` for each, content being lines that end in
// CR LF, to be set in the page frame.
using WritePage =
    std::function<void(std::string_view name, std::string_view title, std::string_view content)>;
void writeDeclarationPages(const std::vector<Entry>& entries, const WritePage& write,
                           std::size_t perPage = kDeclarationsPerPage);
void writeDeclarationPages(const EntryList& entries, const WritePage& write,
                           std::size_t perPage = kDeclarationsPerPage);

}  // namespace tarsel::search
