// The answers on a small project: hover, definition and symbols through a backslash include
// written in another letter case, diagnostics of a missing include that come and go with the
// buffer, unsaved buffers over the disk, and the project file's [scan] settings.
#include <gtest/gtest.h>

#include <algorithm>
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

// A project of three files in a temporary folder, with builders for the messages an editor sends.
// GoogleTest makes a new fixture for each test, so a test may rewrite its files without touching
// another's. The builders only compose text or JSON; nothing reaches the server until talk sends
// it.
class LspProject : public ::testing::Test {
 protected:
  // The project file makes game.c the main script, so patrol.h is reached through its include. A
  // file added here also changes the count of three at the end of the first hover test.
  LspProject() {
    t.write("tarseldoc.toml", "main = \"game.c\"\n");
    t.write("game.c", kGame);
    t.write("ai/patrol.h", kPatrol);
  }
  std::string uri(std::string_view relative) const { return lsp::uriFromPath(t / relative); }
  // Parameters shared by the requests that ask about a position. Line and character count from 0,
  // as the protocol has it, while the places printed in hovers count from 1.
  json at(std::string_view file, std::size_t line, std::size_t character) const {
    return {{"textDocument", {{"uri", uri(file)}}},
            {"position", {{"line", line}, {"character", character}}}};
  }
  json document(std::string_view file) const { return {{"textDocument", {{"uri", uri(file)}}}}; }
  // The text is given apart from the file on the disk, so a test can open a buffer that differs
  // from the saved file or that has no file at all. The version is always 1; later changes have to
  // carry higher ones.
  std::string open(std::string_view file, const std::string& text) const {
    return notification(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri(file)}, {"languageId", "c"}, {"version", 1}, {"text", text}}}});
  }
  // The single change has no range, which in the protocol means the text replaces the whole
  // buffer. The nested braces build an array holding one object.
  std::string change(std::string_view file, const std::string& text, int version) const {
    return notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri(file)}, {"version", version}}},
                         {"contentChanges", {{{"text", text}}}}});
  }
  // Names the temporary folder as the only workspace folder, which lets requests without a
  // document, such as workspace/symbol, find the project.
  json initialize() const {
    return {{"workspaceFolders", {{{"uri", lsp::uriFromPath(t.path())}, {"name", "game"}}}}};
  }
  // Runs one whole conversation, from initialize to exit. All messages are put together before any
  // answer is seen, so a test picks the request ids itself and looks the answers up by them
  // afterwards. Buffers opened in one call have to be opened again in the next; only the files in
  // the folder carry over.
  Conversation talk(const std::string& messages, json capabilities = json::object()) const {
    return converse(testing::initialized(std::move(capabilities), initialize()) + messages +
                    shutdownAndExit());
  }

  TempFolder t;
};

// Works only for a hover that found something: on a null result the lookup of "contents" throws.
// Tests that expect no hover therefore look at the result itself.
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
  // The exit code comes first and stops the test, with the server's log, since the answers below
  // mean little if the conversation failed.
  ASSERT_EQ(c.code, 0) << c.log;
  const std::string speed = hoverText(c.answer(1));
  EXPECT_NE(speed.find("**variable** `patrol_speed`"), std::string::npos) << speed;
  EXPECT_NE(speed.find("```\nvar patrol_speed = 5; // how fast guards walk\n```"),
            std::string::npos)
      << speed;
  // The place shows the path in the letter case of the disk, not the "AI\Patrol.h" of the include,
  // and counts lines from 1.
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
  // The folder "ai" is an entry of the walk too, but only regular files count: the project file,
  // game.c and patrol.h.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(t.path()))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3u);
}

// Column 3 lies in the word #include and column 12 inside the quotes, so both parts of a directive
// must answer. The range is the whole directive: 9 characters up to the quote and 11 for
// "missing.h" with its quotes make 20.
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

