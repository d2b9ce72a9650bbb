// Fuzz target: a whole scan of a small project that the input writes into a private temp folder.
// The input holds the files' contents, separated by the byte 0x01, for a fixed list of names in
// and around the project folder; the include names inside them are the input's own, with "..",
// backslashes, empty names, other capitals and cycles as they come. The project sits a few
// folders deep in the sandbox so that ".." climbs stay inside it, and the disk is fenced: a path
// outside the sandbox reads as missing and a write anywhere is a fault.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/path.h"
#include "sandbox.h"
#include "scan/scan_project.h"

using namespace tarsel;
using fuzz::require;

namespace {

// The project folder, relative to the sandbox. Its long folder names take up most of what a path
// may hold, so that a chain of ever longer include paths ends after hundreds of files rather
// than thousands, and each input runs quickly.
const std::string& projectFolder() {
  static const std::string folder = [] {
    std::string f = "p1/";
    for (int i = 0; i < 6; ++i) f += std::string(250, static_cast<char>('a' + i)) + "/";
    return f + "p2/p3/proj/";
  }();
  return folder;
}
// Where the input's files go, relative to the project folder.
constexpr std::string_view kNames[] = {
    "main.c",       "main.wdl", "a.h",         "b.c", "self.h", "sub/c.h",      "sub/d.c",
    "sub/deep/e.h", "../up.h",  "../../top.c", "A.H", "x",      "space name.h", "../../../../r.h"};

fuzz::Sandbox& sandbox() {
  static fuzz::Sandbox box;
  return box;
}

void checkScan(const model::ProjectTree& tree, const scan::ScanState& state, bool wdlTaken) {
  const auto& known = state.knownFiles.list();
  require(std::set<std::string>(known.begin(), known.end()).size() == known.size(),
          "a path was met twice as new");
  const scan::ScanStatistics& s = state.statistics;
  require(static_cast<std::size_t>(s.headerFiles) == tree.childCount(tree.headerSection()),
          "the header count differs from the header nodes");
  require(static_cast<std::size_t>(s.codeFiles) + (wdlTaken ? 1 : 0) ==
              tree.childCount(tree.codeSection()),
          "the code count differs from the code nodes");
  require(s.lines >= 0, "a negative line count");
  std::set<std::string_view> names;
  for (const auto& path : known) names.insert(platform::fileNamePart(path));
  for (model::ProjectNode section : {tree.headerSection(), tree.codeSection()}) {
    for (std::size_t i = 0; i < tree.childCount(section); ++i) {
      const model::ProjectNode file = tree.child(section, i);
      require(tree.childCount(file) == model::kDeclarationKindCount, "a file lacks a category");
      require(i == 0 && section == tree.codeSection()
                  ? true
                  : names.count(tree.text(file)) || tree.text(file) == "main.c" ||
                        tree.text(file) == "main.wdl",
              "a file node that no path names");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Sandbox& box = sandbox();
  fuzz::InputReader input(data, size);
  const std::uint8_t options = input.byte();

  box.empty("p1");
  for (std::string_view name : kNames) {
    if (input.rest().empty()) break;
    box.write(projectFolder() + std::string(name), input.chunk('\x01'));
  }

  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.ignoreHeaderFunctions = (options & 1) != 0;
  const bool takeWdl = (options & 2) != 0;
  // Written as a Windows user would, or as a POSIX one.
  std::string mainFile = box.root() + "/" + projectFolder() + "main.c";
  if (options & 4) mainFile = platform::toDiskPath(mainFile);
  if (options & 8)
    for (char& c : mainFile)
      if (c == '/') c = '\\';
  settings.mainFile = mainFile;
  fuzz::CountingPrompts prompts(takeWdl);
  fuzz::FencedDisk disk(box.root(), box.root() + "/no-writes-here");
  scan::ScanContext ctx{tree, state, settings, prompts, disk};

  const scan::ScanOutcome outcome = scan::scanProject(ctx);
  // main.c is written whenever the input has more than the options byte.
  if (size > 1)
    require(outcome == scan::ScanOutcome::Completed, "the scan refused an existing main file");
  if (outcome != scan::ScanOutcome::Completed) return 0;
  const bool wdlNode = tree.childCount(tree.codeSection()) > 1 &&
                       tree.text(tree.child(tree.codeSection(), 1)) == "main.wdl" && takeWdl;
  checkScan(tree, state, wdlNode);
  require(disk.written.empty(), "a scan wrote a file");
  return 0;
}
