// A declared name that code writes otherwise than the pages show it: an array keeps its
// brackets in the scan ("raiders_per_wave[3]"), and code writes "raiders_per_wave".
#include <gtest/gtest.h>

#include "lsp/lsp_editor.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

json span(std::size_t line, std::size_t from, std::size_t to) {
  return {{"start", {{"line", line}, {"character", from}}},
          {"end", {{"line", line}, {"character", to}}}};
}

TEST(LspDeclaredNames, AnArrayIsFoundByTheNameCodeWrites) {
  TempFolder t;
  t.write("tarseldoc.toml", "main = \"game.c\"\n");
  const std::string game =
      "var raiders_per_wave[3] = 4, 6, 9; // raiders in each wave\n"
      "function main() // starts the game\n"
      "{\n"
      "  raiders_per_wave[0] = 5;\n"
      "  raid\n"
      "}\n";
  t.write("game.c", game);
  const Editor e(t);
  json references = e.at("game.c", 3, 4);
  references["context"] = {{"includeDeclaration", true}};
  const Conversation c =
      e.talk(e.open("game.c", game) + request(1, "textDocument/hover", e.at("game.c", 3, 4)) +
             request(2, "textDocument/definition", e.at("game.c", 3, 4)) +
             request(3, "textDocument/references", references) +
             request(4, "textDocument/completion", e.at("game.c", 4, 6)) +
             request(5, "textDocument/documentSymbol", e.document("game.c")));
  // The pages' name in the hover, the code's name under the cursor.
  EXPECT_NE(hoverText(c.answer(1)).find("**variable** `raiders_per_wave[3]`"), std::string::npos)
      << c.answer(1);
  EXPECT_EQ(c.answer(1)["result"]["range"], span(3, 2, 18));
  EXPECT_EQ(c.answer(2)["result"],
            json::array({{{"uri", e.uri("game.c")}, {"range", span(0, 4, 20)}}}));
  EXPECT_EQ(c.answer(3)["result"],
            json::array({{{"uri", e.uri("game.c")}, {"range", span(0, 4, 20)}},
                         {{"uri", e.uri("game.c")}, {"range", span(3, 2, 18)}}}));
  const json& items = c.answer(4)["result"]["items"];
  ASSERT_EQ(items.size(), 1u) << items;
  EXPECT_EQ(items[0]["label"], "raiders_per_wave");  // what is inserted
  EXPECT_EQ(items[0]["labelDetails"]["detail"], "[3]");
  const json& variable = c.answer(5)["result"][1]["children"][0];
  EXPECT_EQ(variable["name"], "raiders_per_wave[3]");
  EXPECT_EQ(variable["selectionRange"], span(0, 4, 20));
}

}  // namespace
}  // namespace tarsel::testing
