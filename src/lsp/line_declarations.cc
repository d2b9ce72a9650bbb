/*
 * Cuts one file's lines into declarations and derives what an outline or a hint needs from each:
 * the name, the shown text, the comment and where the name starts. The names and comments are
 * views of texts in the store, so the store must outlive the returned list.
 */
#include "lsp/line_declarations.h"

#include "lsp/declaration_text.h"
#include "lsp/script_text.h"
#include "platform/path.h"
#include "scan/extract.h"

namespace tarsel::lsp {

std::vector<LineDeclaration> declarationsIn(model::ProjectTree& store, const std::string& path,
                                            const platform::LineList& lines,
                                            const ProjectSetup& setup) {
  // The scan's rule: functions of a file that is no ".c" are left out unless asked for.
  const bool functions = !setup.ignoreHeaderFunctions || platform::extension(path) == ".c";
  std::vector<LineDeclaration> found;
  for (const scan::CutDeclaration& c : scan::cutDeclarations(store, lines)) {
    if (c.kind == model::DeclarationKind::Functions && !functions) continue;
    const std::string_view shown = scan::cleanstring(store.text(c.name));
    const std::string_view name = identifierOf(shown);
    // A declaration whose shown name yields no identifier is dropped, as nothing could refer to it
    // by name.
    if (name.empty()) continue;
    // The raw comment goes to the check for missing parts, while the entry itself keeps the
    // stripped one.
    const std::string_view comment = store.text(c.comment);
    found.push_back({c.kind, c.line, name, shown, commentText(comment),
                     nameStart(c.kind, lines[c.line], name),
                     coverage::whatIsMissing(c.kind, {shown, store.text(c.value), comment})});
  }
  return found;
}

}  // namespace tarsel::lsp
