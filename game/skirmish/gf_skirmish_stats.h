// What a finished skirmish or network match hands to its score screen: the match's tallies and
// one row per house, in the order the in-game scene sorted them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv7engine {

struct GfSkirmishStats {
  struct Row {
    std::string name;
    std::int32_t kills = 0;
    std::int32_t losses = 0;
    std::int32_t built = 0;
    std::int32_t score = 0;
    bool shown = false;  // the row is listed on the screen
    bool alive = false;  // the house was not defeated
    std::int32_t house = -1;  // negative: a row that belongs to no house
    bool hostile = false;  // the house was an enemy of the local house
  };

  // Units and buildings of the match that were destroyed, split by whether they belonged to the
  // local house; the score screen does not show them.
  std::int32_t enemy_units_lost = 0;
  std::int32_t own_units_lost = 0;
  std::int32_t enemy_buildings_lost = 0;
  std::int32_t own_buildings_lost = 0;
  std::int32_t local_house = -1;
  bool network = false;
  bool lan = false;  // a network game on the LAN rather than through the game server
  bool counts = true;  // the match counts towards the player's record
  std::int32_t game_number = 0;  // network games started in this process, this one included
  std::vector<Row> rows;
};

}  // namespace qv7engine
