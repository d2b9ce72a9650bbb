// Hover: on an #include, where it leads or where it was looked for; on a name, each of its
// declarations.
#include "lsp/declaration_text.h"
#include "lsp/features.h"
#include "platform/path.h"

namespace tarsel::lsp {

namespace {

std::string includeText(FeatureContext& c, const std::string& path, const IncludeAt& include) {
  // The target is worked out from the including file's path, and its existence is asked of the
  // overlay, so an open buffer not yet saved counts as found.
  const std::string target = Projects::includedPath(path, include);
  const std::string directive = "`#include \"" + clientText(include.name) + "\"`";
  if (c.exists(target))
    return directive + " → " +
           markdownEscaped(c.projects.shownPath(target, c.projects.setupOf(path)));
  return directive + ": **not found**, looked in " +
         markdownEscaped(clientText(c.projects.spelling(std::string(platform::folderPart(path)))));
}

}  // namespace

std::optional<protocol::Hover> hover(FeatureContext& c, const protocol::PositionParams& params) {
  const std::optional<Asked> a = c.asked(params);
  if (!a) return std::nullopt;
  // Includes are tried before names: a line covered by one answers for the include wherever the
  // cursor stands on it, and the word under the cursor is not looked up.
  for (const IncludeAt& include : includesOf(a->text->lines)) {
    if (!include.covers(a->line)) continue;
    return protocol::Hover{includeText(c, a->path, include),
                           c.range(a->path, include.start, include.end)};
  }
  std::size_t start = 0;
  const std::string_view name = wordAt(a->lineText(), a->byte, start);
  if (name.empty()) return std::nullopt;
  ScannedProject& project = c.projects.projectOf(a->path);
  const std::vector<const IndexedDeclaration*> found = project.index.named(name);
  if (found.empty()) return std::nullopt;
  std::string value;
  // Every declaration of the name is shown, in the order the index returns them, with a rule
  // between two but none before the first.
  for (const IndexedDeclaration* d : found) {
    if (!value.empty()) value += "\n\n---\n\n";
    value += c.declarationText(*d, project);
  }
  // The range marks the word under the cursor, not the declaration: a name of 5 bytes starting at
  // byte 4 spans bytes 4 to 9.
  return protocol::Hover{value, c.range(a->path, {a->line, start}, {a->line, start + name.size()})};
}

}  // namespace tarsel::lsp
