// What a play script reads of each house in a skirmish on the game folder: slot facts, units by
// play id, carried and free units, harvesters, the first selected unit, losses, buildings by
// type and their placement.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/paths.h"
#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_houses_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;

// Checks the per-house keys of the probe against units, buildings and ore that each test places
// itself. The tests write unit and building fields directly, take a probe and compare it with the
// values written, or with a second probe that lacks the additions. Made-up type names such as PRBA
// keep the per-type keys free of the units the match starts with, so those can be compared
// outright, while house totals need a difference. Changes stay in the world between two probes of
// one test, so the order of the steps matters.
class ProbeHouses : public qv7gamedata::ProbeSuite {
 protected:
  // A unit of a type nothing else in the match has, so that its keys are its own; its index.
  int add(int x, int y, const char* type, int house) { return place_sound_unit(x, y, type, house); }

  // The first map cell, scanning from the middle column down, that is buildable and free of
  // ore and buildings; (-1, -1) when there is none.
  void free_cell(int& cx, int& cy) {
    World& w = world();
    // Rows are tried from the top, and within a row only from the middle column to the right. Two
    // cells are left out at each edge, and the left half is not searched.
    for (int y = 2; y < w.grid_h_ - 2; ++y)
      for (int x = w.grid_w_ / 2; x < w.grid_w_ - 2; ++x) {
        const std::size_t k = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) +
                              static_cast<std::size_t>(x);
        // The size check comes first so that a short table of buildable cells is not read past its
        // end.
        if (k < w.build_static_.size() && w.build_static_[k] != 0 && !w.ore_.has_ore(x, y) &&
            w.building_at_cell(x, y) < 0) {
          cx = x;
          cy = y;
          return;
        }
      }
    // Both coordinates get the same mark, so callers need to test just one of them.
    cx = cy = -1;
  }
};

TEST_F(ProbeHouses, SlotFactsPerHouseAndThreeHousesWithoutSlots) {
  const qv7play::Probe slots = publish();
  EXPECT_EQ(slots.nums.at("houses"), world().house_count());
  EXPECT_EQ(slots.texts.at("side(0)"), "ALLIED");
  EXPECT_EQ(slots.texts.at("side(1)"), "SOVIET");
  EXPECT_EQ(slots.texts.at("country(0)"), "Americans");
  EXPECT_EQ(slots.nums.at("combatant(1)"), 1);
  EXPECT_EQ(slots.texts.at("ai(0)"), "Human");
  EXPECT_EQ(slots.texts.at("ai(1)"), "Medium");
  EXPECT_EQ(slots.nums.at("team(1)"), world().house_team(1));
  EXPECT_GT(slots.nums.at("units(0)"), 0);
  // Two slots: a further house (the neutral one) has no country.
  EXPECT_EQ(slots.texts.count("country(2)"), 0u);

  // With the house list empty the probe falls back to three houses. The match slots stay as they
  // were, so keys taken from a slot are still missing for house 2.
  world().houses_.clear();
  const qv7play::Probe three = publish();
  EXPECT_EQ(three.nums.at("houses"), 3);
  for (const char* key : {"house_credits(2)", "defeated(2)", "blackout(2)", "team(2)", "house_color(2)",
                          "sw(2)", "sw_ready(2)", "units(2)", "buildings(2)", "carried(2)", "income(2)",
                          "units_lost(2)", "hp_lost(2)", "buildings_lost(2)"})
    EXPECT_EQ(three.nums.count(key), 1u) << key;
  EXPECT_EQ(three.texts.at("ai(2)"), "Human");
  EXPECT_EQ(three.texts.count("side(2)"), 1u);
  // The match has two slots only.
  EXPECT_EQ(three.texts.count("country(2)"), 0u);
  EXPECT_EQ(three.nums.count("combatant(2)"), 0u);
  // The fallback ends at house 2; no keys for a fourth house may appear.
  EXPECT_EQ(three.nums.count("units(3)"), 0u);
  // A house without units: its counts are 0, moving reads 0 through its family, free is absent
  // (it reads 0 through the family the air and naval keys declare).
  EXPECT_EQ(three.nums.at("units(2)"), 0);
  EXPECT_EQ(three.nums.at("carried(2)"), 0);
  EXPECT_EQ(three.nums.count("moving(2)"), 0u);
  EXPECT_EQ(three.families.count("moving"), 1u);
  EXPECT_EQ(three.nums.count("free(2,PRBA)"), 0u);
}

