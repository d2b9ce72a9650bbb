// Where the declarations of one script stand. The tree keeps no lines, so a script with a page is
// read once more at the export and cut as the scan cut it: each declaration's line, and whether
// it ends in ';' (a prototype, when a definition of the same kind and name exists).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/declaration_kind.h"
#include "model/project_tree.h"
#include "platform/line_list.h"

namespace tarsel::search {

struct DeclarationPlace {
  int line = 0;                  // from 1; 0 when the script does not hold it (changed since)
  bool endsInSemicolon = false;  // the line's code, before its comment, ends in ';'
};

class ScriptLines {
 public:
  // `store` holds the cut texts while the lines are looked at; it is cleared first, so that one
  // serves every script of an export.
  ScriptLines(const platform::LineList& lines, model::ProjectTree& store);
  // The next declaration of this kind and name in the script, in line order: the first call for
  // a name gives its first declaration, the second its second, as the tree holds them.
  DeclarationPlace next(model::DeclarationKind kind, std::string_view name);

 private:
  struct Found {
    std::vector<DeclarationPlace> places;
    std::size_t taken = 0;
  };
  std::unordered_map<std::string, Found> found_;  // by the kind's number, then the name
  std::string key_;
};

}  // namespace tarsel::search
