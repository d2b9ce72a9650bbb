// The project file on the command line: --config, ./tarseldoc.toml, init and config show.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "cli/cli.h"
#include "support/failing_disk.h"
#include "support/run_process.h"
#include "support/system_reasons.h"
#include "support/temp_folder.h"

namespace tarsel::cli {
namespace {

using tarsel::testing::exists;
using tarsel::testing::readFile;
using tarsel::testing::runProcess;
using tarsel::testing::TempFolder;

// Every file under `folder`, by its path inside it, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& folder) {
  // A map sorts by path, so two sites compare equal whatever order the folders are walked in.
  // Folders themselves are not recorded, and a folder that does not exist throws, so two missing
  // sites cannot pass as equal.
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      out[std::filesystem::relative(entry.path(), folder).string()] =
          readFile(entry.path().string());
  return out;
}

// A line of config show: the key and value, then where it came from, in the second column.
std::string row(std::string keyAndValue, std::string_view origin) {
  // Pads to 48 columns but does not cut: the max keeps resize from shortening a longer text. main
  // = "p/m.c" has 14 characters and gets 34 blanks; a text of 51 characters gets none, and its
  // origin follows after just the two blanks below.
  keyAndValue.resize(std::max<std::size_t>(keyAndValue.size(), 48), ' ');
  return keyAndValue + "  # " + std::string(origin);
}

// Makes a project that touches several parts of an export at once: an included header, a bitmap
// with its picture, and a WDL script with the main script's name beside it.
void writeProject(const TempFolder& t, const std::string& folder) {
  t.write(folder + "/main.c",
          "// Main\n#include \"util.h\"\nfunction f() { // f\nvar v = 1; // v\n"
          "BMAP* b = \"b.png\"; // b\n");
  t.write(folder + "/util.h", "PANEL* p = { // p\nSTRING* s = \"s\"; // s\n");
  t.write(folder + "/main.wdl", "path \"gfx\";\n");
  t.write(folder + "/b.png", "png");
}

// The same site, once from options and once from a project file in another folder.
TEST(ProjectCommands, TheSiteFromAFileEqualsTheSiteFromTheOptions) {
  TempFolder t;
  writeProject(t, "game");
  t.write("text/about.txt", "First.\r\n\r\nThird.");
  t.write("text/team.txt", "Ann\nBo\n");
  t.write("text/uml.txt", "Below\n");
  t.write("design/Classes.PNG", "png");
  // Every path here is relative to the temporary folder, where the command runs.
  const auto fromOptions = runProcess(TARSELDOC_EXE,
                                      {"export",
                                       "game/main.c",
                                       "-o",
                                       "a/site",
                                       "--project-name",
                                       "Star",
                                       "--headline",
                                       "Head",
                                       "--footline",
                                       "Foot",
                                       "--description-file",
                                       "text/about.txt",
                                       "--team-file",
                                       "text/team.txt",
                                       "--uml-image",
                                       "design/Classes.PNG",
                                       "--uml-description-file",
                                       "text/uml.txt",
                                       "--no-variables",
                                       "--no-page-titles",
                                       "--show-bitmaps",
                                       "--no-ignore-header-functions",
                                       "--wdl",
                                       "no"},
                                      t.path());
  ASSERT_EQ(fromOptions.exitCode, 0) << fromOptions.err;
  // The same settings in the file's words. Its paths are taken from game, hence the ../ in front
  // of them. The project description stands in the file itself where the option named a text file,
  // and the doubled backslashes leave \r\n for TOML to turn into the same line ends. "Below" lacks
  // the line end that uml.txt has, which must make no difference to the page.
  t.write("game/tarseldoc.toml",
          "main = \"main.c\"\noutput = \"../b/site\"\n"
          "[scan]\nwdl = false\nignore_header_functions = false\n"
          "[site]\nproject_name = \"Star\"\nheadline = \"Head\"\nfootline = \"Foot\"\n"
          "description = \"First.\\r\\n\\r\\nThird.\"\nteam_file = \"../text/team.txt\"\n"
          "[uml]\nimage = \"../design/Classes.PNG\"\ndescription = \"Below\"\n"
          "[pages]\nvariables = false\npage_titles = false\nshow_bitmaps = true\n");
  const auto fromFile =
      runProcess(TARSELDOC_EXE, {"export", "--config", "game/tarseldoc.toml"}, t.path());
  ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
  // Both runs must also say the same, not only write the same.
  EXPECT_EQ(fromFile.err, fromOptions.err);
  const auto a = filesUnder(t / "a/site");
  EXPECT_EQ(filesUnder(t / "b/site"), a);
  // Guards the comparison above: two sites that both lacked the diagram, the picture or the
  // header's page would be equal as well.
  EXPECT_TRUE(a.count("uml.html") && a.count("b.png") && a.count("util.h.html"));
}

// A file in the working folder is read when neither MAIN nor --config is given, and with
// `main = "x.c"` it does exactly what `x.c` on the command line does.
TEST(ProjectCommands, TheFileInTheWorkingFolderStandsForMain) {
  TempFolder t;
  writeProject(t, "p");
  // These two runs come before the project file exists, so they show what naming the script on the
  // command line does by itself.
  const auto plainScan = runProcess(TARSELDOC_EXE, {"scan", "main.c"}, t / "p");
  const auto plainExport = runProcess(TARSELDOC_EXE, {"export", "main.c", "-o", "one"}, t / "p");
  ASSERT_EQ(plainExport.exitCode, 0);
  // From here on the commands below find this file, because they run in p and name neither a main
  // script nor a file.
  t.write("p/tarseldoc.toml", "main = \"main.c\"\noutput = \"two\"\n");
  const auto fileScan = runProcess(TARSELDOC_EXE, {"scan"}, t / "p");
  EXPECT_EQ(fileScan.exitCode, 0);
  EXPECT_EQ(fileScan.out, plainScan.out);
  EXPECT_EQ(fileScan.err, plainScan.err);
  const auto fileExport = runProcess(TARSELDOC_EXE, {"export"}, t / "p");
  EXPECT_EQ(fileExport.exitCode, 0) << fileExport.err;
  // Only the output folder differs between the two, so every page must match byte for byte.
  EXPECT_EQ(filesUnder(t / "p/two"), filesUnder(t / "p/one"));
  // The same file given from elsewhere: its paths are taken from its folder.
  const auto elsewhere =
      runProcess(TARSELDOC_EXE, {"scan", "--config", "p/tarseldoc.toml"}, t.path());
  // main = "main.c" in p/tarseldoc.toml must act like p/main.c typed in the folder above, down to
  // the paths in the printed report.
  const auto plainElsewhere = runProcess(TARSELDOC_EXE, {"scan", "p/main.c"}, t.path());
  EXPECT_EQ(elsewhere.exitCode, 0);
  EXPECT_EQ(elsewhere.out, plainElsewhere.out);
  // MAIN given: the file in the working folder is not read, as before there were project files.
  t.write("p/other.c", "function o() { // o\n");
  // The misspelt key would stop any command that reads this file, so the clean run below proves
  // that it was left alone.
  t.write("p/tarseldoc.toml", "[site]\nheadlin = \"broken\"\n");
  const auto withMain = runProcess(TARSELDOC_EXE, {"scan", "other.c"}, t / "p");
  EXPECT_EQ(withMain.exitCode, 0) << withMain.err;
  EXPECT_EQ(withMain.err, "");
}

// Defaults < file < command line, and only the options given override the file.
TEST(ProjectCommands, TheCommandLineOverridesTheFile) {
  TempFolder t;
  t.write("p/tarseldoc.toml",
          "main = \"m.c\"\n[scan]\nwdl = false\n[site]\nheadline = \"File head\"\n"
          "description_file = \"about.txt\"\n[uml]\nenabled = false\n[pages]\nfunctions = false\n"
          "show_bitmaps = true\n");
  // With no options the values come from the file or the defaults, and paths from the file are
  // shown with its folder in front, as in p/m.c. Paths from the command line stay as given, as in
  // other.c.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // lines config show prints
  } cases[] = {
      {{},
       {row("main = \"p/m.c\"", "p/tarseldoc.toml:1"),
        row("scan.wdl = false", "p/tarseldoc.toml:3"),
        row("site.headline = \"File head\"", "p/tarseldoc.toml:5"),
        row("site.footline = \"Date - Place - Copyrights\"", "default"),
        row("site.description not used: the file is read instead", "default"),
        row("site.description_file = \"p/about.txt\"", "p/tarseldoc.toml:6"),
        row("uml.enabled = false", "p/tarseldoc.toml:8"),
        row("pages.functions = false", "p/tarseldoc.toml:10"),
        row("pages.show_bitmaps = true", "p/tarseldoc.toml:11")}},
      {{"other.c", "--wdl", "yes", "--headline", "Given", "--uml", "--functions",
        "--no-show-bitmaps", "--description-file", "d.txt"},
       {row("main = \"other.c\"", "command line"), row("scan.wdl = true", "command line"),
        row("site.headline = \"Given\"", "command line"),
        row("site.description_file = \"d.txt\"", "command line"),
        row("uml.enabled = true", "command line"), row("pages.functions = true", "command line"),
        row("pages.show_bitmaps = false", "command line"),
        row("pages.variables = true", "default")}},
      // A switch and its opposite: the last one counts.
      {{"--no-uml", "--uml", "--show-bitmaps", "--no-show-bitmaps", "--wdl=no", "--wdl=yes"},
       {row("uml.enabled = true", "command line"),
        row("pages.show_bitmaps = false", "command line"), row("scan.wdl = true", "command line")}},
  };
  for (const Case& c : cases) {
    // The scripts and text files named in the settings are not made in this test: showing the
    // settings must work without them.
    std::vector<std::string> args = {"config", "show", "--config", "p/tarseldoc.toml"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = runProcess(TARSELDOC_EXE, args, t.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The line ends on both sides make this a match of a whole line, so a value with something
    // before or after it does not pass. The first setting has one in front too, since a heading
    // line comes before it.
    for (const std::string& line : c.lines)
      EXPECT_NE(r.out.find("\n" + line + "\n"), std::string::npos) << line << "\n" << r.out;
  }
}

// A bad project file: exit 2, the message, and nothing scanned or written.
TEST(ProjectCommands, ABadFileStopsEverything) {
  TempFolder t;
  writeProject(t, "p");
  // Ends the messages about the command line only. Errors inside the project file name the place
  // instead, as file, line and column, and do not point to the help.
  const std::string usage = "Try 'tarseldoc --help' for more information.\n";
  // Exit code 2 stands for a file or command line that is wrong in itself, 1 for a file that
  // cannot be read. Columns count from 1: the line [site has five characters, so the missing
  // bracket is reported at column 6, where the line end is.
  struct Case {
    std::string file;  // the text of p/tarseldoc.toml, or none
    std::vector<std::string> args;
    int exitCode;
    std::string err;
  } cases[] = {
      {"main = \"main.c\"\noutput = \"site\"\n[site]\nheadlin = \"x\"\n",
       {"export"},
       2,
       "tarseldoc.toml:4:1: unknown key 'headlin' in [site]; did you mean 'headline'?\n"},
      {"main = \"main.c\"\noutput = \"site\"\n[pages]\nfunctions = \"no\"\n",
       {"export"},
       2,
       "tarseldoc.toml:4:1: 'pages.functions' must be true or false, not a string\n"},
      {"main = \"main.c\"\noutput = \"site\"\n[site\n",
       {"scan"},
       2,
       "tarseldoc.toml:3:6: syntax error in table header: expected ']', saw '\\n'\n"},
      {"schema = 7\nmain = \"main.c\"\noutput = \"site\"\n",
       {"export"},
       2,
       "tarseldoc.toml:1:1: written by a newer version of tarseldoc (schema 7); this version reads "
       "schema 1 and older\n"},
      {"main = \"main.c\"\noutput = \"site\"\n[site]\nteam = []\nteam_file = \"t.txt\"\n",
       {"export"},
       2,
       "tarseldoc.toml:5:1: [site] has both 'team' and 'team_file'; keep one of them\n"},
      // Given with --config, it is named as given.
      {"# nothing yet\n",
       {"export", "--config", "./tarseldoc.toml", "-o", "site"},
       2,
       "tarseldoc: export needs the main file: give MAIN, or set main in \"./tarseldoc.toml\"\n" +
           usage},
      {"main = \"main.c\"\n",
       {"export", "--config", "tarseldoc.toml"},
       2,
       "tarseldoc: export needs the output folder: -o DIR\n" + usage},
      {"main = \"main.c\"\noutput = \"site\"\n[site]\ndescription_file = \"none.txt\"\n",
       {"export"},
       1,
       "Cannot read file \"none.txt\": No such file or directory\n"},
      {"",
       {"scan", "--config", "missing.toml"},
       1,
       "Cannot read file \"missing.toml\": No such file or directory\n"},
      {"", {"scan", "--config"}, 2, "tarseldoc: --config needs a file\n" + usage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The file of the case before must not stay behind for a case that wants none. On the first
    // round there is nothing to remove, which is not an error.
    std::filesystem::remove(t / "p/tarseldoc.toml");
    if (!c.file.empty()) t.write("p/tarseldoc.toml", c.file);
    // Running inside p lets the messages name tarseldoc.toml without a folder.
    const auto r = runProcess(TARSELDOC_EXE, c.args, t / "p");
    EXPECT_EQ(r.exitCode, c.exitCode);
    // The reasons for unreadable files come from the system, so both texts are brought into the
    // same form before they are compared.
    EXPECT_EQ(tarsel::testing::asPinned(r.err), tarsel::testing::asPinned(c.err));
    EXPECT_EQ(r.out, "");
    // This also holds for the description file that cannot be read: it is looked at before the
    // output folder is made.
    EXPECT_FALSE(exists(t / "p/site"));
  }
}

TEST(ProjectCommands, InitWritesOnceAndKeepsTheOldFileWhenForced) {
  TempFolder t;
  writeProject(t, "game");
  // Without --config the file goes next to the main script, not into the folder where the command
  // runs.
  const auto first = runProcess(TARSELDOC_EXE, {"init", "game/main.c"}, t.path());
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, "");
  const std::string written = readFile(t / "game/tarseldoc.toml");
  // The script is stored relative to the new file, so the game/ of the command line is gone.
  EXPECT_NE(written.find("\nmain = \"main.c\"\n"), std::string::npos) << written;
  // What it wrote reads back, and the scan from it is the scan of the main script.
  const auto scan =
      runProcess(TARSELDOC_EXE, {"scan", "--config", "game/tarseldoc.toml"}, t.path());
  EXPECT_EQ(scan.exitCode, 0) << scan.err;
  EXPECT_EQ(scan.out, runProcess(TARSELDOC_EXE, {"scan", "game/main.c"}, t.path()).out);

  // A text that init would not write itself, so it is easy to see below whether the old file was
  // kept, replaced or moved.
  t.write("game/tarseldoc.toml", "# mine\n");
  const auto second = runProcess(TARSELDOC_EXE, {"init", "game/main.c"}, t.path());
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err,
            "tarseldoc: \"game/tarseldoc.toml\" already exists; give --force to replace it (the "
            "old one is kept as \"game/tarseldoc.toml.bak\")\n");
  EXPECT_EQ(readFile(t / "game/tarseldoc.toml"), "# mine\n");
  // A refused init leaves no trace: no backup is made either.
  EXPECT_FALSE(exists(t / "game/tarseldoc.toml.bak"));

  const auto forced = runProcess(TARSELDOC_EXE, {"init", "game/main.c", "--force"}, t.path());
  EXPECT_EQ(forced.exitCode, 0) << forced.err;
  // The forced file equals the first one byte for byte, so nothing of the old text is carried over
  // into it; that text is found only in the backup.
  EXPECT_EQ(readFile(t / "game/tarseldoc.toml"), written);
  EXPECT_EQ(readFile(t / "game/tarseldoc.toml.bak"), "# mine\n");

  // Elsewhere: main is stored relative to the file's folder, with '/'.
  const auto other = runProcess(
      TARSELDOC_EXE, {"init", "game\\main.c", "--config", "docs/project.toml"}, t.path());
  // The same command ran just before without this folder and must have failed, since init does not
  // make folders. Now that the folder is there it succeeds.
  t.makeFolder("docs");
  const auto placed = runProcess(
      TARSELDOC_EXE, {"init", "game\\main.c", "--config", "docs/project.toml"}, t.path());
  EXPECT_EQ(other.exitCode, 1);  // no folder docs yet
  EXPECT_EQ(placed.exitCode, 0) << placed.err;
  // The backslash typed on the command line is taken as a separator. From docs the way to the
  // script leads up and into game, which gives ../game/main.c.
  EXPECT_NE(readFile(t / "docs/project.toml").find("\nmain = \"../game/main.c\"\n"),
            std::string::npos);
  const auto missing = runProcess(TARSELDOC_EXE, {"init"}, t.path());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err,
            "tarseldoc: init needs the main file\nTry 'tarseldoc --help' for more "
            "information.\n");
}

