/*
 * Builds and walks a tree whose nodes link to each other by 32-bit ids instead of pointers.
 * Additions end in append(), which fills the next slot, links it behind the parent's last child
 * and points it at text that store() has already placed. next() follows those links in flat order,
 * and nodeAt() and expandAll() step with it. Adding or dropping nodes resets the place nodeAt()
 * remembers, and clear() empties the tree but keeps some memory for refilling.
 */
#include "model/project_tree.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarsel::model {

void ProjectTree::clear() {
  // The first blocks stay for the next scan, which then fills memory that is already there.
  if (nodeBlocks_.size() > 1) nodeBlocks_.resize(1);
  nodeCapacity_ = nodeBlocks_.empty() ? 0 : kFirstNodes;
  nodeCount_ = 0;
  // The block being filled moves to index 0 and the others are released. textBase_ and
  // textCapacity_ are not set again, so they must still describe that block after the move.
  if (textBlock_ != SIZE_MAX) {
    platform::LargeBlock shared = std::move(textBlocks_[textBlock_]);
    textBlocks_.clear();
    textBlocks_.push_back(std::move(shared));
    textBlock_ = 0;
  } else {
    textBlocks_.clear();
  }
  textUsed_ = 0;
  // New texts will overwrite the stored category names, so addFileNode() has to store them again.
  categoryTextsStored_ = false;
  projectNode_ = headerSection_ = codeSection_ = ProjectNode();
  lastIndex_ = 0;
  lastNode_ = ProjectNode();
}

void ProjectTree::throwNoNode(ProjectNode node) {
  throw std::logic_error("ProjectTree: no node " + std::to_string(node.id()));
}

std::uint64_t ProjectTree::store(std::string_view text) {
  // Place 0 can also belong to a real text; textAt() tells the empty one by its size.
  if (text.empty()) return 0;
  if (text.size() <= textCapacity_ - textUsed_) {
    // The common case: a short text that fits in the block being filled.
    std::memcpy(textBase_ + textUsed_, text.data(), text.size());
    // Block 1, offset 5 gives 2097152 + 5 = 2097157; textAt() splits it again by shift and mask.
    const std::uint64_t start =
        (static_cast<std::uint64_t>(textBlock_) << kTextOffsetBits) | textUsed_;
    textUsed_ += text.size();
    return start;
  }
  if (text.size() > UINT32_MAX) throw std::length_error("ProjectTree: node text too long");
  // Blocks never move, so a text copied from this tree stays valid while it is copied.
  if (text.size() > kOwnTextBlock) {
    textBlocks_.emplace_back(text.size());  // a long text gets a block of its own
    std::memcpy(textBlocks_.back().data(), text.data(), text.size());
    // The offset is 0. textBlock_ stays as it was, so short texts go on filling their earlier
    // block.
    return static_cast<std::uint64_t>(textBlocks_.size() - 1) << kTextOffsetBits;
  }
  textBlocks_.emplace_back(textBlock_ == SIZE_MAX ? kFirstTextBlock : platform::kLargeBlockSize);
  textBlock_ = textBlocks_.size() - 1;
  textBase_ = textBlocks_.back().data();
  textCapacity_ = textBlocks_.back().size();
  textUsed_ = 0;
  // Recurses only once: a text that gets here has at most 16 KiB, and the new block was requested
  // with 64 KiB or more.
  return store(text);
}

TreeText ProjectTree::storeText(std::string_view text) {
  const std::uint64_t start = store(text);
  return TreeText(start, static_cast<std::uint32_t>(text.size()));
}

ProjectNode ProjectTree::append(std::uint32_t parent, TreeText text) {
  // Ids must stay below kNone, which marks a missing link.
  if (nodeCount_ >= kNone - 1) throw std::length_error("ProjectTree: too many nodes");
  const auto id = static_cast<std::uint32_t>(nodeCount_);
  if (nodeCount_ == nodeCapacity_) {
    // The first block takes 2048 nodes and later ones 65536 (2 MiB / 32 bytes). slot() counts on
    // the same split: id 2048 is entry 0 of block 1.
    nodeBlocks_.emplace_back((nodeBlocks_.empty() ? kFirstNodes : kNodesPerBlock) * sizeof(Node));
    nodeCapacity_ += nodeBlocks_.size() == 1 ? kFirstNodes : kNodesPerBlock;
  }
  // Constructing the node anew wipes links left in the slot by a cleared or dropped node.
  Node* node = new (&slot(id)) Node;
  node->textStart = text.start_;
  node->textSize = text.size_;
  node->parent = parent;
  if (parent != kNone) {
    Node& p = slot(parent);
    node->level = p.level + 1;
    if (p.lastChild == kNone)
      p.firstChild = id;
    else
      slot(p.lastChild).nextSibling = id;
    p.lastChild = id;
    ++p.childCount;
  } else if (nodeCount_ > 0) {
    // A second root follows the last root among the roots.
    std::uint32_t root = 0;
    while (slot(root).nextSibling != kNone) root = slot(root).nextSibling;
    slot(root).nextSibling = id;
  }
  ++nodeCount_;
  lastNode_ = ProjectNode();  // the flat order may have changed
  return ProjectNode(id);
}

