/*
 * Reads a mission's basic settings and map bounds out of map text and does the arithmetic that
 * set-up needs. The bounds from parse_map_local_size feed within_usable_area, where a cleared
 * has_local lets any cell pass. Starting strength and borrowed time share scenario_round, which
 * answers 0 for a number it cannot hold.
 */
#include "engine/scenario/scenario_basic.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "assets/ini_text.h"
#include "engine/scenario/campaign_text.h"

namespace qv7engine {

namespace {

// Half away from zero; 0 when the value leaves the 32-bit range (or is not a number).
std::int32_t scenario_round(double v) {
  // The bounds lie one past each end because -2147483648.4 still rounds into range; the negated
  // test also turns away NaN.
  if (!(v >= -2147483649.0 && v <= 2147483648.0)) return 0;
  const double whole = std::trunc(v);
  double r = whole;
  // Testing the fraction avoids adding 0.5 first, which would carry 0.49999999999999994 up to 1.
  if (v - whole >= 0.5) r += 1;
  if (v - whole <= -0.5) r -= 1;
  if (r < -2147483648.0 || r > 2147483647.0) return 0;
  return static_cast<std::int32_t>(r);
}

}  // namespace

void MissionEnd::flag(int won_or_lost, std::int32_t at_frame) {
  if (outcome != 0 || (won_or_lost != 1 && won_or_lost != 2)) return;
  outcome = won_or_lost;
  frame = at_frame;
}

ScenarioBasic parse_scenario_basic(const qv7assets::Ini& map) {
  namespace ct = campaign_text;
  const auto get = [&map](const char* key, const char* fallback = "") { return map.get("Basic", key, fallback); };
  ScenarioBasic b;
  b.player = ct::strip(get("Player", "Americans"));
  b.briefing = ct::strip(get("Briefing"));
  b.intro = ct::movie(get("Intro"));
  b.brief = ct::movie(get("Brief"));
  b.win = ct::movie(get("Win"));
  b.lose = ct::movie(get("Lose"));
  b.action = ct::movie(get("Action"));
  b.post_score = ct::movie(get("PostScore"));
  b.pre_map_select = ct::movie(get("PreMapSelect"));
  b.theme = ct::strip(get("Theme"));
  if (qv7assets::iequals(b.theme, "No theme")) b.theme.clear();
  b.next_scenario = ct::strip(get("NextScenario"));
  b.end_of_game = ct::yes(get("EndOfGame", "no"));
  b.skip_score = ct::yes(get("SkipScore", "no"));
  b.one_time_only = ct::yes(get("OneTimeOnly", "no"));
  b.skip_map_select = ct::yes(get("SkipMapSelect", "no"));
  b.carry_over_money = std::strtod(ct::strip(get("CarryOverMoney", "0")).c_str(), nullptr);
  b.home_cell = map.get_int("Basic", "HomeCell", 98);
  b.alt_home_cell = map.get_int("Basic", "AltHomeCell", 99);
  return b;
}

MapLocalSize parse_map_local_size(const qv7assets::Ini& map) {
  std::array<int, 4> size{};
  std::array<int, 4> local{};
  if (!campaign_text::parse4(map.get("Map", "Size"), size)) return {};
  if (!campaign_text::parse4(map.get("Map", "LocalSize"), local)) return {};
  if (size[2] <= 0 || size[3] <= 0 || local[2] <= 0 || local[3] <= 0) return {};
  return MapLocalSize{true, size[2], size[3], local[0], local[1], local[2], local[3]};
}

bool within_usable_area(const MapLocalSize& a, int x, int y, int level) {
  if (!a.has_local) return true;
  // 64-bit sums: a map's numbers near the 32-bit ends must not overflow.
  const std::int64_t s = std::int64_t{x} + y;
  const std::int64_t d = std::int64_t{x} - y;
  const std::int64_t w = a.width;
  // The sum x + y grows down the screen and x - y to the right. With width 50 and LocalSize
  // 2,4,40,30 at level 0, the sum must be 59 to 120 and the difference -45 to 33; each level moves
  // both sum limits by one.
  return s > w + 2 * std::int64_t{a.local_y} + level &&
         s <= w + 2 * (std::int64_t{a.local_y} + a.local_height) + level + 2 &&
         d < 2 * (std::int64_t{a.local_x} + a.local_width) - w && d > 2 * std::int64_t{a.local_x} - w;
}

int campaign_strength(int full, int health, bool cap) {
  int rounded = 0;
  if (health > 255 && cap) {
    rounded = full;
  } else {
    rounded = scenario_round(static_cast<double>(full) * health / 256.0);
  }
  // With full 400, health 128 gives 200 and 254 gives 397, but 255 rounds to 398, which is not
  // below 398, so 400 comes back. The 64-bit subtraction keeps a full near the lowest int from
  // overflowing.
  const int result = static_cast<std::int64_t>(rounded) < std::int64_t{full} - 2 ? rounded : full;
  return result <= 0 ? 1 : result;
}

std::int32_t borrowed_time_frames(double minutes) { return scenario_round(minutes * 900.0); }

}  // namespace qv7engine
