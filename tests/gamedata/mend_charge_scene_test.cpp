// Three specials in matches the in-game scene builds from the game folder: a mule carrier with
// an engineer aboard mends a damaged own tank, an arc pylon that spark troopers overpower fires
// its charged bolt, and a computer player paid for virtual purifiers earns more per bale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/paths.h"
#include "engine/commands/command.h"
#include "engine/world/building.h"
#include "engine/world/harvest.h"
#include "engine/world/skirmish_config.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/scene/game_scene.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/ai_four_map.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/free_cell.h"
#include "tests/gamedata/game_folder.h"

namespace mend_charge_scene_test {

using qv7engine::Cellxy;
using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::Target;
using qv7engine::World;

constexpr std::int8_t kMissionEnter = 7;

// The local player (house 0) of `country` against an easy computer player.
SkirmishConfig duel(const char* country, int side) {
  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{side, 0, country, -1, true, false, 1},
               SkirmishSlot{1 - side, 1, side == 1 ? "Americans" : "Russians", -1, true, true, 0}};
  cfg.unit_count = 1;
  return cfg;
}

// The cell of the house's construction vehicle.
Cellxy mcv_cell(const World& w, int house) {
  for (std::size_t i = 0; i < w.units().size(); ++i)
    if (w.units()[i].house == house && w.is_mcv(int(i))) return {w.units()[i].cell_x, w.units()[i].cell_y};
  return {-1, -1};
}

// A unit of the type put down for the house at the free cell nearest (x, y), as the scene's
// spawn verb puts one down; its index.
int spawn(GameScene& scene, const std::string& type, int house, int x, int y) {
  const Cellxy c = qv7gamedata::free_cell_near(scene.world(), x, y);
  EXPECT_GE(c.x, 0) << type;
  EXPECT_EQ(scene.play_cheat({"spawn", type, std::to_string(house), "cell", std::to_string(c.x),
                              std::to_string(c.y)}),
            "")
      << type;
  return int(scene.world().units().size()) - 1;
}

// A finished structure of the type for the house with its top-left cell at (x, y); its index.
int put_building(GameScene& scene, const char* type, int house, int x, int y) {
  World& w = scene.world();
  const int t = qv7engine::roster_index(scene.building_assets(), type);
  EXPECT_GE(t, 0) << type;
  const qv7engine::BuildingTypeDef& def = scene.building_assets().types[std::size_t(t)];
  return w.add_building(t, x, y, def.foundation_w, def.foundation_h, house, def.strength, def.armor, 0.0, true,
                        def.sight, def.spy_sat);
}

void play(GameScene& scene, int frames) {
  for (int f = 0; f < frames; ++f) scene.update(1.0 / 15);
}

class MendChargeScene : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    qv7fixtures::capture_log();
  }
  void TearDown() override { qv7fixtures::captured_log(); }
};

