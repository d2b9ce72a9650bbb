// The ranking that workspace symbols share with the site's search box: the tier each kind of
// match falls into, and the order within a tier.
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
      {"PATROL", "Patrol", "", search::kExact},  // ASCII case folding
      {"pat", "patrol_speed", "", search::kPrefix},
      {"speed", "patrol_speed", "", search::kSubstring},
      {"SPEED", "patrol_speed", "", search::kSubstring},
      // A word of the comment's first line starts with the query.
      {"guard", "walk", "// walks the guards' route", search::kCommentWord},
      {"uard", "walk", "// walks the guards' route", std::nullopt},  // inside a word
      {"route", "walk", "// walks the_route", std::nullopt},         // "_" joins the word
      {"the_r", "walk", "// walks the_route", search::kCommentWord},
      {"2nd", "walk", "// the (2nd) route", search::kCommentWord},
      {"second", "walk", "// the route\n// second line", std::nullopt},  // first line only
      // One typo: replaced, added, left out; only for queries of four letters or more.
      {"patrel", "patrol", "", search::kOneTypo},
      {"patrols", "patrol", "", search::kOneTypo},
      {"patol", "patrol", "", search::kOneTypo},
      {"PATROLS", "patrol", "", search::kOneTypo},
      {"ptarol", "patrol", "", std::nullopt},  // two letters swapped are two edits
      {"lvs", "lives", "", std::nullopt},      // two left out
      {"liv", "lav", "", std::nullopt},        // three letters: no typos
      {"lave", "live", "", search::kOneTypo},
      // Bytes beyond ASCII are compared as they are.
      {"caf\xC3\xA9", "CAF\xC3\xA9", "", search::kExact},
      {"caf\xC3\x89", "caf\xC3\xA9", "", search::kOneTypo},
      {"", "anything", "", search::kPrefix},  // an empty query finds everything
      {"zzz", "patrol", "// walks", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.query) + " / " + row.name);
    EXPECT_EQ(matchTier(row.query, row.name, row.comment), row.tier);
  }
}

TEST(Ranking, WithinATierShorterNamesComeFirstThenByNameThenByFile) {
  const std::vector<search::Candidate> candidates = {
      {"guard_patrol", "", "a.c"},      // 0: substring
      {"patrol_speeds", "", "a.c"},     // 1: prefix, longer
      {"patrol", "", "b.c"},            // 2: exact
      {"Patrol_speed", "", "a.c"},      // 3: prefix
      {"patrol_speed", "", "b.c"},      // 4: prefix, same name in another file
      {"patrol_speed", "", "a.c"},      // 5
      {"patrol_Speed", "", "a.c"},      // 6: equal when folded: bytewise, 'S' before 's'
      {"walk", "// on patrol", "a.c"},  // 7: comment word
      {"none", "", "a.c"},              // no match
      {"patrok", "", "a.c"},            // 9: one typo
  };
  EXPECT_EQ(search::rank("patrol", candidates),
            (std::vector<std::size_t>{2, 3, 6, 5, 4, 1, 0, 7, 9}));
}

}  // namespace
}  // namespace tarsel::testing
