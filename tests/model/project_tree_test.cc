/*
 * Builds small project trees and checks their shape by turning them into "level:text" entries, so
 * that a whole tree compares as one list. Skeleton supplies three starting nodes, tests hang files
 * and declarations below them, and flat() reads the result back by index through nodeAt. The
 * callback walks are held against that list, so both ways of reading a tree must agree. The last
 * test covers the settings, which derive the main folder from the main file and switch exports by
 * declaration kind.
 */
#include "model/project_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/settings.h"

namespace tarsel::model {
namespace {

// The skeleton of a scan: project, Header, Code, and the given files.
struct Skeleton {
  ProjectTree tree;
  ProjectNode project, header, code;
  // Leaves three nodes at flat indices 0 main, 1 Header and 2 Code, the base that the counts below
  // start from.
  Skeleton() {
    project = tree.addRoot("main");
    header = tree.addChild(project, "Header");
    code = tree.addChild(project, "Code");
    tree.setSkeleton(project, header, code);
  }
};

// Reads by index instead of through a callback, which makes the result an independent check on the
// walks. Levels count from 0 at a root, so a file under Code shows as "2:main.c".
std::vector<std::string> flat(const ProjectTree& tree) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < tree.nodeCount(); ++i) {
    const ProjectNode n = tree.nodeAt(FlatIndex(i));
    out.push_back(std::to_string(tree.level(n)) + ":" + std::string(tree.text(n)));
  }
  return out;
}

TEST(ProjectTree, EmptyTreeHasNoNodes) {
  ProjectTree tree;
  EXPECT_EQ(tree.nodeCount(), 0u);
  EXPECT_FALSE(tree.projectNode());
  EXPECT_THROW(tree.nodeAt(0), std::logic_error);
}

TEST(ProjectTree, MainFileAloneGivesTwelveNodes) {
  Skeleton s;
  const ProjectNode file = s.tree.addFileNode(s.code, "main.c");
  // A file node brings eight category nodes with it, so the count is 3 for the skeleton + 1 + 8 =
  // 12.
  EXPECT_EQ(s.tree.nodeCount(), 12u);
  EXPECT_EQ(flat(s.tree),
            (std::vector<std::string>{"0:main", "1:Header", "1:Code", "2:main.c", "3:Functions",
                                      "3:Actions", "3:Panels", "3:Variables", "3:Texts", "3:Views",
                                      "3:Bitmaps", "3:Strings"}));
  EXPECT_EQ(s.tree.text(s.tree.categoryNode(file, DeclarationKind::Bitmaps)), "Bitmaps");
  EXPECT_FALSE(s.tree.next(s.tree.nodeAt(11)));
}

TEST(ProjectTree, FlatOrderPutsHeadersBeforeCodeWhateverTheAppendOrder) {
  Skeleton s;
  const ProjectNode mainFile = s.tree.addFileNode(s.code, "main.c");
  const ProjectNode decl =
      s.tree.addChild(s.tree.categoryNode(mainFile, DeclarationKind::Variables), "speed");
  s.tree.addChild(decl, " 5");
  s.tree.addChild(decl, "// units");
  // The header file is added last but belongs before Code. The two files bring 9 nodes each, the
  // skeleton 3 and the declaration 3, which makes 24.
  s.tree.addFileNode(s.header, "util.h");
  const auto order = flat(s.tree);
  ASSERT_EQ(order.size(), 24u);
  EXPECT_EQ(order[2], "2:util.h");
  // util.h takes index 2 and its categories 3 to 10, which puts Code at 11. After main.c at 12
  // come Functions, Actions, Panels and Variables at 13 to 16, so speed lands at 17.
  EXPECT_EQ(order[11], "1:Code");
  EXPECT_EQ(order[12], "2:main.c");
  EXPECT_EQ(order[17], "4:speed");
  EXPECT_EQ(order[18], "5: 5");
  EXPECT_EQ(order[19], "5:// units");
  // From a Strings category, next leads on out of the file's subtree.
  EXPECT_EQ(s.tree.text(s.tree.next(s.tree.nodeAt(10))), "Code");
}

TEST(ProjectTree, TheFlatWalkVisitsTheNodesInFlatOrder) {
  auto walked = [](const ProjectTree& tree) {
    std::vector<std::string> out;
    tree.forEachInFlatOrder([&](int level, std::string_view text) {
      out.push_back(std::to_string(level) + ":" + std::string(text));
    });
    return out;
  };
  ProjectTree empty;
  EXPECT_TRUE(walked(empty).empty());
  // Files placed after their declarations, empty texts, and a second root.
  Skeleton s;
  const ProjectNode mainFile = s.tree.addFileNode(s.code, "main.c");
  const ProjectNode decl =
      s.tree.addChild(s.tree.categoryNode(mainFile, DeclarationKind::Actions), "");
  s.tree.addChild(decl, "// deep");
  s.tree.addFileNode(s.header, "util.h");
  const ProjectNode other = s.tree.addRoot("other");
  s.tree.addChild(other, "leaf");
  EXPECT_EQ(walked(s.tree), flat(s.tree));
  EXPECT_EQ(walked(s.tree).back(), "1:leaf");
}

