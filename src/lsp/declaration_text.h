// How declarations read in the editor's answers: their kind in words, their comments without
// the slashes, and Markdown that shows what was written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "coverage/documented.h"
#include "model/declaration_kind.h"

namespace tarsel::lsp {

// "function" for functions: the kind as one declaration of it is called.
std::string singular(model::DeclarationKind kind);
// A comment as it reads: without its "//" and the blanks around it.
std::string_view commentText(std::string_view comment);
// Text shown as Markdown reads as it was written.
std::string markdownEscaped(std::string_view text);
// Where a declaration's name stands in its line: after the keyword, else (a name the keyword
// holds) at the start.
std::size_t nameStart(model::DeclarationKind kind, std::string_view line, std::string_view name);
// The hint on a declaration that coverage counts as undocumented, with coverage's reason.
std::string undocumentedMessage(model::DeclarationKind kind, std::string_view name,
                                coverage::Missing missing);
// Under a hover's comment that the site does not show, and why; empty when it shows it.
std::string notShownNote(model::DeclarationKind kind, coverage::Missing missing);

}  // namespace tarsel::lsp
