#include "project/effective_settings.h"

#include <gtest/gtest.h>

#include "project/project_file.h"
#include "project/toml_values.h"
#include "support/temp_folder.h"

namespace tarsel::project {
namespace {

using tarsel::testing::TempFolder;

// folderOf cuts the file's name off and joinPath puts the rest before the path, unless the path is
// absolute or starts with a drive. A backslash ends a folder too: "proj\tarseldoc.toml" with "x.c"
// gives "proj/x.c". Backslashes and ".." inside the path itself stay as written.
TEST(EffectiveSettings, PathsFromTheFileAreTakenFromItsFolder) {
  struct Case {
    std::string file, path, joined;
  } cases[] = {
      // Beside the file in the working folder: exactly as written, as on the command line.
      {"tarseldoc.toml", "x.c", "x.c"},
      {"./tarseldoc.toml", "x.c", "x.c"},
      {"tarseldoc.toml", "../x.c", "../x.c"},
      {"proj/tarseldoc.toml", "x.c", "proj/x.c"},
      {"proj/tarseldoc.toml", "src\\x.c", "proj/src\\x.c"},
      {"proj\\tarseldoc.toml", "x.c", "proj/x.c"},
      {"a/b/tarseldoc.toml", "../x.c", "a/b/../x.c"},
      {"/tarseldoc.toml", "x.c", "/x.c"},
      {"proj/tarseldoc.toml", "/abs/x.c", "/abs/x.c"},
      {"proj/tarseldoc.toml", "C:\\games\\x.c", "C:\\games\\x.c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(joinPath(folderOf(c.file), c.path), c.joined) << c.file << " + " << c.path;

  // Every field that holds a path has to be moved; one left out would be looked up in the working
  // folder instead of beside the file.
  ProjectSettings s;
  s.main = "m.c";
  s.output = "site";
  s.description.file = "d.txt";
  s.team.file = "t.txt";
  s.templates = "tpl";
  s.umlImage = "u.png";
  s.umlDescription.file = "u.txt";
  const ProjectSettings joined = withPathsFrom(s, "p");
  EXPECT_EQ(joined.main, "p/m.c");
  EXPECT_EQ(*joined.output, "p/site");
  EXPECT_EQ(*joined.description.file, "p/d.txt");
  EXPECT_EQ(*joined.team.file, "p/t.txt");
  EXPECT_EQ(*joined.templates, "p/tpl");
  EXPECT_EQ(*joined.umlImage, "p/u.png");
  EXPECT_EQ(*joined.umlDescription.file, "p/u.txt");
  // No main: it stays missing rather than naming the folder.
  EXPECT_EQ(withPathsFrom(ProjectSettings(), "p").main, "");
}

// The reverse of joining: for the folder "/p/q" and the path "/p/y.c" the common part "/p" goes
// and "q" is left by one "..", giving "../y.c". A drive path has no common start with "game", so
// it stays absolute and only its slashes change.
TEST(EffectiveSettings, PathsAreStoredRelativeToTheFileWithSlashes) {
  struct Case {
    std::string folder, path, stored;
  } cases[] = {
      {"", "x.c", "x.c"},
      {"", "game\\x.c", "game/x.c"},
      {"game", "game/main.c", "main.c"},
      {"game", "game\\src\\main.c", "src/main.c"},
      {"game", "other/x.c", "../other/x.c"},
      {"a/b", "./a/b/c.c", "c.c"},
      {"/p", "/p/x/y.c", "x/y.c"},
      {"/p/q", "/p/y.c", "../y.c"},
      {"game", "C:\\x.c", "C:/x.c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(relativeTo(c.folder, c.path), c.stored) << c.folder << " / " << c.path;
}

// A text in the file and the same bytes in a file named by description_file give the same lines,
// the lines a --description-file of those bytes gives.
TEST(EffectiveSettings, InlineTextsSplitAsFilesDo) {
  TempFolder t;
  platform::RealDisk disk;
  // The length 7 keeps the zero byte inside "cut\0off"; without it the string would end after
  // "cut".
  for (std::string bytes : {std::string("one"), std::string("one\r\ntwo\r\n"),
                            std::string("a\rb\n\nc"), std::string("\n\nx\n\n"), std::string(""),
                            std::string("cut\0off", 7), std::string("\xff\xfe bytes\n")}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    t.write("about.txt", bytes);
    ProjectSettings fromFile;
    fromFile.main = "m.c";
    fromFile.description.file = t / "about.txt";
    const auto fileLines = toDocumentation(fromFile, disk).projectDescription;
    EXPECT_EQ(fileLines, linesOf(bytes));
    // The lines survive the way through textOf, though the bytes need not: "\r\n" and "\n" give
    // the same lines.
    EXPECT_EQ(linesOf(textOf(fileLines)), fileLines);
    if (bytes.find('\xff') != std::string::npos) continue;  // TOML texts are UTF-8
    const ProjectFile read =
        parseProjectFile("[site]\ndescription = " + tomlString(bytes) + "\n", "t.toml");
    EXPECT_EQ(toDocumentation(read.settings, disk).projectDescription, fileLines);
  }
}

TEST(EffectiveSettings, FillTheDocumentationSettings) {
  TempFolder t;
  platform::RealDisk disk;
  t.write("team.txt", "Ann\nBo\n");
  ProjectSettings s;
  // Settings left unset must not overwrite the defaults, so the result is compared with a fresh
  // DocumentationSettings.
  const model::DocumentationSettings defaults = toDocumentation(s, disk);
  const model::DocumentationSettings plain;
  EXPECT_EQ(defaults.projectDescription, plain.projectDescription);
  EXPECT_EQ(defaults.team, plain.team);
  EXPECT_EQ(defaults.umlImageFile, plain.umlImageFile);
  EXPECT_EQ(defaults.projectName, "");
  s.main = "g.c";
  s.team.file = t / "team.txt";
  s.projectName = "P";
  s.umlImage = "c.png";
  // Index 2 is the panels page, seen below as exportPanels, while exportViews stays on.
  s.pages[2] = false;
  s.showBitmaps = true;
  const model::DocumentationSettings d = toDocumentation(s, disk);
  EXPECT_EQ(d.mainFile, "g.c");
  EXPECT_EQ(d.team, (std::vector<std::string>{"Ann", "Bo"}));
  EXPECT_EQ(d.projectName, "P");
  EXPECT_EQ(d.umlImageFile, "c.png");
  EXPECT_FALSE(d.exportPanels);
  EXPECT_TRUE(d.exportViews);
  EXPECT_TRUE(d.showBitmaps);
  // A named file that is missing is an error, not an empty text.
  s.umlDescription.file = t / "missing.txt";
  EXPECT_THROW(toDocumentation(s, disk), platform::FileError);
}

}  // namespace
}  // namespace tarsel::project