// The two kinds of target answer in different shapes. An include gives a single location at the
// start of the file, while a name gives an array of locations whose ranges cover just the name.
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
  // The bytes before patrol_speed on the disk: 12 up to the equals sign and its space, 4 for the
  // word and 3 for the plus sign with its spaces, 19 in all. In UTF-16 this is also the column; in
  // UTF-8 the accented letter takes two units, so the column is 20.
  const std::size_t bytes = std::string("var other = caf\xE9 + ").size();
  // An editor that offers UTF-8 positions gets them. The second conversation offers nothing and so
  // gets UTF-16, the protocol's default.
  const json utf8 = {{"general", {{"positionEncodings", {"utf-8"}}}}};
  const Conversation inUtf8 =
      talk(request(1, "textDocument/hover", at("ai/patrol.h", 4, bytes + 1)) +
               request(2, "textDocument/hover", at("ai/patrol.h", 3, 10)),
           utf8);
  EXPECT_EQ(inUtf8.answer(1)["result"]["range"]["start"]["character"], bytes + 1);
  // Whatever the file's encoding, the text in an answer is UTF-8, here the two bytes C3 A9 for the
  // one byte E9.
  EXPECT_NE(hoverText(inUtf8.answer(2)).find("a caf\xC3\xA9 greeting"), std::string::npos);
  const Conversation inUtf16 = talk(request(1, "textDocument/hover", at("ai/patrol.h", 4, bytes)));
  EXPECT_EQ(inUtf16.answer(1)["result"]["range"]["start"]["character"], bytes);
  EXPECT_NE(hoverText(inUtf16.answer(1)).find("**variable** `patrol_speed`"), std::string::npos);
}

// Reduces the symbol tree to group name and child names. JSON objects compare without regard to
// the order of their keys, so the order of the groups is not checked this way, but the order of
// names within a group is.
json symbolNames(const json& symbols) {
  json names = json::object();
  for (const json& group : symbols) {
    json children = json::array();
    for (const json& s : group["children"]) children.push_back(s["name"]);
    names[group["name"].get<std::string>()] = children;
  }
  return names;
}

// A file that does not exist gives an empty list, not null and not an error.
TEST_F(LspProject, DocumentSymbolsAreTheFilesDeclarationsUnderTheirKinds) {
  const Conversation c = talk(request(1, "textDocument/documentSymbol", document("ai/patrol.h")) +
                              request(2, "textDocument/documentSymbol", document("game.c")) +
                              request(3, "textDocument/documentSymbol", document("nothing.c")));
  // A header's functions are left out, as the scan leaves them out.
  EXPECT_EQ(symbolNames(c.answer(1)["result"]), json({{"Actions", {"patrol_guard"}},
                                                      {"Variables", {"patrol_speed", "other"}},
                                                      {"Strings", {"greeting"}}}));
  // This relies on Actions being the first group of the answer, which the comparison above does
  // not check.
  const json& guard = c.answer(1)["result"][0]["children"][0];
  EXPECT_EQ(guard["kind"], 24);
  EXPECT_EQ(guard["detail"], "walks the route");
  // The selection range covers the name alone, after the 7 characters of "action ".
  EXPECT_EQ(guard["selectionRange"], json({{"start", {{"line", 1}, {"character", 7}}},
                                           {"end", {{"line", 1}, {"character", 19}}}}));
  EXPECT_EQ(symbolNames(c.answer(2)["result"]),
            json({{"Functions", {"main"}}, {"Variables", {"lives"}}}));
  EXPECT_EQ(c.answer(3)["result"], json::array());
}

