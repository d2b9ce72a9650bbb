// Hostile rows: an export whose names or folders try to lead it elsewhere: picture names that
// climb out or hold control characters, links in the template "img" folder, and export folders
// that are the main folder, the program's folder or a folder inside the template "img" folder.
// Nothing may be read from outside what the rules name, nothing written outside the export
// folder, no copy may go on without end, and no source file may be overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "export/export_site.h"
#include "hostile_support.h"
#include "platform/path.h"
#include "scan/scan_project.h"
#include "support/recording_prompts.h"
#include "support/temp_folder.h"

namespace tarsel::hostile {
namespace {

namespace fs = std::filesystem;

// A real disk that remembers every path it is asked to read or copy from.
class WatchedDisk : public platform::RealDisk {
 public:
  std::string readStart(std::string_view path, std::size_t limit) override {
    read.insert(fs::weakly_canonical(platform::toDiskPath(path)).string());
    return RealDisk::readStart(path, limit);
  }
  bool copyFile(std::string_view from, std::string_view to) override {
    read.insert(fs::weakly_canonical(platform::toDiskPath(from)).string());
    return RealDisk::copyFile(from, to);
  }
  std::set<std::string> read;
};

// Scans `main` and exports into `out` with pictures shown, in this process.
site::ExportOutcome scanAndExport(const std::string& main, const std::string& out,
                                  const std::string& templates, platform::Disk& disk,
                                  testing::RecordingPrompts& prompts) {
  model::ProjectTree tree;
  scan::ScanState state;
  model::DocumentationSettings settings;
  settings.mainFile = main;
  settings.showBitmaps = true;
  scan::ScanContext scanCtx{tree, state, settings, prompts, disk};
  EXPECT_EQ(scan::scanProject(scanCtx), scan::ScanOutcome::Completed);
  site::ExportContext ctx{tree, settings, state.searchFolders, prompts, disk, templates};
  return site::exportInto(ctx, out);
}

// Input: bitmaps named "..\..\x.bmp" (a picture that exists two folders above the main folder),
// "/etc/passwd", a name ten folders up, and names with control characters; a ".wdl" search
// folder two levels up; show-bitmaps on; the export folder three levels deep, with a canary file
// where the climbing copy would land. Must: no read outside the sandbox; nothing written outside
// the export folder (the canary and every other file unchanged); the honest pictures copied.
TEST(HostileExportPlaces, PictureNamesThatClimbOutOrHoldControlCharacters) {
  testing::TempFolder t;
  const std::string controlName = std::string("a\x01\x1b\x7f") + ".bmp";
  const std::string main =
      t.write("proj/game/main.c",
              "BMAP* up = \"..\\..\\x.bmp\"; // climbs\n"
              "BMAP* passwd = \"/etc/passwd\"; // absolute\n"
              "BMAP* far = \"..\\..\\..\\..\\..\\..\\..\\..\\..\\..\\etc\\hostname\"; // far up\n"
              "BMAP* ctl = \"" +
                  controlName +
                  "\"; // control characters\n"
                  "BMAP* tab = \"\t\v\f.bmp\"; // blanks of other kinds\n"
                  "BMAP* fine = \"ok.bmp\"; // an honest picture\n");
  t.write("proj/game/main.wdl", "path \"..\\..\";\n");
  t.write("proj/game/ok.bmp", "OK");
  t.write("proj/game/" + controlName, "CONTROL");
  t.write("x.bmp", "SOURCE");
  t.write("out/x.bmp", "CANARY");
  t.write("templates/doc.css", "body {}\n");
  t.write("templates/img/star.svg", "<svg/>");
  const std::string site = t.makeFolder("out/deep/site");
  const auto outside = snapshot(t.path(), site);

  WatchedDisk disk;
  testing::RecordingPrompts prompts(true);
  ASSERT_EQ(scanAndExport(main, site, t / "templates/", disk, prompts),
            site::ExportOutcome::Completed);

  EXPECT_EQ(snapshot(t.path(), site), outside) << "something changed outside the export folder";
  const std::string root = fs::canonical(t.path()).string();
  for (const std::string& path : disk.read)
    EXPECT_EQ(path.compare(0, root.size(), root), 0) << "read outside the sandbox: " << path;
  EXPECT_EQ(testing::readFile(site + "/ok.bmp"), "OK");
  EXPECT_EQ(testing::readFile(site + "/" + controlName), "CONTROL");
  for (const auto& entry : fs::recursive_directory_iterator(site)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name != "passwd" && name != "hostname" && name != "x.bmp") << entry.path();
  }
}

// Input: a template "img" folder holding a link to itself, a link to its parent, a link to a
// folder outside with a secret file, and a link to that file. Must: the export ends; the copied
// "img" holds the real files only, no link and nothing from outside.
TEST(HostileExportPlaces, LinksInTheTemplateImgFolder) {
  testing::TempFolder t;
  const std::string main = t.write("game/main.c", "var v; // v\n");
  t.write("templates/doc.css", "body {}\n");
  t.write("templates/img/star.svg", "<svg/>");
  t.write("templates/img/deep/sky.svg", "<svg/>");
  t.write("secret/secret.txt", "SECRET");
  fs::create_directory_symlink(".", t / "templates/img/loop");
  fs::create_directory_symlink("..", t / "templates/img/deep/up");
  fs::create_directory_symlink(t / "secret", t / "templates/img/outside");
  fs::create_symlink(t / "secret/secret.txt", t / "templates/img/secret.txt");
  const std::string site = t.makeFolder("site");

  platform::RealDisk disk;
  testing::RecordingPrompts prompts(true);
  ASSERT_EQ(scanAndExport(main, site, t / "templates/", disk, prompts),
            site::ExportOutcome::Completed);
  std::set<std::string> copied;
  for (const auto& [path, what] : snapshot(site + "/img")) copied.insert(path);
  EXPECT_EQ(copied, (std::set<std::string>{"deep", "deep/sky.svg", "star.svg"}));
  EXPECT_TRUE(prompts.messages.empty());
}

// Input: an export folder in which links were planted: "img" and "sub" lead to a folder outside,
// "index.html" and "main.c.html" to files outside; a bitmap "sub\p.bmp" with show-bitmaps on.
// Must: nothing outside the export folder changes: the pages replace the links themselves, the
// image folder copy and the picture copy through "sub" are refused.
TEST(HostileExportPlaces, LinksPlantedInTheExportFolder) {
  testing::TempFolder t;
  const std::string main =
      t.write("game/main.c", "BMAP* p = \"sub\\p.bmp\"; // through a link\nvar v; // v\n");
  t.write("game/sub/p.bmp", "PICTURE");
  t.write("templates/doc.css", "body {}\n");
  t.write("templates/img/star.svg", "<svg/>");
  t.write("outside/keep.txt", "KEEP");
  t.write("outside/index.html", "OUTSIDE INDEX");
  const std::string site = t.makeFolder("site");
  fs::create_directory_symlink(t / "outside", site + "/img");
  fs::create_directory_symlink(t / "outside", site + "/sub");
  fs::create_symlink(t / "outside/index.html", site + "/index.html");
  fs::create_symlink(t / "outside/keep.txt", site + "/main.c.html");
  const auto outside = snapshot(t.path(), site);

  platform::RealDisk disk;
  testing::RecordingPrompts prompts(true);
  ASSERT_EQ(scanAndExport(main, site, t / "templates/", disk, prompts),
            site::ExportOutcome::Completed);
  EXPECT_EQ(snapshot(t.path(), site), outside) << "something changed outside the export folder";
  EXPECT_FALSE(fs::is_symlink(site + "/index.html"));
  EXPECT_FALSE(fs::is_symlink(site + "/main.c.html"));
  EXPECT_NE(testing::readFile(site + "/main.c.html").find("<img src=\"sub\\p.bmp\">"),
            std::string::npos);
}

// Input: the export folder is the main folder itself. Must: the pages are written beside the
// scripts and every script, picture and other file there is unchanged.
TEST(HostileExportPlaces, TheExportFolderIsTheMainFolder) {
  testing::TempFolder t;
  const std::string main =
      t.write("game/main.c", "#include \"a.h\"\nBMAP* b = \"pic.bmp\"; // picture\n");
  t.write("game/a.h", "// A\nvar a; // a\n");
  t.write("game/pic.bmp", "PICTURE");
  t.write("game/notes.txt", "NOTES");
  t.write("templates/doc.css", "body {}\n");
  t.write("templates/img/star.svg", "<svg/>");
  const auto sources = snapshot(t / "game");

  platform::RealDisk disk;
  testing::RecordingPrompts prompts(true);
  ASSERT_EQ(scanAndExport(main, t / "game", t / "templates/", disk, prompts),
            site::ExportOutcome::Completed);
  const auto now = snapshot(t / "game");
  for (const auto& [path, bytes] : sources) EXPECT_EQ(now.at(path), bytes) << path;
  EXPECT_TRUE(now.count("main.c.html") && now.count("a.h.html") && now.count("index.html"));
}

// The program and its templates, copied into a folder of their own.
struct ProgramCopy {
  testing::TempFolder t;
  std::string bin = t / "prog";
  std::string program = bin + "/tarseldoc";
  std::string main = t.write("game/main.c", "#include \"a.h\"\nvar v; // v\n");
  ProgramCopy() {
    t.write("game/a.h", "var a; // a\n");
    t.write("prog/doc.css", "body {}\n");
    t.write("prog/img/star.svg", "<svg/>");
    fs::copy_file(TARSELDOC_EXE, program);
    fs::permissions(program, fs::perms::owner_all);
  }
};

// Input: the export folder is the program's own folder, which holds the templates.
// Must: the export ends with the pages written; the program, "doc.css" and "img" are unchanged
// (the image folder cannot be copied onto itself: the user is told so).
TEST(HostileExportPlaces, TheExportFolderIsTheProgramFolder) {
  ProgramCopy p;
  const auto before = snapshot(p.bin);
  const ProcessResult r = runProcess(p.program, {"export", p.main, "-o", p.bin, "--wdl", "no"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("Image directory for the css could not be copied!"), std::string::npos);
  const auto now = snapshot(p.bin);
  for (const auto& [path, bytes] : before) EXPECT_EQ(now.at(path), bytes) << path;
  EXPECT_TRUE(now.count("index.html") && now.count("main.c.html") && now.count("a.h.html"));
  EXPECT_FALSE(now.count("img/img")) << "the image folder was copied into itself";
}

// Input: the export folder lies inside the template "img" folder, and the export runs twice.
// Must: each export ends; the first puts one copy of "img" into the export folder, in which the
// export folder itself stands at most as an empty folder (it was listed before the copy began);
// the template files themselves are unchanged.
TEST(HostileExportPlaces, TheExportFolderIsInsideTheTemplateImgFolder) {
  ProgramCopy p;
  const std::string out = p.bin + "/img/site";
  fs::create_directories(out);
  for (int run = 1; run <= 2; ++run) {
    const ProcessResult r = runProcess(p.program, {"export", p.main, "-o", out, "--wdl", "no"});
    ASSERT_EQ(r.exitCode, 0) << "run " << run << ": " << r.err;
    if (run == 1) {
      EXPECT_TRUE(fs::exists(out + "/img/star.svg"));
      for (const auto& [path, what] : snapshot(out + "/img"))
        EXPECT_TRUE(path.rfind("site", 0) != 0 || what == "folder")
            << "the copy fed itself: " << path;
    }
  }
  EXPECT_EQ(testing::readFile(p.bin + "/img/star.svg"), "<svg/>");
  EXPECT_EQ(testing::readFile(p.bin + "/doc.css"), "body {}\n");
  // However often it runs, each export adds at most one level.
  std::size_t deepest = 0;
  for (const auto& [path, what] : snapshot(out))
    deepest = std::max<std::size_t>(deepest, std::count(path.begin(), path.end(), '/'));
  EXPECT_LE(deepest, 4u);
}

}  // namespace
}  // namespace tarsel::hostile
