// The answers on a small project: hover, definition and symbols through a backslash include
// written in another letter case, diagnostics of a missing include that come and go with the
// buffer, unsaved buffers over the disk, and the project file's [scan] settings.
#include <gtest/gtest.h>

#include <filesystem>

#include "lsp/lsp_session.h"
#include "lsp/uri.h"
#include "support/temp_folder.h"

namespace tarsel::testing {
namespace {

using nlohmann::json;

// game.c includes "AI\Patrol.h", which is ai/patrol.h on the disk, and a file that is missing.
// The header is Windows-1252.
const std::string kGame =
    "#include \"AI\\Patrol.h\"\n"
    "#include \"missing.h\"\n"
    "var lives = 3; // lives left\n"
    "function main() // starts the game\n"
    "{\n"
    "  patrol_guard(); lives = patrol_speed;\n"
    "}\n";
const std::string kPatrol =
    "var patrol_speed = 5; // how fast guards walk\n"
    "action patrol_guard() // walks the route\n"
    "function helper(); // a header's function\n"
    "STRING* greeting = \"caf\xE9\"; // a caf\xE9 greeting\n"
    "var other = caf\xE9 + patrol_speed;\n";

class LspProject : public ::testing::Test {
 protected:
  LspProject() {
    t.write("tarseldoc.toml", "main = \"game.c\"\n");
    t.write("game.c", kGame);
    t.write("ai/patrol.h", kPatrol);
  }
  std::string uri(std::string_view relative) const { return lsp::uriFromPath(t / relative); }
  json at(std::string_view file, std::size_t line, std::size_t character) const {
    return {{"textDocument", {{"uri", uri(file)}}},
            {"position", {{"line", line}, {"character", character}}}};
  }
  json document(std::string_view file) const { return {{"textDocument", {{"uri", uri(file)}}}}; }
  std::string open(std::string_view file, const std::string& text) const {
    return notification(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri(file)}, {"languageId", "c"}, {"version", 1}, {"text", text}}}});
  }
  std::string change(std::string_view file, const std::string& text, int version) const {
    return notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri(file)}, {"version", version}}},
                         {"contentChanges", {{{"text", text}}}}});
  }
  json initialize() const {
    return {{"workspaceFolders", {{{"uri", lsp::uriFromPath(t.path())}, {"name", "game"}}}}};
  }
  Conversation talk(const std::string& messages, json capabilities = json::object()) const {
    return converse(testing::initialized(std::move(capabilities), initialize()) + messages +
                    shutdownAndExit());
  }

  TempFolder t;
};

std::string hoverText(const json& answer) {
  return answer["result"]["contents"]["value"].get<std::string>();
}

TEST_F(LspProject, HoverShowsTheDeclarationFromAnIncludedFile) {
  const std::size_t column = kGame.find("patrol_speed;") - kGame.find("  patrol_guard");
  const Conversation c =
      talk(open("game.c", kGame) + request(1, "textDocument/hover", at("game.c", 5, column + 3)) +
           request(2, "textDocument/hover", at("game.c", 2, 5)) +
           request(3, "textDocument/hover", at("game.c", 4, 0)) +
           request(4, "textDocument/hover", at("game.c", 40, 0)));
  ASSERT_EQ(c.code, 0) << c.log;
  const std::string speed = hoverText(c.answer(1));
  EXPECT_NE(speed.find("**variable** `patrol_speed`"), std::string::npos) << speed;
  EXPECT_NE(speed.find("```\nvar patrol_speed = 5; // how fast guards walk\n```"),
            std::string::npos)
      << speed;
  EXPECT_NE(speed.find("how fast guards walk\n\nai/patrol.h:1"), std::string::npos) << speed;
  EXPECT_EQ(c.answer(1)["result"]["range"],
            json({{"start", {{"line", 5}, {"character", column}}},
                  {"end", {{"line", 5}, {"character", column + 12}}}}));
  EXPECT_NE(hoverText(c.answer(2)).find("**variable** `lives`"), std::string::npos);
  EXPECT_NE(hoverText(c.answer(2)).find("game.c:3"), std::string::npos);
  EXPECT_TRUE(c.answer(3)["result"].is_null());  // "{" is no name
  EXPECT_TRUE(c.answer(4)["result"].is_null());  // past the last line
  // The server writes no file.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(t.path()))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3u);
}

TEST_F(LspProject, HoverOnAnIncludeLineSaysWhereItLeads) {
  const Conversation c =
      talk(open("game.c", kGame) + request(1, "textDocument/hover", at("game.c", 0, 3)) +
           request(2, "textDocument/hover", at("game.c", 1, 12)));
  EXPECT_EQ(hoverText(c.answer(1)), "`#include \"AI\\Patrol.h\"` → ai/patrol.h");
  EXPECT_EQ(hoverText(c.answer(2)),
            "`#include \"missing.h\"`: **not found**, looked in " + t.path());
  EXPECT_EQ(c.answer(2)["result"]["range"], json({{"start", {{"line", 1}, {"character", 0}}},
                                                  {"end", {{"line", 1}, {"character", 20}}}}));
}

