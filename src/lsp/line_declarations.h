// The declarations of one file's text cut by the scan's rules, for the answers about that file
// alone (its outline and its hints), which need no scan of the project.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "coverage/documented.h"
#include "lsp/script_project.h"
#include "model/project_tree.h"
#include "platform/line_list.h"

namespace tarsel::lsp {

struct LineDeclaration {
  model::DeclarationKind kind;
  std::size_t line;
  std::string_view name;     // as code writes it
  std::string_view shown;    // as the pages show it
  std::string_view comment;  // without its "//"
  std::size_t start;         // of the name in its line
  coverage::Missing missing;
};

// The file's declarations by the scan's rules (a header's functions left out unless the set-up
// asks for them); their texts live in `store`.
std::vector<LineDeclaration> declarationsIn(model::ProjectTree& store, const std::string& path,
                                            const platform::LineList& lines,
                                            const ProjectSetup& setup);

}  // namespace tarsel::lsp