TEST_F(ProbeHouses, UnitsByPlayIdFirstOneSuppliesItsValues) {
  const int first = add(3, 3, "PRBA", 1);
  const int second = add(4, 3, "PRBA", 1);
  // The first unit gets values different from the second's in strength and damage, so a key that
  // took the last unit or a sum would not match.
  unit(first).strength = 70;
  unit(first).rank = 2;
  unit(first).disguised = true;
  unit(first).rof = 40;
  unit(first).damage = 25;
  unit(first).range = 5.5;
  unit(second).strength = 90;
  unit(second).damage = 99;
  const int other_house = add(5, 3, "PRBA", 0);
  unit(other_house).strength = 10;
  const int dying = add(6, 3, "PRBD", 1);
  // Zero already counts as dying; the clock does not have to have advanced.
  unit(dying).death_clock = 0;
  const int walking = add(7, 3, "PRBW", 1);
  unit(walking).path = {{8, 3}, {9, 3}};
  // One step of a two-cell path is done and one is left, so this unit is moving.
  unit(walking).path_step = 1;
  const int arrived = add(8, 4, "PRBW", 1);
  unit(arrived).path = {{8, 4}};
  // The path is not empty, but its single step is behind the unit, so it has arrived and must not
  // count as moving.
  unit(arrived).path_step = 1;

  const qv7play::Probe p = publish();
  EXPECT_EQ(p.nums.at("units(1,PRBA)"), 2);
  EXPECT_EQ(p.nums.at("units(0,PRBA)"), 1);
  EXPECT_EQ(p.nums.at("free(1,PRBA)"), 2);
  // The first unit's 70 is expected, not the second's 90 and not their sum of 160.
  EXPECT_EQ(p.nums.at("uhp(1,PRBA)"), 70);
  EXPECT_EQ(p.nums.at("urank(1,PRBA)"), 2);
  EXPECT_EQ(p.nums.at("udisguised(1,PRBA)"), 1);
  EXPECT_EQ(p.nums.at("urof(1,PRBA)"), 40);
  EXPECT_EQ(p.nums.at("uhp(0,PRBA)"), 10);
  // Weapon keys go by play id alone: the house 0 unit comes later in the table.
  EXPECT_EQ(p.nums.at("weapon_damage(PRBA)"), 25);
  EXPECT_EQ(p.nums.at("weapon_range(PRBA)"), 5.5);
  EXPECT_EQ(p.nums.at("weapon_rof(PRBA)"), 40);
  // The dying unit is in no per-unit key.
  for (const char* key : {"units(1,PRBD)", "free(1,PRBD)", "uhp(1,PRBD)", "weapon_damage(PRBD)"})
    EXPECT_EQ(p.nums.count(key), 0u) << key;
  EXPECT_EQ(p.nums.at("units(1,PRBW)"), 2);

  // The same units without the additions, for the house totals.
  unit(first).alive = unit(second).alive = unit(other_house).alive = false;
  // Turning the additions off in place gives a baseline of the same match at the same moment. They
  // are marked as quietly removed too, because the baseline must not report them as losses.
  unit(walking).alive = unit(arrived).alive = false;
  unit(first).quiet_removed = unit(second).quiet_removed = unit(other_house).quiet_removed = true;
  unit(walking).quiet_removed = unit(arrived).quiet_removed = true;
  unit(dying).alive = false;
  unit(dying).quiet_removed = true;
  const qv7play::Probe base = publish();
  // The four are the two PRBA and two PRBW of house 1. The dying unit is left out, and the fifth
  // living one belongs to house 0.
  EXPECT_EQ(p.nums.at("units(1)") - base.nums.at("units(1)"), 4);
  EXPECT_EQ(p.nums.at("moving(1)") - base.num("moving(1)"), 1);
  // This is the dying unit: it is already a loss in the first probe and was taken away quietly for
  // the second.
  EXPECT_EQ(p.nums.at("units_lost(1)") - base.nums.at("units_lost(1)"), 1);
}

