#include "ui/flat_order.h"

#include <climits>
#include <stdexcept>

#include "ui/sliced.h"

namespace tarsel::ui {

using model::ProjectNode;

FlatOrder FlatOrder::of(const model::ProjectTree& tree, scan::Progress* progress) {
  const auto turn = [progress](std::uint32_t id) { turnAt(id, progress); };
  // A view's rows are counted in ints.
  if (tree.nodeCount() > INT_MAX) throw std::length_error("The tree has too many nodes to show.");
  const auto count = static_cast<std::uint32_t>(tree.nodeCount());
  FlatOrder order;
  order.nodes = filledInSlices<std::uint32_t>(count, 1, progress);
  order.places = filledInSlices<std::uint32_t>(count, 0, progress);
  // A node's parent has a smaller id, its first child and next sibling larger ones, so passes in
  // id order, through the tree's storage front to back, give every node's place (a walk in flat
  // order would jump about in it). First the sizes of the subtrees, kept in `nodes` until the
  // places are known.
  std::vector<std::uint32_t>& size = order.nodes;
  for (std::uint32_t id = count; id-- > 1;) {
    turn(id);
    if (const ProjectNode up = tree.parent(ProjectNode(id)); up.valid()) size[up.id()] += size[id];
  }
  if (count > 0) order.places[0] = 0;
  for (std::uint32_t id = 0; id < count; ++id) {
    turn(id);
    const ProjectNode node(id);
    if (const ProjectNode child = tree.firstChild(node); child.valid())
      order.places[child.id()] = order.places[id] + 1;
    if (const ProjectNode next = tree.nextSibling(node); next.valid())
      order.places[next.id()] = order.places[id] + size[id];
  }
  for (std::uint32_t id = 0; id < count; ++id) {
    turn(id);
    order.nodes[order.places[id]] = id;
  }
  return order;
}

}  // namespace tarsel::ui
