/*
 * Writes the HTML around a page's content and gathers what the navigation block lists. fileEntries
 * looks each file up on disk once, and navigationBlock turns that list into one string, which
 * closeFrame places in a page by reference. openFrame leaves four div elements open (outer, inner,
 * main, content) that closeFrame closes, so the two must be called as a pair with the content
 * added between them.
 */
#include "export/page_frame.h"

#include "platform/path.h"

namespace tarsel::site {

const std::string_view kCreditLine =
    "<span class=\"right\">Made with <a href=\"https://tarseldoc.org/\">Tarsel "
    "Documentation</a></span>";

void openFrame(Page& page, const FrameSlots& slots) {
  page.add("<html>");
  page.add("<head>");
  page.add("<title>", slots.title, "</title><link rel=\"stylesheet\" href=\"", slots.toRoot,
           "doc.css\" media=\"screen\" />");
  page.addLines(slots.headLines);
  page.add("</head>");
  page.add("<body>");
  page.add("<div class=\"outer-container\">");
  page.add("<div class=\"inner-container\">");
  page.add("<div class=\"header\">");
  page.add("<div class=\"title\"><span class=\"sitename\"><a href=\"", slots.toRoot,
           "index.html\">", slots.siteName, "</a></span>");
  page.add("<div class=\"slogan\">", slots.slogan, "</div>");
  page.add("</div>");
  page.add("</div>");
  // Goes in after the title and header blocks are closed, still inside the inner container.
  page.addLines(slots.afterHeaderLines);
  page.add("<div class=\"path\">");
  page.add(slots.headline, "</div>");
  page.add("<div class=\"main\">");
  page.add("<div class=\"content\">");
}

void closeFrame(Page& page, std::string_view navigation, std::string_view footline) {
  // Ends the content block, so the navigation stands beside it within the main block.
  page.add("</div>");
  page.addSharedLines(navigation);
  page.add("<div class=\"clearer\">&nbsp;</div>");
  page.add("</div>");
  page.add("<div class=\"footer\">");
  page.add("<span class=\"left\">");
  page.add(footline);
  page.add("</span>");
  page.add(kCreditLine);
  page.add("<div class=\"clearer\"></div>");
  // This and the next two lines end the footer, the inner and the outer container.
  page.add("</div>");
  page.add("</div>");
  page.add("</div>");
  page.add("</body>");
  page.add("</html>");
}

std::vector<FileEntry> fileEntries(const model::ProjectTree& tree, std::string_view mainFolder,
                                   platform::Disk& disk, scan::Progress* progress) {
  // Missing files are listed too, with `present` false.
  std::vector<FileEntry> files;
  std::string path(mainFolder);
  // The nodes of level 2 in flat order are the grandchildren of the roots, in order: walking
  // them alone spares a walk through every declaration of the project.
  using model::ProjectNode;
  const ProjectNode first = tree.nodeCount() > 0 ? tree.nodeAt(0) : ProjectNode();
  for (ProjectNode root = first; root.valid(); root = tree.nextSibling(root))
    for (ProjectNode section = tree.firstChild(root); section.valid();
         section = tree.nextSibling(section))
      for (ProjectNode node = tree.firstChild(section); node.valid();
           node = tree.nextSibling(node)) {
        // A big project has tens of thousands of file nodes, each looked at on disk.
        if (files.size() % 1024 == 0) scan::stopIfCancelled(progress);
        // Cuts the path back to the folder and reuses its memory. The text follows with no
        // separator added, so mainFolder must end with one.
        path.resize(mainFolder.size());
        path += tree.text(node);
        files.push_back({node, tree.text(node), disk.isFile(path)});
      }
  return files;
}

std::string navigationBlock(const std::vector<FileEntry>& files, std::string_view mainFolder,
                            bool umlPageIncluded, std::string_view topLines) {
  Page nav;
  nav.add("<div class=\"navigation\">");
  nav.addLines(topLines);
  if (umlPageIncluded) {
    nav.add("<h2>UML - Diagram</h2>");
    nav.add("<ul>");
    nav.add("<li><a href=\"uml.html\">Diagram</a></li>");
    nav.add("</ul>");
  }
  std::string path(mainFolder);
  // One pass for each extension keeps the files in tree order under their heading. A heading and
  // its list are written even when no file matches, and a present file with another extension gets
  // no link.
  for (const auto& [heading, wanted] :
       {std::pair{"<h2>Header files</h2>", ".h"}, std::pair{"<h2>Code files</h2>", ".c"}}) {
    nav.add(heading);
    nav.add("<ul>");
    for (const FileEntry& file : files) {
      if (!file.present) continue;
      path.resize(mainFolder.size());
      path += file.text;
      if (platform::extension(path) != wanted) continue;
      nav.add("<li><a href=\"", file.text, ".html\">", file.text, "</a></li>");
    }
    nav.add("</ul>");
  }
  nav.add("</div>");
  // Joined into a string of its own, because the buffer of `nav` ends with this function.
  return nav.bytes();
}

// Counts separators only: "a/b.h.html" gives "../", and "index.html" gives an empty string.
std::string toRootOf(std::string_view page) {
  std::string way;
  for (char c : page)
    if (c == '/' || c == '\\') way += "../";
  return way;
}

}  // namespace tarsel::site