TEST_F(ProbeHouses, CarriedUnitsAndTheOutsideHolder) {
  const int transport = add(3, 3, "PRBT", 0);
  const int inside = add(3, 3, "PRBP", 0);
  unit(inside).carrier = transport;
  const int held = add(4, 3, "PRBG", 0);
  // A carrier value far past the end of the unit table: the unit is not free, yet no unit carries
  // it.
  unit(held).carrier = 0x3FFFFFFF;
  const qv7play::Probe with = publish();
  unit(inside).carrier = -1;
  unit(held).carrier = -1;
  const qv7play::Probe without = publish();
  // The difference is 1 because the passenger counts as carried and the unit with the outside
  // value does not.
  EXPECT_EQ(with.nums.at("carried(0)") - without.nums.at("carried(0)"), 1);
  EXPECT_EQ(with.nums.count("free(0,PRBP)"), 0u);
  EXPECT_EQ(with.nums.count("free(0,PRBG)"), 0u);
  EXPECT_EQ(with.nums.at("free(0,PRBT)"), 1);
  // Being held does not take a unit out of its house's count; it only loses its free key.
  EXPECT_EQ(with.nums.at("units(0,PRBG)"), 1);
  EXPECT_EQ(without.nums.at("free(0,PRBG)"), 1);
}

TEST_F(ProbeHouses, HarvesterStatesByName) {
  struct Case {
    int state;
    const char* key;
  };
  // States 7 and 200 have no name and share the question mark key. The large one makes sure that a
  // value far outside the names is not used to look one up.
  const Case cases[] = {{0, "harv(1,None)"}, {3, "harv(1,Harvesting)"}, {6, "harv(1,Unloading)"},
                        {7, "harv(1,?)"},    {200, "harv(1,?)"}};
  const qv7play::Probe before = publish();
  for (const Case& c : cases) {
    // The remainder keeps the harvesters near the left edge whatever the state: state 200 goes to
    // column 3, not 203.
    const int h = add(3 + c.state % 10, 5, "PRBH", 1);
    unit(h).harvester = true;
    unit(h).harvest_state = static_cast<std::uint8_t>(c.state);
    unit(h).ore_bales = 2;
    unit(h).gem_bales = 0.5;
  }
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.nums.at("harv(1,None)") - before.num("harv(1,None)"), 1);
  EXPECT_EQ(p.nums.at("harv(1,Harvesting)") - before.num("harv(1,Harvesting)"), 1);
  EXPECT_EQ(p.nums.at("harv(1,Unloading)") - before.num("harv(1,Unloading)"), 1);
  EXPECT_EQ(p.nums.at("harv(1,?)"), 2);
  EXPECT_EQ(p.nums.at("harvesters(1)") - before.num("harvesters(1)"), 5);
  // Ore and gem bales are added with their fractions kept: five harvesters with 2 + 0.5 each make
  // 12.5.
  EXPECT_DOUBLE_EQ(p.nums.at("harv_bales(1)") - before.num("harv_bales(1)"), 12.5);
}

