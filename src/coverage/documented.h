// When a declaration counts as documented: exactly when its file page shows a comment for it
// that holds something other than blanks and tabs. Two forms of the one rule: the declaration as
// the scan cuts it, and its node in the tree (whose labels the window lets the user edit).
#pragma once

#include <string_view>

#include "model/declaration_kind.h"
#include "model/project_tree.h"
#include "scan/extract.h"

namespace tarsel::coverage {

bool isDocumented(model::DeclarationKind kind, const scan::Declaration& declaration);
bool isDocumented(const model::ProjectTree& tree, model::DeclarationKind kind,
                  model::ProjectNode declaration);

// Whether a comment detail, "//" and all, says anything once the page has dropped the slashes.
bool saysSomething(std::string_view commentDetail);

}  // namespace tarsel::coverage
