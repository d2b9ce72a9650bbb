// The index's files: what the search box reads from them, how texts are written into their
// JavaScript, and how big they grow on a project of hundreds of thousands of declarations.
#include "search/search_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "search/index_layout.h"
#include "search/index_text.h"

namespace tarsel::search {
namespace {

using model::DeclarationKind;
using nlohmann::json;

// The files of an index by name, each with the data it hands to tarselSearchData.
std::map<std::string, json> dataOf(const std::vector<IndexFile>& files) {
  std::map<std::string, json> out;
  for (const IndexFile& f : files) {
    const std::string head = "tarselSearchData(";
    EXPECT_EQ(f.bytes.substr(0, head.size()), head) << f.name;
    EXPECT_EQ(f.bytes.substr(f.bytes.size() - 3), ");\n") << f.name;
    const std::size_t comma = f.bytes.find(',');
    const std::string name = json::parse(f.bytes.substr(head.size(), comma - head.size()));
    EXPECT_EQ("search/" + name + ".js", f.name);
    out[name] = json::parse(f.bytes.substr(comma + 1, f.bytes.size() - comma - 4));
  }
  return out;
}

// Entries point at their texts: the tests' texts are kept for the whole program.
std::string_view kept(std::string text) {
  static std::deque<std::string> texts;
  return texts.emplace_back(std::move(text));
}

Entry entry(const std::string& name, DeclarationKind kind, const std::string& file, int line,
            const std::string& summary = "") {
  return {kept(name),         kind,         kept(file), line, kept(file + ".html"),
          kept("fn-" + name), kept(summary)};
}

std::string jsString(std::string_view utf8) {
  std::string out;
  appendJsString(out, utf8);
  return out;
}

TEST(SearchIndexText, JavaScriptStringsHoldOnlyAsciiAndNothingThatEndsAScript) {
  const struct {
    std::string_view text;
    std::string_view written;
  } rows[] = {
      {"player_move", R"("player_move")"},
      {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
      {"</script><script>alert(1)</script>",
       R"("\u003c/script>\u003cscript>alert(1)\u003c/script>")"},
      {"<!-- x", R"("\u003c!-- x")"},
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       R"("a\u2028b\u2029")"},
      {"caf\xC3\xA9", R"("caf\u00e9")"},
      {"\xF0\x9F\x9A\x80", R"("\ud83d\ude80")"},
      {"tab\there\r\n\x01\x7F", R"("tab\there\r\n\u0001\u007f")"},
  };
  for (const auto& row : rows) EXPECT_EQ(jsString(row.text), row.written) << row.text;
}

TEST(SearchIndexText, KeysWordsLinksAndCuts) {
  EXPECT_EQ(keyOf("Player_MOVE\xC3\x89"), "player_move\xC3\x89");  // only A-Z is lowered
  EXPECT_EQ(partStarts("player_move12"), (std::vector<std::size_t>{7, 11}));
  EXPECT_EQ(partStarts("playerMoveHUD"), (std::vector<std::size_t>{6, 10}));
  EXPECT_EQ(partStarts("__caf\xC3\xA9-2b"), (std::vector<std::size_t>{2, 8, 9}));
  EXPECT_EQ(firstCharacters("\xC3\xA9t\xC3\xA9s", 3), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(wordsOf("called once per frame, once!"),
            (std::vector<std::string>{"called", "once", "per", "frame"}));
  EXPECT_EQ(wordsOf("snake_case and caf\xC3\xA9 <b>x</b>"),
            (std::vector<std::string>{"snake_case", "and", "caf\xC3\xA9", "b", "x"}));
  EXPECT_EQ(cut("abc\xC3\xA9"
                "def",
                4),
            "abc\xC3\xA9\xE2\x80\xA6");
  EXPECT_EQ(cut("abc", 3), "abc");
  EXPECT_EQ(lengthOf("caf\xC3\xA9"), 4u);
}

TEST(SearchIndex, EntriesComeShortestFirstThenByNameAndFileWithOneRunPerName) {
  const std::vector<Entry> entries = {
      entry("aaaa", DeclarationKind::Functions, "b.c", 1),
      entry("aaa", DeclarationKind::Variables, "b.c", 2),
      entry("Bbb", DeclarationKind::Panels, "a.c", 3),
      entry("AAA", DeclarationKind::Functions, "a.c", 4),
      entry("aaa", DeclarationKind::Functions, "a.c", 5),
  };
  const auto data = dataOf(indexFiles(entries));
  const json& chunk = data.at("c0")[1];
  std::vector<std::string> names;
  for (const json& e : chunk) names.push_back(e[0]);
  EXPECT_EQ(names, (std::vector<std::string>{"AAA", "aaa", "aaa", "Bbb", "aaaa"}));
  // The files, in the order the entries were given.
  EXPECT_EQ(data.at("files"), json::parse(R"([["b.c","b.c.html"],["a.c","a.c.html"]])"));
  EXPECT_EQ(chunk[2][2], 0);  // "aaa" in b.c
  const json& root = data.at("root");
  EXPECT_EQ(root["count"], 5);
  // The key "aaa" stands for the first three entries: kinds Functions and Variables.
  EXPECT_EQ(data.at("n0")[0], json::parse(R"(["aaa",0,3,9])"));
}

TEST(SearchIndex, TextsAreShownAsThePagesShowThemAndHostileOnesStayText) {
  const std::vector<Entry> entries = {
      entry("caf\xE9_menu", DeclarationKind::Strings, "\xE9t\xE9.c", 7,
            "co\xFBt en \x80 // \x93quoted\x94"),
      entry("<img src=x onerror=alert(1)>", DeclarationKind::Functions, "evil.c", 1,
            "</script><script>alert(2)</script>"),
      {"lonely", DeclarationKind::Views, "other/far.c", 3, "", "", "no page here"},
  };
  const std::vector<IndexFile> files = indexFiles(entries);
  for (const IndexFile& f : files) {
    EXPECT_TRUE(std::all_of(f.bytes.begin(), f.bytes.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x80;
    })) << f.name;
    EXPECT_EQ(f.bytes.find('<'), std::string::npos) << f.name;
  }
  const auto data = dataOf(files);
  std::map<std::string, json> byName;
  const json& comments = data.at("c0")[0];
  const json& fileTable = data.at("files");
  for (json e : data.at("c0")[1]) {
    e[5] = comments[e[5].get<int>()];  // the comment and the file in the entry's place
    e[2] = fileTable[e[2].get<int>()];
    byName[e[0]] = e;
  }
  // Windows-1252, as Chromium shows the pages' bytes.
  EXPECT_TRUE(byName.count("caf\xC3\xA9_menu"));
  EXPECT_EQ(byName["caf\xC3\xA9_menu"][5],
            "co\xC3\xBBt en \xE2\x82\xAC // \xE2\x80\x9Cquoted\xE2\x80\x9D");
  EXPECT_EQ(byName["<img src=x onerror=alert(1)>"][5], "</script><script>alert(2)</script>");
  EXPECT_EQ(byName["caf\xC3\xA9_menu"][2], json::parse(R"(["\u00e9t\u00e9.c","%E9t%E9.c.html"])"));
  // A file with no page: no link and no anchor.
  EXPECT_EQ(byName["lonely"][2], json::parse(R"(["other/far.c",""])"));
  EXPECT_EQ(byName["lonely"][4], "");
}

TEST(SearchIndex, TheSameEntriesGiveTheSameBytes) {
  std::vector<Entry> entries;
  for (int i = 0; i < 3000; ++i)
    entries.push_back(entry("name" + std::to_string(i % 700), DeclarationKind::Functions,
                            "f" + std::to_string(i % 13) + ".c", i, "word" + std::to_string(i)));
  const auto a = indexFiles(entries);
  const auto b = indexFiles(entries);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].bytes, b[i].bytes);
  }
  EXPECT_EQ(a.front().name, "search/root.js");
}

