// `tarseldoc scan --format json`: the model's fields on small fixtures, its errors, -o FILE, and
// that the text report stays as it was. The schema check and the jq line run in
// cli.scan_json_schema (tests/cli/scan_json_schema.py).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_process.h"
#include "support/temp_folder.h"

namespace tarsel::cli {
namespace {

using nlohmann::json;
using tarsel::testing::runProcess;
using tarsel::testing::TempFolder;

// Runs a JSON scan that is expected to succeed and returns the parsed model. An empty `main` adds
// no file argument, for runs where a --config file names it. A wrong exit code is recorded without
// stopping, and output that is not JSON then makes json::parse throw, which also fails the calling
// test.
json scanJson(const std::string& main, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"scan", "--format", "json"};
  if (!main.empty()) args.push_back(main);
  args.insert(args.end(), more.begin(), more.end());
  const auto r = runProcess(TARSELDOC_EXE, args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return json::parse(r.out);
}

// The entry of `list` whose `field` is `value`; null when there is none.
json entryWith(const json& list, const std::string& field, const json& value) {
  // The first match wins, and the comparison is exact, so "main" and "Main" are different entries.
  // Each entry looked at must have `field`, because reading through a const json does not add a
  // missing key.
  for (const json& entry : list)
    if (entry[field] == value) return entry;
  return nullptr;
}

// The fixture covers the rules for `documented`: a function needs a comment, slow has a comment
// but no value, and the comment of logo holds only blanks, so the last two count as undocumented.
// Anchors must differ even when case is ignored, hence fn-Main-2 after fn-main.
TEST(ScanJson, DeclarationsCarryTheirFileLineCommentValueAndAnchor) {
  TempFolder t;
  t.write("game.c",
          "// The game\r\n// second line\r\n#include \"util.h\"\r\n"
          "function main() { // starts it\r\nfunction Main() { // a twin ignoring case\r\n"
          "function bare() {\r\n");
  t.write("util.h",
          "var speed = 5; // units\nvar slow; // no value: not documented\n"
          "BMAP* logo = \"logo.png\"; //   \n");
  const json m = scanJson(t / "game.c");
  EXPECT_EQ(m["schema"], 1);
  EXPECT_EQ(m["program"]["name"], "tarseldoc");
  const json expected = json::parse(R"([
    {"kind": "functions", "name": "main", "line": 4, "comment": "// starts it", "value": null,
     "documented": true, "anchor": "fn-main"},
    {"kind": "functions", "name": "Main", "line": 5, "comment": "// a twin ignoring case",
     "value": null, "documented": true, "anchor": "fn-Main-2"},
    {"kind": "functions", "name": "bare", "line": 6, "comment": null, "value": null,
     "documented": false, "anchor": "fn-bare"},
    {"kind": "variables", "name": "speed", "line": 1, "comment": "// units", "value": " 5",
     "documented": true, "anchor": "var-speed"},
    {"kind": "variables", "name": "slow", "line": 2, "comment": "// no value: not documented",
     "value": null, "documented": false, "anchor": "var-slow"},
    {"kind": "bitmaps", "name": "logo", "line": 3, "comment": "//   ", "value": "\"logo.png\"",
     "documented": false, "anchor": "bitmap-logo"}
  ])");
  // The loop below looks up expected names only, so an extra declaration would go unnoticed
  // without this check on the size.
  ASSERT_EQ(m["declarations"].size(), expected.size()) << m["declarations"].dump(1);
  for (const json& want : expected) {
    json got = entryWith(m["declarations"], "name", want["name"]);
    SCOPED_TRACE(want["name"].get<std::string>());
    // The path depends on the temporary folder and cannot stand in the fixed JSON above. It is
    // checked here, then erased from the copy so that the remaining fields can be compared as a
    // whole.
    EXPECT_EQ(got["file"], t / (got["kind"] == "functions" ? "game.c" : "util.h"));
    got.erase("file");
    EXPECT_EQ(got, want);
  }
  const json game = entryWith(m["files"], "name", "game.c");
  // The title lines lose their slashes and the carriage return but keep the blank after the
  // slashes.
  EXPECT_EQ(game["title"], json::parse(R"([" The game", " second line"])"));
  EXPECT_EQ(game["lines"], 6);
  EXPECT_EQ(game["page"], "game.c.html");
  EXPECT_EQ(game["section"], "code");
  // Within a file entry this field is a number, while the top-level field of the same name is the
  // list itself.
  EXPECT_EQ(game["declarations"], 3);
  EXPECT_EQ(m["counts"]["functions"], 3);
  EXPECT_EQ(m["counts"]["variables"], 2);
  // 6 lines of game.c and 3 of util.h.
  EXPECT_EQ(m["counts"]["lines"], 9);
  // Of the 6 declarations, main, Main and speed are documented: 3 / 6 gives 50 percent.
  EXPECT_EQ(m["coverage"]["total"], 6);
  EXPECT_EQ(m["coverage"]["documented"], 3);
  EXPECT_EQ(m["coverage"]["percent"], 50.0);
}

// An anchor needs a page to point into. The header in lib lies beside the main file's folder game,
// not below it, so it is scanned but has neither page nor anchor.
TEST(ScanJson, AFileOutsideTheMainFolderOrAKindThePagesHideHasNoAnchor) {
  TempFolder t;
  t.write("game/main.c", "#include \"..\\lib\\util.h\"\nvar here = 1; // on a page\n");
  t.write("lib/util.h", "var there = 2; // no page\n");
  const json m = scanJson(t / "game/main.c");
  EXPECT_EQ(entryWith(m["declarations"], "name", "here")["anchor"], "var-here");
  EXPECT_EQ(entryWith(m["declarations"], "name", "there")["anchor"], nullptr);
  EXPECT_EQ(entryWith(m["files"], "name", "util.h")["page"], nullptr);
  t.write("game/tarseldoc.toml", "main = \"main.c\"\n[pages]\nvariables = false\n");
  // No main file is passed here; the config names it as main.c, next to the config itself.
  const json hidden = scanJson("", {"--config", t / "game/tarseldoc.toml"});
  EXPECT_EQ(entryWith(hidden["declarations"], "name", "here")["anchor"], nullptr);
  // Switching variables off removes just that kind; the other seven stay, in this order.
  EXPECT_EQ(hidden["project"]["settings"]["pages"],
            json::parse(R"(["functions", "actions", "panels", "texts", "views", "bitmaps",
                            "strings"])"));
}

// Includes are listed depth first, and a file counts as met by its path as written, letter case
// included. So .\A.h and .\a.h are both read again although a.h was, and the second chain stops
// only when .\b.h comes up a second time.
TEST(ScanJson, IncludesMissingFilesCyclesAndOneFileUnderTwoPaths) {
  TempFolder t;
  t.write("main.c",
          "// main\n#include \"a.h\"\n\n#include \".\\A.h\"\n#include <gone.h>\n"
          "function f() { // f\n");
  t.write("a.h", "#include \"b.h\"\nvar x = 1; // x\n");
  t.write("b.h", "#include \"a.h\"\n");
  const json m = scanJson(t / "main.c");
  const json includes = json::parse(R"([
    {"from": "main.c", "line": 2, "written": "a.h", "path": "a.h", "result": "read"},
    {"from": "a.h", "line": 1, "written": "b.h", "path": "b.h", "result": "read"},
    {"from": "b.h", "line": 1, "written": "a.h", "path": "a.h", "result": "already_met"},
    {"from": "main.c", "line": 4, "written": ".\\A.h", "path": ".\\A.h", "result": "read"},
    {"from": ".\\A.h", "line": 1, "written": "b.h", "path": ".\\b.h", "result": "read"},
    {"from": ".\\b.h", "line": 1, "written": "a.h", "path": ".\\a.h", "result": "read"},
    {"from": ".\\a.h", "line": 1, "written": "b.h", "path": ".\\b.h", "result": "already_met"},
    {"from": "main.c", "line": 5, "written": "gone.h", "path": "gone.h", "result": "not_found"}
  ])");
  // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
  ASSERT_EQ(m["includes"].size(), includes.size()) << m["includes"].dump(1);
  for (std::size_t i = 0; i < includes.size(); ++i) {
    json got = m["includes"][i];
    // Cuts off the temporary folder, whose path ends with a separator, so main.c remains of the
    // full path.
    for (const char* field : {"from", "path"})
      got[field] = got[field].get<std::string>().substr(t.path().size());
    EXPECT_EQ(got, includes[i]) << i;
  }
  // The declarations of a.h are listed once, under the path met first.
  int xs = 0;
  // Each comparison adds 1 or 0, so xs counts the entries named x.
  for (const json& d : m["declarations"]) xs += d["name"] == "x";
  EXPECT_EQ(xs, 1);
  EXPECT_EQ(entryWith(m["declarations"], "name", "x")["file"], t / "a.h");
  const json again = entryWith(m["files"], "path", t / ".\\A.h");
  EXPECT_EQ(again["same_file_as"], t / "a.h");
  // The repeated path keeps its file entry but owns no declarations, which stops x from being
  // counted twice.
  EXPECT_EQ(again["declarations"], 0);
#ifdef _WIN32
  // The Windows disk finds a file in any letter case and gives the path as the scripts wrote it.
  EXPECT_EQ(again["disk_path"], t / ".\\A.h");
#else
  // On a disk that tells letter case apart, this is the name really found: the backslash has
  // become a slash and A.h has become a.h.
  EXPECT_EQ(again["disk_path"], t / "./a.h");
#endif
  EXPECT_EQ(entryWith(m["files"], "path", t / "a.h")["same_file_as"], nullptr);
  const json gone = entryWith(m["files"], "path", t / "gone.h");
  // A missing header still has an entry, with no disk path and 0 lines.
  EXPECT_EQ(gone["found"], false);
  EXPECT_EQ(gone["disk_path"], nullptr);
  EXPECT_EQ(gone["lines"], 0);
#ifdef TARSEL_HAVE_GRAPH
  // The loop is reported once although it was walked under two spellings of the same files.
  EXPECT_EQ(m["cycles"], json::parse(R"([["b.h", "a.h"]])"));  // as `graph` prints it
#else
  EXPECT_EQ(m["cycles"], nullptr);
#endif
  // Headers first, then code files, each in the order placed.
  std::vector<std::string> sections;
  for (const json& f : m["files"]) sections.push_back(f["section"]);
  // Equal neighbours pass, so this checks the grouping by section and not the order inside one.
  EXPECT_TRUE(std::is_sorted(sections.begin(), sections.end(), std::greater<>()));
}

