/*
 * Checks how one script line is cut into name, value and comment, and how the declarations of a
 * whole file land in the tree and the statistics. A table of single lines drives cutDeclaration;
 * markLine is held against a plain text search on random lines. The remaining tests write a file,
 * pass its lines or its path to the extractors, and read the result back from the category nodes
 * under the fixture's one file node. Names and values are compared with their blanks, since
 * several kinds keep them.
 */
#include "scan/extract.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/disk.h"
#include "platform/text.h"
#include "scan/scan_fixture.h"

namespace tarsel::scan {
namespace {

using model::DeclarationKind;
using K = DeclarationKind;

// Tabs stay even at the ends, and a text of nothing but blanks becomes empty.
TEST(Cleanstring, RemovesOnlyBlanksAtBothEnds) {
  EXPECT_EQ(cleanstring("  a b  "), "a b");
  EXPECT_EQ(cleanstring("   "), "");
  EXPECT_EQ(cleanstring(""), "");
  EXPECT_EQ(cleanstring("\tname\t"), "\tname\t");
}

// One line of a script, the kind looked for, and what it must give (nullopt: no declaration).
struct LineCase {
  K kind;
  std::string_view line;
  std::optional<Declaration> expected;
};

// GoogleTest finds this by the namespace of LineCase and uses it to show the line of a failing
// case; without it the parameter would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << "«" << c.line << "»"; }

class DeclarationLines : public ::testing::TestWithParam<LineCase> {};

// After the first check either both sides hold a declaration or neither does, so testing one of
// them covers both.
TEST_P(DeclarationLines, CutAsTheRulesSay) {
  const LineCase& c = GetParam();
  const auto got = cutDeclaration(c.kind, c.line);
  ASSERT_EQ(got.has_value(), c.expected.has_value());
  if (!got) return;
  EXPECT_EQ(got->name, c.expected->name);
  EXPECT_EQ(got->value, c.expected->value);
  EXPECT_EQ(got->comment, c.expected->comment);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeclarationLines,
    ::testing::Values(
        // The instructions' own examples.
        LineCase{K::Functions, "function testfunc() { //Comment", Declaration{"testfunc", "", "//Comment"}},
        LineCase{K::Actions, "action testaction() { //Comment", Declaration{"testaction", "", "//Comment"}},
        LineCase{K::Bitmaps, "BMAP* testbmp = { //Comment", Declaration{"testbmp", "", "//Comment"}},
        // Function and action names are not trimmed and end at the first "(" anywhere.
        LineCase{K::Functions, "function  move (var a)", Declaration{" move ", "", ""}},
        LineCase{K::Functions, "function init", Declaration{"", "", ""}},
        LineCase{K::Actions, "action walk", Declaration{"", "", ""}},
        LineCase{K::Functions, "function f // note (x)", Declaration{"f // note ", "", "// note (x)"}},
        // An "=" anywhere wins over the ";" before it.
        LineCase{K::Panels, "PANEL* p; // a = b", Declaration{"p; // a", "", "// a = b"}},
        LineCase{K::Panels, "PANEL* p", Declaration{"", "", ""}},
        LineCase{K::Panels, "PANEL*\tp", std::nullopt},
        LineCase{K::Panels, "PANEL* \tp = {", Declaration{"\tp", "", ""}},
        // Variables: the value between the first "=" and the first ";", not trimmed.
        LineCase{K::Variables, "var speed = 5; // units", Declaration{"speed", " 5", "// units"}},
        LineCase{K::Variables, "var a = 1, b = 2;", Declaration{"a", " 1, b = 2", ""}},
        LineCase{K::Variables, "var a, b;", Declaration{"a, b", "", ""}},
        LineCase{K::Variables, "var z = ;", Declaration{"z", " ", ""}},
        LineCase{K::Variables, "var z =;", Declaration{"z", "", ""}},
        LineCase{K::Variables, "var x; // a = b", Declaration{"x; // a", "", "// a = b"}},
        LineCase{K::Variables, "var f(var a) { return a; }", Declaration{"f(var a) { return a", "", ""}},
        LineCase{K::Variables, "var g(var a)", Declaration{"", "", ""}},
        LineCase{K::Variables, "var n = 3 // no semicolon", Declaration{"n", "", "// no semicolon"}},
        // Bitmaps: from the first quote to before the first ";"; without a quote, from the start.
        LineCase{K::Bitmaps, "BMAP* logo = \"logo.bmp\"; // title", Declaration{"logo", "\"logo.bmp\"", "// title"}},
        LineCase{K::Bitmaps, "BMAP* b = NULL;", Declaration{"b", "BMAP* b = NULL;", ""}},
        LineCase{K::Bitmaps, "BMAP* b = \"x.bmp\"", Declaration{"b", "", ""}},
        LineCase{K::Bitmaps, "BMAP* b; = \"x.bmp\"", Declaration{"b;", "", ""}},
        LineCase{K::Bitmaps, "BMAP* b;", Declaration{"b", "", ""}},
        // Strings: cut like bitmaps, then trimmed.
        LineCase{K::Strings, "STRING* greeting = \"Hello\";", Declaration{"greeting", "\"Hello\"", ""}},
        LineCase{K::Strings, "STRING* s = NULL;", Declaration{"s", "STRING* s = NULL;", ""}},
        LineCase{K::Strings, "STRING* s = \"x\"", Declaration{"s", "", ""}},
        LineCase{K::Strings, "STRING* s = str_create(\"abc\"); // made", Declaration{"s", "\"abc\")", "// made"}},
        LineCase{K::Strings, "STRING* u = \"http://x\"; // link", Declaration{"u", "\"http://x\"", "//x\"; // link"}},
        LineCase{K::Strings, "STRING* t = \"a \" ;", Declaration{"t", "\"a \"", ""}},
        LineCase{K::Texts, "TEXT* score_txt = { // the score", Declaration{"score_txt", "", "// the score"}},
        LineCase{K::Views, "VIEW* cam;", Declaration{"cam", "", ""}},
        // Not declarations: indented, other capitals, keyword without its blank, commented out.
        LineCase{K::Variables, " var a = 1;", std::nullopt},
        LineCase{K::Variables, "\tvar a = 1;", std::nullopt},
        LineCase{K::Variables, "Var a = 1;", std::nullopt},
        LineCase{K::Variables, "var\ta = 1;", std::nullopt},
        LineCase{K::Functions, "function", std::nullopt},
        LineCase{K::Functions, "// function f()", std::nullopt},
        LineCase{K::Texts, "TEXT * t;", std::nullopt}));

// A tree with one file node to extract into.
struct Fixture : ScanFixture {
  model::ProjectNode file;
  // Builds the least tree that extraction needs: project, header section, code section and one
  // file node with its eight categories, 12 nodes in all. The sections must exist before
  // setSkeleton is told of them.
  Fixture() {
    const auto project = tree.addRoot("p");
    const auto header = tree.addChild(project, "Header");
    const auto code = tree.addChild(project, "Code");
    tree.setSkeleton(project, header, code);
    file = tree.addFileNode(code, "f");
  }
  // The names come in tree order, so comparing them also checks that declarations keep the order
  // of the file.
  std::vector<std::string> names(K kind) {
    std::vector<std::string> out;
    const auto category = tree.categoryNode(file, kind);
    for (std::size_t i = 0; i < tree.childCount(category); ++i)
      out.emplace_back(tree.text(tree.child(category, i)));
    return out;
  }
};

// Thirteen lines holding eleven declarations: two functions, variables and bitmaps, and one of
// each other kind. The title and the indented function must give nothing. All lines but the last
// end in CRLF, so a carriage return left on a line would show up in the comments.
constexpr std::string_view kScript =
    "// title\r\n"
    "function main() { // starts\r\n"
    "action walk() { // walks\r\n"
    "PANEL* hud = { // hud\r\n"
    "var speed = 5; // units\r\n"
    "var bare;\r\n"
    "TEXT* t = { // text\r\n"
    "VIEW* v = { // view\r\n"
    "BMAP* logo = \"logo.bmp\"; // pic\r\n"
    "BMAP* b2;\r\n"
    "STRING* s = \"Hello\";\r\n"
    "  function indented() {\r\n"
    "function second() {\n";

TEST(MarkLine, FindsWhatTheTextSearchFinds) {
  // Lines of every length up to several steps of the search, made of the marks themselves so
  // that pairs of slashes fall on both sides of each step's end.
  std::mt19937 random(5);
  // The generator has a fixed seed, so every run tries the same 5000 lines and a failure can be
  // repeated.
  for (int round = 0; round < 5000; ++round) {
    std::string line;
    // Lengths run from 0 to 69. The index below runs to 8, one past the eight written characters,
    // so the literal's closing NUL is drawn too and lines may hold NUL bytes.
    const std::size_t length = random() % 70;
    while (line.size() < length) line += "=;(\"/x /"[random() % 9];
    using platform::pos;
    // The positions are given in the order of the members of LineMarks; a new mark needs its
    // search here as well.
    const LineMarks expected{pos("=", line), pos(";", line), pos("(", line), pos("\"", line),
                             pos("//", line)};
    ASSERT_EQ(markLine(line), expected) << line;
  }
}

TEST(ExtractDeclarations, OnePassFillsEveryCategoryAndCounts) {
  Fixture f;
  const std::string path = f.folder.write("main.c", kScript);
  extractDeclarations(f.ctx, path, f.disk.readLines(path), f.file);
  EXPECT_EQ(f.names(K::Functions), (std::vector<std::string>{"main", "second"}));
  EXPECT_EQ(f.names(K::Variables), (std::vector<std::string>{"speed", "bare"}));
  EXPECT_EQ(f.names(K::Bitmaps), (std::vector<std::string>{"logo", "b2"}));
  const auto speed = f.tree.child(f.tree.categoryNode(f.file, K::Variables), 0);
  // A declaration's children are its value, then its comment. The count is asserted first because
  // the next lines fetch both by index.
  ASSERT_EQ(f.tree.childCount(speed), 2u);
  EXPECT_EQ(f.tree.text(f.tree.child(speed, 0)), " 5");
  EXPECT_EQ(f.tree.text(f.tree.child(speed, 1)), "// units");
  const auto& s = f.state.statistics;
  EXPECT_EQ(s.functions, 2);
  EXPECT_EQ(s.actions, 1);
  EXPECT_EQ(s.panels, 1);
  EXPECT_EQ(s.variables, 2);
  EXPECT_EQ(s.texts, 1);
  EXPECT_EQ(s.views, 1);
  EXPECT_EQ(s.strings, 1);  // bitmaps are not counted
}

// The eight extractors each take the path and a category node, while the shared pass takes lines
// already read and the file node. Both fixtures start from the same tree and read the same file,
// the one in the folder of shared, so any difference comes from the extraction.
TEST(ExtractDeclarations, SharedReadingMatchesTheEightExtractorsOneByOne) {
  Fixture shared, single;
  const std::string path = shared.folder.write("main.c", kScript);
  extractDeclarations(shared.ctx, path, shared.disk.readLines(path), shared.file);
  auto cat = [&](K k) { return single.tree.categoryNode(single.file, k); };
  extractFunctions(single.ctx, path, cat(K::Functions));
  extractActions(single.ctx, path, cat(K::Actions));
  extractPanels(single.ctx, path, cat(K::Panels));
  extractVariables(single.ctx, path, cat(K::Variables));
  extractTexts(single.ctx, path, cat(K::Texts));
  extractViews(single.ctx, path, cat(K::Views));
  extractBitmaps(single.ctx, path, cat(K::Bitmaps));
  extractStrings(single.ctx, path, cat(K::Strings));
  // Asserted rather than expected, since the loop uses one tree's count to index both.
  ASSERT_EQ(shared.tree.nodeCount(), single.tree.nodeCount());
  for (std::size_t i = 0; i < shared.tree.nodeCount(); ++i)
    EXPECT_EQ(shared.tree.text(shared.tree.nodeAt(model::FlatIndex(i))),
              single.tree.text(single.tree.nodeAt(model::FlatIndex(i))));
  EXPECT_EQ(shared.state.statistics, single.state.statistics);
}

// The extension must be exactly .c: a.C loses its function like a.h does. Only functions are
// affected, so the variable in the same file is counted in every case.
TEST(ExtractDeclarations, FunctionsOfFilesOtherThanDotCAreIgnoredWhenAsked) {
  struct Case {
    std::string name;
    bool ignore;
    int functions;
  } cases[] = {{"a.c", true, 1}, {"a.h", true, 0}, {"a.C", true, 0}, {"a.wdl", true, 0},
               {"a.h", false, 1}, {"a.wdl", false, 1}};
  for (const auto& c : cases) {
    Fixture f;
    f.settings.ignoreHeaderFunctions = c.ignore;
    const std::string path = f.folder.write(c.name, "function f() {\nvar v;\n");
    extractDeclarations(f.ctx, path, f.disk.readLines(path), f.file);
    EXPECT_EQ(f.state.statistics.functions, c.functions) << c.name << " " << c.ignore;
    EXPECT_EQ(f.state.statistics.variables, 1) << c.name;
  }
}

TEST(ExtractDeclarations, LinesAfterANulAreNotRead) {
  Fixture f;
  // The length is given because a string built from the bare literal would end at the NUL. The 22
  // characters are 7 for the first line, 6 for "var b;", the NUL, a line end and 7 for the last
  // line. What stands before the NUL on its line still counts, so b is found and c is not.
  const std::string path =
      f.folder.write("main.c", std::string("var a;\nvar b;\0\nvar c;\n", 22));
  extractDeclarations(f.ctx, path, f.disk.readLines(path), f.file);
  EXPECT_EQ(f.names(K::Variables), (std::vector<std::string>{"a", "b"}));
}

TEST(ExtractDeclarations, AnUnreadableFileAddsNothing) {
  Fixture f;
  EXPECT_THROW(extractVariables(f.ctx, f.folder / "missing.c",
                                f.tree.categoryNode(f.file, K::Variables)),
               platform::FileError);
  // The 12 nodes are those the fixture's constructor made, so the failed reading left none behind.
  EXPECT_EQ(f.tree.nodeCount(), 12u);
}

}  // namespace
}  // namespace tarsel::scan
