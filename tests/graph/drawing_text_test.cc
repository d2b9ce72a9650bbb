/*
 * Checks that a drawing survives being written as text and read back, and that damaged text is
 * refused. One small sample drawing feeds both tests: the first compares it before and after, the
 * second changes its text in one place at a time and expects a given message for each.
 */
#include "graph/drawing_text.h"

#include <gtest/gtest.h>

namespace tarsel::graph {
namespace {

Drawing sample() {
  Drawing drawing;
  drawing.clusters = {{"cluster_0", "inc", -1}, {"cluster_1", "in\nner:1 ", 0}};
  drawing.nodes = {{"f0", "main.c", "main.c", "main.c.html", "file", -1, true},
                   {"f1", "", "inc/a", "", "file", 1, false},
                   {"m1", "+3 more", "+3 more", "", "more", -1, false}};
  // The length is passed because the label holds a zero byte after the a, where a plain C string
  // would end.
  drawing.nodes[1].label = std::string("a\0b:7 \xE9", 7);
  drawing.edges = {{0, 1, false, 0}, {1, 0, true, 0}, {1, 2, false, 4000000000u}};
  return drawing;
}

TEST(DrawingText, ReadsBackWhatItWroteWhateverTheBytes) {
  const Drawing drawing = sample();
  const std::string text = drawingText(drawing);
  Drawing read;
  std::string problem;
  ASSERT_TRUE(readDrawingText(text, read, problem)) << problem;
  EXPECT_EQ(drawingText(read), text);
  // Two equal texts would not show a field that the writer leaves out, so some fields are compared
  // directly as well.
  EXPECT_EQ(read.nodes[1].label, drawing.nodes[1].label);
  EXPECT_EQ(read.clusters[1].parent, 0);
  EXPECT_EQ(read.edges[2].count, 4000000000u);
  EXPECT_TRUE(read.nodes[0].root);
  EXPECT_TRUE(read.edges[1].cycle);
  Drawing empty;
  ASSERT_TRUE(readDrawingText(drawingText({}), empty, problem)) << problem;
}

TEST(DrawingText, RefusesWhatItDidNotWrite) {
  const std::string text = drawingText(sample());
  // The text looked for has to occur: on npos, replace throws std::out_of_range, so no case can
  // silently test the unchanged text.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string out = text;
    out.replace(out.find(from), from.size(), to);
    return out;
  };
  // In "inc/a0:4:file1 " the empty page is "0:", the class "4:file" and the cluster 1. There are
  // only clusters 0 and 1, so a 2 there is refused.
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  } cases[] = {
      {"empty", "", "the text is not a drawing"},
      {"another format", replaced("tarsel-drawing 1", "tarsel-drawing 2"),
       "the text is not a drawing"},
      {"cut short", text.substr(0, text.size() - 3), "a number was expected"},
      {"a byte more", text + "0 ", "bytes follow the drawing"},
      {"a text longer than what is left", replaced("6:main.c", "99999:main.c"),
       "a text runs past the end"},
      {"an edge to no node", replaced("1 2 0 4000000000 ", "1 3 0 4000000000 "),
       "a number was expected"},
      {"a cluster inside a later one", replaced("ner:1 0 ", "ner:1 1 "), "a number was expected"},
      {"a node in no cluster there is", replaced("inc/a0:4:file1 ", "inc/a0:4:file2 "),
       "a number was expected"},
      {"a number written otherwise", replaced("file-1 1 ", "file-0 1 "), "a number was expected"},
      {"a length written otherwise", replaced("2:f0", "02:f0"), "a text was expected"},
      {"a count past the text", replaced("tarsel-drawing 1\n2 ", "tarsel-drawing 1\n99999 "),
       "a number was expected"},
  };
  for (const Case& c : cases) {
    Drawing drawing;
    std::string problem;
    EXPECT_FALSE(readDrawingText(c.text, drawing, problem)) << c.name;
    EXPECT_EQ(problem, c.problem) << c.name;
  }
}

}  // namespace
}  // namespace tarsel::graph
