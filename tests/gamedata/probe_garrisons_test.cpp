// What a play script reads of the special mechanics in a skirmish on the game folder: occupied
// buildings and who walks into them, air sorties, the special-action counters, cargo, bombs,
// overpowered defences, units on bridges and the enemy's distance from the own selection.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_garrisons_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;

// Sets up special unit and building states in a skirmish by hand and checks the numbers the probe
// reports for them. A test usually takes one probe as a baseline, places units or a structure
// through the helpers, writes fields of the world directly, then takes a second probe and compares
// the two, because the match already has units of its own. Subtracting the baseline keeps those
// out of the result. Where a key may be missing from the baseline it is read with num(), while
// nums.at() also demands that the key was written.
class ProbeGarrisons : public qv7gamedata::ProbeSuite {
 protected:
  // The unit is placed on the truncated cell, then its exact position is written over that, so a
  // test can ask for a fraction: 15.9 is placed in cell 15 and then stands at 15.9.
  int add(double x, double y, const char* type, int house) {
    const int i = place_sound_unit(static_cast<int>(x), static_cast<int>(y), type, house);
    unit(i).pos_x = x;
    unit(i).pos_y = y;
    return i;
  }

  // A complete structure of the rules' occupiable type, at full strength.
  int add_dugout(int x, int y, int house) {
    // Type indices depend on the loaded rules, so the structure is looked up by name and not by a
    // fixed number.
    const auto& types = world().building_types();
    int type = -1;
    for (std::size_t i = 0; i < types.size(); ++i)
      if (types[i].name == "NABNKR") type = static_cast<int>(i);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and -1 is returned. Callers must check the index before using it on the buildings.
    EXPECT_GE(type, 0);
    if (type < 0) return -1;
    EXPECT_TRUE(types[static_cast<std::size_t>(type)].can_be_occupied);
    const qv7engine::BuildingTypeDef& t = types[static_cast<std::size_t>(type)];
    // Size and strength come from the type itself, so the structure stands undamaged with its real
    // foundation.
    return world().add_building(type, x, y, t.foundation_w, t.foundation_h, house, t.strength, 0, 0, true, 0,
                                false);
  }

  // An infantryman that may take buildings, standing next to the cell (x, y).
  int soldier(int x, int y, int house) {
    // The two flags are set by hand because the test type name does not bring them. A caller
    // passes the cell left of the structure, such as (3, 4) for a dugout at (4, 4).
    const int i = add(x, y, "PRBI", house);
    unit(i).occupier = true;
    unit(i).infantry = true;
    return i;
  }
};

