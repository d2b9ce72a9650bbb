#include "search/anchors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/page_link.h"

namespace tarsel::search {
namespace {

using model::DeclarationKind;

TEST(Anchors, TheBaseIsTheKindAndTheNameWithOddBytesEscaped) {
  const struct {
    DeclarationKind kind;
    std::string name;
    std::string id;
  } rows[] = {
      {DeclarationKind::Functions, "player_move", "fn-player_move"},
      {DeclarationKind::Actions, "Door2", "action-Door2"},
      {DeclarationKind::Panels, "hud", "panel-hud"},
      {DeclarationKind::Variables, "a-b", "var-a.2Db"},  // a dash cannot pass for a repeat
      {DeclarationKind::Texts, "a.b", "text-a.2Eb"},     // nor can the escape itself
      {DeclarationKind::Views, "<img onerror=x>", "view-.3Cimg.20onerror.3Dx.3E"},
      {DeclarationKind::Bitmaps, "caf\xE9", "bitmap-caf.E9"},  // Windows-1252 bytes as they are
      {DeclarationKind::Strings, "", "string-"},
  };
  for (const auto& row : rows) EXPECT_EQ(anchorBase(row.kind, row.name), row.id) << row.name;
}

TEST(Anchors, IdsOnAPageNeverMeetEvenIgnoringCase) {
  const struct {
    std::vector<std::pair<DeclarationKind, std::string>> page;
    std::vector<std::string> ids;
  } rows[] = {
      // Repeats count up in page order.
      {{{DeclarationKind::Functions, "f"},
        {DeclarationKind::Functions, "f"},
        {DeclarationKind::Functions, "f"}},
       {"fn-f", "fn-f-2", "fn-f-3"}},
      // Names that differ only in case are told apart, the later one numbered.
      {{{DeclarationKind::Functions, "Player"},
        {DeclarationKind::Functions, "player"},
        {DeclarationKind::Functions, "PLAYER"}},
       {"fn-Player", "fn-player-2", "fn-PLAYER-3"}},
      // The same name of two kinds needs no number.
      {{{DeclarationKind::Functions, "door"}, {DeclarationKind::Variables, "door"}},
       {"fn-door", "var-door"}},
      // Others around a name leave its id alone.
      {{{DeclarationKind::Functions, "a"},
        {DeclarationKind::Functions, "b"},
        {DeclarationKind::Functions, "c"}},
       {"fn-a", "fn-b", "fn-c"}},
  };
  for (const auto& row : rows) {
    PageAnchors anchors;
    std::vector<std::string> ids;
    for (const auto& [kind, name] : row.page) ids.push_back(anchors.take(kind, name));
    EXPECT_EQ(ids, row.ids);
  }
}

// A page with more ids than the table first holds: repeats are still found after it grows.
TEST(Anchors, RepeatsAreFoundOnAPageOfManyIds) {
  PageAnchors anchors;
  for (int i = 0; i < 500; ++i)
    EXPECT_EQ(anchors.take(DeclarationKind::Functions, "n" + std::to_string(i)),
              "fn-n" + std::to_string(i));
  for (int i = 0; i < 500; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(anchors.take(DeclarationKind::Functions, "N" + n), "fn-N" + n + "-2");
    EXPECT_EQ(anchors.take(DeclarationKind::Functions, "n" + n), "fn-n" + n + "-3");
    EXPECT_EQ(anchors.take(DeclarationKind::Variables, "N" + n), "var-N" + n);
  }
}

TEST(Anchors, EachPageStartsAfresh) {
  PageAnchors anchors;
  EXPECT_EQ(anchors.take(DeclarationKind::Functions, "f"), "fn-f");
  anchors.clear();
  EXPECT_EQ(anchors.take(DeclarationKind::Functions, "f"), "fn-f");
  EXPECT_EQ(anchors.take(DeclarationKind::Functions, "f"), "fn-f-2");
}

// The index writes ids as they are, without looking at them: every byte a name may hold, and
// repeats told apart, must give an id that a link keeps unchanged.
TEST(Anchors, EveryIdIsKeptAsItIsInALink) {
  std::string everyByte;
  for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
  PageAnchors anchors;
  for (const std::string& name :
       {everyByte, std::string("a#b?c%d&e"), std::string("Name"), std::string("name"),
        std::string("x y\\z/w"), std::string(1, '\0'), std::string()}) {
    for (DeclarationKind kind : model::kAllDeclarationKinds) {
      const std::string id = anchors.take(kind, name);
      EXPECT_TRUE(site::plainInPageLinks(id)) << id;
    }
  }
}

}  // namespace
}  // namespace tarsel::search