TEST(ProjectTree, TheWalkBelowANodeStopsAtTheEndOfItsNodes) {
  // The start node itself is part of the walk, and levels are counted from the root, not from the
  // start node: a declaration begins with 4.
  auto below = [](const ProjectTree& tree, ProjectNode node) {
    std::vector<std::string> out;
    tree.forEachBelow(node, [&](int level, std::string_view text) {
      out.push_back(std::to_string(level) + ":" + std::string(text));
    });
    return out;
  };
  Skeleton s;
  const ProjectNode util = s.tree.addFileNode(s.header, "util.h");
  const ProjectNode main = s.tree.addFileNode(s.code, "main.c");
  const ProjectNode decl = s.tree.addChild(s.tree.categoryNode(util, DeclarationKind::Views), "v");
  s.tree.addChild(decl, "// seen");
  EXPECT_EQ(below(s.tree, decl), (std::vector<std::string>{"4:v", "5:// seen"}));
  EXPECT_EQ(below(s.tree, util),
            (std::vector<std::string>{"2:util.h", "3:Functions", "3:Actions", "3:Panels",
                                      "3:Variables", "3:Texts", "3:Views", "4:v", "5:// seen",
                                      "3:Bitmaps", "3:Strings"}));
  EXPECT_EQ(below(s.tree, s.tree.categoryNode(main, DeclarationKind::Strings)),
            (std::vector<std::string>{"3:Strings"}));  // the last node of the tree
  EXPECT_EQ(below(s.tree, s.project), flat(s.tree));
  EXPECT_THROW(below(s.tree, ProjectNode(999)), std::logic_error);
}

TEST(ProjectTree, TheLastChildIsDroppedWithEverythingBelowIt) {
  struct Case {
    std::string_view name;
    int filesBefore;  // header files placed before the one dropped
  };
  for (const Case& c : {Case{"the only child", 0}, Case{"the last of three", 2}}) {
    SCOPED_TRACE(c.name);
    Skeleton s;
    for (int i = 0; i < c.filesBefore; ++i) s.tree.addFileNode(s.header, "h" + std::to_string(i));
    const auto before = flat(s.tree);
    const ProjectNode file = s.tree.addFileNode(s.header, "gone.h");
    // The file, its eight categories and this text below one of them make 10 nodes, which the drop
    // has to take out together.
    s.tree.addChild(s.tree.categoryNode(file, DeclarationKind::Texts), "t");
    s.tree.dropLastChild(s.header);
    EXPECT_EQ(flat(s.tree), before);
    EXPECT_EQ(s.tree.childCount(s.header), static_cast<std::size_t>(c.filesBefore));
    // The room is used again, and the links hold.
    s.tree.addFileNode(s.header, "next.h");
    EXPECT_EQ(s.tree.childCount(s.header), static_cast<std::size_t>(c.filesBefore + 1));
    EXPECT_EQ(s.tree.text(s.tree.child(s.header, c.filesBefore)), "next.h");
    EXPECT_EQ(flat(s.tree).size(), before.size() + 9);
  }
  // A child with nodes appended after it elsewhere, or none at all, is a logic error.
  Skeleton s;
  s.tree.addFileNode(s.header, "a.h");
  s.tree.addFileNode(s.code, "main.c");
  const auto before = flat(s.tree);
  // The nodes of main.c were added after those of a.h, so the last child of Header is no longer at
  // the end of what was appended.
  EXPECT_THROW(s.tree.dropLastChild(s.header), std::logic_error);
  EXPECT_THROW(s.tree.dropLastChild(s.tree.child(s.tree.child(s.header, 0), 0)), std::logic_error);
  EXPECT_EQ(flat(s.tree), before);
}

TEST(ProjectTree, NodeAtWalksForwardAndBack) {
  Skeleton s;
  for (int i = 0; i < 5; ++i) s.tree.addFileNode(s.code, "f" + std::to_string(i) + ".c");
  const std::size_t n = s.tree.nodeCount();
  std::vector<ProjectNode> forward;
  for (std::size_t i = 0; i < n; ++i) forward.push_back(s.tree.nodeAt(FlatIndex(i)));
  // Going down after going up shows that an answer does not depend on the index asked before. The
  // condition compares before it decrements, so index 0 is still visited and the unsigned counter
  // ends the loop in time.
  for (std::size_t i = n; i-- > 0;) EXPECT_EQ(s.tree.nodeAt(FlatIndex(i)), forward[i]);
  EXPECT_EQ(s.tree.nodeAt(FlatIndex(n - 1)), s.tree.nodeAt(FlatIndex(n - 1)));
  EXPECT_THROW(s.tree.nodeAt(FlatIndex(n)), std::logic_error);
}

