// The frame every page of the site shares: the head with the stylesheet, the header with the
// site name and slogan, the path bar, the content, the navigation block and the footer.
#pragma once

#include <string>
#include <string_view>

#include "export/page.h"
#include "model/project_tree.h"
#include "platform/disk.h"
#include "scan/progress.h"

namespace tarsel::site {

struct FrameSlots {
  std::string_view title;
  std::string_view siteName;
  std::string_view slogan;
  std::string_view headline;
  // What a SiteAddOn adds: lines at the end of the head, and lines right after the header block.
  std::string_view headLines{};
  std::string_view afterHeaderLines{};
  // The way from the page to the export folder, before the links to the style sheet and the index.
  std::string_view toRoot{};
};

// The fixed credit in every page's footer.
extern const std::string_view kCreditLine;

// The frame's opening, up to and including the line that opens the content block.
void openFrame(Page& page, const FrameSlots& slots);
// The frame's close after the content: the navigation block (as built by navigationBlock) and
// the footer. The page refers to the navigation block, which must outlive it, without copying it.
void closeFrame(Page& page, std::string_view navigation, std::string_view footline);

// One file node of the tree that export reads: its text and whether its file lies in the main
// folder. Tested once per export, for the navigation block and the file pages alike.
struct FileEntry {
  model::ProjectNode node;
  std::string_view text;
  bool present;
};
std::vector<FileEntry> fileEntries(const model::ProjectTree& tree, std::string_view mainFolder,
                                   platform::Disk& disk, scan::Progress* progress = nullptr);
// The rule of FileEntry::present for one file node's text: whether the site gives it a page.
// `room` is used again from one call to the next.
bool hasFilePage(std::string_view mainFolder, std::string_view text, platform::Disk& disk,
                 std::string& room);
// The name of the page of a file node with that text: "util.h.html".
std::string filePageName(std::string_view text);
// The leading comment lines of a script, which its page shows (each less its "//") as its title.
platform::LineList titleLines(platform::Disk& disk, const std::string& path);

// The navigation block, the same on every page of one export: `topLines` (a SiteAddOn's), the
// UML link when the UML page is written, then the present files whose extension is exactly ".h",
// then those with ".c". The links to the files' pages are pageLink's when `encodedLinks`, else
// defaultPageLink's.
std::string navigationBlock(const std::vector<FileEntry>& files, std::string_view mainFolder,
                            bool umlPageIncluded, std::string_view topLines = {},
                            bool encodedLinks = false);

// Lines whose links are relative to the export folder, made relative to a page `toRoot` below
// it: each href that names no scheme, no absolute path and no fragment alone gets `toRoot` before
// it. For the navigation block of a page in a folder of the site.
std::string rebaseLinks(std::string_view lines, std::string_view toRoot);

// The way from a page, named relative to the export folder, back to that folder: "../" for each
// folder it lies in ('/' or '\\' between them, as the navigation's links are written).
std::string toRootOf(std::string_view page);

}  // namespace tarsel::site