TEST_F(LspProject, DefinitionFollowsTheIncludeAndFindsTheDeclaration) {
  const Conversation c =
      talk(open("game.c", kGame) + request(1, "textDocument/definition", at("game.c", 0, 12)) +
           request(2, "textDocument/definition", at("game.c", 5, 4)) +
           request(3, "textDocument/definition", at("game.c", 1, 12)) +
           request(4, "textDocument/definition", at("game.c", 3, 2)));
  EXPECT_EQ(c.answer(1)["result"]["uri"], uri("ai/patrol.h"));
  EXPECT_EQ(c.answer(1)["result"]["range"]["start"], json({{"line", 0}, {"character", 0}}));
  EXPECT_EQ(c.answer(2)["result"], json::array({{{"uri", uri("ai/patrol.h")},
                                                 {"range",
                                                  {{"start", {{"line", 1}, {"character", 7}}},
                                                   {"end", {{"line", 1}, {"character", 19}}}}}}}));
  EXPECT_TRUE(c.answer(3)["result"].is_null());  // the missing file
  EXPECT_TRUE(c.answer(4)["result"].is_null());  // "function" is no declared name
}

// In a Windows-1252 file the editor counts the characters it shows: "é" is one byte on the
// disk, two in UTF-8, one in UTF-16.
TEST_F(LspProject, ColumnsInAWindows1252FileCountItsCharacters) {
  const std::size_t bytes = std::string("var other = caf\xE9 + ").size();
  const json utf8 = {{"general", {{"positionEncodings", {"utf-8"}}}}};
  const Conversation inUtf8 =
      talk(request(1, "textDocument/hover", at("ai/patrol.h", 4, bytes + 1)) +
               request(2, "textDocument/hover", at("ai/patrol.h", 3, 10)),
           utf8);
  EXPECT_EQ(inUtf8.answer(1)["result"]["range"]["start"]["character"], bytes + 1);
  EXPECT_NE(hoverText(inUtf8.answer(2)).find("a caf\xC3\xA9 greeting"), std::string::npos);
  const Conversation inUtf16 = talk(request(1, "textDocument/hover", at("ai/patrol.h", 4, bytes)));
  EXPECT_EQ(inUtf16.answer(1)["result"]["range"]["start"]["character"], bytes);
  EXPECT_NE(hoverText(inUtf16.answer(1)).find("**variable** `patrol_speed`"), std::string::npos);
}

json symbolNames(const json& symbols) {
  json names = json::object();
  for (const json& group : symbols) {
    json children = json::array();
    for (const json& s : group["children"]) children.push_back(s["name"]);
    names[group["name"].get<std::string>()] = children;
  }
  return names;
}

TEST_F(LspProject, DocumentSymbolsAreTheFilesDeclarationsUnderTheirKinds) {
  const Conversation c = talk(request(1, "textDocument/documentSymbol", document("ai/patrol.h")) +
                              request(2, "textDocument/documentSymbol", document("game.c")) +
                              request(3, "textDocument/documentSymbol", document("nothing.c")));
  // A header's functions are left out, as the scan leaves them out.
  EXPECT_EQ(symbolNames(c.answer(1)["result"]), json({{"Actions", {"patrol_guard"}},
                                                      {"Variables", {"patrol_speed", "other"}},
                                                      {"Strings", {"greeting"}}}));
  const json& guard = c.answer(1)["result"][0]["children"][0];
  EXPECT_EQ(guard["kind"], 24);
  EXPECT_EQ(guard["detail"], "walks the route");
  EXPECT_EQ(guard["selectionRange"], json({{"start", {{"line", 1}, {"character", 7}}},
                                           {"end", {{"line", 1}, {"character", 19}}}}));
  EXPECT_EQ(symbolNames(c.answer(2)["result"]),
            json({{"Functions", {"main"}}, {"Variables", {"lives"}}}));
  EXPECT_EQ(c.answer(3)["result"], json::array());
}

TEST_F(LspProject, TheProjectFilesScanSettingsApply) {
  t.write("tarseldoc.toml", "main = \"game.c\"\n[scan]\nignore_header_functions = false\n");
  const Conversation c = talk(request(1, "textDocument/documentSymbol", document("ai/patrol.h")) +
                              request(2, "textDocument/hover", at("game.c", 5, 4)));
  EXPECT_EQ(symbolNames(c.answer(1)["result"])["Functions"], json({"helper"}));
  EXPECT_TRUE(c.notifications("window/showMessage").empty());
}

