#include "search/cross_links.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarsel::search {
namespace {

// player_move: one, with a page; spawn: two; hidden: one, without a page.
CrossLinks projectLinks() {
  CrossLinks links;
  links.add("player_move", "player.c.html", "fn-player_move");
  links.add("spawn", "a.c.html", "fn-spawn");
  links.add("spawn", "b.c.html", "fn-spawn");
  links.add("hidden", "", "");
  return links;
}

TEST(CrossLinks, LinksTheNamesThatOneDeclarationWithAPageHas) {
  const struct {
    std::string comment;
    std::string toRoot;
    std::string linked;  // "" when left as it is
  } rows[] = {
      {"calls player_move() each tick", "",
       "calls <a href=\"player.c.html#fn-player_move\">player_move()</a> each tick"},
      {"see `player_move`.", "", "see `<a href=\"player.c.html#fn-player_move\">player_move</a>`."},
      {"see `player_move()`", "../",
       "see `<a href=\"../player.c.html#fn-player_move\">player_move()</a>`"},
      {"player_move() and player_move()", "",
       "<a href=\"player.c.html#fn-player_move\">player_move()</a> and "
       "<a href=\"player.c.html#fn-player_move\">player_move()</a>"},
      // Not these forms, or not this name.
      {"player_move moves", "", ""},
      {"my_player_move() is another", "", ""},
      {"`player_move is open", "", ""},
      {"unknown() and `unknown`", "", ""},
      // Several declarations, or none with a page: text.
      {"spawn() twice", "", ""},
      {"`hidden` has no page", "", ""},
      // Markup stays markup: nothing inside a tag, nothing inside a link of the comment's own.
      {"<b>player_move()</b>", "",
       "<b><a href=\"player.c.html#fn-player_move\">player_move()</a></b>"},
      {"<span title=\"player_move()\">x</span>", "", ""},
      {"<a href=\"x.html\">player_move()</a> then player_move()", "",
       "<a href=\"x.html\">player_move()</a> then "
       "<a href=\"player.c.html#fn-player_move\">player_move()</a>"},
      {"<abbr>player_move()</abbr>", "",
       "<abbr><a href=\"player.c.html#fn-player_move\">player_move()</a></abbr>"},
  };
  for (const auto& row : rows) {
    CrossLinks links = projectLinks();
    std::string out;
    const bool linked = links.link(row.comment, row.toRoot, out);
    EXPECT_EQ(linked, !row.linked.empty()) << row.comment;
    if (linked) {
      EXPECT_EQ(out, row.linked) << row.comment;
    }
  }
}

TEST(CrossLinks, NamesOfSeveralDeclarationsAreNotedOnceEach) {
  CrossLinks links = projectLinks();
  std::string out;
  links.link("spawn() and `spawn`", "", out);
  links.link("hidden() then spawn()", "", out);
  EXPECT_EQ(links.ambiguousNames(), std::vector<std::string_view>{"spawn"});
}

}  // namespace
}  // namespace tarsel::search
