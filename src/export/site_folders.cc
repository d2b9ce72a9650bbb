/*
 * Builds two pieces of HTML, the navigation block for a folder's pages and the content of
 * files.html, from one map of folders. The constructor fills that map once from the placed pages,
 * and the other methods only read it. A folder's name is "" for the export folder and otherwise
 * ends in '/'; map keys, links and heading ids all use that form. The map holds places in the
 * caller's page list, which is kept by reference, so the list must outlive the object and keep its
 * order.
 */
#include "export/site_folders.h"

#include <algorithm>

#include "export/page.h"
#include "export/page_frame.h"
#include "platform/path.h"
#include "platform/text.h"

namespace tarsel::site {

namespace {

// A list inside the tree, set in so that the tree shows its depth with the site's own style sheet.
constexpr std::string_view kNestedList = "<ul style=\"margin-left: 1em\">\r\n";

// The folder above `folder` ("ai/sub/" -> "ai/"); "" for a folder of the export folder.
std::string_view parentOf(std::string_view folder) {
  if (folder.empty()) return folder;
  return platform::folderPart(folder.substr(0, folder.size() - 1));
}

// The folder's own name as the tree shows it: "sub/", or "./" for the export folder.
std::string shownFolder(std::string_view folder) {
  if (folder.empty()) return "./";
  return platform::escapeMarkup(platform::fileNamePart(folder.substr(0, folder.size() - 1))) + "/";
}

// The name comes from the script's path, not from its page, so no ".html" or "~2" shows.
std::string shownFile(const PlacedScript& page) {
  return platform::escapeMarkup(platform::fileNamePart(page.path));
}

// A folder has no page of its own, so the link leads to its heading in files.html. `from` is the
// folder of the page that holds the link.
void addFolderLink(std::string& out, std::string_view from, std::string_view folder) {
  out += "<a href=\"";
  out += pageHref(toRootOf(from), kFilesPage);
  out += '#';
  out += SiteFolders::folderId(folder);
  out += "\">";
  out += shownFolder(folder);
  out += "</a>";
}

}  // namespace

SiteFolders::SiteFolders(const std::vector<PlacedScript>& pages) : pages_(pages) {
  // Without any pages the loop below adds nothing, and this entry still gives files.html its "./"
  // heading.
  folders_[""];
  for (std::size_t i = 0; i < pages.size(); ++i) {
    std::string_view folder = pages[i].folder;
    folders_[std::string(folder)].files.push_back(i);
    // Every folder on the way, each known to the one above it (told once below).
    while (!folder.empty()) {
      // For "ai/sub/" this tells "ai/" of "ai/sub/" and "" of "ai/", then stops. A folder that
      // holds only folders gets its entry here.
      const std::string_view parent = parentOf(folder);
      folders_[std::string(parent)].subfolders.emplace_back(folder);
      folder = parent;
    }
  }
  for (auto& [name, folder] : folders_) {
    std::sort(folder.files.begin(), folder.files.end(),
              [&](std::size_t a, std::size_t b) { return pages_[a].page < pages_[b].page; });
    std::sort(folder.subfolders.begin(), folder.subfolders.end());
    folder.subfolders.erase(std::unique(folder.subfolders.begin(), folder.subfolders.end()),
                            folder.subfolders.end());
  }
}

std::string SiteFolders::folderId(std::string_view folder) {
  // Only bytes that mean the same in an id and in a fragment; '_' starts the hex of any other.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string id = "folder-";
  for (char ch : folder) {
    const auto c = static_cast<unsigned char>(ch);
    // '_' is not accepted here, so it becomes "_5F" itself and two folders can't get the same id:
    // "_outside/" gives "folder-_5Foutside/".
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '/') {
      id += ch;
    } else {
      id += '_';
      id += kDigits[c >> 4];
      id += kDigits[c & 15];
    }
  }
  return id;
}

void SiteFolders::addFileLinks(std::string& out, const Folder& folder, std::string_view from,
                               std::size_t limit) const {
  const std::string toRoot = toRootOf(from);
  for (std::size_t i = 0; i < folder.files.size() && i < limit; ++i) {
    const PlacedScript& page = pages_[folder.files[i]];
    out +=
        "<li><a href=\"" + pageHref(toRoot, page.page) + "\">" + shownFile(page) + "</a></li>\r\n";
  }
}