// The files of names, parts and words are written on threads of their own beside the chunks:
// however many, the same files in the same order. A small layout gives many files of each kind.
TEST(SearchIndex, AnyNumberOfThreadsGivesTheSameFiles) {
  std::vector<Entry> entries;
  const char* names[] = {"Player_Move", "player_move", "cameraView", "x2y", "ENEMY_aim"};
  for (int i = 0; i < 2000; ++i)
    entries.push_back(entry(names[i % 5] + std::to_string(i % 300), DeclarationKind::Functions,
                            "f" + std::to_string(i % 17) + ".c", i % 40,
                            "moves the word" + std::to_string(i % 90)));
  std::vector<std::vector<IndexFile>> results;
  for (const unsigned threads : {1u, 2u, 8u}) {
    IndexLayout layout{50, 2048, 120, threads};
    results.push_back(indexFiles(entries, layout));
  }
  for (std::size_t r = 1; r < results.size(); ++r) {
    ASSERT_EQ(results[r].size(), results[0].size());
    for (std::size_t i = 0; i < results[0].size(); ++i) {
      EXPECT_EQ(results[r][i].name, results[0][i].name);
      EXPECT_EQ(results[r][i].bytes, results[0][i].bytes);
    }
  }
  std::set<char> kinds;
  for (const IndexFile& f : results[0]) kinds.insert(f.name[std::string_view("search/").size()]);
  EXPECT_EQ(kinds, (std::set<char>{'c', 'f', 'n', 'p', 'r', 'w'}));
  EXPECT_GT(results[0].size(), 60u);
}

