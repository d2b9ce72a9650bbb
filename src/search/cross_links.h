// Names in comments that link to their declarations: a name written as `name()` or between
// backticks links to the one declaration of the project that has it, when it has a page. A name
// that several declarations have stays text and is noted, so that the export can say where they
// are; one whose declaration has no page stays text silently. Only text outside markup is
// looked at, and never the inside of a link the comment makes itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tarsel::search {

class CrossLinks {
 public:
  // A declaration of the project; `page` and `anchor` are "" when it has no page. The texts must
  // outlive this object.
  void add(std::string_view name, std::string_view page, std::string_view anchor);

  // The comment `text` of a page that lies `toRoot` below the export folder, with its links put
  // in: false when nothing was linked (then `out` is left unspecified), true when `out` holds it.
  bool link(std::string_view text, std::string_view toRoot, std::string& out);

  // The names that were met in comments but that several declarations have, first met first.
  const std::vector<std::string_view>& ambiguousNames() const { return ambiguous_; }

 private:
  struct Target {
    std::size_t count = 0;
    std::string_view page, anchor;  // of the first declaration with the name
  };
  // What a name met in a comment links to: nothing unless exactly one declaration has it.
  const Target* linkable(std::string_view name);

  std::unordered_map<std::string_view, Target> targets_;
  std::vector<std::string_view> ambiguous_;
  std::unordered_set<std::string_view> ambiguousSeen_;
};

}  // namespace tarsel::search
