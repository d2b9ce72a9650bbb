#include "coverage/documented.h"

#include <gtest/gtest.h>

#include "coverage/coverage_fixture.h"
#include "export/export_site.h"
#include "platform/line_list.h"
#include "platform/text.h"

namespace tarsel::coverage {
namespace {

using model::DeclarationKind;

// Each row is a whole main file; its last declaration, on the line given (from 1), is the one
// judged, and any before it are documented.
struct Row {
  const char* what;
  std::string file;
  DeclarationKind kind;
  std::size_t line;
  bool documented;
};

const Row kRows[] = {
    {"a function with its comment", "function walk() { // walks\n", DeclarationKind::Functions, 1,
     true},
    {"a comment right after the brace", "function walk() {//walks\n", DeclarationKind::Functions, 1,
     true},
    {"no comment", "function walk() {\n", DeclarationKind::Functions, 1, false},
    {"slashes with nothing after them", "function walk() { //\n", DeclarationKind::Functions, 1,
     false},
    {"slashes with blanks and tabs only", "function walk() { // \t \t\n",
     DeclarationKind::Functions, 1, false},
    {"the comment on the line above", "// walks\nfunction walk() {\n", DeclarationKind::Functions,
     2, false},
    {"three slashes", "function walk() { ///\n", DeclarationKind::Functions, 1, true},
    {"an action", "action fly() { // flies\n", DeclarationKind::Actions, 1, true},
    {"an action without", "action fly() {\n", DeclarationKind::Actions, 1, false},
    {"a panel", "PANEL* hud = { // the heads-up display\n", DeclarationKind::Panels, 1, true},
    {"a panel with a blank comment", "PANEL* hud = { //  \n", DeclarationKind::Panels, 1, false},
    {"a variable", "var speed = 5; // units a frame\n", DeclarationKind::Variables, 1, true},
    {"a variable without", "var speed = 5;\n", DeclarationKind::Variables, 1, false},
    // The page shows a variable's comment only after its value: without one it shows none.
    {"a variable without a value", "var speed; // units a frame\n", DeclarationKind::Variables, 1,
     false},
    {"a text", "TEXT* hello = { // the greeting\n", DeclarationKind::Texts, 1, true},
    {"a view", "VIEW* camera = { // follows the player\n", DeclarationKind::Views, 1, true},
    {"a bitmap", "BMAP* logo = \"logo.pcx\"; // the title picture\n", DeclarationKind::Bitmaps, 1,
     true},
    {"a bitmap without", "BMAP* logo = \"logo.pcx\";\n", DeclarationKind::Bitmaps, 1, false},
    {"a bitmap without a value", "BMAP* logo; // later\n", DeclarationKind::Bitmaps, 1, false},
    {"a string", "STRING* name = \"Hero\"; // shown on the map\n", DeclarationKind::Strings, 1,
     true},
    {"a string without", "STRING* name = \"Hero\";\n", DeclarationKind::Strings, 1, false},
    // "//" inside a quoted text starts the comment detail, on the page as here.
    {"slashes in a quoted text", "STRING* site = \"http://example.org\";\n",
     DeclarationKind::Strings, 1, true},
    {"slashes ending a quoted text", "STRING* path = \"a//\";\n", DeclarationKind::Strings, 1,
     true},
    {"a later line of a longer file", "// title\n\nvar a = 1; // one\nvar b = 2;\n",
     DeclarationKind::Variables, 4, false},
};

// Whether the exported page of main.c shows a comment that says something for the declaration
// whose heading is the last one on the page.
bool pageShowsComment(CoverageFixture& f) {
  f.write("templates/doc.css", "");
  f.folder.makeFolder("templates/img");
  f.folder.makeFolder("site");
  tarsel::site::ExportContext ctx{f.tree,    f.settings, f.state.searchFolders,
                                  f.prompts, f.disk,     f.folder / "templates/"};
  EXPECT_EQ(tarsel::site::exportInto(ctx, f.folder / "site"),
            tarsel::site::ExportOutcome::Completed);
  const platform::LineList lines = f.disk.readLines(f.folder / "site/main.c.html");
  std::size_t at = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (platform::startsWith(lines[i], "<h3>")) at = i;
  bool shown = false;
  for (std::size_t i = at + 1; i < lines.size() && lines[i] != "<br>"; ++i) {
    std::string_view line = lines[i];
    if (!platform::startsWith(line, "<p>") || platform::startsWith(line, "<p>Initial value: ") ||
        platform::startsWith(line, "<p>Image file: "))
      continue;
    line = line.substr(3, line.size() - 7);  // between <p> and </p>
    shown = shown || line.find_first_not_of(" \t") != std::string_view::npos;
  }
  return shown;
}

TEST(Documented, DeclarationLines) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    CoverageFixture f;
    f.write("main.c", row.file);
    const CoverageResult r = f.run("main.c");
    ASSERT_EQ(r.files.size(), 1u);
    const Tally& tally = r.kinds[model::indexOf(row.kind)];
    EXPECT_EQ(tally.total - tally.documented, row.documented ? 0 : 1);
    EXPECT_EQ(r.total, tally);

    const model::ProjectNode category =
        f.tree.categoryNode(f.tree.child(f.tree.codeSection(), 0), row.kind);
    const model::ProjectNode last = f.tree.child(category, f.tree.childCount(category) - 1);
    std::vector<Undocumented> expected;
    if (!row.documented) expected.push_back({row.line, row.kind, std::string(f.tree.text(last))});
    EXPECT_EQ(r.files[0].undocumented, expected);
    // The tree form of the rule, which the window uses, says the same of the scanned node.
    EXPECT_EQ(isDocumented(f.tree, row.kind, last), row.documented);
    // And the page agrees.
    EXPECT_EQ(pageShowsComment(f), row.documented);
  }
}

// The window lets a label be edited; the page then shows the edited text, and so does the rule.
TEST(Documented, TheTreeFormFollowsEditedLabels) {
  CoverageFixture f;
  f.write("main.c", "function walk() { // walks\nvar speed = 5; // units\n");
  f.run("main.c");
  const model::ProjectNode file = f.tree.child(f.tree.codeSection(), 0);
  const model::ProjectNode walk =
      f.tree.firstChild(f.tree.categoryNode(file, DeclarationKind::Functions));
  const model::ProjectNode speed =
      f.tree.firstChild(f.tree.categoryNode(file, DeclarationKind::Variables));
  f.tree.setText(f.tree.firstChild(walk), "//\t");
  f.tree.setText(f.tree.nextSibling(f.tree.firstChild(speed)), "//");
  EXPECT_FALSE(isDocumented(f.tree, DeclarationKind::Functions, walk));
  EXPECT_FALSE(isDocumented(f.tree, DeclarationKind::Variables, speed));
  f.tree.setText(f.tree.firstChild(walk), "xxnow it says something");
  EXPECT_TRUE(isDocumented(f.tree, DeclarationKind::Functions, walk));
}

}  // namespace
}  // namespace tarsel::coverage