// The fixture holds single bytes E9 and E0, which are é and à in Windows-1252 but not valid UTF-8
// here. The raw output is searched because parsing it would undo the escapes being tested.
TEST(ScanJson, NamesThatAreNotUtf8ReadAsWindows1252AndControlCharactersAreEscaped) {
  TempFolder t;
  t.write("main.c", "function caf\xE9(x) { // d\xE9j\xE0 \"vu\"\\\x01\n");
  const auto r = runProcess(TARSELDOC_EXE, {"scan", t / "main.c", "--format", "json"});
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find(R"("name": "café")"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("comment": "// déjà \"vu\"\\\u0001")"), std::string::npos) << r.out;
  // The anchor stays within ASCII: é is written as a dot and its hexadecimal code, E9.
  EXPECT_NE(r.out.find(R"("anchor": "fn-caf.E9")"), std::string::npos) << r.out;
}

TEST(ScanJson, TheProjectAndItsSettings) {
  TempFolder t;
  t.write("game.c", "");
  t.write("game.wdl", "path \"gfx\";\n");
  const json m = scanJson(t / "game.c", {"--no-ignore-header-functions"});
  EXPECT_EQ(m["project"]["name"], "game");
  EXPECT_EQ(m["project"]["main"], t / "game.c");
  EXPECT_EQ(m["project"]["folder"], t.path());
  // A braced list of pairs that each start with a string becomes a JSON object, not an array.
  EXPECT_EQ(m["project"]["wdl"], json({{"path", t / "game.wdl"}, {"read", true}}));
  EXPECT_EQ(m["project"]["search_folders"], json::array({t.path() + "gfx\\"}));
  EXPECT_EQ(m["project"]["settings"]["ignore_header_functions"], false);
  EXPECT_EQ(m["project"]["settings"]["wdl"], true);
  EXPECT_EQ(entryWith(m["files"], "name", "game.wdl")["section"], "code");
  // The .wdl file still exists, but without reading it there are no search folders. Empty results
  // are empty arrays, not null.
  const json without = scanJson(t / "game.c", {"--wdl", "no"});
  EXPECT_EQ(without["project"]["wdl"]["read"], false);
  EXPECT_EQ(without["project"]["search_folders"], json::array());
  EXPECT_EQ(without["declarations"], json::array());
}

// The steps build on each other: the first run writes m.json, a second prints the same model for
// comparison, and the last failing row aims at m.json again to show that its content survives.
TEST(ScanJson, IntoAFileAndItsFailures) {
  TempFolder t;
  t.write("main.c", "function f() { // f\n");
  const auto written =
      runProcess(TARSELDOC_EXE, {"scan", t / "main.c", "--format", "json", "-o", t / "m.json"});
  EXPECT_EQ(written.exitCode, 0) << written.err;
  // With -o the report goes to the file alone.
  EXPECT_EQ(written.out, "");
  const auto printed = runProcess(TARSELDOC_EXE, {"scan", t / "main.c", "--format", "json"});
  EXPECT_EQ(tarsel::testing::readFile(t / "m.json"), printed.out);
  // The text report into a file holds what it prints.
  const auto text = runProcess(TARSELDOC_EXE, {"scan", t / "main.c", "-o", t / "tree.txt"});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(tarsel::testing::readFile(t / "tree.txt"),
            runProcess(TARSELDOC_EXE, {"scan", t / "main.c"}).out);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"scan", t / "main.c", "--format", "xml"},
       2,
       "tarseldoc: --format takes text or json, not 'xml'\n"},
      {{"scan", t / "main.c", "--format", "json", "-o", t / "no/such/folder/m.json"},
       1,
       "Cannot write file"},
      {{"scan", t / "missing.c", "--format", "json", "-o", t / "m.json"}, 1, "Files does not"},
  };
  for (const Case& c : cases) {
    const auto r = runProcess(TARSELDOC_EXE, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    // Every failure must leave standard output empty, so a program reading it never gets part of a
    // model.
    EXPECT_EQ(r.out, "");
  }
  // A failed scan left the file of the good one as it was, and nothing beside it.
  EXPECT_EQ(tarsel::testing::readFile(t / "m.json"), printed.out);
}

}  // namespace
}  // namespace tarsel::cli
