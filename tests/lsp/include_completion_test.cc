// Completion inside `#include "` lists folders through the disk: an unsaved new buffer is
// offered beside the disk's files, and a folder the disk cannot list offers nothing instead of
// failing the request.
#include <gtest/gtest.h>

#include <algorithm>

#include "lsp/lsp_editor.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

// A disk that may not list the folders named "locked".
class LockedDisk : public platform::RealDisk {
 public:
  std::vector<platform::FolderEntry> list(std::string_view folder) override {
    if (folder.find("locked") != std::string_view::npos)
      throw platform::FileError("Cannot list folder", std::string(folder), "Permission denied");
    return RealDisk::list(folder);
  }
};

json labels(const json& items) {
  json out = json::array();
  for (const json& item : items) out.push_back(item["label"]);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(LspIncludeCompletion, OffersUnsavedBuffersAndSkipsFoldersItCannotList) {
  TempFolder t;
  t.write("tarseldoc.toml", "main = \"game.c\"\n");
  t.write("game.wdl", "path \"locked\";\npath \"lib\";\n");
  t.write("ai/patrol.h", "var patrol_speed = 5; // how fast\n");
  t.write("locked/secret.h", "var secret = 1; // hidden\n");
  t.write("lib/tools.h", "var tool = 1; // a tool\n");
  const std::string game = "#include \"AI\\\n#include \"locked/\n#include \"\n";
  t.write("game.c", game);
  const Editor e(t);
  LockedDisk disk;
  const Conversation c =
      e.talk(e.open("game.c", game) + e.open("ai/guard.h", "var guard; // not saved yet\n") +
                 request(1, "textDocument/completion", e.at("game.c", 0, 13)) +
                 request(2, "textDocument/completion", e.at("game.c", 1, 17)) +
                 request(3, "textDocument/completion", e.at("game.c", 2, 10)),
             disk);
  EXPECT_EQ(labels(c.answer(1)["result"]), json({"AI\\guard.h", "AI\\patrol.h"}));
  EXPECT_EQ(c.answer(2)["result"], json::array());
  // The search folder that cannot be listed is left out; the others are offered.
  EXPECT_EQ(labels(c.answer(3)["result"]),
            json({"ai\\", "game.c", "lib\\", "lib\\tools.h", "locked\\"}));
}

}  // namespace
}  // namespace tarsel::testing