ProjectNode ProjectTree::addRoot(std::string_view text) {
  return append(kNone, text);
}

ProjectNode ProjectTree::addChild(ProjectNode parent, std::string_view text) {
  // append() uses the parent's id unchecked, so a bad handle has to throw here, before any text is
  // stored.
  at(parent);
  return append(parent.id(), text);
}

ProjectNode ProjectTree::addChild(ProjectNode parent, TreeText text) {
  at(parent);
  return append(parent.id(), text);
}

ProjectNode ProjectTree::addFileNode(ProjectNode section, std::string_view fileName) {
  const ProjectNode file = addChild(section, fileName);
  if (!categoryTextsStored_) {
    for (std::size_t i = 0; i < kCategoryNames.size(); ++i)
      categoryTexts_[i] = storeText(kCategoryNames[i]);
    categoryTextsStored_ = true;
  }
  // categoryNode() finds a category by its position, so these must be the file node's first
  // children.
  for (const TreeText name : categoryTexts_) append(file.id(), name);
  return file;
}

void ProjectTree::dropLastChild(ProjectNode parent) {
  Node& p = at(parent);
  const std::uint32_t child = p.lastChild;
  if (child == kNone) throw std::logic_error("ProjectTree: no child to drop");
  // The last node appended must lie below the child (or be it).
  for (std::uint32_t up = static_cast<std::uint32_t>(nodeCount_ - 1); up != child;
       up = slot(up).parent) {
    // A parent's id is lower than its children's, so a climb that passes below the child cannot
    // meet it any more. With child 10, a last node 13 under node 4 goes 13, 4 and throws.
    if (up == kNone || up < child)
      throw std::logic_error("ProjectTree: nodes were appended after the child to drop");
  }
  if (p.firstChild == child) {
    p.firstChild = p.lastChild = kNone;
  } else {
    std::uint32_t before = p.firstChild;
    while (slot(before).nextSibling != child) before = slot(before).nextSibling;
    slot(before).nextSibling = kNone;
    p.lastChild = before;
  }
  --p.childCount;
  // Ids from the child on are given out again, so handles to dropped nodes must not be used
  // afterwards. Their texts stay in the store until clear().
  nodeCount_ = child;
  lastNode_ = ProjectNode();
}

ProjectNode ProjectTree::categoryNode(ProjectNode fileNode, DeclarationKind kind) const {
  return child(fileNode, indexOf(kind));
}

ProjectNode ProjectTree::child(ProjectNode node, std::size_t index) const {
  const Node& n = at(node);
  if (index >= n.childCount)
    throw std::logic_error("ProjectTree: no child " + std::to_string(index));
  std::uint32_t c = n.firstChild;
  for (std::size_t i = 0; i < index; ++i) c = slot(c).nextSibling;
  return ProjectNode(c);
}

ProjectNode ProjectTree::next(ProjectNode node) const {
  const Node* n = &at(node);
  if (n->firstChild != kNone) return ProjectNode(n->firstChild);
  for (;;) {
    // With no child to enter, the walk climbs until a node has a next sibling; a root without one
    // ends it.
    if (n->nextSibling != kNone) return ProjectNode(n->nextSibling);
    if (n->parent == kNone) return ProjectNode();
    n = &slot(n->parent);
  }
}

ProjectNode ProjectTree::nodeAt(FlatIndex place) const {
  const std::size_t index = place.value();
  if (index >= nodeCount_)
    throw std::logic_error("ProjectTree: no node at flat index " + std::to_string(index));
  // Only an earlier index restarts at node 0, the first root. After index 5, asking for 8 takes
  // three steps, and asking for 3 then takes three from the start.
  if (!lastNode_.valid() || index < lastIndex_) {
    lastIndex_ = 0;
    lastNode_ = ProjectNode(0);
  }
  while (lastIndex_ < index) {
    lastNode_ = next(lastNode_);
    ++lastIndex_;
  }
  return lastNode_;
}

void ProjectTree::setText(ProjectNode node, std::string_view text) {
  // The old text stays in the store unused; edits are rare and small.
  const std::uint64_t start = store(text);
  // Only this node is pointed at the new text; others that share the old TreeText keep it.
  Node& n = at(node);
  n.textStart = start;
  n.textSize = static_cast<std::uint32_t>(text.size());
}

void ProjectTree::expandAll(ProjectNode node) {
  const int base = level(node);
  if (node.id() == 0 && slot(0).nextSibling == kNone) {
    // The only root holds every node: one sweep through storage instead of a walk.
    for (std::uint32_t id = 0; id < nodeCount_; ++id) slot(id).expanded = true;
    return;
  }
  // Flat order puts everything below the node right after it, so the first later node at its level
  // or above ends the walk.
  for (ProjectNode n = node; n.valid() && (n == node || level(n) > base); n = next(n))
    at(n).expanded = true;
}

void ProjectTree::setSkeleton(ProjectNode project, ProjectNode header, ProjectNode code) {
  projectNode_ = project;
  headerSection_ = header;
  codeSection_ = code;
}

}  // namespace tarsel::model
