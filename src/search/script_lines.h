// Where the declarations of one script stand. The tree keeps no lines, so a script with a page is
// read once more at the export and cut as the scan cut it: each declaration's line, and whether
// it ends in ';' (a prototype, when a definition of the same kind and name exists).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/declaration_kind.h"
#include "platform/line_list.h"

namespace tarsel::search {

struct DeclarationPlace {
  int line = 0;                  // from 1; 0 when the script does not hold it (changed since)
  bool endsInSemicolon = false;  // the line's code, before its comment, ends in ';'
};

class ScriptLines {
 public:
  // The lines must outlive this object.
  explicit ScriptLines(const platform::LineList& lines) : lines_(lines) {}
  // The next declaration of this kind and name in the script. The tree holds a file's
  // declarations of one kind in line order, so asked in that order each kind's lines are gone
  // through once.
  DeclarationPlace next(model::DeclarationKind kind, std::string_view name);

 private:
  const platform::LineList& lines_;
  std::array<std::size_t, model::kDeclarationKindCount> after_{};  // each kind's next line
};

}  // namespace tarsel::search