// The files a query of names reads: every name is in the one name file whose span holds it,
// each later part of three characters or more leads to the part file that lists it, and a chunk's
// comments are written once and found by number.
TEST(SearchIndex, SmallFilesStillFindEveryNameByItsBeginningAndItsParts) {
  std::vector<Entry> entries;
  const char* words[] = {"player", "cameraView", "Enemy", "x", "ab", "weapon_aim"};
  for (int i = 0; i < 400; ++i)
    entries.push_back(entry(std::string(words[i % 6]) + (i % 3 ? "_" + std::to_string(i) : ""),
                            DeclarationKind::Functions, "f.c", i,
                            i % 2 ? "the comment" : "another one"));
  IndexLayout small;
  small.entriesPerChunk = 7;
  small.shardBytes = 300;
  const auto data = dataOf(indexFiles(entries, small));
  const json& root = data.at("root");
  ASSERT_GT(root["names"].size(), 3u);
  const unsigned partFiles = root["partFiles"];
  ASSERT_GT(partFiles, 1u);
  std::string previousLast;
  std::set<std::string> keys, found;
  for (const Entry& e : entries) keys.insert(keyOf(e.name));
  for (std::size_t i = 0; i < root["names"].size(); ++i) {
    const std::string first = root["names"][i][0], last = root["names"][i][1];
    EXPECT_LT(previousLast, first);
    previousLast = last;
    for (const json& run : data.at("n" + std::to_string(i))) {
      const std::string key = run[0];
      found.insert(key);
      EXPECT_TRUE(first <= key && key <= last) << key;
      // The run's entries carry its name and their comments.
      const std::size_t at = run[1];
      const json& chunk = data.at("c" + std::to_string(at / 7));
      const json& e = chunk[1][at % 7];
      EXPECT_EQ(keyOf(e[0].get<std::string>()), key);
      EXPECT_TRUE(chunk[0][e[5].get<int>()] == "the comment" ||
                  chunk[0][e[5].get<int>()] == "another one");
      for (const std::size_t start : partStarts(e[0].get<std::string>())) {
        const std::string part = key.substr(start);
        if (part.size() < 3) continue;
        const json& file = data.at(
            "p" + std::to_string(spreadHash(firstCharacters(part, kSpreadCharacters)) % partFiles));
        json record = run;
        record[0] = part;
        EXPECT_NE(std::find(file.begin(), file.end(), record), file.end()) << key << " " << part;
      }
    }
  }
  EXPECT_EQ(found, keys);
  // A word lies in the file of its first characters, where the box looks as it is typed.
  const unsigned wordFiles = root["wordFiles"];
  ASSERT_GT(wordFiles, 1u);
  for (const std::string word : {"the", "comment", "another", "one"}) {
    const json& file = data.at(
        "w" + std::to_string(spreadHash(firstCharacters(word, kSpreadCharacters)) % wordFiles));
    EXPECT_NE(std::find_if(file.begin(), file.end(), [&](const json& r) { return r[0] == word; }),
              file.end())
        << word;
  }
}