std::string SiteFolders::navigation(std::string_view folder, std::string_view topLines,
                                    bool uml) const {
  const std::string toRoot = toRootOf(folder);
  std::string out = "<div class=\"navigation\">\r\n";
  out += topLines;
  if (uml) {
    out += "<h2>UML - Diagram</h2>\r\n<ul>\r\n<li><a href=\"" + pageHref(toRoot, "uml.html") +
           "\">Diagram</a></li>\r\n</ul>\r\n";
  }
  out += "<h2>Files</h2>\r\n<ul class=\"folders\">\r\n";
  // The folders above, from the export folder down, each holding the next.
  std::vector<std::string_view> chain;
  // The folder is stored before the test for "", so the export folder is always in the chain:
  // "ai/sub/", "ai/", "".
  for (std::string_view f = folder;; f = parentOf(f)) {
    chain.push_back(f);
    if (f.empty()) break;
  }
  std::reverse(chain.begin(), chain.end());
  for (std::string_view f : chain) {
    // Item and list stay open to hold the next folder; a later loop closes one pair for each entry
    // of `chain`.
    out += "<li>";
    addFolderLink(out, folder, f);
    out += "\r\n";
    out += kNestedList;
  }
  const auto own = folders_.find(std::string(folder));
  if (own != folders_.end()) {
    // Its subfolders, closed, with their files; deeper folders through files.html.
    std::size_t budget = kSubfolderFilesListed;
    for (const std::string& sub : own->second.subfolders) {
      // at() finds it, since the constructor makes an entry for each folder it names as a
      // subfolder.
      const Folder& inner = folders_.at(sub);
      out += "<li><details><summary>" + shownFolder(sub) + "</summary>\r\n";
      out += kNestedList;
      for (const std::string& deeper : inner.subfolders) {
        out += "<li>";
        addFolderLink(out, folder, deeper);
        out += "</li>\r\n";
      }
      addFileLinks(out, inner, folder, budget);
      if (inner.files.size() > budget) {
        out += "<li>";
        addFolderLink(out, folder, sub);
        out += "</li>\r\n";
      }
      // The subfolders use up one budget in turn: of 150 and 80 files the second shows 50 and a
      // link to its heading, and a third with files shows just the link. std::min keeps the
      // unsigned count from wrapping below zero.
      budget -= std::min(budget, inner.files.size());
      out += "</ul>\r\n</details></li>\r\n";
    }
    addFileLinks(out, own->second, folder, kOwnFilesListed);
    // With 340 files, 300 are listed and the link says "40 more files".
    if (own->second.files.size() > kOwnFilesListed)
      out += "<li><a href=\"" + pageHref(toRoot, kFilesPage) + "#" + folderId(folder) + "\">" +
             std::to_string(own->second.files.size() - kOwnFilesListed) +
             " more files</a></li>\r\n";
  }
  for (std::size_t i = 0; i < chain.size(); ++i) out += "</ul>\r\n</li>\r\n";
  out += "</ul>\r\n<ul>\r\n<li><a href=\"" + pageHref(toRoot, kFilesPage) +
         "\">All files</a></li>\r\n</ul>\r\n</div>\r\n";
  return out;
}

std::string SiteFolders::filesPageContent() const {
  std::string out = "<h1>Files</h1>\r\n";
  for (const auto& [name, folder] : folders_) {
    out += "<h2 id=\"" + folderId(name) + "\">" +
           (name.empty() ? std::string("./") : platform::escapeMarkup(name)) + "</h2>\r\n<ul>\r\n";
    for (const std::string& sub : folder.subfolders) {
      out += "<li>";
      addFolderLink(out, "", sub);
      out += "</li>\r\n";
    }
    // The limit is the folder's whole size, so nothing is cut here.
    addFileLinks(out, folder, "", folder.files.size());
    out += "</ul>\r\n";
  }
  return out;
}

}  // namespace tarsel::site
