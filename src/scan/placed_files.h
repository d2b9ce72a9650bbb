// Told of each file node as soon as it stands in the tree complete: its eight categories and all
// its declarations. A report written while the scan runs takes each file from here, and may take
// it out of the tree again once its lines are out (ProjectTree::dropLastChild), so that a project
// whose tree has millions of nodes never holds them all.
#pragma once

#include "model/project_tree.h"

namespace tarsel::scan {

class PlacedFiles {
 public:
  virtual ~PlacedFiles() = default;
  // The main file, the .wdl file, or an included ".c" or ".h" file, found or not; the node is
  // the last child of its section and everything appended since lies below it.
  virtual void filePlaced(model::ProjectNode fileNode) = 0;
};

}  // namespace tarsel::scan
