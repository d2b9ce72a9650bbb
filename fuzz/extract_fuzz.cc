// Fuzz target: any bytes read as a script file, the eight extractors run over its lines, and the
// include directives searched in its text. Besides crashes it checks what the rules promise: the
// line list keeps every byte before the first NUL and no line break, the one-pass extraction
// matches the kinds cut one at a time, details sit where the file pages look for them, the
// search's second reading (search::ScriptLines) finds every declaration again on a line that cuts
// to it, and the directive search always moves forward.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/project_tree.h"
#include "model/settings.h"
#include "platform/disk.h"
#include "platform/line_list.h"
#include "sandbox.h"
#include "scan/discovery.h"
#include "scan/extract.h"
#include "scan/scan_context.h"
#include "search/script_lines.h"

using namespace tarsel;
using fuzz::require;

namespace {

void checkLines(std::string_view bytes, const platform::LineList& lines) {
  const std::size_t nul = bytes.find('\0');
  const std::string_view text = bytes.substr(0, nul);
  std::string rebuilt;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    require(line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
            "a line holds a line break or a NUL");
    rebuilt += line;
    rebuilt += "\r\n";
  }
  require(rebuilt == lines.text(), "the text of the list is not its lines joined by CR LF");
  // Every byte but the line breaks survives, in order.
  std::string kept;
  for (char c : text)
    if (c != '\r' && c != '\n') kept += c;
  std::string keptLines;
  for (std::size_t i = 0; i < lines.size(); ++i) keptLines += lines[i];
  require(kept == keptLines, "bytes before the first NUL were lost or changed");
  // One line per break, plus a last line without one.
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
      ++breaks;
  }
  const bool openLast = !text.empty() && text.back() != '\n' && text.back() != '\r';
  require(lines.size() == breaks + (openLast ? 1 : 0), "the number of lines is wrong");
}

void checkDeclarations(const model::ProjectTree& tree, model::ProjectNode file,
                       const platform::LineList& lines, bool functionsTaken,
                       const scan::ScanStatistics& counts) {
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    const model::ProjectNode category = tree.categoryNode(file, kind);
    std::size_t expected = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto d = scan::cutDeclaration(kind, lines[i]);
      if (!d || (kind == model::DeclarationKind::Functions && !functionsTaken)) continue;
      require(expected < tree.childCount(category), "a declaration is missing");
      const model::ProjectNode node = tree.child(category, expected++);
      require(tree.text(node) == d->name, "a declaration's name differs from its line's cut");
      require(tree.level(node) == 4, "a declaration is not at level 4");
      std::size_t detail = 0;
      if (!d->value.empty())
        require(tree.text(tree.child(node, detail++)) == d->value, "the value detail differs");
      if (!d->comment.empty()) {
        const std::string_view comment = tree.text(tree.child(node, detail++));
        require(comment == d->comment && comment.substr(0, 2) == "//", "the comment differs");
      }
      require(tree.childCount(node) == detail, "a declaration has extra details");
      // The parts are cut from the line: nothing is invented.
      const std::string_view line = lines[i];
      require(line.find(d->name) != std::string_view::npos, "a name is not part of its line");
      require(line.find(d->value) != std::string_view::npos, "a value is not part of its line");
      require(scan::cleanstring(d->name).size() == d->name.size() || !scan::ruleFor(kind).trimName,
              "a trimmed name keeps its blanks");
    }
    require(expected == tree.childCount(category), "an extra declaration was appended");
    // Every kind but bitmaps counts each node it appends.
    const auto counter = scan::ruleFor(kind).counter;
    require(!counter || static_cast<std::size_t>(counts.*counter) == expected,
            "a count differs from the nodes appended");
  }
}

// The export asks for a file's declarations kind by kind, each kind in the tree's order.
void checkScriptLines(const model::ProjectTree& tree, model::ProjectNode file,
                      const platform::LineList& lines) {
  search::ScriptLines script(lines);
  for (model::DeclarationKind kind : model::kAllDeclarationKinds) {
    const model::ProjectNode category = tree.categoryNode(file, kind);
    int last = 0;
    for (model::ProjectNode d = tree.firstChild(category); d.valid(); d = tree.nextSibling(d)) {
      const search::DeclarationPlace place = script.next(kind, tree.text(d));
      require(place.line > last && static_cast<std::size_t>(place.line) <= lines.size(),
              "a declaration is not found again after the one before it");
      const auto cut = scan::cutDeclaration(kind, lines[static_cast<std::size_t>(place.line - 1)]);
      require(cut && cut->name == tree.text(d), "a declaration's line does not cut to its name");
      last = place.line;
    }
  }
}

void checkDirectives(std::string_view text) {
  std::size_t at = 0;
  while (const auto directive = scan::nextInclude(text, at)) {
    require(directive->resume > at && directive->resume <= text.size(),
            "the directive search does not move forward");
    const std::string_view name = directive->name;
    require(name.data() >= text.data() && name.data() + name.size() <= text.data() + text.size(),
            "a directive's name lies outside the text");
    require(name.find_first_of(">\"") == std::string_view::npos,
            "a directive's name holds a delimiter");
    at = directive->resume;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const std::uint8_t options = input.byte();
  const std::string_view bytes = input.rest();

  const platform::LineList lines = platform::LineList::fromBytes(bytes);
  checkLines(bytes, lines);
  checkDirectives(lines.text());

  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.ignoreHeaderFunctions = (options & 1) != 0;
  fuzz::CountingPrompts prompts(true);
  platform::RealDisk disk;  // not touched: the lines are already read
  scan::ScanContext ctx{tree, state, settings, prompts, disk};

  const model::ProjectNode project = tree.addRoot("fuzz");
  const model::ProjectNode header = tree.addChild(project, "Header");
  const model::ProjectNode code = tree.addChild(project, "Code");
  tree.setSkeleton(project, header, code);
  const bool header_file = (options & 2) != 0;
  const std::string path = header_file ? "C:\\game\\fuzz.h" : "C:\\game\\fuzz.c";
  const model::ProjectNode file = tree.addFileNode(header_file ? header : code, "fuzz");
  scan::extractDeclarations(ctx, path, lines, file);

  checkDeclarations(tree, file, lines, !settings.ignoreHeaderFunctions || !header_file,
                    state.statistics);
  checkScriptLines(tree, file, lines);
  return 0;
}
