// The ordered tree of everything a scan finds: project, section, file, category, declaration and
// detail nodes (levels 0 to 5). Nodes are numbered in the order they were added, which is the
// order of a walk through the tree ("flat order") only until a node is added before one added
// earlier (a header placed after the code files): a node's id and its flat index are two things.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/declaration_kind.h"
#include "platform/large_block.h"

namespace tarsel::model {

// A handle to a node of one ProjectTree; valid until the tree's next clear().
class ProjectNode {
 public:
  constexpr ProjectNode() = default;
  constexpr explicit ProjectNode(std::uint32_t id) : id_(id) {}
  constexpr bool valid() const { return id_ != kNone; }
  constexpr explicit operator bool() const { return valid(); }
  constexpr std::uint32_t id() const { return id_; }
  friend constexpr bool operator==(ProjectNode, ProjectNode) = default;

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  std::uint32_t id_ = kNone;
};

// A place in a tree's flat order, as nodeAt() takes it. A place written as a constant converts
// on its own (nodeAt(0)); one worked out at run time is named as such (nodeAt(FlatIndex(i))), so
// that a node's id cannot pass for it.
class FlatIndex {
 public:
  consteval FlatIndex(int index) : index_(static_cast<std::size_t>(index)) {
    if (index < 0) throw "a flat index is never negative";
  }
  template <std::unsigned_integral Index>
  constexpr explicit FlatIndex(Index index) : index_(index) {}
  constexpr std::size_t value() const { return index_; }

 private:
  std::size_t index_;
};

// A text kept in one ProjectTree's store, to be given to more nodes than one without being
// stored again; valid until the tree's next clear().
class TreeText {
 public:
  constexpr TreeText() = default;
  constexpr bool empty() const { return size_ == 0; }

 private:
  friend class ProjectTree;
  constexpr TreeText(std::uint64_t start, std::uint32_t size) : start_(start), size_(size) {}
  std::uint64_t start_ = 0;
  std::uint32_t size_ = 0;
};

// Nodes live in arrays and their texts in byte stores, so that a project of millions of lines
// costs a few bytes per node rather than an allocation each.
class ProjectTree {
 public:
  void clear();
  ProjectNode addRoot(std::string_view text);
  ProjectNode addChild(ProjectNode parent, std::string_view text);
  // Texts that many nodes show (the declarations of a file met under several paths) are stored
  // once and given to each of those nodes.
  TreeText storeText(std::string_view text);
  std::string_view text(TreeText text) const { return textAt(text.start_, text.size_); }
  ProjectNode addChild(ProjectNode parent, TreeText text);
  // The file node with its eight category nodes, in DeclarationKind order.
  ProjectNode addFileNode(ProjectNode section, std::string_view fileName);
  ProjectNode categoryNode(ProjectNode fileNode, DeclarationKind kind) const;
  // Takes out the parent's last child with everything below it, which must be the nodes appended
  // last: a report written while the scan runs lets go of each file once its lines are out.
  // Costs a walk through the parent's children, unless the child was its only one.
  void dropLastChild(ProjectNode parent);

  std::size_t nodeCount() const { return nodeCount_; }
  // The node at a flat index; the last index asked and the one after it cost constant time, any
  // other a walk from the first node.
  ProjectNode nodeAt(FlatIndex place) const;
  int level(ProjectNode node) const { return at(node).level; }
  ProjectNode parent(ProjectNode node) const { return ProjectNode(at(node).parent); }
  ProjectNode firstChild(ProjectNode node) const { return ProjectNode(at(node).firstChild); }
  ProjectNode nextSibling(ProjectNode node) const { return ProjectNode(at(node).nextSibling); }
  // The next node in flat order; none after the last.
  ProjectNode next(ProjectNode node) const;
  // Calls visit(level, text) for every node in flat order: the walk that a report of the whole
  // tree takes, without a look-up per node.
  template <typename Visit>
  void forEachInFlatOrder(Visit&& visit) const;
  // The same for `node` and the nodes below it.
  template <typename Visit>
  void forEachBelow(ProjectNode node, Visit&& visit) const;
  std::size_t childCount(ProjectNode node) const { return at(node).childCount; }
  ProjectNode child(ProjectNode node, std::size_t index) const;
  bool hasChildren(ProjectNode node) const { return at(node).childCount > 0; }

  std::string_view text(ProjectNode node) const { return textOf(at(node)); }
  void setText(ProjectNode node, std::string_view text);

  bool expanded(ProjectNode node) const { return at(node).expanded != 0; }
  void expandAll(ProjectNode node);