TEST_F(ProbeHouses, FirstSelectedUnit) {
  const qv7play::Probe none = publish();
  EXPECT_EQ(none.nums.at("selected"), 0);
  // With nothing selected these keys are still written, as -1, so a script can tell no selection
  // from a real 0. The two yes-or-no keys below read 0 instead.
  for (const char* key : {"sel_cx", "sel_cy", "sel_occupy_target", "sel_attack_cell", "sel_target",
                          "sel_rof_cool", "sel_turret", "sel_body", "sel_damage", "sel_wall"})
    EXPECT_EQ(none.nums.at(key), -1) << key;
  EXPECT_EQ(none.nums.at("sel_moving"), 0);
  EXPECT_EQ(none.nums.at("sel_occupier"), 0);

  // Added and selected ahead of the others, so a probe that did not skip dying units would
  // describe this one.
  const int dying = add(2, 2, "PRBD", 1);
  unit(dying).death_clock = 0.2;
  const int a = add(3, 3, "PRBS", 1);  // of any owner
  const int b = add(4, 3, "PRBS", 0);
  // Taken after the last unit is added, since adding to the unit vector may move its elements and
  // leave an earlier reference dangling.
  Unit& u = unit(a);
  // The two fractions test rounding to the nearest cell: 3.5 becomes 4 and 2.49 becomes 2. Cutting
  // them off would give 3 for the first.
  u.pos_x = 3.5;
  u.pos_y = 2.49;
  u.occupier = true;
  u.occupy_target = 7;
  u.attack_cell_x = 5;
  u.attack_cell_y = 2;
  u.target_unit = b;
  u.rearm = 12;
  u.turret_facing = 1024;
  u.body_facing = 2048;
  u.damage = 33;
  u.path = {{4, 3}};
  // Slot 1 makes the secondary weapon the current one, so its wall flag is the one reported. Back
  // in slot 0 at the end, the same unit reads 0.
  u.weapon_slot = 1;
  u.secondary.wall = true;
  for (const int i : {dying, a, b}) scene_->input().selection_.set(i, true);
  const qv7play::Probe p = publish();
  // Three units are in the selection, but the dying one is not counted.
  EXPECT_EQ(p.nums.at("selected"), 2);
  EXPECT_EQ(p.nums.at("selected_type(PRBS)"), 2);
  EXPECT_EQ(p.nums.at("sel_cx"), 4);
  EXPECT_EQ(p.nums.at("sel_cy"), 2);
  EXPECT_EQ(p.nums.at("sel_moving"), 1);
  EXPECT_EQ(p.nums.at("sel_occupier"), 1);
  EXPECT_EQ(p.nums.at("sel_occupy_target"), 7);
  // The target cell is packed into one number, row times grid width plus column, here for column 5
  // in row 2.
  EXPECT_EQ(p.nums.at("sel_attack_cell"), 2 * world().grid_w_ + 5);
  EXPECT_EQ(p.nums.at("sel_target"), b);
  EXPECT_EQ(p.nums.at("sel_rof_cool"), 12);
  EXPECT_EQ(p.nums.at("sel_turret"), 1024);
  EXPECT_EQ(p.nums.at("sel_body"), 2048);
  EXPECT_EQ(p.nums.at("sel_damage"), 33);
  EXPECT_EQ(p.nums.at("sel_wall"), 1);
  u.weapon_slot = 0;
  EXPECT_EQ(publish().nums.at("sel_wall"), 0);
}

TEST_F(ProbeHouses, ADeployedConstructionVehicleIsNoLoss) {
  World& w = world();
  int mcv = -1;
  int other = -1;
  // Finds the first living construction vehicle of house 0 and the first living unit of another
  // kind, which serves later as the real loss.
  for (std::size_t i = 0; i < w.units().size(); ++i) {
    const Unit& u = w.units()[i];
    if (u.house != 0 || !u.alive_not_dying()) continue;
    if (mcv < 0 && w.is_mcv(static_cast<int>(i)))
      mcv = static_cast<int>(i);
    else if (other < 0 && !w.is_mcv(static_cast<int>(i)))
      other = static_cast<int>(i);
  }
  ASSERT_GE(mcv, 0);
  ASSERT_GE(other, 0);
  const std::size_t buildings = w.buildings().size();
  ASSERT_TRUE(w.order_deploy_mcv(mcv));
  // Deploying takes time, so the world is stepped until the vehicle is gone, for at most 150 steps
  // or ten seconds of game time.
  for (int f = 0; f < 150 && unit(mcv).alive; ++f) w.step(1.0 / 15);
  ASSERT_FALSE(unit(mcv).alive);
  // A new building shows that the vehicle turned into one and did not simply die.
  ASSERT_GT(w.buildings().size(), buildings);
  EXPECT_EQ(publish().nums.at("units_lost(0)"), 0);
  // Starting the death clock is enough for a loss; the unit need not be gone yet.
  unit(other).death_clock = 0;
  EXPECT_EQ(publish().nums.at("units_lost(0)"), 1);
  // A type the rules do not score is no loss either.
  unit(other).vet.no_kill_credit = true;
  EXPECT_EQ(publish().nums.at("units_lost(0)"), 0);
}

