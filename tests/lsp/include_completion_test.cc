// Completion inside `#include "` lists the editor's view of the folders: an unsaved new buffer
// is offered beside the disk's files.
#include <gtest/gtest.h>

#include <algorithm>

#include "lsp/lsp_editor.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

json labels(const json& items) {
  json out = json::array();
  for (const json& item : items) out.push_back(item["label"]);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(LspIncludeCompletion, OffersUnsavedBuffers) {
  TempFolder t;
  t.write("tarseldoc.toml", "main = \"game.c\"\n");
  t.write("game.wdl", "path \"lib\";\n");
  t.write("ai/patrol.h", "var patrol_speed = 5; // how fast\n");
  t.write("lib/tools.h", "var tool = 1; // a tool\n");
  const std::string game = "#include \"AI\\\n#include \"\n";
  t.write("game.c", game);
  const Editor e(t);
  const Conversation c =
      e.talk(e.open("game.c", game) + e.open("ai/guard.h", "var guard; // not saved yet\n") +
             request(1, "textDocument/completion", e.at("game.c", 0, 13)) +
             request(2, "textDocument/completion", e.at("game.c", 1, 10)));
  EXPECT_EQ(labels(c.answer(1)["result"]), json({"AI\\guard.h", "AI\\patrol.h"}));
  EXPECT_EQ(labels(c.answer(2)["result"]), json({"ai\\", "game.c", "lib\\", "lib\\tools.h"}));
}

}  // namespace
}  // namespace tarsel::testing
