// Compiled by tests/ui.cmake, never linked: a node's id must not pass for a place in the tree's
// flat order (the labels edited in the window once reached the preview as the wrong nodes so).
// Built with TARSEL_NODE_ID it must fail to compile; built without, it must compile.
#include <cstddef>

#include "model/project_tree.h"

tarsel::model::ProjectNode lookUp(const tarsel::model::ProjectTree& tree,
                                  tarsel::model::ProjectNode node, std::size_t place) {
#ifdef TARSEL_NODE_ID
  (void)place;
  return tree.nodeAt(node.id());
#else
  (void)node;
  return tree.nodeAt(tarsel::model::FlatIndex(place));
#endif
}
