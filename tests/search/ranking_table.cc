// One table of declarations and queries for the two rankings of the one rule: writes the index
// of the table as the export does (cut small, so that the box goes through several files of
// every kind) and, for each query, the order search::rank gives, for ranking_node.js to compare
// with the box's own:
//   tarsel_ranking_table DIR
// writes DIR/search/*.js and DIR/expected.json ({"query": ["name file", ...]}).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "search/index_layout.h"
#include "search/ranking.h"
#include "search/search_index.h"

namespace {

using tarsel::model::DeclarationKind;

struct Row {
  const char* name;
  const char* file;
  const char* comment;
  bool prototype = false;
};

// Names that meet each tier and the edges between them: case, later parts at '_', digits and
// capitals, a part that begins inside another, comment words whole or not, typos at the first
// character and after it, one name in two files, characters beyond ASCII.
const Row kTable[] = {
    {"player_move", "player.c", "moves the player along its path"},
    {"player_move12", "player.c", "the twelfth move"},
    {"Player_Move", "b.c", "capitals"},
    {"player_move", "a.c", "the same name in another file"},
    {"playerMove", "player.c", "in camel case"},
    {"player_moved", "player.c", ""},
    {"move_player", "moves.c", "moves it"},
    {"remove_all", "moves.c", "takes every move back"},
    {"mover", "moves.c", "the player's mover"},
    {"layer_count", "gfx.c", "how many layers the player sees"},
    {"player", "player.c", "the player"},
    {"plaer", "player.c", "a typo for the player"},
    {"ship_speed", "ship.c", "player speed in quants"},
    {"ship_speed2", "ship.c", "speed of the second ship"},
    {"speed", "ship.c", ""},
    {"top_speed", "ship.c", "the speed cap"},
    {"shipSpeedMax", "ship.c", ""},
    {"guard_patrol", "ai.c", "walks the guards' route"},
    {"patrol", "ai.c", "the route"},
    {"patrol_speed", "ai.c", "how fast guards walk"},
    {"patrok", "ai.c", "a typo"},
    {"apatrol", "ai.c", "inside a part"},
    {"route_step", "ai.c", "the_route is one word"},
    {"wave_timer", "waves.c", "ticks left before the wave"},
    {"wave_behaviour", "waves.c", "how a wave behaves"},
    {"map_behaviour", "maps.c", "the behaviour of the map"},
    {"caf\xC3\xA9_menu", "menu.c", "le caf\xC3\xA9 du coin"},
    {"CAF\xC3\xA9", "menu.c", "caf\xC3\xA9 in capitals"},
    {"lives", "player.c", "lives left"},
    {"x2y", "gfx.c", "digits inside"},
    // A prototype in a file before its definition's.
    {"ship_init", "defs.h", "declared ahead", true},
    {"ship_init", "ship.c", "sets the ship up"},
};

const char* const kQueries[] = {
    "player_move",    "Player_Mo",  "player",     "PLAYER",      "move",
    "move1",          "Move",       "ayer",       "mo",          "speed",
    "spee",           "ship_speed", "patrol",     "atrol",       "guards",
    "guard",          "route",      "the_route",  "the player",  "player the",
    "wave behaviour", "behaviour",  "plaer_move", "playr_move",  "player_mxve",
    "lifes",          "Lives",      "caf",        "caf\xC3\xA9", "caf\xC3\xA9_m",
    "cafe_menu",      "2y",         "x2y",        "zzz",         " speed ",
    "ship_init",      "ship",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tarsel_ranking_table DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir / "search");
    std::vector<tarsel::search::Entry> entries;
    std::vector<tarsel::search::Candidate> candidates;
    for (const Row& row : kTable) {
      entries.push_back(
          {row.name, DeclarationKind::Functions, row.file, 0, "", "", row.comment, row.prototype});
      candidates.push_back({row.name, row.comment, row.file, row.prototype});
    }
    tarsel::search::IndexLayout small;
    small.entriesPerChunk = 3;
    small.shardBytes = 64;
    for (const auto& file : tarsel::search::indexFiles(entries, small)) {
      std::ofstream out(dir / file.name, std::ios::binary);
      out << file.bytes;
      if (!out) throw std::runtime_error("cannot write " + (dir / file.name).string());
    }
    nlohmann::json expected = nlohmann::json::object();
    for (const char* query : kQueries) {
      nlohmann::json order = nlohmann::json::array();
      for (const std::size_t i : tarsel::search::rank(query, candidates))
        order.push_back(std::string(kTable[i].name) + " " + kTable[i].file);
      expected[query] = order;
    }
    std::ofstream out(dir / "expected.json", std::ios::binary);
    out << expected.dump(1) << "\n";
    if (!out) throw std::runtime_error("cannot write " + (dir / "expected.json").string());
  } catch (const std::exception& e) {
    std::cerr << "tarsel_ranking_table: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
