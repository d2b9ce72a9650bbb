// When a declaration counts as documented: exactly when its file page shows a comment for it
// that holds something other than blanks and tabs. Two forms of the one rule: the declaration as
// the scan cuts it, and its node in the tree (whose labels the window lets the user edit).
#pragma once

#include <cstdint>
#include <string_view>

#include "model/declaration_kind.h"
#include "model/project_tree.h"
#include "scan/extract.h"

namespace tarsel::coverage {

// What keeps a declaration from counting as documented, Nothing when it does. A comment the page
// leaves out (a variable, bitmap or string without a value) is Value; a comment of blanks is
// Text.
enum class Missing : std::uint8_t { Nothing, Comment, Value, Text };
Missing whatIsMissing(model::DeclarationKind kind, const scan::Declaration& declaration);

bool isDocumented(model::DeclarationKind kind, const scan::Declaration& declaration);
bool isDocumented(const model::ProjectTree& tree, model::DeclarationKind kind,
                  model::ProjectNode declaration);

// Whether a comment detail, "//" and all, says anything once the page has dropped the slashes.
bool saysSomething(std::string_view commentDetail);

}  // namespace tarsel::coverage
