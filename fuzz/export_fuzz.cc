// Fuzz target: an export of a project tree built from the input, with node texts full of
// markup, slashes, "..", 8-bit bytes and NULs, some of which name files that exist in and around
// the main folder. The disk is fenced: a write outside the export folder stops the process, and
// after the export nothing outside the export folder may have changed.
//
// With the option byte's bit 8 the site holds every script (settings.allFiles): each file node
// counts as read from the main folder followed by its text, so that "..", absolute paths, drive
// letters and device names in the texts place pages wherever the placement lets them.
//
// Input: an options byte, then chunks separated by 0x01: the headline, the footline, the search
// folders (separated by 0x02, each relative to the main folder), then one chunk per file node:
// a section byte, the node's text, and its declarations, each after a 0x02, written as a kind
// byte, the name and up to two details separated by 0x03.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_site.h"
#include "model/project_tree.h"
#include "model/settings.h"
#include "sandbox.h"

using namespace tarsel;
using fuzz::require;

namespace {

constexpr std::string_view kMain = "src/p/q/main/";
constexpr std::string_view kSite = "out/x/y/site";

fuzz::Sandbox& sandbox() {
  static fuzz::Sandbox box;
  static bool made = false;
  if (!made) {
    made = true;
    // Files that node texts and picture names can reach, in and around the main folder.
    const std::string main(kMain);
    box.write(main + "main.c", "// Main\n// title <b>line</b>\nvar m; // m\n");
    box.write(main + "a.c", "// A\n");
    box.write(main + "b.h", "");
    box.write(main + "sub/c.h", "//\n///\n");
    box.write(main + "pic.bmp", "PIC");
    box.write(main + "sub/p.bmp", "SUBPIC");
    box.write("src/p/q/up.c", "// up\n");
    box.write("src/p/q/pics/q.bmp", "Q");
    box.write("src/x.bmp", "X");
    box.write("out/x/canary.html", "CANARY");
    box.write("out/x/y/canary.bmp", "CANARY");
    box.write("templates/doc.css", "body { color: black; }\n");
    box.write("templates/img/star.svg", "<svg/>");
  }
  return box;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Sandbox& box = sandbox();
  fuzz::InputReader input(data, size);
  const std::uint8_t options = input.byte();

  model::DocumentationSettings settings;
  settings.mainFile = box.root() + "/" + std::string(kMain) + "main.c";
  settings.showBitmaps = (options & 1) != 0;
  settings.exportPageTitles = (options & 2) != 0;
  settings.includeUmlDiagram = (options & 4) != 0;
  settings.allFiles = (options & 8) != 0;
  settings.umlImageFile = box.root() + "/" + std::string(kMain) + "pic.bmp";
  settings.headline = std::string(input.chunk('\x01'));
  settings.footline = std::string(input.chunk('\x01'));
  std::vector<std::string> searchFolders;
  std::string_view folderList = input.chunk('\x01');
  while (!folderList.empty()) {
    const std::size_t cut = folderList.find('\x02');
    searchFolders.push_back(settings.mainFolder() + std::string(folderList.substr(0, cut)));
    folderList = cut == std::string_view::npos ? std::string_view{} : folderList.substr(cut + 1);
  }

  model::ProjectTree tree;
  const model::ProjectNode project = tree.addRoot("fuzz");
  const model::ProjectNode header = tree.addChild(project, "Header");
  const model::ProjectNode code = tree.addChild(project, "Code");
  tree.setSkeleton(project, header, code);
  std::vector<scan::ReadScript> readScripts;
  while (!input.rest().empty()) {
    std::string_view chunk = input.chunk('\x01');
    const bool inHeader = !chunk.empty() && (chunk[0] & 1);
    if (!chunk.empty()) chunk.remove_prefix(1);
    std::size_t cut = chunk.find('\x02');
    const model::ProjectNode file =
        tree.addFileNode(inHeader ? header : code, chunk.substr(0, cut));
    readScripts.push_back({file, settings.mainFolder() + std::string(chunk.substr(0, cut))});
    while (cut != std::string_view::npos) {
      chunk = chunk.substr(cut + 1);
      cut = chunk.find('\x02');
      std::string_view decl = chunk.substr(0, cut);
      if (decl.empty()) continue;
      const auto kind = static_cast<model::DeclarationKind>(static_cast<std::uint8_t>(decl[0]) %
                                                            model::kDeclarationKindCount);
      decl.remove_prefix(1);
      std::size_t part = decl.find('\x03');
      const model::ProjectNode node =
          tree.addChild(tree.categoryNode(file, kind), decl.substr(0, part));
      for (int detail = 0; detail < 2 && part != std::string_view::npos; ++detail) {
        decl = decl.substr(part + 1);
        part = decl.find('\x03');
        tree.addChild(node, decl.substr(0, part));
      }
    }
  }

  const std::string site = box.root() + "/" + std::string(kSite);
  box.empty(kSite);
  const auto before = box.snapshot(kSite);
  fuzz::FencedDisk disk(box.root(), site);
  fuzz::CountingPrompts prompts(true);
  site::ExportContext ctx{tree, settings, searchFolders, prompts, disk, box.root() + "/templates/"};
  ctx.readScripts = &readScripts;
  try {
    require(site::exportInto(ctx, site) == site::ExportOutcome::Completed,
            "the export did not complete");
  } catch (const platform::FileError& e) {
    // A page that cannot be written ends the export; the message must say which and why.
    require(!e.path().empty() && !e.reason().empty(), "an error without a file or a reason");
  }
  require(box.snapshot(kSite) == before, "something outside the export folder changed");
  return 0;
}
