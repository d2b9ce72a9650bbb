#include "site_project.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace tarsel::hostile {

void openToAll(const std::string& path) {
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

SiteProject::SiteProject(int bigTitleLines) {
  openToAll(folder.path());
  program = folder / "bin/tarseldoc";
  fs::create_directories(folder / "bin");
  fs::copy_file(TARSELDOC_EXE, program);
  folder.write("templates/doc.css", "body { color: black; }\n");
  folder.write("templates/img/star.svg", "<svg/>");
  templates = folder / "templates/";
  std::string big = "// big header\n";
  for (int i = 0; i < bigTitleLines; ++i) big += "// a long title line to make the page large\n";
  big += "var big; // big\n";
  main = folder.write("game/main.c",
                      "// Main\n#include \"a.h\"\n#include \"b.h\"\n#include \"big.h\"\n"
                      "#include \"c.h\"\nfunction main() { // start\n");
  folder.write("game/a.h", "// A\nvar a; // a\n");
  folder.write("game/b.h", "// B\nvar b; // b\n");
  folder.write("game/big.h", big);
  folder.write("game/c.h", "// C\nvar c; // c\n");
  for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
    if (entry.is_directory())
      openToAll(entry.path().string());
    else
      fs::permissions(entry.path(), fs::perms::all);
  }
}

ProcessResult SiteProject::exportTo(const std::string& out, const std::vector<std::string>& extra,
                                    const ProcessLimits& limits) const {
  std::vector<std::string> args = {"export",      main,      "-o",    out,
                                   "--templates", templates, "--wdl", "no"};
  args.insert(args.end(), extra.begin(), extra.end());
  return runProcess(program, args, "", limits);
}

std::vector<std::string> SiteProject::pagesInOrder() {
  return {"doc.css", "index.html", "a.h.html", "b.h.html", "big.h.html", "c.h.html", "main.c.html"};
}

std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    out[entry.path().filename().string()] = bytes.str();
  }
  return out;
}

}  // namespace tarsel::hostile
