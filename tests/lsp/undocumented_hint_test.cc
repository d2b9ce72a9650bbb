// The hint on a declaration without a comment follows coverage's rule: a variable, bitmap or
// string whose page shows no value shows no comment either, and the hint says so; its hover still
// shows the comment, marked as not shown on the site.
#include <gtest/gtest.h>

#include "lsp/lsp_editor.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

struct HintRow {
  const char* line;
  const char* hint;  // empty: none
};

TEST(LspUndocumentedHint, TheHintSaysWhyCoverageCountsADeclarationAsUndocumented) {
  const HintRow rows[] = {
      {"var wave_timer; // ticks left",
       "variable wave_timer has no value, and the site shows a variable's comment only beside its "
       "value"},
      {"var lives = 3; // lives left", ""},
      {"var bare;", "variable bare has no comment"},
      {"STRING* title; // the title",
       "string title has no value, and the site shows a string's comment only beside its value"},
      {"function quiet() //", "function quiet's comment is empty"},
      {"function spoken() // says something", ""},
  };
  TempFolder t;
  t.write("tarseldoc.toml", "main = \"game.c\"\n");
  std::string game;
  for (const HintRow& row : rows) game += std::string(row.line) + "\n";
  t.write("game.c", game);
  const Editor e(t);
  const Conversation c =
      e.talk(e.open("game.c", game) + request(1, "textDocument/hover", e.at("game.c", 0, 6)) +
             request(2, "textDocument/hover", e.at("game.c", 1, 6)));
  const std::vector<json> published = c.notifications("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 1u);
  std::vector<std::string> hints(std::size(rows));
  for (const json& d : published[0]["params"]["diagnostics"])
    if (d["severity"] == 4) hints.at(d["range"]["start"]["line"].get<std::size_t>()) = d["message"];
  for (std::size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(hints[i], rows[i].hint) << rows[i].line;
  // The comment is in the hover all the same, marked as the site's reader will not see it.
  const std::string timer = hoverText(c.answer(1));
  EXPECT_NE(timer.find("ticks left\n\n*Not shown on the site: a variable's comment shows only "
                       "beside its value.*"),
            std::string::npos)
      << timer;
  EXPECT_EQ(hoverText(c.answer(2)).find("Not shown"), std::string::npos);
}

}  // namespace
}  // namespace tarsel::testing