// The engineer boards the carrier by the player's order; aboard, his wrench is the carrier's
// weapon and the carrier mends the tank beside it shot by shot, never attacking; once he is
// out again, the carrier carries its rockets and stops mending.
TEST_F(MendChargeScene, MuleCarrierWithAnEngineerAboardMendsADamagedOwnTank) {
  GameScene scene(true, duel("Americans", 0));
  World& w = scene.world();
  const Cellxy home = mcv_cell(w, 0);
  ASSERT_GE(home.x, 0);
  const int carrier = spawn(scene, "FV", 0, home.x + 4, home.y);
  const int engineer = spawn(scene, "ENGINEER", 0, home.x + 4, home.y + 2);
  const int tank = spawn(scene, "MTNK", 0, home.x + 6, home.y);
  play(scene, 2);
  EXPECT_FALSE(w.units()[std::size_t(carrier)].w5.repair_mode);  // rockets of its own
  // Battle damage: half the tank's strength gone.
  w.units_[std::size_t(tank)].strength = w.units()[std::size_t(tank)].max_strength / 2;
  const int hurt = w.units()[std::size_t(tank)].strength;

  const std::uint64_t shots_before = w.w5_.counter(qv7engine::kW5IfvRepairs);
  scene.issue(qv7engine::make_mega(w, {engineer}, kMissionEnter, Target::unit(w, carrier), Target{}));
  int frames = 0;
  while (w.units()[std::size_t(engineer)].carrier != carrier && frames < 300) {
    play(scene, 1);
    ++frames;
  }
  ASSERT_EQ(w.units()[std::size_t(engineer)].carrier, carrier) << "the engineer never boarded";
  play(scene, 2);
  const qv7engine::Unit& c = w.units()[std::size_t(carrier)];
  EXPECT_TRUE(c.w5.repair_mode);
  EXPECT_LT(c.damage, 0);

  frames = 0;
  while (w.units()[std::size_t(tank)].strength < w.units()[std::size_t(tank)].max_strength && frames < 600) {
    play(scene, 1);
    ++frames;
    EXPECT_LT(w.units()[std::size_t(carrier)].target_unit, 0);  // a repair vehicle never attacks
  }
  const qv7engine::Unit& t = w.units()[std::size_t(tank)];
  EXPECT_EQ(t.strength, t.max_strength) << "mended from " << hurt;
  // The wrench restores 30 a shot against the tank's armour: the shots that took it back up.
  const std::uint64_t shots = w.w5_.counter(qv7engine::kW5IfvRepairs) - shots_before;
  EXPECT_EQ(shots, std::uint64_t((t.max_strength - hurt + 29) / 30));

  scene.issue(qv7engine::make_whom(w, qv7engine::EventType::Deploy, {carrier}));
  frames = 0;
  while (w.units()[std::size_t(engineer)].carrier == carrier && frames < 150) {
    play(scene, 1);
    ++frames;
  }
  play(scene, 2);
  EXPECT_LT(w.units()[std::size_t(engineer)].carrier, 0) << "the engineer never got out";
  EXPECT_FALSE(w.units()[std::size_t(carrier)].w5.repair_mode);
  EXPECT_GT(w.units()[std::size_t(carrier)].damage, 0);
}

// The pylon's own bolt (slot 0) takes 150 off an enemy pillbox; a spark trooper sent beside it
// overpowers it, and its next shot is the charged bolt (slot 1) of 250.
TEST_F(MendChargeScene, OverpoweredArcPylonFiresItsChargedBolt) {
  GameScene scene(true, duel("Russians", 1));
  World& w = scene.world();
  const Cellxy home = mcv_cell(w, 0);
  ASSERT_GE(home.x, 0);
  // Clear ground east of the start: the pylon, a power plant for it, and the pillbox six cells
  // beyond the pylon, out of the pillbox's own reach.
  const int px = home.x + 4, py = home.y + 4;
  put_building(scene, "NAPOWR", 0, px - 4, py + 2);
  const int pylon = put_building(scene, "TESLA", 0, px, py);
  const int pillbox = put_building(scene, "GAPILL", 1, px + 6, py);
  ASSERT_GE(pylon, 0);
  ASSERT_GE(pillbox, 0);
  const qv7engine::BuildingTypeDef& type =
      w.building_types()[std::size_t(w.buildings()[std::size_t(pylon)].type)];
  ASSERT_TRUE(type.overpowerable);
  ASSERT_TRUE(type.weapons[1].present);

  // A shot is a frame whose rearm count rises.
  const auto next_shot = [&](int limit) {
    int before = w.buildings()[std::size_t(pylon)].rearm_frames;
    for (int f = 0; f < limit; ++f) {
      play(scene, 1);
      const int now = w.buildings()[std::size_t(pylon)].rearm_frames;
      if (now > before) return true;
      before = now;
    }
    return false;
  };
  const int full = w.buildings()[std::size_t(pillbox)].strength;
  ASSERT_TRUE(next_shot(120)) << "the pylon never fired";
  EXPECT_FALSE(w.buildings()[std::size_t(pylon)].charged);
  EXPECT_EQ(w.buildings()[std::size_t(pylon)].last_weapon(), 0);
  const int after_bolt = w.buildings()[std::size_t(pillbox)].strength;
  EXPECT_EQ(full - after_bolt, 150);

  const int trooper = spawn(scene, "SHK", 0, px - 1, py);
  play(scene, 1);
  ASSERT_TRUE(w.units()[std::size_t(trooper)].w5.profile.electric_assault);
  ASSERT_TRUE(next_shot(200)) << "the pylon never fired again";
  const qv7engine::Building& b = w.buildings()[std::size_t(pylon)];
  EXPECT_TRUE(b.charged);
  EXPECT_EQ(b.chargers, std::vector<std::int32_t>{trooper});
  EXPECT_EQ(b.last_weapon(), 1);
  const qv7engine::Building& target = w.buildings()[std::size_t(pillbox)];
  EXPECT_EQ(after_bolt - std::max(target.strength, 0), std::min(250, after_bolt));
}