  ProjectNode projectNode() const { return projectNode_; }
  ProjectNode headerSection() const { return headerSection_; }
  ProjectNode codeSection() const { return codeSection_; }
  void setSkeleton(ProjectNode project, ProjectNode header, ProjectNode code);

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;
  // 32 bytes: the level and the expanded flag share a word with the text's place in the store.
  struct Node {
    std::uint64_t textStart : 55 = 0;
    std::uint64_t level : 8 = 0;
    std::uint64_t expanded : 1 = 0;
    std::uint32_t textSize = 0;
    std::uint32_t parent = kNone;
    std::uint32_t firstChild = kNone;
    std::uint32_t lastChild = kNone;
    std::uint32_t nextSibling = kNone;
    std::uint32_t childCount = 0;
  };
  // The first block is small, so that a small tree costs little; the others are large.
  static constexpr std::size_t kFirstNodes = 2048;
  static constexpr std::size_t kNodesPerBlock = platform::kLargeBlockSize / sizeof(Node);
  static constexpr std::size_t kFirstTextBlock = 64 * 1024;
  static constexpr std::size_t kOwnTextBlock = 16 * 1024;  // a longer text gets its own block
  static constexpr int kTextOffsetBits = 21;  // a place in the store: block, then offset
  static_assert(platform::kLargeBlockSize == std::size_t{1} << kTextOffsetBits);

  // The node behind a handle; a handle this tree did not give out is a logic_error.
  const Node& at(ProjectNode node) const {
    if (!node.valid() || node.id() >= nodeCount_) throwNoNode(node);
    return slot(node.id());
  }
  Node& at(ProjectNode node) { return const_cast<Node&>(std::as_const(*this).at(node)); }
  [[noreturn]] static void throwNoNode(ProjectNode node);
  std::string_view textOf(const Node& n) const { return textAt(n.textStart, n.textSize); }
  std::string_view textAt(std::uint64_t start, std::uint32_t size) const {
    if (size == 0) return {};
    const platform::LargeBlock& block = textBlocks_[start >> kTextOffsetBits];
    return std::string_view(block.data() + (start & (platform::kLargeBlockSize - 1)), size);
  }
  Node& slot(std::uint32_t id) const {
    if (id < kFirstNodes) return reinterpret_cast<Node*>(nodeBlocks_[0].data())[id];
    const std::size_t rest = id - kFirstNodes;
    return reinterpret_cast<Node*>(
        nodeBlocks_[1 + rest / kNodesPerBlock].data())[rest % kNodesPerBlock];
  }
  ProjectNode append(std::uint32_t parent, std::string_view text) {
    return append(parent, storeText(text));
  }
  ProjectNode append(std::uint32_t parent, TreeText text);
  // Visits `id` and the nodes after it in flat order, up to the end of `top`'s nodes (kNone: of
  // the tree).
  template <typename Visit>
  void walk(std::uint32_t id, std::uint32_t top, Visit& visit) const;
  std::uint64_t store(std::string_view text);

  // Nodes and texts live in large blocks that are filled in turn and never move, so growing the
  // tree copies nothing and touches each byte of memory once.
  std::vector<platform::LargeBlock> nodeBlocks_;
  std::size_t nodeCount_ = 0;
  std::size_t nodeCapacity_ = 0;  // nodes the blocks hold
  std::vector<platform::LargeBlock> textBlocks_;
  std::size_t textBlock_ = SIZE_MAX;  // the block that short texts are added to
  char* textBase_ = nullptr;          // its bytes
  std::size_t textCapacity_ = 0;      // its size
  std::size_t textUsed_ = 0;          // bytes used in it
  // The names of the category nodes, stored once for all file nodes.
  std::array<TreeText, kDeclarationKindCount> categoryTexts_{};
  bool categoryTextsStored_ = false;
  ProjectNode projectNode_, headerSection_, codeSection_;
  // The last node nodeAt() answered, so that walking the flat order costs constant time a step.
  mutable std::size_t lastIndex_ = 0;
  mutable ProjectNode lastNode_;
};

template <typename Visit>
void ProjectTree::forEachInFlatOrder(Visit&& visit) const {
  if (nodeCount_ > 0) walk(0, kNone, visit);
}

template <typename Visit>
void ProjectTree::forEachBelow(ProjectNode node, Visit&& visit) const {
  at(node);
  walk(node.id(), node.id(), visit);
}

template <typename Visit>
void ProjectTree::walk(std::uint32_t id, std::uint32_t top, Visit& visit) const {
  for (;;) {
    const Node& n = slot(id);
    visit(static_cast<int>(n.level), textOf(n));
    if (n.firstChild != kNone) {
      id = n.firstChild;
      continue;
    }
    const Node* up = &n;
    std::uint32_t upId = id;
    while (upId != top && up->nextSibling == kNone) {
      if (up->parent == kNone) return;
      upId = up->parent;
      up = &slot(upId);
    }
    if (upId == top) return;
    id = up->nextSibling;
  }
}

}  // namespace tarsel::model
