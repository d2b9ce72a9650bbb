// `tarseldoc lsp` on the command line: the options editors add, and slips.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"

namespace tarsel::testing {
namespace {

TEST(LspCommand, AWordIsNoMainFileButASlip) {
  platform::RealDisk disk;
  std::ostringstream out, err;
  EXPECT_EQ(cli::run({"lsp", "main.c"}, out, err, disk), cli::kUsage);
  EXPECT_NE(err.str().find("lsp takes no file (the editor names the files): 'main.c'"),
            std::string::npos)
      << err.str();
  std::ostringstream out2, err2;
  EXPECT_EQ(cli::run({"lsp", "--port=5"}, out2, err2, disk), cli::kUsage);
  EXPECT_NE(err2.str().find("--port"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace tarsel::testing
