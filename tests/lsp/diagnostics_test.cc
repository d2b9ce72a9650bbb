// Diagnostics are sent again only for the buffers whose diagnostics changed: a keystroke in one
// buffer leaves the others' alone, and one that changes nothing shown sends nothing.
#include <gtest/gtest.h>

#include "lsp/lsp_editor.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

std::string changeTo(const Editor& e, std::string_view file, const std::string& text, int version) {
  return notification("textDocument/didChange",
                      {{"textDocument", {{"uri", e.uri(file)}, {"version", version}}},
                       {"contentChanges", {{{"text", text}}}}});
}

TEST(LspDiagnostics, OnlyTheBuffersWhoseDiagnosticsChangedAreSentAgain) {
  TempFolder t;
  t.write("tarseldoc.toml", "main = \"a.c\"\n");
  const std::string a = "#include \"b.h\"\nvar bare;\n";
  const std::string b = "var quiet;\n";
  t.write("a.c", a);
  t.write("b.h", b);
  const Editor e(t);
  struct Step {
    const char* what;
    std::string messages;
    std::size_t aSent, bSent;  // how many times each buffer's diagnostics were sent
  };
  const Step steps[] = {
      {"opening both", e.open("a.c", a) + e.open("b.h", b), 1, 1},
      {"a keystroke that changes no diagnostic", changeTo(e, "a.c", a + "// a note\n", 2), 1, 1},
      {"a new declaration without a comment in a.c",
       changeTo(e, "a.c", a + "// a note\nvar more;\n", 3), 2, 1},
      {"a new include in a.c, which b.h's diagnostics do not depend on",
       changeTo(e, "a.c", "#include \"c.h\"\n" + a + "// a note\nvar more;\n", 4), 3, 1},
      {"the hint in b.h goes", changeTo(e, "b.h", "var quiet = 1; // now said\n", 2), 3, 2},
  };
  std::string messages;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    messages += step.messages;
    const Conversation c = e.talk(messages);
    std::size_t aSent = 0, bSent = 0;
    for (const json& n : c.notifications("textDocument/publishDiagnostics")) {
      aSent += n["params"]["uri"] == e.uri("a.c") ? 1 : 0;
      bSent += n["params"]["uri"] == e.uri("b.h") ? 1 : 0;
    }
    EXPECT_EQ(aSent, step.aSent);
    EXPECT_EQ(bSent, step.bSent);
  }
}

}  // namespace
}  // namespace tarsel::testing
