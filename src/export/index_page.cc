// The index page: the project description, the team and the links to every page.
#include "export/export_run.h"

namespace tarsel::site {

void writeIndexPage(ExportRun& run) {
  const model::DocumentationSettings& s = run.ctx.settings;
  const model::ProjectTree& tree = run.ctx.tree;
  Page& page = run.page;
  run.openPage({tree.text(tree.nodeAt(0)), s.projectName, "A Tarsel Project", s.headline},
               "index.html");
  page.add("<h1>Project description</h1>");
  for (const std::string& line : s.projectDescription) page.add("<p>", line, "</p>");
  page.add("<h1>Team</h1>");
  page.add("<ul>");
  for (const std::string& line : s.team) page.add("<li>", line, "</li>");
  page.add("</ul>");
  closeFrame(page, run.navigation, s.footline);
  run.savePage("index.html");
}

}  // namespace tarsel::site