TEST_F(LspProject, TheProjectFilesScanSettingsApply) {
  // Replaces the project file the fixture wrote. It has to happen before talk, which starts the
  // conversation that reads it. With the setting off, the prototype of helper in patrol.h is
  // listed as a function.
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
  // The 21 characters are the 20 of the directive and its line end. Without the line end an empty
  // line would stay behind.
  fixed.erase(fixed.find("#include \"missing.h\"\n"), 21);
  const Conversation c = talk(open("game.c", kGame) + change("game.c", fixed, 2) +
                              change("game.c", kGame, 3) + open("missing.h", "var m;\n"));
  std::vector<json> published;
  // Opening missing.h can publish for that file too, so only what was sent for game.c is kept.
  // Four lists are expected, one for each step, and the fourth is caused by opening another file:
  // game.c is checked again although its own text did not change.
  for (const json& n : c.notifications("textDocument/publishDiagnostics"))
    if (n["params"]["uri"] == uri("game.c")) published.push_back(n["params"]["diagnostics"]);
  ASSERT_EQ(published.size(), 4u);
  // The include is the only finding because both declarations in game.c have comments that the
  // site shows; a bare one would add a hint here.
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
  // Turns each Windows-1252 byte into its UTF-8 pair. The search starts over each time and still
  // ends, since neither C3 nor A9 is the byte searched for.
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
    // This test needs its own builders because it does not use the fixture, whose constructor
    // would write a project file.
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
  // Seen from lone.c, the include is followed and finds the declaration in lib.h. The second hover
  // asks in lib.h itself, which is then scanned as a main script of its own.
  EXPECT_NE(hoverText(c.answer(1)).find("from the header"), std::string::npos);
  EXPECT_NE(hoverText(c.answer(2)).find("lib.h:1"), std::string::npos);
  const std::vector<json> told = c.notifications("window/showMessage");
  // Two files are opened and asked about, yet the message comes only once.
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

// Takes completion items, which carry a "label", as well as symbols, which carry a "name". The
// order is kept, so comparing the result also checks ranking.
json names(const json& items) {
  json out = json::array();
  for (const json& item : items)
    out.push_back(item.contains("label") ? item["label"] : item["name"]);
  return out;
}

TEST_F(LspProject, WorkspaceSymbolsAreRankedAsTheSitesSearchRanksThem) {
  const auto query = [](int id, std::string_view text) {
    return request(id, "workspace/symbol", {{"query", text}});
  };
  // No buffer is open: the workspace folder's project file names the project.
  const Conversation c = talk(query(1, "patrol") + query(2, "GUARD") + query(3, "lifes") +
                              query(4, "Lives") + query(5, "zzz"));
  // patrol_guard comes first although patrol_speed is declared before it in the file. Completion,
  // in a test below, gives the same two names in the order of the scan instead.
  EXPECT_EQ(names(c.answer(1)["result"]), json({"patrol_guard", "patrol_speed"}));
  // A later part of a name; "guards" in patrol_speed's comment is another word, as on the site.
  EXPECT_EQ(names(c.answer(2)["result"]), json({"patrol_guard"}));
  EXPECT_EQ(names(c.answer(3)["result"]), json({"lives"}));  // one typo
  EXPECT_EQ(names(c.answer(4)["result"]), json({"lives"}));
  EXPECT_EQ(c.answer(5)["result"], json::array());
  const json& speed = c.answer(1)["result"][1];
  EXPECT_EQ(speed["kind"], 13);
  EXPECT_EQ(speed["containerName"], "ai/patrol.h");
  EXPECT_EQ(speed["location"], json({{"uri", uri("ai/patrol.h")},
                                     {"range",
                                      {{"start", {{"line", 0}, {"character", 4}}},
                                       {"end", {{"line", 0}, {"character", 16}}}}}}));
}

TEST_F(LspProject, CompletionOffersDeclaredNamesWithTheirComments) {
  const std::string game = kGame + "  pat\n  x = \n";
  const Conversation c =
      talk(open("game.c", game) + request(1, "textDocument/completion", at("game.c", 7, 5)) +
           request(2, "textDocument/completion", at("game.c", 8, 6)) +
           request(3, "textDocument/completion", at("game.c", 7, 3)));
  const json& items = c.answer(1)["result"]["items"];
  EXPECT_EQ(names(items), json({"patrol_speed", "patrol_guard"}));  // as the scan met them
  EXPECT_EQ(items[1]["kind"], 23);
  EXPECT_EQ(items[1]["detail"], "action");
  EXPECT_NE(items[1]["documentation"]["value"].get<std::string>().find("walks the route"),
            std::string::npos);
  EXPECT_FALSE(c.answer(1)["result"]["isIncomplete"].get<bool>());
  // Nothing typed yet: every name.
  EXPECT_EQ(c.answer(2)["result"]["items"].size(), 6u);
  // Only what stands before the cursor counts: "p".
  EXPECT_EQ(names(c.answer(3)["result"]["items"]), json({"patrol_speed", "patrol_guard"}));
}

TEST_F(LspProject, CompletionInsideAnIncludeOffersFilesAsTheScanFindsThem) {
  // game.wdl names a search folder below the main script's folder.
  t.write("game.wdl", "path \"lib\";\n");
  t.write("lib/tools.h", "var tool; // a tool\n");
  t.write("ai/notes.txt", "not a script\n");
  const std::string game = kGame + "#include \"\n#include \"AI\\p\n";
  const Conversation c =
      talk(open("game.c", game) + request(1, "textDocument/completion", at("game.c", 7, 10)) +
           request(2, "textDocument/completion", at("game.c", 8, 14)));
  // File completion answers with a plain array, unlike the object with "items" that completion of
  // names gives. The list is sorted because its order is not part of this test.
  json first = names(c.answer(1)["result"]);
  std::sort(first.begin(), first.end());
  // Folders end in a backslash so that typing can go on from there. tools.h appears with its
  // folder although nothing of it was typed, while the project file and game.wdl are not offered.
  EXPECT_EQ(first, json({"ai\\", "game.c", "lib\\", "lib\\tools.h"}));
  const json& second = c.answer(2)["result"];
  ASSERT_EQ(second.size(), 1u) << second.dump();
  // The label keeps the folder in the letter case typed and takes the file name from the disk.
  EXPECT_EQ(second[0]["label"], "AI\\patrol.h");
  EXPECT_EQ(second[0]["insertText"], "patrol.h");  // after what is typed up to the backslash
  EXPECT_EQ(second[0]["kind"], 17);
}

TEST_F(LspProject, ReferencesAreTheNamesWordsInTheProjectsCode) {
  const std::size_t inGame = kGame.find("patrol_speed;") - kGame.find("  patrol_guard");
  const auto referencesOf = [&](int id, bool withDeclaration) {
    // The position is inside patrol_speed in the body of main, so the request starts from a use
    // and not from the declaration.
    json params = at("game.c", 5, inGame + 2);
    params["context"] = {{"includeDeclaration", withDeclaration}};
    return request(id, "textDocument/references", params);
  };
  const Conversation c =
      talk(open("game.c", kGame) + referencesOf(1, true) + referencesOf(2, false) +
           request(3, "textDocument/references", at("game.c", 4, 0)));
  // Both calls and results concern patrol_speed alone, which is why the end is always 12
  // characters after the start.
  const auto place = [&](std::string_view file, int line, int character) {
    return json{{"uri", uri(file)},
                {"range",
                 {{"start", {{"line", line}, {"character", character}}},
                  {"end", {{"line", line}, {"character", character + 12}}}}}};
  };
  // patrol.h is Windows-1252: its "é" is one byte and one character.
  const json used = {place("game.c", 5, static_cast<int>(inGame)), place("ai/patrol.h", 4, 19)};
  EXPECT_EQ(c.answer(1)["result"], json({used[0], place("ai/patrol.h", 0, 4), used[1]}));
  EXPECT_EQ(c.answer(2)["result"], used);
  EXPECT_TRUE(c.answer(3)["result"].is_null());
}

// The files a request reads are let go once they outgrow the server's budget (8 MiB), in the
// middle of a request that reads many: the answers stay whole and right.
TEST(LspBigFiles, AnswersThatReadMoreThanTheKeptFilesHoldStayRight) {
  TempFolder t;
  t.write("tarseldoc.toml", "main = \"game.c\"\n");
  const std::string game =
      "#include \"big1.h\"\n#include \"big2.h\"\n#include \"big3.h\"\n  big_1; big_\n";
  t.write("game.c", game);
  std::string padding;
  // Each line has 27 bytes, so one header is about 3.2 million bytes. Two headers fit in the
  // budget of 8,388,608 bytes and all three, about 9.7 million, do not. A smaller count could
  // leave the limit untouched and the test would then prove nothing.
  for (int i = 0; i < 120'000; ++i) padding += "// padding padding padding\n";
  const std::size_t lastLine = 1 + 120'000;
  // Each header declares its own variable and ends by assigning to big_1, so the references to
  // big_1 lie at both ends of big1.h and at the far end of the others.
  for (int k = 1; k <= 3; ++k)
    t.write("big" + std::to_string(k) + ".h",
            "var big_" + std::to_string(k) + " = " + std::to_string(k) + "; // big one number " +
                std::to_string(k) + "\n" + padding + "big_1 = big_" + std::to_string(k) + ";\n");
  const auto uri = [&](std::string_view file) { return lsp::uriFromPath(t / file); };
  // Column 13 of the last line is right after "big_", a prefix of all three names; column 3, used
  // below, is inside big_1.
  const json here = {{"textDocument", {{"uri", uri("game.c")}}},
                     {"position", {{"line", 3}, {"character", 13}}}};
  json onName = here;
  onName["position"]["character"] = 3;
  const Conversation c = converse(
      initialized(json::object(), {{"workspaceFolders",
                                    {{{"uri", lsp::uriFromPath(t.path())}, {"name", "big"}}}}}) +
      notification(
          "textDocument/didOpen",
          {{"textDocument",
            {{"uri", uri("game.c")}, {"languageId", "c"}, {"version", 1}, {"text", game}}}}) +
      request(1, "textDocument/references", onName) + request(2, "textDocument/completion", here) +
      request(3, "workspace/symbol", {{"query", "big_"}}) +
      request(4, "textDocument/hover", onName) + shutdownAndExit());
  std::vector<std::pair<std::string, std::size_t>> places;  // file, line
  for (const json& at : c.answer(1)["result"])
    places.emplace_back(at["uri"], at["range"]["start"]["line"]);
  // The last line of big1.h is listed twice because it reads "big_1 = big_1;". Only file and line
  // are compared, so the two uses look the same here.
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {uri("game.c"), 3},        {uri("big1.h"), 0},        {uri("big1.h"), lastLine},
      {uri("big1.h"), lastLine}, {uri("big2.h"), lastLine}, {uri("big3.h"), lastLine}};
  EXPECT_EQ(places, expected);
  const json& items = c.answer(2)["result"]["items"];
  ASSERT_EQ(items.size(), 3u) << items.dump();
  const json& symbols = c.answer(3)["result"];
  ASSERT_EQ(symbols.size(), 3u) << symbols.dump();
  for (int k = 1; k <= 3; ++k) {
    const std::string name = "big_" + std::to_string(k);
    EXPECT_EQ(items[k - 1]["label"], name);
    const std::string documentation = items[k - 1]["documentation"]["value"];
    EXPECT_NE(documentation.find("var " + name + " = " + std::to_string(k) + ";"),
              std::string::npos)
        << documentation;
    EXPECT_NE(documentation.find("big one number " + std::to_string(k)), std::string::npos);
    EXPECT_EQ(symbols[k - 1]["name"], name);
    EXPECT_EQ(symbols[k - 1]["location"]["range"]["start"], json({{"line", 0}, {"character", 4}}));
  }
  EXPECT_NE(c.answer(4)["result"]["contents"]["value"].get<std::string>().find("big one number 1"),
            std::string::npos);
}

// One entry for each time the server published for that file, oldest first. A later entry replaces
// the earlier ones in the editor, so the last is what the user sees.
std::vector<json> diagnosticsOf(const Conversation& c, const std::string& uri) {
  std::vector<json> published;
  for (const json& n : c.notifications("textDocument/publishDiagnostics"))
    if (n["params"]["uri"] == uri) published.push_back(n["params"]["diagnostics"]);
  return published;
}

TEST_F(LspProject, UndocumentedDeclarationsGetAHintUnlessTheProjectFileSaysNo) {
  const std::string game = kGame + "var bare;\nfunction helper() {}\n";
  const Conversation c = talk(open("game.c", game));
  const std::vector<json> published = diagnosticsOf(c, uri("game.c"));
  ASSERT_EQ(published.size(), 1u);
  json hints = json::array();
  // The missing include is reported as well, with another severity, and is passed over here.
  for (const json& d : published[0])
    if (d["severity"] == 4) hints.push_back({d["message"], d["range"]["start"]});
  // The arrays are spelled out because nlohmann::json turns a braced list of pairs that each begin
  // with a string into an object, which would not equal the array of hints.
  EXPECT_EQ(
      hints,
      json::array(
          {json::array({"variable bare has no comment", {{"line", 7}, {"character", 4}}}),
           json::array({"function helper has no comment", {{"line", 8}, {"character", 9}}})}));

  // The setting is changed between two conversations, and the second one has to open the buffer
  // again.
  t.write("tarseldoc.toml", "main = \"game.c\"\n[lsp]\nundocumented = false\n");
  const Conversation off = talk(open("game.c", game));
  const std::vector<json> offPublished = diagnosticsOf(off, uri("game.c"));
  ASSERT_EQ(offPublished.size(), 1u);
  EXPECT_EQ(offPublished[0].size(), 1u);  // only the missing include
  for (const json& d : offPublished[0]) EXPECT_NE(d["severity"], 4);
}

TEST_F(LspProject, TheDirectiveThatClosesACycleIsNoted) {
  t.write("tarseldoc.toml", "main = \"main.c\"\n");
  t.write("main.c", "#include \"a.h\"\nvar m = 1; // m\n");
  t.write("a.h", "#include \"b.h\"\nvar a = 1; // a\n");
  t.write("b.h", "var b = 1; // b\n#include \"A.H\"\n");
  // The local name hides the fixture's method, hence the call through this. The buffers hold the
  // same text as the disk.
  const auto open = [&](std::string_view file) { return this->open(file, readFile(t / file)); };
  const Conversation c = talk(open("main.c") + open("a.h") + open("b.h"));
  // Each open adds its own buffer's diagnostics and the others' again; the last round counts.
  EXPECT_EQ(diagnosticsOf(c, uri("main.c")).back(), json::array());
  EXPECT_EQ(diagnosticsOf(c, uri("a.h")).back(), json::array());
  EXPECT_EQ(diagnosticsOf(c, uri("b.h")).back(),
            json({{{"range",
                    {{"start", {{"line", 1}, {"character", 0}}},
                     {"end", {{"line", 1}, {"character", 14}}}}},
                   {"severity", 3},
                   {"source", "tarseldoc"},
                   {"message", "this #include closes a cycle: a.h → b.h → a.h"}}}));
}

// Changes by range, in the agreed encoding, several in one notification, a whole text among
// them: the server's buffer is what the editor shows.
TEST_F(LspProject, IncrementalChangesKeepTheBufferAsTheEditorHasIt) {
  // The range runs from the first position up to but not including the second; an empty text
  // deletes it.
  const auto edit = [](int line, int from, int toLine, int to, std::string_view text) {
    return json{{"range",
                 {{"start", {{"line", line}, {"character", from}}},
                  {"end", {{"line", toLine}, {"character", to}}}}},
                {"text", text}};
  };
  const auto changes = [&](int version, json list) {
    return notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri("game.c")}, {"version", version}}},
                         {"contentChanges", std::move(list)}});
  };
  const std::string withE = "var ete = 1; // \xC3\xA9t\xC3\xA9\n" + kGame;
  const Conversation c = talk(
      open("game.c", withE) +
      // Drop the missing include (line 2), then replace "été", counted in UTF-16 units.
      changes(2, {edit(2, 0, 3, 0, ""), edit(0, 16, 0, 19, "winter")}) +
      request(1, "textDocument/hover", at("game.c", 0, 5)) +
      // A whole text, then a change on top of it.
      changes(3, {{{"text", kGame}}, edit(2, 4, 2, 9, "lifes")}) +
      request(2, "textDocument/hover", at("game.c", 2, 5)) +
      // A range that ends before it starts changes nothing.
      changes(4, {edit(1, 0, 0, 0, "x")}) + request(3, "textDocument/hover", at("game.c", 2, 5)));
  // The line breaks on both sides make sure that the comment is exactly the new word, with no
  // bytes of the old one left.
  EXPECT_NE(hoverText(c.answer(1)).find("\nwinter\n"), std::string::npos) << hoverText(c.answer(1));
  const std::vector<json> published = diagnosticsOf(c, uri("game.c"));
  // One list for the opening and one for each of the first two changes. The change with the
  // reversed range publishes nothing.
  ASSERT_EQ(published.size(), 3u);
  EXPECT_EQ(published[0].size(), 1u);  // the missing include
  EXPECT_EQ(published[1], json::array());
  EXPECT_EQ(published[2].size(), 1u);
  EXPECT_NE(hoverText(c.answer(2)).find("**variable** `lifes`"), std::string::npos);
  EXPECT_NE(hoverText(c.answer(3)).find("**variable** `lifes`"), std::string::npos);
  ASSERT_EQ(c.notifications("window/logMessage").size(), 1u);
}

// An editor that watches files itself is asked to tell of the scripts, after initialize.
TEST_F(LspProject, AnEditorThatWatchesFilesIsAskedToTellOfChanges) {
  const Conversation c =
      talk("", {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}});
  std::vector<json> asked;
  // The registration is a request from the server, so it is looked for among all messages by its
  // method. Answers have no "method", and the default keeps them from causing an error.
  for (const json& m : c.messages)
    if (m.value("method", "") == "client/registerCapability") asked.push_back(m);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0]["params"]["registrations"][0]["method"], "workspace/didChangeWatchedFiles");
  EXPECT_TRUE(c.messages.front().contains("result"));  // the answer to initialize came first
  // An editor that does not announce the capability must not be asked.
  EXPECT_TRUE(talk("").notifications("client/registerCapability").empty());
}

}  // namespace
}  // namespace tarsel::testing
