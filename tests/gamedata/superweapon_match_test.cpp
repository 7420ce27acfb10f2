// Every superweapon of the game folder charges and fires on its four-player map: a house owns
// the structures that carry them, and after every World step it is granted (as the match scene
// grants) the superweapons of the structures it holds. Once all are charged each is fired
// through the same entry point the commands use, and its strike runs through World::step.
// Two runs end in the same World.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/map.h"
#include "assets/mix.h"
#include "assets/theater.h"
#include "engine/save/sync_hash.h"
#include "engine/world/superweapon.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/rules/econ_wiring.h"
#include "game/rules/superweapon_rules.h"
#include "tests/gamedata/fordlands_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/match_step.h"

namespace superweapon_match_test {

using namespace qv7gamedata;
using qv7engine::SuperweaponType;
using qv7engine::SwEvent;
using qv7engine::SwEventKind;
using qv7engine::World;
using T = SuperweaponType;

constexpr int kHouse = 0;
constexpr int kEnemy = 1;

// What a superweapon section's Type names; the second superweapon of a structure grants the
// chrono warp.
SuperweaponType type_of_section(const qv7assets::Rules& r, const std::string& section) {
  static const std::map<std::string, SuperweaponType> kTypes{
      {"MULTIMISSILE", T::Nuke},           {"IRONCURTAIN", T::IronCurtain},
      {"LIGHTNINGSTORM", T::LightningStorm}, {"CHRONOSPHERE", T::ChronoSphere},
      {"CHRONOWARP", T::ChronoWarp},       {"PARADROP", T::ParaDrop},
      {"AMERPARADROP", T::AmerParaDrop}};
  if (section.empty()) return T::None;
  const auto it = kTypes.find(battle_upper(r.section_string(section, "Type", "")));
  return it == kTypes.end() ? T::None : it->second;
}

struct Grant {
  SuperweaponType type = T::None;
  double recharge_secs = 0;
  bool needs_power = false;
};

// The superweapons of every building type, in the World's type order.
std::vector<std::vector<Grant>> building_grants(const qv7assets::Rules& r,
                                                const qv7engine::BuildingAssets& tables) {
  std::vector<std::vector<Grant>> out;
  for (const qv7engine::BuildingTypeDef& t : tables.types) {
    std::vector<Grant>& grants = out.emplace_back();
    for (const char* key : {"SuperWeapon", "SuperWeapon2"}) {
      const std::string section = r.section_string(t.name, key, "");
      const SuperweaponType type = type_of_section(r, section);
      if (type == T::None) continue;
      grants.push_back({type, r.section_double(section, "RechargeTime", 5) * 60,
                        r.section_flag(section, "IsPowered", false)});
    }
  }
  return out;
}

// The match scene's grants after a step: each house holds the superweapons of its complete,
// living structures and loses those it no longer has a structure for.
void scene_grants(World& w, const std::vector<std::vector<Grant>>& grants,
                  const qv7engine::NukeRules& nuke) {
  for (int h = 0; h < w.house_count(); ++h) {
    std::vector<SuperweaponType> held;
    for (const qv7engine::Building& b : w.buildings()) {
      if (b.house != h || !b.alive || b.state != qv7engine::kBuildingComplete) continue;
      for (const Grant& g : grants[size_t(b.type)]) {
        w.grant_superweapon_type(h, g.type, g.recharge_secs, g.needs_power, nuke.damage, nuke.cell_spread,
                                 nuke.percent_at_max, nuke.verses);
        held.push_back(g.type);
      }
    }
    for (const SuperweaponType t : w.sw_types(h))
      if (std::find(held.begin(), held.end(), t) == held.end()) w.revoke_superweapon_type(h, t);
  }
}

struct Place {
  const char* type;
  int x, y, owner;
};
constexpr Place kBase[] = {
    {"NANRCT", 30, 36, kHouse}, {"NAMISL", 34, 36, kHouse}, {"NAIRON", 37, 36, kHouse},
    {"GAWEAT", 30, 40, kHouse}, {"GACSPH", 33, 40, kHouse}, {"NARADR", 36, 40, kHouse},
    {"GAAIRC", 30, 43, kHouse}, {"GAPOWR", 62, 28, kEnemy},
};

// Targets: the enemy's squad and power plant under the missile, a tank under the storm, and
// the house's own units under the curtain and in the two chrono jumps.
constexpr int kNukeX = 60, kNukeY = 30;
constexpr int kStormX = 72, kStormY = 44;
constexpr int kCurtainX = 46, kCurtainY = 38;
constexpr int kSphereX = 44, kSphereY = 44, kSphereToX = 54, kSphereToY = 46;
constexpr int kWarpX = 40, kWarpY = 30, kWarpToX = 50, kWarpToY = 24;
constexpr int kDropX = 48, kDropY = 50;

struct MatchRun {
  std::map<SuperweaponType, int> granted, ready;  // frame of the event
  std::map<SuperweaponType, double> recharge;
  bool low_power = true;
  bool fired_all = false;
  int fire_frame = -1;
  int launched_x2 = -1, launched_y2 = -1;
  int descent = -1, detonated = -1;
  int first_bolt = -1, last_bolt = -1, bolts = 0;
  std::vector<int> nuke_victims_health;
  int enemy_plant_strength_before = 0, enemy_plant_strength_after = 0;
  int storm_victim_health = 0;
  int curtain_frames = 0, curtained_health = 0, curtained_man_dying = 0;
  int sphere_x = -1, sphere_y = -1, sphere_frames = 0;
  int warp_x = -1, warp_y = -1;
  int activated = 0;
  std::size_t rad_sites = 0;
  std::uint64_t digest = 0;
};

class SuperweaponMatch : public FordlandsSuite {
 protected:
  static MatchRun play();
};

MatchRun SuperweaponMatch::play() {
  MatchRun run;
  auto world = std::make_unique<World>(*assets_->map);
  World& w = *world;
  set_up_gorge_world(w, *assets_->map, *assets_->theater);
  const qv7assets::Rules& r = rules_->rules;
  const qv7engine::BuildingAssets& tables = *tables_;
  qv7engine::wire_economy(w, tables, r);
  w.an_.params = qv7engine::resolve_sw_params(r);
  const qv7engine::NukeRules nuke = qv7engine::resolve_superweapon(r);
  const std::vector<std::vector<Grant>> grants = building_grants(r, tables);
  w.an_.sw_building_types.clear();
  for (const std::vector<Grant>& g : grants)
    w.an_.sw_building_types.push_back(g.empty() ? 0 : std::int32_t(g.front().type));
  for (const Place& p : kBase) {
    const int type = qv7engine::roster_index(tables, p.type);
    const qv7engine::BuildingTypeDef& t = tables.types[size_t(type)];
    w.add_building(type, p.x, p.y, t.foundation_w, t.foundation_h, p.owner, t.strength, t.armor, 0.0, true,
                   t.sight, false);
  }
  const int enemy_plant = int(w.buildings().size()) - 1;
  const qv7engine::UnitCombat tank = battle_unit_combat(r, "MTNK");
  const qv7engine::UnitCombat man = battle_unit_combat(r, "E1");
  const auto add = [&](int x, int y, int owner, const qv7engine::UnitCombat& p) {
    w.add_combat_unit(x, y, owner, p);
    return int(w.units().size()) - 1;
  };
  const std::vector<int> nuke_victims{add(kNukeX, kNukeY, kEnemy, tank),
                                      add(kNukeX + 1, kNukeY, kEnemy, tank),
                                      add(kNukeX, kNukeY + 2, kEnemy, man)};
  const int storm_victim = add(kStormX, kStormY, kEnemy, tank);
  const int curtained = add(kCurtainX, kCurtainY, kHouse, tank);
  const int curtained_man = add(kCurtainX + 1, kCurtainY, kHouse, man);
  const int sphere = add(kSphereX, kSphereY, kHouse, tank);
  const int warp = add(kWarpX, kWarpY, kHouse, tank);

  int frame = 0;
  std::int32_t seen = 0;
  const auto step = [&] {
    w.step(kMatchDt);
    ++frame;
    scene_grants(w, grants, nuke);
    for (const SwEvent& e : w.an_.sw_events) {
      if (e.seq <= seen) continue;
      seen = e.seq;
      const T type = T(e.type);
      switch (SwEventKind(e.kind)) {
        case SwEventKind::Granted: run.granted[type] = frame; break;
        case SwEventKind::Ready: run.ready.emplace(type, frame); break;
        case SwEventKind::NukeDescent: run.descent = frame; break;
        case SwEventKind::Detonated: run.detonated = frame; break;
        case SwEventKind::Bolt:
          if (run.first_bolt < 0) run.first_bolt = frame;
          run.last_bolt = frame;
          ++run.bolts;
          break;
        default: break;
      }
    }
  };
  step();
  for (const T t : w.sw_types(kHouse)) run.recharge[t] = w.sw_rec(kHouse, t)->recharge;
  run.low_power = w.house_low_power(kHouse);
  while (frame < 6000 && run.ready.size() < run.granted.size()) step();

  run.enemy_plant_strength_before = w.buildings()[size_t(enemy_plant)].strength;
  run.fire_frame = frame;
  run.fired_all = w.fire_superweapon_at(kHouse, T::Nuke, kNukeX, kNukeY, -1, -1) &&
                  w.fire_superweapon_at(kHouse, T::LightningStorm, kStormX, kStormY, -1, -1) &&
                  w.fire_superweapon_at(kHouse, T::IronCurtain, kCurtainX, kCurtainY, -1, -1) &&
                  w.fire_superweapon_at(kHouse, T::ChronoSphere, kSphereX, kSphereY, kSphereToX,
                                        kSphereToY) &&
                  w.fire_superweapon_at(kHouse, T::ChronoWarp, kWarpX, kWarpY, kWarpToX, kWarpToY) &&
                  w.fire_superweapon_at(kHouse, T::ParaDrop, kDropX, kDropY, -1, -1) &&
                  w.fire_superweapon_at(kHouse, T::AmerParaDrop, kDropX, kDropY, -1, -1);
  for (const SwEvent& e : w.an_.sw_events) {
    if (e.seq <= seen) continue;
    if (e.kind == std::int32_t(SwEventKind::Launched)) {
      run.launched_x2 = e.cell2_x;
      run.launched_y2 = e.cell2_y;
    }
    if (e.kind == std::int32_t(SwEventKind::Activated)) ++run.activated;
  }
  const qv7engine::Unit& c = w.units()[size_t(curtained)];
  run.curtain_frames = c.air_naval.curtain_frames;
  const qv7engine::Unit& s = w.units()[size_t(sphere)];
  run.sphere_x = s.cell_x;
  run.sphere_y = s.cell_y;
  run.sphere_frames = s.air_naval.warp_frames;
  run.warp_x = w.units()[size_t(warp)].cell_x;
  run.warp_y = w.units()[size_t(warp)].cell_y;
  run.curtained_man_dying = w.units()[size_t(curtained_man)].death_clock >= 0;

  while (frame < run.fire_frame + 420) step();
  for (const int v : nuke_victims) run.nuke_victims_health.push_back(w.units()[size_t(v)].strength);
  run.enemy_plant_strength_after = w.buildings()[size_t(enemy_plant)].strength;
  run.storm_victim_health = w.units()[size_t(storm_victim)].strength;
  run.curtained_health = w.units()[size_t(curtained)].strength;
  run.rad_sites = w.rad_.sites.size();
  run.digest = qv7engine::save::world_sync_hash(w, nullptr);
  return run;
}

TEST_F(SuperweaponMatch, EveryKindChargesAndFiresThroughTheWorldStep) {
  const MatchRun run = play();
  // All seven kinds granted after the first step, from the folder's recharge times.
  ASSERT_EQ(run.granted.size(), 7u);
  for (const auto& [type, frame] : run.granted) EXPECT_EQ(frame, 1) << superweapon_type_name(type);
  EXPECT_EQ(run.recharge.at(T::Nuke), 360);
  EXPECT_EQ(run.recharge.at(T::IronCurtain), 240);
  EXPECT_EQ(run.recharge.at(T::LightningStorm), 360);
  EXPECT_EQ(run.recharge.at(T::ChronoSphere), 240);
  EXPECT_EQ(run.recharge.at(T::ChronoWarp), 0);
  EXPECT_EQ(run.recharge.at(T::ParaDrop), 180);
  EXPECT_EQ(run.recharge.at(T::AmerParaDrop), 180);
  EXPECT_FALSE(run.low_power);
  // Each is ready once its time has been charged, counted from the frame after the grant.
  ASSERT_EQ(run.ready.size(), 7u);
  EXPECT_EQ(run.ready.at(T::ChronoWarp), 2);
  for (const auto& [type, frame] : run.ready)
    EXPECT_LE(std::abs(frame - 1 - int(run.recharge.at(type) * 15)), 1) << superweapon_type_name(type);

  ASSERT_TRUE(run.fired_all);
  EXPECT_EQ(run.activated, 6);
  // The missile leaves from the middle of the silo, falls after 200 frames and lands after 400.
  EXPECT_EQ(run.launched_x2, 35);
  EXPECT_EQ(run.launched_y2, 37);
  EXPECT_EQ(run.descent, run.fire_frame + 200);
  EXPECT_EQ(run.detonated, run.fire_frame + 400);
  for (const int h : run.nuke_victims_health) EXPECT_LE(h, 0);
  EXPECT_LT(run.enemy_plant_strength_after, run.enemy_plant_strength_before);
  EXPECT_EQ(run.rad_sites, 1u);
  // The storm waits the folder's 200 frames, strikes for 150 and kills the tank at its centre.
  EXPECT_EQ(run.first_bolt, run.fire_frame + 205);
  EXPECT_LE(run.last_bolt, run.fire_frame + 350);
  EXPECT_GT(run.bolts, 30);
  EXPECT_LE(run.storm_victim_health, 0);
  // The curtain holds the tank for the folder's 600 frames; the rifleman beside it dies.
  EXPECT_EQ(run.curtain_frames, 600);
  EXPECT_EQ(run.curtained_man_dying, 1);
  EXPECT_GT(run.curtained_health, 0);
  // Both jumps land the tanks on their destinations, held for the folder's 45 frames.
  EXPECT_EQ(run.sphere_x, kSphereToX);
  EXPECT_EQ(run.sphere_y, kSphereToY);
  EXPECT_EQ(run.sphere_frames, 45);
  EXPECT_EQ(run.warp_x, kWarpToX);
  EXPECT_EQ(run.warp_y, kWarpToY);
}

TEST_F(SuperweaponMatch, TwoRunsEndInTheSameWorld) {
  const MatchRun first = play();
  const MatchRun second = play();
  EXPECT_EQ(second.ready, first.ready);
  EXPECT_EQ(second.bolts, first.bolts);
  EXPECT_EQ(second.digest, first.digest);
}

}  // namespace superweapon_match_test