TEST_F(ProbeGarrisons, EmptyAndManningGarrisonsAndTheComputerPlayersCount) {
  // The rest of the test relies on this split: house 1 is played by the computer and house 0 is
  // not, which is what tells ai_garrisons apart from a plain count.
  ASSERT_TRUE(world().ai_enabled(1));
  ASSERT_FALSE(world().ai_enabled(0));
  const qv7play::Probe before = publish();
  for (const char* family : {"occupants", "garrisoned", "in_garrison", "on_bridge", "owned_garrisons"})
    EXPECT_EQ(before.families.count(family), 1u) << family;
  const int theirs = add_dugout(4, 4, 1);
  const int ours = add_dugout(10, 4, 0);
  ASSERT_GE(theirs, 0);
  ASSERT_GE(ours, 0);

  const qv7play::Probe empty = publish();
  EXPECT_EQ(empty.nums.at("owned_garrisons(1)") - before.num("owned_garrisons(1)"), 1);
  // Both new dugouts count here, whoever owns them, while owned_garrisons(1) above rises by one
  // only.
  EXPECT_EQ(empty.nums.at("garrisonable") - before.nums.at("garrisonable"), 2);
  EXPECT_EQ(empty.num("garrisoned(1)"), before.num("garrisoned(1)"));
  // Empty buildings must not create an occupants key, so its presence is compared and not its
  // value.
  EXPECT_EQ(empty.nums.count("occupants(1)"), before.nums.count("occupants(1)"));
  EXPECT_EQ(empty.nums.at("ai_garrisons"), 0);

  // Walked in by the structure step, one soldier of each house.
  const int computer = soldier(3, 4, 1);
  const int human = soldier(9, 4, 0);
  // The orders alone do not put anyone inside; the structure step below does. The asserts after it
  // make sure both men are in before the counts are read.
  world().order_occupy(computer, theirs);
  world().order_occupy(human, ours);
  world().step_depth(1.0 / 15);
  ASSERT_EQ(unit(computer).garrisoned, theirs);
  ASSERT_EQ(unit(human).garrisoned, ours);
  const qv7play::Probe manned = publish();
  EXPECT_EQ(manned.nums.at("garrisoned(1)") - before.num("garrisoned(1)"), 1);
  EXPECT_EQ(manned.nums.at("occupants(1)") - before.num("occupants(1)"), 1);
  EXPECT_EQ(manned.nums.at("in_garrison(1)") - before.num("in_garrison(1)"), 1);
  EXPECT_EQ(manned.nums.at("in_garrison(0)") - before.num("in_garrison(0)"), 1);
  // Two dugouts are manned now, but the one held by house 0 is not a computer player's, so the
  // count is 1 and not 2.
  EXPECT_EQ(manned.nums.at("ai_garrisons"), 1);
  // The garrison holds its men outside the unit table's carriers: not cargo.
  EXPECT_EQ(manned.nums.at("in_cargo"), before.nums.at("in_cargo"));
  EXPECT_EQ(manned.nums.at("carried(1)"), before.nums.at("carried(1)"));
}

TEST_F(ProbeGarrisons, AirSortiesKeepTheirLargestCount) {
  EXPECT_EQ(publish().nums.at("ai_air_sorties"), 0);
  std::vector<int> planes;
  // Three computer aircraft are put in the air with an active wing state. The fields are written
  // directly, so no flight has to be simulated.
  for (int i = 0; i < 3; ++i) {
    const int p = add(5 + i, 5, "PRBJ", 1);
    unit(p).flier = true;
    unit(p).flight_state = 2;
    unit(p).air_naval.wing_state = 1;
    planes.push_back(p);
  }
  // A plane of house 0 in the same state must not count, so the result below is 3 and not 4.
  const int ours = add(9, 5, "PRBJ", 0);
  unit(ours).flier = true;
  unit(ours).flight_state = 2;
  unit(ours).air_naval.wing_state = 1;
  EXPECT_EQ(publish().nums.at("ai_air_sorties"), 3);
  // The scene's update keeps the count, whether or not a probe looked; landed and idle again,
  // the largest count stays.
  scene_->update(1.0 / 15);
  EXPECT_EQ(publish().nums.at("ai_air_sorties"), 3);
  // Back to zero in both states, so no sortie is under way and the 3 read next can only be the
  // remembered maximum.
  for (const int p : planes) {
    unit(p).flight_state = 0;
    unit(p).air_naval.wing_state = 0;
  }
  EXPECT_EQ(publish().nums.at("ai_air_sorties"), 3);
  // One plane flies again, in another wing state. One is below the earlier three, so the maximum
  // must neither drop to 1 nor grow to 4.
  unit(planes[0]).flight_state = 2;
  unit(planes[0]).air_naval.wing_state = 2;
  EXPECT_EQ(publish().nums.at("ai_air_sorties"), 3);
}