// The walk-through at the top of docs/project-file.md, run as written: init, then export in the
// file's folder with no argument at all.
TEST(ProjectCommands, TheProjectFileWalkThroughWorksAsWritten) {
  // The commands are repeated by hand below, so the document is checked first: when its
  // walk-through changes, the test stops and asks to be brought in line with it.
  const std::string doc = readFile(TARSEL_SOURCE_DIR "/docs/project-file.md");
  // The blank at the end of both texts makes sure the command ends there as an argument, while
  // whatever follows on the line is left open.
  const std::string init = "tarseldoc init game/starfall.c ";
  const std::string exportIn = "cd game && tarseldoc export ";
  ASSERT_NE(doc.find("```sh\n" + init), std::string::npos) << "the walk-through has changed";
  ASSERT_NE(doc.find("\n" + exportIn), std::string::npos) << "the walk-through has changed";
  TempFolder t;
  writeProject(t, "game");
  // writeProject names its script main.c, but the walk-through uses starfall.c. The renaming has
  // to come before init, which stores the name.
  std::filesystem::rename(t / "game/main.c", t / "game/starfall.c");
  const auto written = runProcess(TARSELDOC_EXE, {"init", "game/starfall.c"}, t.path());
  ASSERT_EQ(written.exitCode, 0) << written.err;
  // Running in game stands for the cd of the walk-through. Neither a script nor an output folder
  // is given, so both must come from the file that init wrote.
  const auto exported = runProcess(TARSELDOC_EXE, {"export"}, t / "game");
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_TRUE(exists(t / "game/site/index.html"));
  EXPECT_TRUE(exists(t / "game/site/starfall.c.html"));
  // The line end in front rules out a setting that is only there as a comment; the text after the
  // value is left open.
  EXPECT_NE(readFile(t / "game/tarseldoc.toml").find("\noutput = \"site\""), std::string::npos);
}

