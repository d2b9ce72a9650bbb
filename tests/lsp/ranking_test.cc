// The ranking that workspace symbols share with the site's search box: the tier each kind of
// match falls into, and the order within a tier. tests/search/ranking_node.cmake compares it
// with the box's own.
#include "search/ranking.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tarsel::testing {
namespace {

using search::matchTier;

TEST(Ranking, EachMatchFallsIntoItsTier) {
  struct Row {
    const char* query;
    const char* name;
    const char* comment;
    std::optional<int> tier;
  };
  const Row rows[] = {
      {"patrol", "patrol", "", search::kExact},
      {"PATROL", "Patrol", "", search::kExact},    // A-Z folded
      {" patrol ", "patrol", "", search::kExact},  // blanks around the query do not count
      {"pat", "patrol_speed", "", search::kPrefix},
      {"speed", "patrol_speed", "", search::kLaterPart},
      {"SPEED", "patrol_speed", "", search::kLaterPart},
      {"move1", "player_move12", "", search::kLaterPart},
      {"Move", "playerMove", "", search::kLaterPart},  // at a capital after a small letter
      {"ayer", "player_move", "", std::nullopt},       // inside a part: not found
      {"mo", "player_move12", "", std::nullopt},       // a later part from three characters
      {"12", "player_move12", "", std::nullopt},
      // Every word of the query, whole, among the words of the comment's first line.
      {"guards", "walk", "// walks the guards' route", search::kCommentWords},
      {"route guards", "walk", "// walks the guards' route", search::kCommentWords},
      {"guard", "walk", "// walks the guards' route", std::nullopt},  // not a whole word
      {"uard", "walk", "// walks the guards' route", std::nullopt},
      {"route", "walk", "// walks the_route", std::nullopt},  // "_" joins the word
      {"the_route", "walk", "// walks the_route", search::kCommentWords},
      {"2nd", "walk", "// the (2nd) route", search::kCommentWords},
      {"second", "walk", "// the route\n// second line", std::nullopt},  // first line only
      {"walk route", "walk", "// the route", std::nullopt},  // a name's words are not its comment's
      // One typo: replaced, added, left out, of a beginning of the name; from four characters,
      // the first character kept.
      {"patrel", "patrol", "", search::kOneTypo},
      {"patrols", "patrol", "", search::kOneTypo},
      {"patol", "patrol", "", search::kOneTypo},
      {"PATROLS", "patrol", "", search::kOneTypo},
      {"plaer_move", "player_move", "", search::kOneTypo},
      {"patrel", "patrol_speed", "", search::kOneTypo},  // a beginning of the name
      {"ptarol", "patrol", "", std::nullopt},            // two letters swapped are two edits
      {"lvs", "lives", "", std::nullopt},                // two left out
      {"liv", "lav", "", std::nullopt},                  // three letters: no typos
      {"lave", "live", "", search::kOneTypo},
      {"bive", "live", "", std::nullopt},  // the first character differs
      // Characters beyond ASCII are compared as they are, a character as one.
      {"caf\xC3\xA9", "CAF\xC3\xA9", "", search::kExact},
      {"caf\xC3\x89s", "caf\xC3\xA9s", "", search::kOneTypo},
      {"cafes", "caf\xC3\xA9s", "", search::kOneTypo},
      {"caf\xE9", "caf\xC3\xA9", "", search::kExact},  // Windows-1252, as the tree may hold it
      {"", "anything", "", search::kPrefix},           // an empty query finds everything
      {"zzz", "patrol", "// walks", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.query) + " / " + row.name);
    EXPECT_EQ(matchTier(row.query, row.name, row.comment), row.tier);
  }
}

TEST(Ranking, WithinATierShorterNamesComeFirstThenByNameThenByFile) {
  const std::vector<search::Candidate> candidates = {
      {"guard_patrol", "", "a.c"},      // 0: a later part
      {"patrol_speeds", "", "a.c"},     // 1: prefix, longer
      {"patrol", "", "b.c"},            // 2: exact
      {"Patrol_speed", "", "a.c"},      // 3: prefix
      {"patrol_speed", "", "b.c"},      // 4: prefix, same name in another file
      {"patrol_speed", "", "a.c"},      // 5
      {"patrol_Speed", "", "a.c"},      // 6: equal when folded: bytewise, 'S' before 's'
      {"walk", "// on patrol", "a.c"},  // 7: comment word
      {"apatrol", "", "a.c"},           // inside a part: no match
      {"none", "", "a.c"},              // no match
      {"patrok", "", "a.c"},            // 10: one typo
  };
  EXPECT_EQ(search::rank("patrol", candidates),
            (std::vector<std::size_t>{2, 3, 6, 5, 4, 1, 0, 7, 10}));
}

}  // namespace
}  // namespace tarsel::testing
