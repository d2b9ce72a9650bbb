/*
 * Turns the editor's positions into byte places and back, and builds the locations and Markdown
 * that features answer with. Each conversion takes the file's text from the documents, so columns
 * follow the open buffer where there is one. A missing text or a line past its end gives no place
 * in asked(), while the conversions towards the editor fall back to plain numbers.
 */
#include "lsp/feature_context.h"

#include "lsp/declaration_text.h"
#include "lsp/uri.h"

namespace tarsel::lsp {

std::optional<Asked> FeatureContext::asked(const protocol::PositionParams& params) {
  Asked a{params.path, documents.text(params.path), 0, 0};
  if (!a.text || params.position.line >= a.text->lines.size()) return std::nullopt;
  a.line = params.position.line;
  a.byte = byteOffset(a.text->lines[a.line], params.position.character, a.text->encoding,
                      server_.positionEncoding());
  return a;
}

protocol::Range FeatureContext::range(const std::string& path, BytePlace start, BytePlace end) {
  const TextSnapshot text = documents.text(path);
  const auto position = [&](BytePlace place) {
    // The byte offset itself serves as the column when the line cannot be read, so a range is
    // still returned.
    std::size_t column = place.byte;
    if (text && place.line < text->lines.size())
      column = clientColumn(text->lines[place.line], place.byte, text->encoding,
                            server_.positionEncoding());
    return ClientPosition{place.line, column};
  };
  return {position(start), position(end)};
}

protocol::Location FeatureContext::location(const std::string& path, BytePlace start,
                                            BytePlace end) {
  return {uriFromPath(projects.spelling(path)), range(path, start, end)};
}

protocol::Location FeatureContext::nameLocation(const IndexedDeclaration& d,
                                                const ScannedProject& project) {
  const std::string& path = project.index.files()[d.file].path;
  // Stays 0 when the text is gone or now shorter than the declaration's line; the range then
  // covers the name's length from the start of the line.
  std::size_t start = 0;
  if (const TextSnapshot text = documents.text(path); text && d.line < text->lines.size())
    start = nameStart(d.kind, text->lines[d.line], d.name);
  return location(path, {d.line, start}, {d.line, start + d.name.size()});
}

std::string FeatureContext::declarationText(const IndexedDeclaration& d, ScannedProject& project) {
  const std::string& path = project.index.files()[d.file].path;
  const TextSnapshot text = documents.text(path);
  const std::string_view line =
      text && d.line < text->lines.size() ? text->lines[d.line] : std::string_view();
  std::string out = "**" + singular(d.kind) + "** `" + clientText(d.shown) + "`\n\n```\n" +
                    clientText(line) + "\n```\n";
  if (const std::string_view comment = commentText(d.comment); !comment.empty()) {
    out += "\n" + markdownEscaped(clientText(comment)) + "\n";
    // The note is added only under a comment that has text.
    if (const std::string note = notShownNote(d.kind, d.missing); !note.empty())
      out += "\n" + note + "\n";
  }
  out += "\n" + markdownEscaped(projects.shownPath(path, project.setup)) + ":" +
         std::to_string(d.line + 1);
  return out;
}

}  // namespace tarsel::lsp