TEST_F(ProbeGarrisons, CargoBombsParasitesAndOverpoweredDefences) {
  const qv7play::Probe before = publish();
  const int local = scene_->local_house();
  const int transport = add(5, 5, "PRBT", local);
  const int aboard = add(5, 5, "PRBP", local);
  unit(aboard).carrier = transport;
  const int dying_aboard = add(5, 5, "PRBP", local);
  unit(dying_aboard).carrier = transport;
  // A running death clock marks this passenger as dying, which takes it out of the cargo count
  // even though its carrier is set.
  unit(dying_aboard).death_clock = 0.5;
  const int held = add(6, 5, "PRBG", local);
  // This carrier value lies far beyond the unit table, so it names no transport and the unit is
  // not cargo.
  unit(held).carrier = 0x3FFFFFFF;
  const int enemy_aboard = add(7, 5, "PRBP", 1);
  unit(enemy_aboard).carrier = transport;
  unit(transport).bomb_frame = 40;
  const int host = add(8, 5, "PRBH", 1);
  unit(host).parasite = aboard;
  const int post = add_dugout(12, 8, local);
  ASSERT_GE(post, 0);
  // The chargers belong to house 1 and the post to the local house; the counters do not compare
  // owners.
  world().buildings_[static_cast<std::size_t>(post)].charged = true;
  world().buildings_[static_cast<std::size_t>(post)].chargers = {host, enemy_aboard};
  world().buildings_[static_cast<std::size_t>(post)].bomb_frame = 9;

  const qv7play::Probe p = publish();
  // The two are the living passenger and the enemy one in the same transport. The dying one and
  // the one with the outside carrier value are left out.
  EXPECT_EQ(p.nums.at("in_cargo") - before.nums.at("in_cargo"), 2);
  // One bomb is on the transport and one on the post, so units and buildings are added together.
  EXPECT_EQ(p.nums.at("bombs") - before.nums.at("bombs"), 2);
  EXPECT_EQ(p.nums.at("parasited") - before.nums.at("parasited"), 1);
  EXPECT_EQ(p.nums.at("overpowered") - before.nums.at("overpowered"), 1);
  // Counts the two entries in the charger list, whereas overpowered counts the one building.
  EXPECT_EQ(p.nums.at("overpowerers") - before.nums.at("overpowerers"), 2);
}

TEST_F(ProbeGarrisons, SpecialActionCountersByKey) {
  struct Case {
    const char* key;
    qv7engine::W5Counter counter;
  };
  const Case cases[] = {
      {"prism_supports", qv7engine::kW5PrismSupports}, {"ai_garrisons", qv7engine::kW5AiGarrisons},
      {"ai_tech_captures", qv7engine::kW5AiTechCaptures}, {"ship_c4", qv7engine::kW5ShipC4},
      {"culls", qv7engine::kW5Culls},                   {"airstrikes", qv7engine::kW5Airstrikes},
      {"ifv_repairs", qv7engine::kW5IfvRepairs},        {"defusals", qv7engine::kW5Defusals},
      {"passenger_shots", qv7engine::kW5PassengerShots},
  };
  // Each counter gets its own value, 3 up to 11 over the nine cases, so two keys that were swapped
  // would show. Starting above zero also tells a real reading from an untouched counter.
  std::uint64_t n = 3;
  for (const Case& c : cases) world().w5_.counter(c.counter) = n++;
  world().garrison_shots_ = 77;
  const qv7play::Probe p = publish();
  // Restarted so that the second loop walks through the same values in the same order.
  n = 3;
  for (const Case& c : cases) EXPECT_EQ(p.nums.at(c.key), static_cast<double>(n++)) << c.key;
  EXPECT_EQ(p.nums.at("garrison_shots"), 77);
  EXPECT_EQ(p.nums.at("bridge_version"), world().bridge_version_);
  EXPECT_EQ(p.nums.at("depth_armed"), world().depth_rules_.armed ? 1 : 0);
}