// A file that cannot be written, or kept: the message names it and why, and the old one stays.
TEST(ProjectCommands, InitLeavesTheOldFileWhenItCannotWrite) {
  TempFolder t;
  t.write("tarseldoc.toml", "# mine\n");
  const std::string file = t / "tarseldoc.toml";
  // The file cannot be written in either case; copiesFail decides whether keeping the old one
  // fails before that. The second message speaks only of the copy, so the backup comes first and
  // its failure stops init before it tries to write.
  struct Case {
    bool copiesFail;
    std::string err;
  } cases[] = {
      {false, "Cannot write file \"" + file + "\": Permission denied\n"},
      {true, "tarseldoc: \"" + file + "\" could not be kept as \"" + file +
                 ".bak\"; nothing was written\n"},
  };
  for (const Case& c : cases) {
    // A new disk for each case, so no failure set for one carries over to the next.
    tarsel::testing::FailingDisk disk;
    disk.unwritable.insert(file);
    disk.copiesFail = c.copiesFail;
    std::ostringstream out, err;
    // Called inside the test and not as a separate program, because only this way can the failing
    // disk be handed in. --force is needed: without it the existing file would end the command
    // earlier.
    EXPECT_EQ(run({"init", t / "game.c", "--config", file, "--force"}, out, err, disk), kFailed);
    EXPECT_EQ(err.str(), c.err);
    // Read from the real disk, so it shows what became of the file and not what the failing disk
    // reports.
    EXPECT_EQ(readFile(file), "# mine\n");
  }
}

