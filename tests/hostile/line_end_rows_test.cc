// Hostile row: one project saved with three kinds of line end.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hostile_support.h"
#include "support/temp_folder.h"

namespace tarsel::hostile {
namespace {

// Every occurrence of `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// Input: the bundled example project copied three times, its scripts rewritten with CR-only,
// LF-only and CR LF line ends, each scanned and exported with its ".wdl" file and pictures.
// Must: the same tree and counts, and the same site byte for byte, once the project's own folder
// (which the pages name) is set aside.
TEST(HostileLineEnds, CrLfAndCrLfCopiesGiveTheSameTreeAndPages) {
  testing::TempFolder t;
  const std::map<std::string, std::string> variants = {
      {"cr", "\r"}, {"lf", "\n"}, {"crlf", "\r\n"}};
  std::map<std::string, std::string> scans;
  std::map<std::string, std::map<std::string, std::string>> sites;
  for (const auto& [name, lineEnd] : variants) {
    const std::string project = t / ("project-" + name);
    copyProject(exampleFolder(), project, lineEnd);
    const std::string main = project + "/starfall.c";
    const ProcessResult scan = runTarseldoc({"scan", main, "--wdl", "yes"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    scans[name] = replaced(scan.out, project + "/", "PROJECT/");
    const std::string out = t / ("site-" + name);
    const ProcessResult r =
        runTarseldoc({"export", main, "-o", out, "--wdl", "yes", "--show-bitmaps", "--templates",
                      std::string(TARSEL_SOURCE_DIR) + "/templates"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (auto& [path, bytes] : snapshot(out))
      sites[name][path] = replaced(bytes, project + "/", "PROJECT/");
  }
  EXPECT_NE(scans["crlf"].find("Lines: "), std::string::npos);
  EXPECT_EQ(scans["cr"], scans["crlf"]);
  EXPECT_EQ(scans["lf"], scans["crlf"]);
  ASSERT_GT(sites["crlf"].size(), 5u);
  for (const char* other : {"cr", "lf"}) {
    ASSERT_EQ(sites[other].size(), sites["crlf"].size()) << other;
    for (const auto& [path, bytes] : sites["crlf"])
      EXPECT_EQ(sites[other][path], bytes) << other << " " << path;
  }
}

}  // namespace
}  // namespace tarsel::hostile
