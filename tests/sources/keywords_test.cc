// The keywords the pages colour are those the editor's grammar colours.
#include "sources/keywords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace tarsel::sources {
namespace {

TEST(Keywords, AreTheKeywordGroupsOfTheEditorsGrammar) {
  std::ifstream in(TARSEL_SOURCE_DIR "/editors/vscode/syntaxes/tarsel.tmLanguage.json");
  ASSERT_TRUE(in) << "the grammar is read from the source tree";
  std::stringstream text;
  text << in.rdbuf();
  const std::string grammar = text.str();
  // The keyword groups lie between "keywords" and "numbers" in the grammar's repository.
  const std::size_t from = grammar.find("\"keywords\": {");
  // The search starts at the first marker, so the end found cannot lie before it. If the first
  // marker is missing, this gives npos too, and the checks below stop the test before the substr.
  const std::size_t to = grammar.find("\"numbers\": {", from);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string groups = grammar.substr(from, to - from);
  std::set<std::string> inGrammar;
  // The pattern runs on the raw JSON text, where \b is written with two backslashes, hence four in
  // the expression. A group with a digit or a nested bracket does not match, and its words would
  // then be absent from inGrammar.
  const std::regex group(R"re("match": "\\\\b\(([A-Za-z_|]+)\)\\\\b")re");
  for (auto m = std::sregex_iterator(groups.begin(), groups.end(), group);
       m != std::sregex_iterator(); ++m) {
    std::stringstream words((*m)[1].str());
    for (std::string word; std::getline(words, word, '|');) inGrammar.insert(word);
  }
  // Sets on both sides make order and repeats irrelevant; only a word missing on either side
  // fails.
  const std::set<std::string> ours(keywords().begin(), keywords().end());
  EXPECT_GE(inGrammar.size(), 30u) << "the grammar's groups were found";
  EXPECT_EQ(ours, inGrammar);
  EXPECT_TRUE(isKeyword("function"));
  EXPECT_TRUE(isKeyword("BMAP"));
  EXPECT_FALSE(isKeyword("bmap")) << "letter case counts, as in the grammar";
  EXPECT_FALSE(isKeyword("player_move"));
}

}  // namespace
}  // namespace tarsel::sources
