// A small project, a template folder and a copy of the command line, written into a temp folder
// that another user may enter, for the export rows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hostile_support.h"
#include "support/temp_folder.h"

namespace tarsel::hostile {

struct SiteProject {
  testing::TempFolder folder;
  std::string program;    // the copy of tarseldoc
  std::string templates;  // holds doc.css and img/, ends in a slash
  std::string main;       // game/main.c

  // Writes main.c, which includes a.h, b.h, big.h and c.h, in that order; big.h has a title of
  // `bigTitleLines` comment lines, so that its page is far larger than any other.
  explicit SiteProject(int bigTitleLines = 0);

  // Runs `tarseldoc export` on the project into `out`, with extra arguments.
  ProcessResult exportTo(const std::string& out, const std::vector<std::string>& extra = {},
                         const ProcessLimits& limits = {}) const;

  // The file pages in the order the export writes them.
  static std::vector<std::string> pagesInOrder();
};

// The files directly in a folder (names and bytes); folders are left out.
std::map<std::string, std::string> filesIn(const std::string& folder);

// Lets every user enter and read the path (a folder or a file).
void openToAll(const std::string& path);

}  // namespace tarsel::hostile