// Two computer players on the four-start map, the easy one granted no virtual purifiers and the
// normal one two by a rules copy: at a purifier bonus of a quarter, every bale the normal one
// unloads pays half as much again as the same bale pays the easy one.
TEST(MendChargeSceneRules, VirtualPurifiersRaiseAComputerPlayersPayPerBale) {
  qv7fixtures::ScratchDir dir;
  qv7gamedata::write_game_folder(dir.path());
  const std::vector<uint8_t> bytes = qv7gamedata::read_member(dir.path() + "qv7md.mix", {}, "rulesmd.ini");
  std::string rules(bytes.begin(), bytes.end());
  const std::string from = "AIVirtualPurifiers=0,0,0";
  const std::size_t at = rules.find(from);
  ASSERT_NE(at, std::string::npos);
  rules.replace(at, from.size(), "AIVirtualPurifiers=0,2,0");  // brutal, normal, easy
  qv7gamedata::edit_archive({dir.path() + "qv7md.mix", {}, {}, {{"rulesmd.ini", {rules.begin(), rules.end()}}}});
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  qv7engine::set_install_dir(dir.path());

  SkirmishConfig cfg;
  cfg.slots = {SkirmishSlot{0, 0, "Americans", -1, true, false, 1},
               SkirmishSlot{1, 1, "Russians", -1, true, true, 0},
               SkirmishSlot{1, 2, "Russians", -1, true, true, 1}};
  cfg.map_file = qv7gamedata::kAiFourMapName;
  cfg.use_map_file = true;
  cfg.unit_count = 1;
  qv7fixtures::capture_log();
  GameScene scene(true, cfg);
  World& w = scene.world();
  ASSERT_TRUE(w.ai_enabled(1));
  ASSERT_TRUE(w.ai_enabled(2));
  ASSERT_EQ(w.ai_houses_[1].config->virtual_purifiers, 0);
  ASSERT_EQ(w.ai_houses_[2].config->virtual_purifiers, 2);
  ASSERT_DOUBLE_EQ(w.purifier_bonus_, 0.25);

  // The pay of each house's first unloaded bale: a frame's income while its miner unloads.
  const auto unloading = [&](int house) {
    for (const qv7engine::Unit& u : w.units())
      if (u.alive && u.house == house && u.harvester && u.harvest_state == qv7engine::kHarvestUnloading)
        return true;
    return false;
  };
  double first_pay[3] = {0, 0, 0};
  int frames = 0;
  while ((first_pay[1] == 0 || first_pay[2] == 0) && frames < 6000) {
    std::vector<double> before = w.harvest_income_;
    before.resize(3, 0.0);
    play(scene, 1);
    ++frames;
    for (int h = 1; h <= 2; ++h) {
      const double got = std::size_t(h) < w.harvest_income_.size() ? w.harvest_income_[std::size_t(h)] : 0.0;
      if (first_pay[h] == 0 && got > before[std::size_t(h)] && unloading(h)) first_pay[h] = got - before[std::size_t(h)];
    }
  }
  qv7fixtures::captured_log();
  ASSERT_GT(first_pay[1], 0) << "the easy player unloaded nothing in " << frames << " frames";
  ASSERT_GT(first_pay[2], 0) << "the normal player unloaded nothing in " << frames << " frames";
  const double ore = w.ore_value_ore_, gems = w.ore_value_gems_;
  EXPECT_TRUE(first_pay[1] == ore || first_pay[1] == gems) << first_pay[1];
  EXPECT_TRUE(first_pay[2] == 1.5 * ore || first_pay[2] == 1.5 * gems) << first_pay[2];
}

}  // namespace mend_charge_scene_test