TEST_F(ProbeHouses, BuildingsByTypeLossesAndPlacementOnOre) {
  World& w = world();
  const int wall = type_index("NAWALL");
  const int refinery = type_index("NAREFN");
  ASSERT_GE(wall, 0);
  ASSERT_GE(refinery, 0);
  int x = -1, y = -1;
  // The cell must be buildable and empty to begin with, so that the ore laid on it is the one
  // reason for a bad placement.
  free_cell(x, y);
  ASSERT_GE(x, 0);
  const qv7play::Probe before = publish();
  EXPECT_EQ(before.num("bad_place(0)"), 0);

  w.ore_.set(x, y, qv7engine::kOreOre, 5, 0);
  // A wall on ore is no bad placement, which the next probe confirms. This wall is added as
  // finished, so it appears under buildings and built alike.
  const int on_ore_wall = w.add_building(wall, x, y, 1, 1, 0, 300, 0, 0, true, 0, false);
  const qv7play::Probe walled = publish();
  EXPECT_EQ(walled.num("bad_place(0)"), 0);
  EXPECT_EQ(walled.nums.at("buildings(0,NAWALL)"), 1);
  EXPECT_EQ(walled.nums.at("built(0,NAWALL)"), 1);
  EXPECT_EQ(walled.nums.at("buildings(0)") - before.nums.at("buildings(0)"), 1);

  // The dead wall leaves the cell to the refinery and supplies the one building loss expected
  // below. It stays in the list, so later indices do not shift.
  w.buildings_[static_cast<std::size_t>(on_ore_wall)].alive = false;
  // Added on a foundation of one cell, so it covers just the ore cell, and with its construction
  // still running.
  const int mill = w.add_building(refinery, x, y, 1, 1, 0, 900, 0, 10.0, false, 0, false);
  w.buildings_[static_cast<std::size_t>(mill)].strength = 600;
  w.buildings_[static_cast<std::size_t>(mill)].max_strength = 900;
  const qv7play::Probe milled = publish();
  EXPECT_EQ(milled.nums.at("bad_place(0)"), 1);
  EXPECT_EQ(milled.nums.at("buildings(0,NAREFN)"), 1);
  EXPECT_EQ(milled.num("built(0,NAREFN)"), 0);  // still building up
  EXPECT_EQ(milled.nums.at("buildings_lost(0)") - before.nums.at("buildings_lost(0)"), 1);
  // The refinery's missing strength is 900 - 600 = 300. The wall was marked dead at its full 300,
  // and that is not added on top.
  EXPECT_EQ(milled.nums.at("hp_lost(0)") - before.nums.at("hp_lost(0)"), 300);
  EXPECT_EQ(milled.nums.count("buildings(0,NAWALL)"), 0u);
  // The ore under the refinery still counts as an ore cell.
  EXPECT_EQ(milled.nums.at("ore_cells"), before.nums.at("ore_cells") + 1);

  // A refinery off the ore on buildable ground is well placed.
  w.ore_.set(x, y, qv7engine::kOreNone, 0, 0);
  // The same unfinished refinery on the same cell is fine once the ore is gone, so the ore alone
  // made the difference.
  EXPECT_EQ(publish().num("bad_place(0)"), 0);
}

TEST_F(ProbeHouses, SelectedBuildingAndItsType) {
  const qv7play::Probe none = publish();
  EXPECT_EQ(none.nums.at("selected_building"), -1);
  EXPECT_EQ(none.texts.at("selected_building_type"), "");
  World& w = world();
  const int wall = type_index("NAWALL");
  ASSERT_GE(wall, 0);
  // The index that add_building returns is the value the selection holds and the probe reports.
  const int b = w.add_building(wall, 1, 1, 1, 1, 0, 300, 0, 0, true, 0, false);
  scene_->input().selected_building_ = b;
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.nums.at("selected_building"), b);
  EXPECT_EQ(p.texts.at("selected_building_type"), "NAWALL");
  // A building of a type outside the table: its index is known, its type is not.
  w.buildings_[static_cast<std::size_t>(b)].type = 9999;
  const qv7play::Probe odd = publish();
  EXPECT_EQ(odd.texts.at("selected_building_type"), "");
  // Without a name in the type table the number itself stands in the key, so the building is still
  // counted.
  EXPECT_EQ(odd.nums.at("buildings(0,9999)"), 1);
}

}  // namespace probe_houses_test