TEST(ProjectCommands, ConfigShowPrintsEverySettingAndItsOrigin) {
  TempFolder t;
  t.write("tarseldoc.toml",
          "main = \"game.c\"\n\n[site]\nteam = [\"Ann\"]\n[coverage]\nkinds = [\"views\"]\n");
  // -o is the only setting given here, so output is the one line whose origin is the command line.
  const auto r = runProcess(TARSELDOC_EXE, {"config", "show", "-o", "out"}, t.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The whole output is pinned, order included, so a new setting or a changed default has to be
  // entered here in its place. Settings without a value say in words what happens instead of
  // showing an empty one, and line ends inside a text are shown as \n, so each setting stays on
  // one line. The project name follows from the script: game.c gives "game".
  EXPECT_EQ(r.out,
            "# Project file: tarseldoc.toml\n"
            "schema = 1                                        # default\n"
            "main = \"game.c\"                                   # tarseldoc.toml:1\n"
            "output = \"out\"                                    # command line\n"
            "scan.wdl = true                                   # default\n"
            "scan.ignore_header_functions = true               # default\n"
            "site.project_name not set: the main script's name, \"game\"  # default\n"
            "site.headline = \"Game title - Purpose - Date\"     # default\n"
            "site.footline = \"Date - Place - Copyrights\"       # default\n"
            "site.description = \"This is a temporary project description, that will\\nbe "
            "displayed on the index page.\\n\"  # default\n"
            "site.description_file not set                     # default\n"
            "site.team = [ \"Ann\" ]                             # tarseldoc.toml:4\n"
            "site.team_file not set                            # default\n"
            "site.templates not set: the usual templates       # default\n"
            "site.search = false                               # default\n"
            "site.cross_links = false                          # default\n"
            "site.sources = false                              # default\n"
            "site.all_files = false                            # default\n"
            "uml.enabled = true                                # default\n"
            "uml.image not set: no picture                     # default\n"
            "uml.description = \"This is a description for the UML - diagram!\"  # default\n"
            "uml.description_file not set                      # default\n"
            "uml.include_graph = false                         # default\n"
            "pages.functions = true                            # default\n"
            "pages.actions = true                              # default\n"
            "pages.panels = true                               # default\n"
            "pages.variables = true                            # default\n"
            "pages.texts = true                                # default\n"
            "pages.views = true                                # default\n"
            "pages.bitmaps = true                              # default\n"
            "pages.strings = true                              # default\n"
            "pages.page_titles = true                          # default\n"
            "pages.show_bitmaps = false                        # default\n"
            "coverage.fail_under = 0.0                         # default\n"
            "coverage.kinds = [ \"views\" ]                      # tarseldoc.toml:6\n"
            "graph.cache = true                                # default\n"
            "graph.quick_layout = false                        # default\n"
            "lsp.undocumented = true                           # default\n");
  // Without a file, every value is a default or given.
  const auto none = runProcess(TARSELDOC_EXE, {"config", "show", "x.c"}, t / "..");
  EXPECT_EQ(none.exitCode, 0);
  // rfind from position 0 can only match at the very start, so this asks whether the output begins
  // with the text without searching the rest.
  EXPECT_EQ(none.out.rfind("# Project file: none\nschema = 1", 0), 0u) << none.out;
  // Holds only the first line of each message; the loop adds the pointer to --help that they
  // share. --frobnicate is not close to a known option, so no other name is suggested for it.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } bad[] = {
      {{"config"}, "tarseldoc: config needs what to do: config show\n"},
      {{"config", "edit"}, "tarseldoc: unknown config command 'edit'; config knows only 'show'\n"},
      {{"config", "show", "--frobnicate"}, "tarseldoc: unknown option '--frobnicate'\n"},
  };
  for (const Case& c : bad) {
    const auto b = runProcess(TARSELDOC_EXE, c.args, t.path());
    EXPECT_EQ(b.exitCode, 2);
    EXPECT_EQ(b.err, c.err + "Try 'tarseldoc --help' for more information.\n");
  }
}

// Help asked for after a command is a normal result: it goes to standard output and ends with 0.
// Only two pieces are looked for, so the rest of the text can change freely.
TEST(ProjectCommands, HelpNamesTheFileInTheWorkingFolder) {
  const auto help = runProcess(TARSELDOC_EXE, {"scan", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("./tarseldoc.toml"), std::string::npos);
  EXPECT_NE(help.out.find("tarseldoc init MAIN [--config FILE] [--force]"), std::string::npos);
}

}  // namespace
}  // namespace tarsel::cli
