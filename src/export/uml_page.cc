// The UML page: the diagram picture, copied beside the page, with its description below.
#include "export/export_run.h"
#include "platform/path.h"

namespace tarsel::site {

void writeUmlPage(ExportRun& run) {
  const model::DocumentationSettings& s = run.ctx.settings;
  const std::string_view picture = platform::fileNamePart(s.umlImageFile);
  run.copyIn(s.umlImageFile, picture);  // a failed copy is not reported; the page still refers to it

  Page& page = run.page;
  page.clear();
  openFrame(page, {"UML - Diagram", "UML - Diagram", "", s.headline});
  page.add("<h1>UML - Diagram</h1><br>");
  page.add("<img src=\"", picture, "\"><br><br>");
  for (const std::string& line : s.umlDescription) page.add(line);
  closeFrame(page, run.navigation, s.footline);
  run.savePage("uml.html");
}

}  // namespace tarsel::site
