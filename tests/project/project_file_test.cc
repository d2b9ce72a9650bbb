/*
 * Checks reading the TOML text of a project file into ProjectSettings and writing it back. Two
 * tables of ReadCase rows go through check(), which compares either the settings read or the exact
 * error text. The other tests follow settings through renderProjectFile and textToSave and back
 * through the parser, and ask originOf where a value came from. The texts are all given in the
 * code; the path handed to the parser with them shows up in messages and origins.
 */
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "project/effective_settings.h"

namespace tarsel::project {
namespace {

using model::DeclarationKind;

// A file's text and what reading it gives: the defaults changed by `expect`, or the error text.
struct ReadCase {
  std::string text;
  // Applied to default settings, so a row names just what differs from them; null expects the
  // defaults themselves.
  std::function<void(ProjectSettings&)> expect;
  // The whole message, position included. Empty means that the text must be read without an error;
  // when it is set, `expect` is not used.
  std::string error;
};

// Runs one row. Failures here are not fatal, so the rows after a failing one are still checked,
// and the trace shows which text was being read.
void check(const ReadCase& c) {
  SCOPED_TRACE(c.text);
  if (!c.error.empty()) {
    try {
      parseProjectFile(c.text, "p/tarseldoc.toml");
      // Reached only when the parser did not throw. Just ProjectFileError is caught below, so an
      // exception of another type fails the test instead of passing for the expected error.
      ADD_FAILURE() << "no error, expected: " << c.error;
    } catch (const ProjectFileError& e) {
      EXPECT_EQ(e.what(), c.error);
    }
    return;
  }
  ProjectSettings expected;
  if (c.expect) c.expect(expected);
  try {
    const ProjectSettings read = parseProjectFile(c.text, "p/tarseldoc.toml").settings;
    // Compared as text first, because a difference then shows up readable in the failure; the
    // comparison below says no more than true or false, but also covers what the text might not
    // show.
    EXPECT_EQ(renderProjectFile(read), renderProjectFile(expected));
    EXPECT_TRUE(read == expected);
  } catch (const ProjectFileError& e) {
    // An unexpected error is reported with the parser's own message, and the table goes on.
    ADD_FAILURE() << e.what();
  }
}

// The long row names its texts by file and the rows after it give them inline, since a description
// or team given both ways is an error.
TEST(ProjectFile, ReadsEveryKey) {
  const ReadCase cases[] = {
      {"", nullptr, ""},
      {"schema = 1\nmain = \"starfall.c\"\noutput = \"site\"\n"
       "[scan]\nwdl = false\nignore_header_functions = false\n"
       "[site]\nproject_name = \"Starfall\"\nheadline = \"Head\"\nfootline = \"Foot\"\n"
       "description_file = \"about.txt\"\nteam_file = \"team.txt\"\ntemplates = \"tpl\"\n"
       "[uml]\nenabled = false\nimage = \"classes.png\"\ndescription_file = \"uml.txt\"\n"
       "include_graph = true\n"
       "[pages]\nfunctions = false\nactions = false\npanels = false\nvariables = false\n"
       "texts = false\nviews = false\nbitmaps = false\nstrings = false\npage_titles = false\n"
       "show_bitmaps = true\n"
       "[coverage]\nfail_under = 80\nkinds = [\"views\", \"functions\"]\n",
       [](ProjectSettings& s) {
         s.main = "starfall.c";
         s.output = "site";
         s.wdl = false;
         s.ignoreHeaderFunctions = false;
         s.projectName = "Starfall";
         s.headline = "Head";
         s.footline = "Foot";
         s.description.file = "about.txt";
         s.team.file = "team.txt";
         s.templates = "tpl";
         s.umlEnabled = false;
         s.umlImage = "classes.png";
         s.umlDescription.file = "uml.txt";
         s.includeGraph = true;
         // Covers the eight kinds of pages. page_titles and show_bitmaps stand in the same table
         // of the file but are fields of their own.
         s.pages.fill(false);
         s.pageTitles = false;
         s.showBitmaps = true;
         // A whole number is taken where a number is wanted; a later row reads 12.5 for the same
         // key.
         s.failUnder = 80;
         s.coverageKinds = {DeclarationKind::Views, DeclarationKind::Functions};
       },
       ""},
      // Texts of several lines: one item per line, split as the lines of a file are.
      {"[site]\ndescription = \"\"\"\nFirst.\n\nThird.\n\"\"\"\n",
       [](ProjectSettings& s) {
         // TOML drops the newline right after the opening quotes, and the last newline ends
         // "Third." rather than starting a fourth line, so three lines remain.
         s.description.lines = {"First.", "", "Third."};
       },
       ""},
      {"[site]\ndescription = \"a\\r\\nb\\rc\\n\\nd\"\n[uml]\ndescription = \"\"\n",
       [](ProjectSettings& s) {
         // "\r\n" is one line end and a lone "\r" is one too, while "\n\n" leaves an empty line
         // between "c" and "d".
         s.description.lines = {"a", "b", "c", "", "d"};
         // An empty text has no lines, which is not the same as one empty line.
         s.umlDescription.lines = {};
       },
       ""},
      {"[site]\nteam = []\nheadline = \"Ünïcode ✓\"\n",
       [](ProjectSettings& s) {
         s.team.lines = {};
         s.headline = "Ünïcode ✓";
       },
       ""},
      // TOML's other spellings of the same keys.
      {"site.headline = \"dotted\"\npages = { functions = false }\n",
       [](ProjectSettings& s) {
         s.headline = "dotted";
         // Index 0 is the functions page; the inline table leaves the other pages at their
         // defaults.
         s.pages[0] = false;
       },
       ""},
      {"[coverage]\nfail_under = 12.5\nkinds = [\"views\", \"views\"]\n",
       [](ProjectSettings& s) {
         s.failUnder = 12.5;
         // A kind that is named twice counts once.
         s.coverageKinds = {DeclarationKind::Views};
       },
       ""},
  };
  for (const ReadCase& c : cases) check(c);
}

// Positions are line and column, both from 1. A wrong type or range points at the key, a wrong
// array item at the item: in `team = ["Ann", 2]` the 2 stands in column 16. Of two keys that
// exclude each other the later one is pointed at, whichever it is. Suggestions ignore case and are
// left out when no known name is near.
TEST(ProjectFile, SaysWhatIsWrongAndWhere) {
  // `expect` is null throughout, as a text with an error gives no settings to compare.
  const ReadCase cases[] = {
      // Syntax: where, and what was expected.
      {"main = \n", nullptr,
       "p/tarseldoc.toml:1:8: syntax error in key-value pair: expected value, saw '\\n'"},
      {"[site]\nheadline = \"open\n", nullptr,
       "p/tarseldoc.toml:2:17: syntax error in string: unescaped control characters other than "
       "TAB (U+0009) are explicitly prohibited"},
      {"main = \"a.c\"\nmain = \"b.c\"\n", nullptr,
       "p/tarseldoc.toml:2:8: syntax error in key-value pair: cannot redefine existing string "
       "'main'"},
      // Types: the key, the type found and the type wanted.
      {"[site]\nheadline = 3\n", nullptr,
       "p/tarseldoc.toml:2:1: 'site.headline' must be a string, not an integer"},
      {"[scan]\nwdl = \"yes\"\n", nullptr,
       "p/tarseldoc.toml:2:1: 'scan.wdl' must be true or false, not a string"},
      {"[site]\nteam = \"Ann\"\n", nullptr,
       "p/tarseldoc.toml:2:1: 'site.team' must be an array of strings, not a string"},
      {"[site]\nteam = [\"Ann\", 2]\n", nullptr,
       "p/tarseldoc.toml:2:16: 'site.team' must be an array of strings, but item 2 is an "
       "integer"},
      {"site = 1\n", nullptr, "p/tarseldoc.toml:1:1: 'site' must be a table, not an integer"},
      {"schema = \"1\"\n", nullptr,
       "p/tarseldoc.toml:1:1: 'schema' must be an integer, not a string"},
      {"main = 1979-05-27\n", nullptr, "p/tarseldoc.toml:1:1: 'main' must be a string, not a date"},
      {"[coverage]\nfail_under = \"80\"\n", nullptr,
       "p/tarseldoc.toml:2:1: 'coverage.fail_under' must be a number, not a string"},
      {"[coverage]\nfail_under = 100.5\n", nullptr,
       "p/tarseldoc.toml:2:1: 'coverage.fail_under' must be between 0 and 100, not 100.5"},
      {"[coverage]\nfail_under = -1\n", nullptr,
       "p/tarseldoc.toml:2:1: 'coverage.fail_under' must be between 0 and 100, not -1"},
      {"[coverage]\nfail_under = nan\n", nullptr,
       "p/tarseldoc.toml:2:1: 'coverage.fail_under' must be between 0 and 100, not nan"},
      {"[coverage]\nkinds = [\"function\"]\n", nullptr,
       "p/tarseldoc.toml:2:10: 'coverage.kinds' has 'function', which is no kind; did you mean "
       "'functions'?"},
      {"[coverage]\nkinds = [\"Views\", \"macros\"]\n", nullptr,
       "p/tarseldoc.toml:2:10: 'coverage.kinds' has 'Views', which is no kind; did you mean "
       "'views'?"},
      {"[coverage]\nkinds = [\"macros\"]\n", nullptr,
       "p/tarseldoc.toml:2:10: 'coverage.kinds' has 'macros', which is no kind; the kinds are "
       "functions, actions, panels, variables, texts, views, bitmaps and strings"},
      // Unknown keys: where, and the nearest known one.
      {"[site]\nheadlin = \"x\"\n", nullptr,
       "p/tarseldoc.toml:2:1: unknown key 'headlin' in [site]; did you mean 'headline'?"},
      {"[site]\nHeadLine = \"x\"\n", nullptr,
       "p/tarseldoc.toml:2:1: unknown key 'HeadLine' in [site]; did you mean 'headline'?"},
      {"[pages]\nshow_bitmap = true\n", nullptr,
       "p/tarseldoc.toml:2:1: unknown key 'show_bitmap' in [pages]; did you mean 'show_bitmaps'?"},
      {"[site]\nfavicon = \"x\"\n", nullptr,
       "p/tarseldoc.toml:2:1: unknown key 'favicon' in [site]"},
      {"headline = \"x\"\n", nullptr,
       "p/tarseldoc.toml:1:1: unknown key 'headline'; did you mean 'headline' in [site]?"},
      {"[site]\nmain = \"x.c\"\n", nullptr,
       "p/tarseldoc.toml:2:1: unknown key 'main' in [site]; did you mean 'main' in the top part, "
       "before any [table]?"},
      {"[sites]\nheadline = \"x\"\n", nullptr,
       "p/tarseldoc.toml:1:2: unknown key 'sites'; did you mean 'site'?"},
      // The first fault in the text is the one reported.
      {"[site]\nheadlin = 1\n[scan]\nwdl = 1\n", nullptr,
       "p/tarseldoc.toml:2:1: unknown key 'headlin' in [site]; did you mean 'headline'?"},
      // A newer layout: its new keys are not called wrong.
      {"favicon = \"x\"\nschema = 2\n", nullptr,
       "p/tarseldoc.toml:2:1: written by a newer version of tarseldoc (schema 2); this version "
       "reads schema 1 and older"},
      {"schema = 0\n", nullptr, "p/tarseldoc.toml:1:1: 'schema' must be 1 or more, not 0"},
      // Keys that exclude each other: both named.
      {"[site]\ndescription = \"x\"\nheadline = \"h\"\ndescription_file = \"a.txt\"\n", nullptr,
       "p/tarseldoc.toml:4:1: [site] has both 'description' and 'description_file'; keep one of "
       "them"},
      {"[site]\nteam_file = \"t.txt\"\nteam = []\n", nullptr,
       "p/tarseldoc.toml:3:1: [site] has both 'team' and 'team_file'; keep one of them"},
      {"[uml]\ndescription = \"x\"\ndescription_file = \"u.txt\"\n", nullptr,
       "p/tarseldoc.toml:3:1: [uml] has both 'description' and 'description_file'; keep one of "
       "them"},
  };
  for (const ReadCase& c : cases) check(c);
}

// Written, then read: the same settings; read, then saved unchanged: the same bytes.
TEST(ProjectFile, WritesWhatItReadsBack) {
  // Values that are hard to write in TOML: quotes, backslashes, a tab and letters beyond ASCII all
  // have to be escaped or kept so that they read back the same.
  ProjectSettings edited;
  edited.main = "game/main.c";
  edited.output = "out site";
  edited.projectName = "Quote \" and \\ backslash";
  // Empty at both ends on purpose: a newline right after the opening quotes of a multi-line string
  // is dropped by TOML, and the last line end must not swallow the empty line after it.
  edited.description.lines = {"", "after an empty first line", "tab\there", "ünïcode ✓", ""};
  edited.team.lines = {"Ann", "Bo \"B\""};
  // One empty line has to stay apart from no lines when written.
  edited.umlDescription.lines = {""};
  edited.umlImage = "design/classes.png";
  edited.pages[3] = false;
  // 33.25 is exact in binary, so the value read back can be compared for equality.
  edited.failUnder = 33.25;
  edited.coverageKinds = {DeclarationKind::Strings};
  // Settings of their own, because the file could not hold these names beside the inline texts
  // above.
  ProjectSettings fromFiles;
  fromFiles.description.file = "about.txt";
  fromFiles.team.file = "team.txt";
  fromFiles.umlDescription.file = "uml.txt";
  fromFiles.templates = "tpl";
  // The default settings take part too: the keys that are written as comments must read back as
  // unset.
  for (const ProjectSettings& s : {ProjectSettings(), edited, fromFiles}) {
    const std::string text = renderProjectFile(s);
    SCOPED_TRACE(text);
    const ProjectFile read = parseProjectFile(text, "tarseldoc.toml");
    EXPECT_TRUE(read.settings == s);
    // Nothing was changed since reading, so saving gives back the text that was read.
    EXPECT_EQ(textToSave(read), text);
  }
  // A file written by hand keeps its own layout and comments while nothing changes.
  const std::string handWritten = "main = 'x.c'   # mine\n[site]\nheadline = \"H\"\n";
  ProjectFile file = parseProjectFile(handWritten, "tarseldoc.toml");
  EXPECT_EQ(textToSave(file), handWritten);
  // One changed setting is enough to give up the file's own text.
  file.settings.headline = "Changed";
  const std::string changed = textToSave(file);
  // The whole file is written anew from the settings alone, so the hand-written layout is gone:
  // 'x.c' in single quotes comes back as "x.c" in double quotes.
  EXPECT_EQ(changed, renderProjectFile(file.settings));
  EXPECT_NE(changed.find("headline = \"Changed\"\n"), std::string::npos);
  EXPECT_NE(changed.find("main = \"x.c\"\n"), std::string::npos);
}

TEST(ProjectFile, KeysMissingFromTheLayoutAreCommentedOutWithAnExample) {
  ProjectSettings s;
  // The example project name comes from this path: the folder goes, at a backslash too, and only
  // the last extension is cut, so "src\Starfall.Game.c" gives "Starfall.Game".
  s.main = "src\\Starfall.Game.c";
  const std::string text = renderProjectFile(s);
  // The newline before fail_under makes sure that the key starts its line and is not commented
  // out: unlike the keys without a value, it is written with its default. The backslash in main is
  // doubled, as a TOML string needs it.
  for (const char* line : {"# output = \"site\"\n", "# project_name = \"Starfall.Game\"\n",
                           "# templates = \"templates\"\n", "# image = \"classes.png\"\n",
                           "main = \"src\\\\Starfall.Game.c\"\n", "\nfail_under = 0.0\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(ProjectFile, OriginsAreTheLinesOfTheKeys) {
  const ProjectFile file =
      parseProjectFile("# comment\nmain = \"a.c\"\n\n[site]\n\nheadline = \"H\"\n", "x/t.toml");
  EXPECT_EQ(originOf(file.origins, Key::Main).describe(), "x/t.toml:2");
  EXPECT_EQ(originOf(file.origins, Key::SiteHeadline).describe(), "x/t.toml:6");
  EXPECT_EQ(originOf(file.origins, Key::SiteFootline).describe(), "default");
}

}  // namespace
}  // namespace tarsel::project
