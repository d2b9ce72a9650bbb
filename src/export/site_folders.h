// The folders of a site that holds every script: the navigation of each page, a tree of its own
// folder's files and the folders above it (nested lists and <details>, no script), and the
// files.html page that lists every file. The navigation stays small however big the project:
// a folder's own files and its subfolders' files are listed up to a limit, files.html has all.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "export/script_places.h"

namespace tarsel::site {

inline constexpr std::string_view kFilesPage = "files.html";

class SiteFolders {
 public:
  // Files past these counts are left to files.html: a folder's own, and its subfolders' together.
  static constexpr std::size_t kOwnFilesListed = 300;
  static constexpr std::size_t kSubfolderFilesListed = 200;

  explicit SiteFolders(const std::vector<PlacedScript>& pages);

  // The navigation block of the pages in `folder` ("" or ending in '/'): `topLines` first (an
  // add-on's, already leading from that folder), the UML link when asked for, then the tree.
  std::string navigation(std::string_view folder, std::string_view topLines, bool uml) const;
  // The content of files.html: every folder, in byte order, with its files.
  std::string filesPageContent() const;
  // The id files.html gives a folder's heading.
  static std::string folderId(std::string_view folder);

 private:
  struct Folder {
    std::vector<std::size_t> files;       // pages, by name
    std::vector<std::string> subfolders;  // full folder names, in byte order
  };
  void addFileLinks(std::string& out, const Folder& folder, std::string_view from,
                    std::size_t limit) const;

  const std::vector<PlacedScript>& pages_;
  std::map<std::string, Folder> folders_;  // by folder name, "" first
};

}  // namespace tarsel::site
