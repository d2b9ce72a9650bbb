// A project kept in folders, for the site of every script (settings.allFiles).
#pragma once

#include "export/export_fixture.h"

namespace tarsel::site {

// A header reached under two spellings, two headers whose paths differ only in case, a script
// outside the main folder reached through two ".." chains, one that is not found, and a picture
// found through a .wdl search folder outside the main folder, shown on a page two folders down.
struct FolderProject : ExportFixture {
  FolderProject() {
    write("game/main.c",
          "#include \"lib\\util.h\"\n#include \"LIB\\Util.h\"\n#include \"lib/deep/far.c\"\n"
          "#include \"..\\engine\\eng.h\"\n#include \"Sub/Same.h\"\n#include \"sub/same.h\"\n"
          "#include \"missing.h\"\n"
          "function main_one() { // calls far_one() and `util_one`\n}\n");
    write("game/main.wdl", "path \"..\\pictures\";\n");
    write("game/lib/util.h", "// The util header\nvar util_one; // util one\n");
    write("game/lib/deep/far.c",
          "// Far away\n#include \"..\\..\\..\\engine\\eng.h\"\n"
          "function far_one() { // far one, see `util_one`\n}\n"
          "BMAP* far_pic = \"far.png\"; // a picture\n");
    write("game/Sub/Same.h", "var upper; // upper\n");
    write("game/sub/same.h", "var lower; // lower\n");
    write("engine/eng.h", "var eng; // engine\n");
    write("pictures/far.png", "PNG");
    settings.allFiles = true;
    settings.showBitmaps = true;
  }
};

}  // namespace tarsel::site
