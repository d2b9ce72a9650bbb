#include "coverage/coverage_report.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <sstream>

#include "coverage/coverage_fixture.h"
#include "coverage/coverage_json.h"

namespace tarsel::coverage {
namespace {

// A header met under two paths, a header that is not there, a function in a header (not taken
// by default) and the .wdl file.
void writeProject(CoverageFixture& f) {
  f.write("game.c",
          "// The game\n#include \"util.h\"\n#include \"sub\\more.h\"\n#include \"missing.h\"\n"
          "function main() { // starts the game\naction walk() {\nvar lives = 3;\n");
  f.write("util.h", "var speed = 5; // units\nSTRING* name = \"Hero\";\nfunction helper() {\n");
  f.write("sub/more.h", "#include \"..\\util.h\"\nTEXT* hello = { // greeting\nVIEW* cam = {\n");
  f.write("game.wdl", "path \"gfx\";\nBMAP* sky = \"sky.pcx\";\n");
}

TEST(CoverageReport, SmallProject) {
#ifdef _WIN32
  GTEST_SKIP() << "the report spells paths with slashes, and the expected text takes the temp "
                  "folder's backslashes as they are";
#endif
  CoverageFixture f;
  writeProject(f);
  const CoverageResult r = f.run("game.c");
  // util.h is also read as sub\..\util.h (its node is in the tree twice) but counts once, under
  // the path met first; missing.h counts nothing; headers come before code, as in the tree.
  const std::string t = f.folder.path();
  const std::string w(t.size() + 6, ' ');  // as wide as the longest path
  EXPECT_EQ(formatText(r),
            t + "util.h:2: strings name\n" +         //
                t + "sub/more.h:3: views cam\n" +    //
                t + "game.c:6: actions walk\n" +     //
                t + "game.c:7: variables lives\n" +  //
                t +
                "game.wdl:2: bitmaps sky\n"  //
                "\n"                         //
                "File" +
                w + "  Documented     Total   Percent\n" + t + "util.h    " +
                "           1         2   50.00 %\n" + t + "sub/more.h" +
                "           1         2   50.00 %\n" + t + "missing.h " + "  not found\n" + t +
                "game.c    " + "           1         3   33.33 %\n" + t + "game.wdl  " +
                "           0         1    0.00 %\n"
                "\n"
                "Kind       Documented     Total   Percent\n"
                "functions           1         1  100.00 %\n"
                "actions             0         1    0.00 %\n"
                "panels              0         0  100.00 %\n"
                "variables           1         2   50.00 %\n"
                "texts               1         1  100.00 %\n"
                "views               0         1    0.00 %\n"
                "bitmaps             0         1    0.00 %\n"
                "strings             0         1    0.00 %\n"
                "\n"
                "Documented: 3 of 8 (37.50 %)\n");
}

TEST(CoverageReport, OptionsChangeWhatCounts) {
  struct Case {
    const char* what;
    bool ignoreHeaderFunctions;
    bool takeWdl;
    KindSet kinds;
    Tally total;
  };
  KindSet functionsAndBitmaps{};
  functionsAndBitmaps[model::indexOf(model::DeclarationKind::Functions)] = true;
  functionsAndBitmaps[model::indexOf(model::DeclarationKind::Bitmaps)] = true;
  const Case cases[] = {
      {"defaults", true, true, kEveryKind, {3, 8}},
      {"functions in headers count", false, true, kEveryKind, {3, 9}},
      {"without the .wdl file", true, false, kEveryKind, {3, 7}},
      {"two kinds", false, true, functionsAndBitmaps, {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoverageFixture f;
    writeProject(f);
    f.settings.ignoreHeaderFunctions = c.ignoreHeaderFunctions;
    f.prompts.answer = c.takeWdl;
    const CoverageResult r = f.run("game.c", c.kinds);
    EXPECT_EQ(r.total, c.total);
    for (const FileCoverage& file : r.files)
      for (const Undocumented& u : file.undocumented) EXPECT_TRUE(c.kinds[model::indexOf(u.kind)]);
  }
}

// Every figure of the JSON report is the one the text report prints.
TEST(CoverageReport, JsonAgreesWithTheText) {
  CoverageFixture f;
  writeProject(f);
  f.write("game.c", "#include \"util.h\"\n#include \"gone.h\"\n" +
                        std::string(200, '\n') +  // lines past the 200th
                        "var a = 1; // one\nvar b = 2;\nvar c = 3;\n");
  const CoverageResult r = f.run("game.c");
  const std::string text = formatText(r);
  const nlohmann::json json = nlohmann::json::parse(formatJson(r));

  EXPECT_EQ(json["schema"], 1);
  std::ostringstream expected;
  for (const auto& file : json["files"])
    for (const auto& u : file["undocumented"])
      expected << file["path"].get<std::string>() << ':' << u["line"].get<int>() << ": "
               << u["kind"].get<std::string>() << ' ' << u["name"].get<std::string>() << '\n';
  EXPECT_EQ(text.substr(0, expected.str().size()), expected.str());
  EXPECT_NE(expected.str().find("game.c:205: variables c\n"), std::string::npos);

  for (const auto& file : json["files"]) {
    const std::string path = file["path"];
    const std::size_t row = text.find('\n' + path + ' ');
    ASSERT_NE(row, std::string::npos) << path;
    std::istringstream cells(text.substr(row + path.size() + 1));
    if (!file["found"].get<bool>()) {
      std::string notFound, found;
      cells >> notFound >> found;
      EXPECT_EQ(notFound + " " + found, "not found");
      EXPECT_EQ(file["total"], 0);
      continue;
    }
    long documented = -1, total = -1;
    cells >> documented >> total;
    EXPECT_EQ(file["documented"], documented) << path;
    EXPECT_EQ(file["total"], total) << path;
  }
  for (const auto& [kind, tally] : json["kinds"].items()) {
    std::istringstream cells(text.substr(text.find('\n' + kind + ' ') + kind.size() + 1));
    long documented = -1, total = -1;
    cells >> documented >> total;
    EXPECT_EQ(tally["documented"], documented) << kind;
    EXPECT_EQ(tally["total"], total) << kind;
  }
  std::ostringstream last;
  last << "Documented: " << json["documented"].get<long>() << " of " << json["total"].get<long>()
       << " (" << json["percent"].get<double>() << " %)\n";
  EXPECT_EQ(last.str(), "Documented: 2 of 6 (33.33 %)\n");
  EXPECT_EQ(text.substr(text.size() - last.str().size()), last.str());
}

TEST(CoverageReport, FiguresAreCutOffNeverRoundedUp) {
  struct Case {
    Tally tally;
    const char* percent;
    const char* line;
  };
  const Case cases[] = {
      {{200, 274}, "72.99", "Documented: 200 of 274 (72.99 %)"},
      {{2, 3}, "66.66", "Documented: 2 of 3 (66.66 %)"},
      {{0, 0}, "100.00", "Documented: 0 of 0 (100.00 %)"},
      {{0, 7}, "0.00", "Documented: 0 of 7 (0.00 %)"},
      {{9999, 10000}, "99.99", "Documented: 9,999 of 10,000 (99.99 %)"},
      {{812, 1024}, "79.29", "Documented: 812 of 1,024 (79.29 %)"},
      {{1234567, 1234567}, "100.00", "Documented: 1,234,567 of 1,234,567 (100.00 %)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(percentText(c.tally), c.percent);
    EXPECT_EQ(totalLine(c.tally), c.line);
  }
}

// Names that are not UTF-8 (written on Windows) read as Windows-1252, as the graph shows them;
// valid UTF-8 stays as it is.
TEST(CoverageReport, JsonShowsNamesThatAreNotUtf8AsWindows1252) {
  CoverageResult r;
  FileCoverage file;
  file.path = "caf\xE9.h";
  file.undocumented.push_back({1, model::DeclarationKind::Texts, "gr\xFC\xDF"});
  file.kinds[model::indexOf(model::DeclarationKind::Texts)] = {0, 1};
  r.files.push_back(file);
  const nlohmann::json json = nlohmann::json::parse(formatJson(r));
  EXPECT_EQ(json["files"][0]["path"], "caf\xC3\xA9.h");
  EXPECT_EQ(json["files"][0]["undocumented"][0]["name"], "gr\xC3\xBC\xC3\x9F");
}

}  // namespace
}  // namespace tarsel::coverage

namespace tarsel::coverage {
namespace {

// a.h is met first, then again as A.h from inside what it includes: the second reading is placed
// in the tree before the first (a file is placed after what it includes), yet the file counts
// under a.h, the path it was met under first.
TEST(CoverageReport, AFileMetAgainInsideItselfCountsUnderThePathMetFirst) {
  CoverageFixture f;
  f.write("main.c", "#include \"a.h\"\n");
  f.write("a.h", "#include \"b.h\"\nvar a = 1;\n");
  f.write("b.h", "#include \"A.h\"\nvar b = 2; // two\n");
  const CoverageResult r = f.run("main.c");
  EXPECT_EQ(f.headers(), (std::vector<std::string>{"A.h", "b.h", "a.h"}));
  std::vector<std::string> paths;
  for (const FileCoverage& file : r.files) paths.push_back(file.path);
  std::string t = f.folder.path();
  std::replace(t.begin(), t.end(), '\\', '/');  // the report spells paths with slashes
  EXPECT_EQ(paths, (std::vector<std::string>{t + "b.h", t + "a.h", t + "main.c"}));
  EXPECT_EQ(r.total, (Tally{1, 2}));
  ASSERT_EQ(r.files[1].undocumented.size(), 1u);
  EXPECT_EQ(r.files[1].undocumented[0].line, 2u);
}

}  // namespace
}  // namespace tarsel::coverage

namespace tarsel::coverage {
namespace {

// Coverage speaks of files: a file that is not there is listed once, under the first spelling
// that reached it, however many spellings of its path the scan met.
TEST(CoverageReport, AMissingFileIsListedOnceHoweverItIsSpelled) {
#ifdef _WIN32
  // The cross-folder cycle grows its spellings until the disk refuses them, which the Windows
  // disk, taking paths of 32,767 characters, does only after minutes under Wine.
  GTEST_SKIP() << "the cycle's spellings are cut short only by a POSIX path limit";
#endif
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // the first is the main file
    std::vector<std::string> missing;                        // below the test folder
  } cases[] = {
      {"a backslash include",
       {{"main.c", "#include \"sub\\m.c\"\n#include \"sub/m.c\"\n"},
        {"sub/m.c", "#include \"u.h\"\n"},
        {"sub/u.h", "#include \"gone.h\"\n#include \"./GONE.h\"\n"}},
       {"sub/gone.h"}},
      {"a cycle across folders",
       {{"main.c", "#include \"lib/util.h\"\n"},
        {"lib/util.h", "#include \"../defs.h\"\n"},
        {"defs.h", "#include \"lib/util.h\"\n#include \"lib/gone.h\"\n#include \"types.h\"\n"},
        {"types.h", "#include \"gone.h\"\n"}},
       {"lib/gone.h", "gone.h"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoverageFixture f;
    for (const auto& [name, bytes] : c.files) f.write(name, bytes);
    const CoverageResult r = f.run(c.files.front().first);
    std::string t = f.folder.path();
    std::replace(t.begin(), t.end(), '\\', '/');
    std::vector<std::string> missing;
    for (const FileCoverage& file : r.files)
      if (!file.found)
        missing.push_back(file.path.substr(0, t.size()) == t ? file.path.substr(t.size())
                                                             : file.path);
    EXPECT_EQ(missing, c.missing);
  }
}

}  // namespace
}  // namespace tarsel::coverage