// The diagnostic of a missing include comes with the buffer, goes when the line goes, and goes
// when an unsaved buffer of that name is opened.
TEST_F(LspProject, AMissingIncludeIsWarnedOfWhileItIsMissing) {
  std::string fixed = kGame;
  fixed.erase(fixed.find("#include \"missing.h\"\n"), 21);
  const Conversation c = talk(open("game.c", kGame) + change("game.c", fixed, 2) +
                              change("game.c", kGame, 3) + open("missing.h", "var m;\n"));
  std::vector<json> published;
  for (const json& n : c.notifications("textDocument/publishDiagnostics"))
    if (n["params"]["uri"] == uri("game.c")) published.push_back(n["params"]["diagnostics"]);
  ASSERT_EQ(published.size(), 4u);
  ASSERT_EQ(published[0].size(), 1u);
  EXPECT_EQ(published[0][0]["severity"], 2);
  EXPECT_EQ(published[0][0]["range"], json({{"start", {{"line", 1}, {"character", 0}}},
                                            {"end", {{"line", 1}, {"character", 20}}}}));
  EXPECT_EQ(published[0][0]["message"], "\"missing.h\" was not found; looked in " + t.path());
  EXPECT_EQ(published[1], json::array());
  EXPECT_EQ(published[2].size(), 1u);
  EXPECT_EQ(published[3], json::array());
}

TEST_F(LspProject, UnsavedBuffersCountOverTheDisk) {
  // The editor sends UTF-8, whatever the file's bytes on the disk.
  std::string typed = kPatrol + "var fresh = 1; // typed, not saved\n";
  for (std::size_t at; (at = typed.find('\xE9')) != std::string::npos;)
    typed.replace(at, 1, "\xC3\xA9");
  const std::string game = kGame + "fresh;\n";
  const Conversation c = talk(open("ai/patrol.h", typed) + open("game.c", game) +
                              request(1, "textDocument/hover", at("game.c", 7, 1)) +
                              request(2, "textDocument/definition", at("game.c", 7, 1)));
  EXPECT_NE(hoverText(c.answer(1)).find("typed, not saved"), std::string::npos);
  EXPECT_EQ(c.answer(2)["result"][0]["uri"], uri("ai/patrol.h"));
  EXPECT_EQ(c.answer(2)["result"][0]["range"]["start"]["line"], 5);
  // Nothing was saved.
  EXPECT_EQ(readFile(t / "ai/patrol.h"), kPatrol);
}

// Without a project file each file is its own main script, and the server says once how to make
// one.
TEST(LspWithoutProjectFile, EachFileIsItsOwnMainScript) {
  TempFolder t;
  t.write("lone.c", "#include \"lib.h\"\nvar here = 1; // in the main file\nhere; there;\n");
  t.write("lib.h", "var there = 2; // from the header\n");
  const auto at = [&](std::string_view file, int line, int character) {
    return json{{"textDocument", {{"uri", lsp::uriFromPath(t / file)}}},
                {"position", {{"line", line}, {"character", character}}}};
  };
  const auto open = [&](std::string_view file) {
    return notification("textDocument/didOpen", {{"textDocument",
                                                  {{"uri", lsp::uriFromPath(t / file)},
                                                   {"languageId", "c"},
                                                   {"version", 1},
                                                   {"text", readFile(t / file)}}}});
  };
  const Conversation c =
      converse(initialized() + open("lone.c") + open("lib.h") +
               request(1, "textDocument/hover", at("lone.c", 2, 7)) +
               request(2, "textDocument/hover", at("lib.h", 0, 5)) + shutdownAndExit());
  EXPECT_NE(hoverText(c.answer(1)).find("from the header"), std::string::npos);
  EXPECT_NE(hoverText(c.answer(2)).find("lib.h:1"), std::string::npos);
  const std::vector<json> told = c.notifications("window/showMessage");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0]["params"]["message"].get<std::string>().find("tarseldoc init MAIN"),
            std::string::npos);
}

TEST(LspWithoutProjectFile, ABrokenProjectFileIsReportedAndTheFileScannedAlone) {
  TempFolder t;
  t.write("tarseldoc.toml", "main = 5\n");
  t.write("m.c", "var x; // the x\nx;\n");
  const Conversation c = converse(initialized() +
                                  request(1, "textDocument/hover",
                                          {{"textDocument", {{"uri", lsp::uriFromPath(t / "m.c")}}},
                                           {"position", {{"line", 1}, {"character", 0}}}}) +
                                  shutdownAndExit());
  EXPECT_NE(hoverText(c.answer(1)).find("the x"), std::string::npos);
  const std::vector<json> told = c.notifications("window/showMessage");
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0]["params"]["type"], 1);
  EXPECT_NE(told[0]["params"]["message"].get<std::string>().find("tarseldoc.toml:1:"),
            std::string::npos);
}

}  // namespace
}  // namespace tarsel::testing
