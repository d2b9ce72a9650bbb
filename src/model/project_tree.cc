#include "model/project_tree.h"

#include <stdexcept>
#include <string>

namespace tarsel::model {

void ProjectTree::clear() {
  nodes_.clear();
  texts_.clear();
  projectNode_ = headerSection_ = codeSection_ = ProjectNode();
  lastIndex_ = 0;
  lastNode_ = ProjectNode();
}

const ProjectTree::Node& ProjectTree::at(ProjectNode node) const {
  if (!node.valid() || node.id() >= nodes_.size())
    throw std::logic_error("ProjectTree: no node " + std::to_string(node.id()));
  return nodes_[node.id()];
}

ProjectTree::Node& ProjectTree::at(ProjectNode node) {
  return const_cast<Node&>(static_cast<const ProjectTree&>(*this).at(node));
}

std::uint64_t ProjectTree::store(std::string_view text) {
  if (text.size() > UINT32_MAX) throw std::length_error("ProjectTree: node text too long");
  const std::uint64_t start = texts_.size();
  if (text.data() >= texts_.data() && text.data() < texts_.data() + texts_.size())
    texts_.append(std::string(text));  // a text of this tree: appending may move it
  else
    texts_.append(text);
  return start;
}

ProjectNode ProjectTree::append(std::uint32_t parent, std::string_view text) {
  if (nodes_.size() >= kNone - 1) throw std::length_error("ProjectTree: too many nodes");
  const auto id = static_cast<std::uint32_t>(nodes_.size());
  Node node;
  node.textStart = store(text);
  node.textSize = static_cast<std::uint32_t>(text.size());
  node.parent = parent;
  if (parent != kNone) {
    Node& p = nodes_[parent];
    node.level = static_cast<std::uint8_t>(p.level + 1);
    if (p.lastChild == kNone)
      p.firstChild = id;
    else
      nodes_[p.lastChild].nextSibling = id;
    p.lastChild = id;
    ++p.childCount;
  } else if (!nodes_.empty()) {
    // A second root follows the last root among the roots.
    std::uint32_t root = 0;
    while (nodes_[root].nextSibling != kNone) root = nodes_[root].nextSibling;
    nodes_[root].nextSibling = id;
  }
  nodes_.push_back(node);
  lastNode_ = ProjectNode();  // the flat order may have changed
  return ProjectNode(id);
}

ProjectNode ProjectTree::addRoot(std::string_view text) { return append(kNone, text); }

ProjectNode ProjectTree::addChild(ProjectNode parent, std::string_view text) {
  at(parent);
  return append(parent.id(), text);
}

ProjectNode ProjectTree::addFileNode(ProjectNode section, std::string_view fileName) {
  const ProjectNode file = addChild(section, fileName);
  for (std::string_view name : kCategoryNames) append(file.id(), name);
  return file;
}

ProjectNode ProjectTree::categoryNode(ProjectNode fileNode, DeclarationKind kind) const {
  return child(fileNode, indexOf(kind));
}

ProjectNode ProjectTree::child(ProjectNode node, std::size_t index) const {
  const Node& n = at(node);
  if (index >= n.childCount)
    throw std::logic_error("ProjectTree: no child " + std::to_string(index));
  std::uint32_t c = n.firstChild;
  for (std::size_t i = 0; i < index; ++i) c = nodes_[c].nextSibling;
  return ProjectNode(c);
}

ProjectNode ProjectTree::next(ProjectNode node) const {
  const Node* n = &at(node);
  if (n->firstChild != kNone) return ProjectNode(n->firstChild);
  for (;;) {
    if (n->nextSibling != kNone) return ProjectNode(n->nextSibling);
    if (n->parent == kNone) return ProjectNode();
    n = &nodes_[n->parent];
  }
}

ProjectNode ProjectTree::nodeAt(std::size_t index) const {
  if (index >= nodes_.size())
    throw std::logic_error("ProjectTree: no node at flat index " + std::to_string(index));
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
  Node& n = at(node);
  n.textStart = start;
  n.textSize = static_cast<std::uint32_t>(text.size());
}

void ProjectTree::expandAll(ProjectNode node) {
  const int base = level(node);
  for (ProjectNode n = node; n.valid() && (n == node || level(n) > base); n = next(n))
    at(n).expanded = true;
}

void ProjectTree::setSkeleton(ProjectNode project, ProjectNode header, ProjectNode code) {
  projectNode_ = project;
  headerSection_ = header;
  codeSection_ = code;
}

}  // namespace tarsel::model
