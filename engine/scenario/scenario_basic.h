// A map's [Basic] settings, its usable area from [Map] Size and LocalSize, and the small
// conversions a mission's set-up uses: a placed object's starting strength, borrowed time in
// frames and the latch of the mission's outcome.
#pragma once

#include <cstdint>
#include <string>

#include "assets/ini.h"

namespace qv7engine {

struct ScenarioBasic {
  std::string player;
  std::string briefing;
  std::string intro;
  std::string brief;
  std::string win;
  std::string lose;
  std::string action;
  std::string post_score;
  std::string pre_map_select;
  std::string theme;
  std::string next_scenario;
  bool end_of_game = false;
  bool skip_score = false;
  bool one_time_only = false;
  bool skip_map_select = false;
  double carry_over_money = 0;
  std::int32_t home_cell = 98;
  std::int32_t alt_home_cell = 99;
};

// Without a LocalSize the whole map is usable and every other member is 0.
struct MapLocalSize {
  bool has_local = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t local_x = 0;
  std::int32_t local_y = 0;
  std::int32_t local_width = 0;
  std::int32_t local_height = 0;
};

// The mission's outcome: 0 none, 1 won, 2 lost. Only the first win or loss latches.
struct MissionEnd {
  std::int32_t borrowed_frames = 0;
  std::int32_t outcome = 0;
  std::int32_t frame = -1;
  void flag(int won_or_lost, std::int32_t at_frame);
};

ScenarioBasic parse_scenario_basic(const qv7assets::Ini& map);
MapLocalSize parse_map_local_size(const qv7assets::Ini& map);

// Whether the cell (x, y) at ground height `level` lies inside the usable area: LocalSize is a
// rectangle on the screen in half cells, and a raised cell is drawn higher.
bool within_usable_area(const MapLocalSize& area, int x, int y, int level);

// The strength a placed object starts with from its map health (256 undamaged): within two
// points of full it starts full, and it never starts at 0 or below.
int campaign_strength(int full, int health, bool cap);

// Minutes as logic frames (900 a minute), rounded half away from zero; 0 when out of range.
std::int32_t borrowed_time_frames(double minutes);

}  // namespace qv7engine
