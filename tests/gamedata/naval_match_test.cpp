// The game folder's ships in the river of the gorge map, armed with the folder's terrain rules
// and stepped frame by frame as a match steps them: an amphibious carrier floats, a submarine
// that fires surfaces and is found by a sensor skiff, and a sonic boat's waves hurt the boat
// it fires at.

#include <gtest/gtest.h>

#include <string_view>

#include "assets/ini.h"
#include "assets/rules.h"
#include "engine/world/rocket_rules.h"
#include "engine/world/world.h"
#include "game/rules/terrain_arming.h"
#include "game/rules/unit_resolve.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/gorge_world.h"
#include "tests/gamedata/ini_files.h"

namespace naval_match_test {

using namespace qv7gamedata;
using qv7engine::Unit;
using qv7engine::World;

constexpr int kRiver = 40;  // the middle column of the river
constexpr double kDt = 1.0 / 15.0;

TEST(NavalMatch, ShipsSubmarinesAndSonicWavesInTheGorgeRiver) {
  GorgeAssets assets = load_gorge_assets();
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini());
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  World w(*assets.map);
  set_up_gorge_world(w, *assets.map, *assets.theater);
  qv7engine::w5_arm_combat(w, rules, assets.map.get(), assets.theater.get(), "");
  ASSERT_TRUE(w.land_speed_armed_);
  ASSERT_TRUE(w.an_victim_naval_cell(kRiver, 10));
  ASSERT_FALSE(w.an_victim_naval_cell(kGorgeWestFloor - 4, 10));

  auto add = [&](std::string_view type, int x, int y, int house) {
    w.add_combat_unit(x, y, house, qv7engine::resolve_combat_unit(rules, type).combat);
    return static_cast<int>(w.units_.size()) - 1;
  };
  const int floating = add("HTK", kRiver, 4, 0);
  const int ashore = add("HTK", kGorgeWestFloor - 4, 4, 0);
  const int sub = add("SUB", kRiver, 10, 1);
  const int skiff = add("DEST", kRiver, 14, 0);
  const int sonic = add("DLPH", kRiver - 1, 19, 0);
  const int seal = add("HYD", kRiver + 1, 22, 1);
  auto unit = [&](int i) -> const Unit& { return w.units_[static_cast<std::size_t>(i)]; };
  ASSERT_TRUE(unit(sub).air_naval.submerged);
  ASSERT_EQ(unit(sonic).air_naval.an_type.ambient_damage, 20);

  bool surfaced = false, seen_by_skiff = false, wave = false;
  const int seal_start = unit(seal).strength;
  for (int frame = 1; frame <= 90; ++frame) {
    w.step(kDt);
    const Unit& s = unit(sub);
    if (s.alive_not_dying() && !s.air_naval.submerged) surfaced = true;
    if (s.air_naval.submerged && (s.air_naval.detected_by & 1u) != 0) seen_by_skiff = true;
    for (const qv7engine::SonicWave& v : w.an_.waves) wave = wave || v.shooter == sonic;
  }
  EXPECT_TRUE(w.an_.active);
  EXPECT_EQ(w.an_.frame, 90);
  EXPECT_TRUE(unit(floating).air_naval.on_water_target);
  EXPECT_TRUE(unit(floating).air_naval.on_water);
  EXPECT_FALSE(unit(ashore).air_naval.on_water_target);
  EXPECT_FALSE(unit(ashore).air_naval.on_water);
  EXPECT_TRUE(surfaced);        // the submarine fired at the skiff
  EXPECT_TRUE(seen_by_skiff);   // and was found by its sensors while under water
  EXPECT_TRUE(wave);
  EXPECT_LT(unit(seal).strength, seal_start);
  EXPECT_TRUE(unit(skiff).alive);
}

TEST(NavalMatch, TheFolderTypesCarryTheirNavalKeys) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini());
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  auto an = [&](std::string_view type) {
    return qv7engine::resolve_combat_unit(rules, type).combat.an_type;
  };
  EXPECT_TRUE(an("SUB").underwater);
  EXPECT_TRUE(an("SUB").cloakable);
  EXPECT_TRUE(an("DEST").sensors);
  EXPECT_EQ(an("DEST").sensors_sight, 6);
  EXPECT_EQ(an("DLPH").ambient_damage, 20);
  EXPECT_EQ(an("V3").spawner_kind, 0);
  EXPECT_EQ(an("V3").spawns, "V3ROCKET");
  EXPECT_EQ(an("DRED").spawns, "DMISL");
  EXPECT_EQ(an("DRED").spawns_number, 2);
  EXPECT_TRUE(an("V3ROCKET").missile_spawn);
  EXPECT_EQ(an("V3ROCKET").rocket_kind, 0);
  EXPECT_EQ(an("DMISL").rocket_kind, 1);
  EXPECT_EQ(an("CMISL").rocket_kind, 2);
}

// A rocket sled's rocket, made and launched as its launcher would, flies over the gorge to the
// tank it was aimed at.
TEST(NavalMatch, ALongRocketFliesAcrossTheGorgeToItsTarget) {
  GorgeAssets assets = load_gorge_assets();
  const qv7assets::Ini ini = qv7assets::Ini::parse(rules_ini());
  const qv7assets::Rules rules = qv7assets::Rules::load(ini);
  World w(*assets.map);
  set_up_gorge_world(w, *assets.map, *assets.theater);
  w.an_.params.rockets = qv7engine::resolve_rocket_params(rules);
  auto add = [&](std::string_view type, int x, int y, int house) {
    w.add_combat_unit(x, y, house, qv7engine::resolve_combat_unit(rules, type).combat);
    return static_cast<int>(w.units_.size()) - 1;
  };
  const int tank = add("HTNK", kGorgeStarts[1][0], kGorgeStarts[1][1], 1);
  const int sled = add("V3", kGorgeStarts[0][0], kGorgeStarts[0][1], 0);
  w.units_[static_cast<std::size_t>(sled)].air_naval.spawn_target.first = tank;
  const int rocket = add("V3ROCKET", kGorgeStarts[0][0], kGorgeStarts[0][1], 0);
  w.occ_.release_all_of(rocket, -1, -1);
  w.an_launch_rocket(rocket, sled);
  const int hp = w.units_[static_cast<std::size_t>(tank)].strength;
  int frames = 0;
  while (w.units_[static_cast<std::size_t>(rocket)].alive && frames < 1801) {
    w.an_step_rocket(rocket);
    ++frames;
  }
  const Unit& r = w.units_[static_cast<std::size_t>(rocket)];
  EXPECT_FALSE(r.alive);
  EXPECT_EQ(r.air_naval.rocket_state, 1);
  EXPECT_LT(frames, 1801);  // it struck before its time ran out
  EXPECT_NEAR(r.pos_x, kGorgeStarts[1][0], 1.0);
  EXPECT_NEAR(r.pos_y, kGorgeStarts[1][1], 1.0);
  EXPECT_LT(w.units_[static_cast<std::size_t>(tank)].strength, hp);
}

}  // namespace naval_match_test