TEST_F(ProbeGarrisons, UnitsOnIntactAndDestroyedLowBridges) {
  World& w = world();
  const qv7play::Probe plain = publish();
  // The game folder decides the map, so this part runs only when the map has no bridges of its
  // own.
  if (plain.nums.at("bridge_cells") == 0) {
    // Nothing to name: no bridge point is looked up.
    for (const auto& [key, value] : plain.nums) {
      EXPECT_NE(key.rfind("pt_", 0), 0u) << key;
      EXPECT_NE(key.rfind("sel_dist_", 0), 0u) << key;
    }
  }
  const int y = 6;
  // One entry per cell, row after row, with -1 for no bridge. Cell (5, 6) is therefore at 6 *
  // grid_w_ + 5.
  std::vector<int> ids(static_cast<std::size_t>(w.grid_w_ * w.grid_h_), -1);
  ids[static_cast<std::size_t>(y * w.grid_w_ + 5)] = 74;   // a standing piece
  ids[static_cast<std::size_t>(y * w.grid_w_ + 6)] = 100;  // a destroyed span
  w.set_bridges(ids, {});
  const int on_intact = add(5, y, "PRBB", 0);
  const int on_ruin = add(6, y, "PRBB", 1);
  const int carried = add(5, y, "PRBB", 1);
  // Shares the cell of the standing piece but is carried, so it must not count until it is let
  // out.
  unit(carried).carrier = on_intact;
  const qv7play::Probe p = publish();
  EXPECT_EQ(p.nums.at("on_bridge(0)") - plain.num("on_bridge(0)"), 1);
  EXPECT_EQ(p.num("on_bridge(1)"), plain.num("on_bridge(1)"));
  EXPECT_EQ(p.nums.at("bridge_cells"), 2);
  EXPECT_EQ(p.nums.at("bridge_destroyed"), w.bridge_cells_destroyed());
  // The line above only compares two readings and would also pass if both were 0; this one proves
  // that the ruined span was recognised.
  EXPECT_GE(p.nums.at("bridge_destroyed"), 1);
  // Moved onto the standing piece and let out, the other two count as well.
  unit(on_ruin).cell_x = 5;
  // Clearing the carrier frees the second unit. The first was moved by its cell alone, its exact
  // position left as it was, so the count goes by the cell.
  unit(carried).carrier = -1;
  EXPECT_EQ(publish().nums.at("on_bridge(1)") - plain.num("on_bridge(1)"), 2);
}

TEST_F(ProbeGarrisons, EnemyDistanceFromTheOwnSelectionCentre) {
  const int local = scene_->local_house();
  // The two selected units at x 10 and 12 put the centre between them, where no unit stands.
  const int a = add(10, 10, "PRBS", local);
  const int b = add(12, 10, "PRBS", local);
  const int near = add(15.9, 10, "PRBE", 1);
  add(11, 17, "PRBE", 1);               // seven away
  const int inside = add(11, 11, "PRBE", 1);
  unit(inside).carrier = near;          // held: not counted
  const int dying = add(11, 10.5, "PRBE", 1);
  // Half a cell from the centre it would be the nearest enemy by far, but a dying unit is passed
  // over.
  unit(dying).death_clock = 0.1;

  // Only an enemy selected, or nothing: no keys at all.
  scene_->input().selection_.set(near, true);
  for (const auto& [key, value] : publish().nums) EXPECT_NE(key.rfind("sel_near(", 0), 0u) << key;
  scene_->input().selection_.clear();
  for (const auto& [key, value] : publish().nums) EXPECT_NE(key.rfind("sel_near(", 0), 0u) << key;

  // The centre is (11, 10): 4.9 away from the near one.
  scene_->input().selection_.set(a, true);
  scene_->input().selection_.set(b, true);
  const qv7play::Probe p = publish();
  // The distance of 4.9 is cut down to 4, not rounded to 5. The enemy seven away loses to it, and
  // the carried and dying ones would have given 1 or 0.
  EXPECT_EQ(p.nums.at("sel_near(1,PRBE)"), 4);
  EXPECT_EQ(p.nums.count("sel_near(0,PRBS)"), 0u);
}

}  // namespace probe_garrisons_test