// What the box reads back from the chunks and the word files: every entry its own comment (many
// comments of one length among them), its id as a link, and each word's entries, whose gaps
// run from one to three base-36 digits.
TEST(SearchIndex, EntriesCommentsIdsAndWordsReadBackAsTold) {
  const char* comments[] = {"aaaa bbbb", "cccc dddd", "eeee ffff", "gggg", ""};
  std::vector<Entry> entries;
  std::map<std::string, std::string> commentOf, idOf;
  for (int i = 0; i < 4000; ++i) {
    const std::string name = "n" + std::to_string(i);
    std::string comment = i % 1500 == 0 ? "rare aaaa" : i % 40 == 0 ? "odd" : comments[i % 5];
    entries.push_back(entry(name, DeclarationKind::Functions, "f.c", i, comment));
    commentOf[name] = comment;
    idOf[name] = "fn-" + name;
  }
  // Names and ids that need escapes take the long way; their neighbours the short one.
  for (const auto& [name, id, link] : {std::tuple{"quo\"te", "fn-quo.22te", "fn-quo.22te"},
                                       std::tuple{"spaced", "fn-a b%", "fn-a%20b%25"},
                                       std::tuple{"plain", "fn-plain", "fn-plain"}}) {
    entries.push_back(
        {kept(name), DeclarationKind::Functions, "f.c", 1, "f.c.html", kept(id), "gggg"});
    commentOf[name] = "gggg";
    idOf[name] = link;
  }
  const auto data = dataOf(indexFiles(entries));
  std::vector<std::string> names;  // in the index's order
  for (std::size_t c = 0; data.count("c" + std::to_string(c)); ++c) {
    const json& chunk = data.at("c" + std::to_string(c));
    for (const json& e : chunk[1]) {
      const std::string name = e[0];
      names.push_back(name);
      EXPECT_EQ(chunk[0][e[5].get<int>()], commentOf.at(name)) << name;
      EXPECT_EQ(e[4], idOf.at(name)) << name;
    }
  }
  ASSERT_EQ(names.size(), entries.size());
  std::map<std::string, std::set<std::string>> expected, found;
  for (const auto& [name, comment] : commentOf)
    for (const std::string& word : wordsOf(keyOf(comment))) expected[word].insert(name);
  for (const auto& [file, records] : data) {
    if (file[0] != 'w') continue;
    for (const json& record : records) {
      std::size_t at = 0;
      std::string gaps = record[1];
      for (std::size_t from = 0; from <= gaps.size();) {
        const std::size_t end = std::min(gaps.find(',', from), gaps.size());
        at += std::stoul(gaps.substr(from, end - from), nullptr, 36);
        found[record[0]].insert(names.at(at));
        from = end + 1;
      }
    }
  }
  EXPECT_EQ(found, expected);
}

// A project the size of the L benchmark (2,000 files, about 386,000 declarations named as the
// generator names them): no file of the index reaches 2 MB, the root stays small.
TEST(SearchIndex, AnIndexOfLSizeIsCutIntoFilesOfBoundedSize) {
  const char* nouns[] = {"player", "camera", "enemy", "weapon", "bolt",   "shield",
                         "hud",    "menu",   "sound", "level",  "portal", "door",
                         "light",  "sky",    "water", "rocket", "wave",   "score",
                         "timer",  "path",   "cargo", "turret", "radar",  "trail"};
  const char* verbs[] = {"move", "init", "update", "hit",   "fire",  "spawn", "fade", "follow",
                         "aim",  "show", "hide",   "reset", "shake", "load",  "save", "turn"};
  const char* comments[] = {"moves the entity along its path", "called once per frame",
                            "the player's remaining shield", "0 off, 1 on"};
  std::vector<Entry> entries;
  std::uint64_t state = 1;
  auto next = [&state](unsigned n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((state >> 33) % n);
  };
  for (int f = 0; f < 2000; ++f) {
    const std::string file = "f" + std::to_string(f) + ".c";
    for (int d = 1; d <= 193; ++d)
      entries.push_back(
          entry(std::string(nouns[next(24)]) + "_" + verbs[next(16)] + std::to_string(d),
                static_cast<DeclarationKind>(next(8)), file, d * 5, comments[next(4)]));
  }
  const std::vector<IndexFile> files = indexFiles(entries);
  std::size_t total = 0;
  for (const IndexFile& f : files) {
    EXPECT_LT(f.bytes.size(), 2u << 20) << f.name;
    total += f.bytes.size();
  }
  EXPECT_EQ(files.front().name, "search/root.js");
  EXPECT_LT(files.front().bytes.size(), 256u << 10);
  std::cout << files.size() << " files, " << total << " bytes for " << entries.size()
            << " declarations\n";
}

TEST(SearchIndex, HeadAndBoxLines) {
  EXPECT_EQ(searchHeadLines("../"),
            "<link rel=\"stylesheet\" href=\"../search.css\" media=\"screen\" />\n"
            "<script src=\"../search.js\" async></script>");
  EXPECT_EQ(searchBoxLines(""), "<div class=\"search\" data-root=\"\"></div>");
  // An empty project still has a root for the box to load.
  const auto data = dataOf(indexFiles({}));
  EXPECT_EQ(data.at("root")["count"], 0);
}

}  // namespace
}  // namespace tarsel::search