TEST(ProjectTree, ChildAccessAndBounds) {
  Skeleton s;
  const ProjectNode file = s.tree.addFileNode(s.header, "a.h");
  EXPECT_EQ(s.tree.childCount(file), 8u);
  EXPECT_TRUE(s.tree.hasChildren(file));
  EXPECT_EQ(s.tree.text(s.tree.child(file, 7)), "Strings");
  EXPECT_EQ(s.tree.text(s.tree.firstChild(file)), "Functions");
  EXPECT_THROW(s.tree.child(file, 8), std::logic_error);
  EXPECT_FALSE(s.tree.firstChild(s.tree.child(file, 0)));
}

TEST(ProjectTree, SetTextReplacesOnlyThatNode) {
  Skeleton s;
  const ProjectNode a = s.tree.addFileNode(s.code, "a.c");
  const ProjectNode b = s.tree.addFileNode(s.code, "b.c");
  s.tree.setText(a, "renamed.c");
  s.tree.setText(b, s.tree.text(a));  // a text of the tree itself
  EXPECT_EQ(s.tree.text(a), "renamed.c");
  EXPECT_EQ(s.tree.text(b), "renamed.c");
  EXPECT_EQ(s.tree.text(s.code), "Code");
}

TEST(ProjectTree, ExpandAllAndClear) {
  Skeleton s;
  s.tree.addFileNode(s.code, "main.c");
  s.tree.expandAll(s.project);
  for (std::size_t i = 0; i < s.tree.nodeCount(); ++i)
    EXPECT_TRUE(s.tree.expanded(s.tree.nodeAt(FlatIndex(i))));
  s.tree.clear();
  EXPECT_EQ(s.tree.nodeCount(), 0u);
  // Clearing also drops the remembered skeleton, so no handle to an old node is given out.
  EXPECT_FALSE(s.tree.codeSection());
}

TEST(ProjectTree, LargeTreesKeepEveryTextAndLinkAcrossStorageBlocks) {
  // Enough nodes and text to fill several storage blocks, texts of every length up to one that
  // is larger than a block, texts copied from the tree itself, and the same again after clear().
  ProjectTree tree;
  const std::string huge(3u << 20, 'h');
  for (int round = 0; round < 2; ++round) {
    tree.clear();
    const ProjectNode root = tree.addRoot("root");
    std::vector<ProjectNode> nodes;
    for (int i = 0; i < 150000; ++i) {
      // Every third node goes under the root and the others under the node halfway along the list,
      // which gives deep chains as well as a wide level. At i = 149999 the list holds 149999
      // nodes, so the parent is nodes[74999].
      const ProjectNode parent = nodes.empty() || i % 3 == 0 ? root : nodes[nodes.size() / 2];
      std::string text = std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x');
      if (i == 70000) text = huge;
      nodes.push_back(tree.addChild(parent, text));
      // Runs for i = 1, 1001 and so on up to 149001, 150 times, and copies the text of the node
      // before. At i = 70001 that is the huge text.
      if (i % 1000 == 1) tree.addChild(nodes.back(), tree.text(nodes[nodes.size() - 2]));
    }
    ASSERT_EQ(tree.nodeCount(), 1u + 150000u + 150u);
    for (int i = 0; i < 150000; i += 997) {
      const std::string want =
          i == 70000 ? huge
                     : std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x');
      EXPECT_EQ(tree.text(nodes[static_cast<std::size_t>(i)]), want) << i;
    }
    // The stride of 997 goes from 69790 to 70787 and so passes over index 70000, which is why the
    // huge text is checked by itself.
    EXPECT_EQ(tree.text(nodes[70000]), huge);
    EXPECT_EQ(tree.text(tree.firstChild(nodes[1001])), tree.text(nodes[1000]));
    EXPECT_EQ(tree.parent(nodes[149999]), nodes[74999]);
    EXPECT_EQ(tree.level(nodes[149999]), tree.level(nodes[74999]) + 1);
    // 149998 and 149999 both halve to 74999 and neither is a multiple of 3, so they are neighbours
    // under one parent.
    EXPECT_EQ(tree.nextSibling(nodes[149998]), nodes[149999]);
  }
}

TEST(DocumentationSettings, DefaultsAndMainFolder) {
  DocumentationSettings settings;
  EXPECT_EQ(settings.mainFile, "C:\\");
  EXPECT_EQ(settings.mainFolder(), "C:\\");
  // The folder is the text up to and including the last backslash, slash or colon, and is empty
  // when there is none. "D:main.c" therefore gives "D:" with no separator added.
  struct Case {
    const char* mainFile;
    const char* folder;
  } cases[] = {{"C:\\games\\demo\\main.c", "C:\\games\\demo\\"},
               {"/home/me/game/main.c", "/home/me/game/"},
               {"main.c", ""},
               {"D:main.c", "D:"}};
  for (const auto& c : cases) {
    settings.mainFile = c.mainFile;
    EXPECT_EQ(settings.mainFolder(), c.folder);
  }
  EXPECT_TRUE(settings.exports(DeclarationKind::Strings));
  // The switch by kind and the named field are the same setting, so a change through one is seen
  // through the other.
  settings.setExports(DeclarationKind::Views, false);
  EXPECT_FALSE(settings.exportViews);
  EXPECT_FALSE(settings.showBitmaps);
}

}  // namespace
}  // namespace tarsel::model
