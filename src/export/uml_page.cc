// The UML page: the diagram picture, copied beside the page, with its description below, and
// what the extras add (the include graph) under it, or alone when no picture is chosen.
#include "export/export_run.h"
#include "platform/path.h"

namespace tarsel::site {

void writeUmlPage(ExportRun& run) {
  const model::DocumentationSettings& s = run.ctx.settings;
  // Without extras the page is written only for a picture, so the disk need not be asked again.
  const bool hasPicture = !run.ctx.extras || run.ctx.disk.isFile(s.umlImageFile);
  const std::string_view picture = platform::fileNamePart(s.umlImageFile);
  // A failed copy is noted as left out; the page still refers to it.
  if (hasPicture) run.copyIn(s.umlImageFile, picture, "uml.html");

  Page& page = run.page;
  run.openPage({"UML - Diagram", "UML - Diagram", "", s.headline}, "uml.html");
  page.add("<h1>UML - Diagram</h1><br>");
  if (hasPicture) page.add("<img src=\"", picture, "\"><br><br>");
  for (const std::string& line : s.umlDescription) page.add(line);
  if (run.ctx.extras)
    for (const std::string& line : run.ctx.extras->umlLines) page.add(line);
  closeFrame(page, run.navigation, s.footline);
  run.savePage("uml.html");
}

}  // namespace tarsel::site
