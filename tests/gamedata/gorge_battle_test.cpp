// The gorge battle: the combat profiles built from the game folder's rules carry what the
// rules say, and the two armies and the base stand where the battle puts them.

#include "tests/gamedata/gorge_battle.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/commands/apply_command.h"
#include "engine/commands/command.h"
#include "engine/save/sync_hash.h"
#include "engine/world/armor.h"
#include "engine/world/world.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/gorge_world.h"

namespace gorge_battle_test {

using namespace qv7gamedata;
using qv7engine::UnitCombat;
using qv7engine::WeaponSlot;
using qv7engine::World;

// The map, theater and rules are loaded once and shared by the whole suite, while each test gets a
// World of its own, because a battle kills units and moves them about. The tests with no battle in
// them read the shared rules only through unit(), slot() and battle_building_type().
class GorgeBattleTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    assets_ = new GorgeAssets(load_gorge_assets());
    rules_ = new GorgeBattleRules(load_gorge_battle_rules());
  }
  static void TearDownTestSuite() {
    // GoogleTest destroys each test's fixture object, and with it world_, before this runs, so no
    // World outlives the assets it was built from.
    delete rules_;
    delete assets_;
  }

  void SetUp() override {
    world_ = std::make_unique<World>(*assets_->map);
    // The set-up moves the shared theater into a bundle for the call and moves it back afterwards.
    // That is why the assets cannot be const, and why two Worlds must not be set up from them at
    // the same time.
    set_up_gorge_world(*world_, *assets_->map, *assets_->theater);
  }

  // Both helpers resolve afresh from the rules without touching the World, so a wrong number here
  // points at the rules reading and not at the battle set-up.
  static UnitCombat unit(const char* type) { return battle_unit_combat(rules_->rules, type); }
  static WeaponSlot slot(const char* weapon) { return qv7engine::resolve_weapon_slot(rules_->rules, weapon); }

  static GorgeAssets* assets_;
  static GorgeBattleRules* rules_;
  std::unique_ptr<World> world_;
};
GorgeAssets* GorgeBattleTest::assets_ = nullptr;
GorgeBattleRules* GorgeBattleTest::rules_ = nullptr;

TEST_F(GorgeBattleTest, ProfilesCarryTheRulesNumbers) {
  struct Row {
    const char* type;
    int strength;
    const char* armor;
    double speed_cps;  // truncate(Speed × 256 / 100) × 15 / 256
    int sight, damage, rof;
    double range;
    int burst;
    bool infantry;
  };
  // A Speed of 7, for instance, gives 7 × 256 / 100 = 17.92, cut to 17, and 17 × 15 / 256 is about
  // 0.996 cells a second. The speeds are written as the same expression, so a reader that rounds
  // up to 18 fails.
  const Row rows[] = {
      {"MTNK", 300, "heavy", 17 * 15 / 256.0, 6, 60, 45, 5.75, 1, false},
      {"HTNK", 400, "heavy", 12 * 15 / 256.0, 6, 90, 60, 6.0, 1, false},
      {"APOC", 800, "heavy", 10 * 15 / 256.0, 7, 80, 60, 6.0, 2, false},
      {"E1", 125, "none", 10 * 15 / 256.0, 5, 15, 20, 5.0, 1, true},
      {"E2", 125, "none", 10 * 15 / 256.0, 5, 15, 20, 5.0, 1, true},
      {"FLAKT", 150, "flak", 10 * 15 / 256.0, 5, 25, 30, 5.0, 1, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    const UnitCombat p = unit(r.type);
    EXPECT_EQ(p.image, r.type);
    EXPECT_EQ(p.strength, r.strength);
    EXPECT_EQ(p.armor, r.armor);
    EXPECT_DOUBLE_EQ(p.speed, r.speed_cps);
    EXPECT_EQ(p.sight, r.sight);
    EXPECT_EQ(p.damage, r.damage);
    EXPECT_EQ(p.rof, r.rof);
    EXPECT_DOUBLE_EQ(p.range, r.range);
    EXPECT_EQ(p.w6.burst, r.burst);
    EXPECT_EQ(p.verses.size(), 11u);
    // One flag settles four expectations: infantry must have locomotor kind 1 and the foot speed
    // type, while the others must be vehicles with kind 0 and the track speed type.
    EXPECT_EQ(p.infantry, r.infantry);
    EXPECT_EQ(p.vehicle, !r.infantry);
    EXPECT_EQ(p.loco.kind, r.infantry ? 1 : 0);
    EXPECT_EQ(p.speed_type, r.infantry ? qv7engine::kSpeedFoot : qv7engine::kSpeedTrack);
  }
  EXPECT_TRUE(unit("MTNK").w7.turret);
  EXPECT_EQ(unit("MTNK").rot, 5);
  EXPECT_TRUE(unit("MTNK").crusher);
  EXPECT_TRUE(unit("E1").crushable);
}

// The flak walker: shells on the ground, flak in the air, each sharper at elite rank; in a
// garrison its primary.
TEST_F(GorgeBattleTest, SecondaryEliteAndOccupyWeapons) {
  const UnitCombat f = unit("FLAKT");
  EXPECT_FALSE(f.primary_aa);
  EXPECT_TRUE(f.primary_ag);
  // An assertion and not an expectation: with no secondary the fields checked next would say
  // nothing, so the test stops here.
  ASSERT_TRUE(f.secondary.present);
  EXPECT_EQ(f.secondary.name, "FlakSky");
  EXPECT_TRUE(f.secondary.anti_air);
  EXPECT_EQ(f.secondary.damage, 30);
  ASSERT_TRUE(f.has_elite_stats);
  EXPECT_EQ(f.elite_stats.damage, 35);
  EXPECT_EQ(f.elite_stats.rof, 25);
  EXPECT_DOUBLE_EQ(f.elite_stats.range, 5.5);
  EXPECT_EQ(f.elite_secondary.name, "FlakSkyE");
  EXPECT_EQ(f.elite_secondary.damage, 40);
  EXPECT_TRUE(f.occupier);
  EXPECT_EQ(f.occupy_weapon.name, "FlakLob");
  // The whole slots are compared, not just the names, so every field that takes part in equality
  // has to match. E2 below differs: it has an elite garrison weapon of its own.
  EXPECT_EQ(f.elite_occupy_weapon, f.occupy_weapon);

  // The slinger: one weapon, no secondary (the pikeman carries a sidearm for his firing post).
  const UnitCombat e = unit("E2");
  EXPECT_FALSE(e.secondary.present);
  EXPECT_TRUE(e.has_elite_stats);
  EXPECT_EQ(e.elite_stats.damage, 20);
  EXPECT_EQ(e.occupy_weapon.name, "GarrisonRifle");
  EXPECT_EQ(e.occupy_weapon.damage, 20);
  EXPECT_EQ(e.elite_occupy_weapon.name, "GarrisonRifleE");
  EXPECT_TRUE(e.occupier);
  // The kinds seen in these tests are 0 for this unseen rifle shot, 1 for shells and flak, and 3
  // for homing missiles.
  EXPECT_EQ(e.primary_projectile.kind, 0);
  EXPECT_TRUE(e.primary_projectile.inviso);

  const UnitCombat m = unit("MTNK");
  // The flag must stay off for a type without elite numbers, so that elite_stats is not taken for
  // a real weapon.
  EXPECT_FALSE(m.has_elite_stats);
  EXPECT_FALSE(m.occupier);
  EXPECT_EQ(m.primary_projectile.kind, 1);
  EXPECT_FALSE(m.primary_projectile.arcing);
}

TEST_F(GorgeBattleTest, ProjectilesAndWarheads) {
  // The flak bursts in the air, scatters and throws three shards; it spares allies.
  const WeaponSlot flak = slot("FlakSky");
  EXPECT_TRUE(flak.anti_air);
  EXPECT_TRUE(flak.anti_ground);
  EXPECT_EQ(flak.projectile.kind, 1);
  EXPECT_TRUE(flak.projectile.airburst);
  EXPECT_TRUE(flak.projectile.flak_scatter);
  EXPECT_TRUE(flak.projectile.inaccurate);
  EXPECT_FALSE(flak.projectile.arcing);
  EXPECT_EQ(flak.projectile.speed, 153);  // 60 × 256 / 100
  EXPECT_EQ(flak.shrapnel_count, 3);
  EXPECT_EQ(flak.shrapnel_damage, 10);
  EXPECT_DOUBLE_EQ(flak.shrapnel_range, 1.5);
  EXPECT_EQ(flak.shrapnel_verses.size(), 11u);
  EXPECT_FALSE(flak.affects_allies);
  // At the rim of the half-cell spread half the damage is left, so a burst of 30 does 15 there
  // before armour counts.
  EXPECT_DOUBLE_EQ(flak.cell_spread, .5);
  EXPECT_DOUBLE_EQ(flak.percent_at_max, .5);

  // The lobbed shell arcs, lands wide, cannot reach within three cells, and its blast falls
  // off to a quarter a cell and a half out.
  const WeaponSlot lob = slot("LobShell");
  EXPECT_EQ(lob.projectile.kind, 1);
  EXPECT_TRUE(lob.projectile.arcing);
  EXPECT_TRUE(lob.projectile.inaccurate);
  EXPECT_EQ(lob.projectile.speed, 102);       // 40 × 256 / 100, truncated
  // The projectile's range is held in 256ths of a cell, 12 × 256 = 3072, while the weapon's own
  // ranges, such as minimum_range below, stay in whole cells and fractions.
  EXPECT_EQ(lob.projectile.range, 12 * 256);
  EXPECT_EQ(lob.projectile.acceleration, 3);  // the default
  EXPECT_DOUBLE_EQ(lob.minimum_range, 3.0);
  EXPECT_DOUBLE_EQ(lob.cell_spread, 1.5);
  EXPECT_DOUBLE_EQ(lob.percent_at_max, .25);
  EXPECT_TRUE(lob.affects_allies);
  EXPECT_TRUE(lob.wall);
  EXPECT_EQ(lob.wall_flags, 1);
  EXPECT_EQ(lob.inf_death, 2);

  // Anti-air only: a homing dart that never turns on the ground.
  for (const char* w : {"SamMissile", "SpikeMissile"}) {
    SCOPED_TRACE(w);
    const WeaponSlot s = slot(w);
    EXPECT_TRUE(s.anti_air);
    EXPECT_FALSE(s.anti_ground);
    EXPECT_EQ(s.projectile.kind, 3);
    EXPECT_EQ(s.projectile.rot, 20);
    EXPECT_EQ(s.projectile.acceleration, 4);
  }
  EXPECT_EQ(slot("SpikeMissile").burst, 2);
  EXPECT_EQ(slot("RapidGun").burst, 3);
  EXPECT_FALSE(slot("PrismShot").affects_allies);
  // An unknown name and an empty one both give a slot with present off instead of an error, so
  // callers must look at present before they use the rest.
  EXPECT_FALSE(slot("NoSuchWeapon").present);
  EXPECT_FALSE(slot("").present);
  // The siege tank turns its missiles on aircraft; its cannon fires two rounds at a time.
  const UnitCombat apoc = unit("APOC");
  EXPECT_EQ(apoc.secondary.name, "SpikeMissile");
  EXPECT_TRUE(apoc.secondary.anti_air);
  EXPECT_EQ(apoc.w6.burst, 2);
}

TEST_F(GorgeBattleTest, DefenceTypes) {
  const qv7engine::BuildingTypeDef prism = battle_building_type(*rules_, "ATESLA");
  EXPECT_TRUE(prism.prism_type);
  EXPECT_EQ(prism.delayed_fire_delay, 10);
  EXPECT_TRUE(prism.powered);
  // Power is signed: a drain is negative and a supply positive. At these figures one GAPOWR with
  // 100 carries two ATESLA at 50 each.
  EXPECT_EQ(prism.power, -50);
  EXPECT_TRUE(prism.armed);
  EXPECT_EQ(prism.weapons[0].damage, 100);
  EXPECT_TRUE(prism.weapons[1].present);
  EXPECT_DOUBLE_EQ(prism.weapons[1].range, 8.0);
  EXPECT_EQ(prism.armor, qv7engine::armor_index("concrete"));

  const qv7engine::BuildingTypeDef pill = battle_building_type(*rules_, "GAPILL");
  EXPECT_TRUE(pill.armed);
  EXPECT_EQ(pill.weapons[0].burst, 3);
  EXPECT_FALSE(pill.powered);
  EXPECT_FALSE(pill.prism_type);
  EXPECT_EQ(pill.delayed_fire_delay, 0);

  const qv7engine::BuildingTypeDef tesla = battle_building_type(*rules_, "TESLA");
  EXPECT_TRUE(tesla.powered);
  // Only the sign is pinned, so the rules may change how much this one draws without breaking the
  // test.
  EXPECT_LT(tesla.power, 0);
  EXPECT_FALSE(tesla.prism_type);

  const qv7engine::BuildingTypeDef sam = battle_building_type(*rules_, "NASAM");
  EXPECT_TRUE(sam.armed);
  EXPECT_TRUE(sam.weapons[0].anti_air);
  EXPECT_FALSE(sam.weapons[0].anti_ground);

  const qv7engine::BuildingTypeDef bunker = battle_building_type(*rules_, "NABNKR");
  EXPECT_TRUE(bunker.can_be_occupied);
  EXPECT_TRUE(bunker.can_occupy_fire);
  EXPECT_EQ(bunker.max_occupants, 5);
  // Having no weapon of its own, the bunker is not armed even though it can fire: the shots depend
  // on who sits inside, which is what the occupy weapons of the unit profiles are for.
  EXPECT_FALSE(bunker.armed);
  EXPECT_EQ(bunker.foundation_w, 2);
  EXPECT_EQ(bunker.foundation_h, 2);

  const qv7engine::BuildingTypeDef power = battle_building_type(*rules_, "GAPOWR");
  EXPECT_FALSE(power.armed);
  EXPECT_EQ(power.power, 100);
}

TEST_F(GorgeBattleTest, ArmiesAndBaseStandOnTheWestUpland) {
  World& w = *world_;
  const GorgeBattle b = set_up_gorge_battle(w, *rules_);
  // The sizes are asserted first because the loops below trust them: the building loop reads
  // kGorgeStrongBase[k] for each index returned, and a longer list would run past the table.
  ASSERT_EQ(b.strong_units.size(), std::size(kGorgeStrongArmy));
  ASSERT_EQ(b.weak_units.size(), std::size(kGorgeWeakArmy));
  ASSERT_EQ(b.buildings.size(), std::size(kGorgeStrongBase));
  EXPECT_TRUE(w.is_enemy(GorgeBattle::kStrongHouse, GorgeBattle::kWeakHouse));

  // Builds each unit's profile again from its type name and compares it with what the World's unit
  // carries, which catches a field lost on the way in. Returns the summed strength, so that the
  // caller can check the make-up of the army.
  auto check_army = [&](const std::vector<int>& units, int house) {
    int total = 0;
    std::set<std::pair<int, int>> cells;
    for (int i : units) {
      const qv7engine::Unit& u = w.units_[size_t(i)];
      SCOPED_TRACE(u.type_name);
      const UnitCombat p = unit(u.type_name.c_str());
      EXPECT_TRUE(u.alive);
      EXPECT_EQ(u.house, house);
      EXPECT_EQ(u.strength, p.strength);
      EXPECT_EQ(u.armor, qv7engine::armor_index(p.armor));
      EXPECT_EQ(u.damage, p.damage);
      EXPECT_EQ(u.w6.burst, p.w6.burst);
      EXPECT_EQ(u.secondary, p.secondary);
      EXPECT_EQ(u.occupy_weapon, p.occupy_weapon);
      EXPECT_LE(u.cell_x, kGorgeWestTop);
      EXPECT_EQ(w.level_grid_[size_t(u.cell_y * w.grid_w_ + u.cell_x)], kGorgeUplandLevel);
      EXPECT_TRUE(w.walkable(u.cell_x, u.cell_y));
      // insert reports false when the cell is already in the set, so two units of one army on the
      // same cell fail here.
      EXPECT_TRUE(cells.insert({u.cell_x, u.cell_y}).second);
      total += u.strength;
    }
    return total;
  };
  const int strong = check_army(b.strong_units, GorgeBattle::kStrongHouse);
  const int weak = check_army(b.weak_units, GorgeBattle::kWeakHouse);
  // That is 1400 against 950 for the other side. The lead in strength, with the base on top, is
  // what the fight below relies on to have a sure winner.
  EXPECT_EQ(strong, 3 * 300 + 4 * 125);
  EXPECT_EQ(weak, 400 + 2 * 150 + 2 * 125);

  // The base: the Dynamos keep the three spires powered.
  const auto& types = w.building_types();
  for (size_t k = 0; k < b.buildings.size(); ++k) {
    const qv7engine::Building& s = w.buildings_[size_t(b.buildings[k])];
    // Must stop the test on a bad index, since the lines below use s.type to read from types.
    ASSERT_TRUE(s.type >= 0 && size_t(s.type) < types.size());
    EXPECT_EQ(types[size_t(s.type)].name, kGorgeStrongBase[k].type);
    EXPECT_EQ(s.house, GorgeBattle::kStrongHouse);
    EXPECT_EQ(s.state, qv7engine::kBuildingComplete);
    EXPECT_EQ(s.strength, types[size_t(s.type)].strength);
    EXPECT_EQ(s.width, types[size_t(s.type)].foundation_w);
    // The last column counts, not the first: a building two cells wide may start at column 32,
    // filling 32 and 33, but not at 33.
    EXPECT_LE(s.cell_x + s.width - 1, kGorgeWestTop);
    EXPECT_EQ(w.building_at_cell(s.cell_x, s.cell_y), b.buildings[k]);
  }
  // Buildings of the same kind share one type entry; registering a kind again for each building
  // would raise this count.
  EXPECT_EQ(types.size(), 3u);
  EXPECT_FALSE(w.house_low_power(GorgeBattle::kStrongHouse));
}

// The battle fought frame by frame: each side is sent at the other with an attack-move, as a
// player would order it, and the World steps until one side has nobody left.
struct BattleResult {
  int frames = 0;
  int strong_alive = 0;
  int weak_alive = 0;
  std::uint64_t digest = 0;
  int unit_shots = 0;
  int defence_shots = 0;
  int launches = 0;
};

// The indices come from the set-up, so this depends on a fallen unit keeping its place in units_
// with alive switched off.
int alive_count(const World& w, const std::vector<int>& units) {
  int n = 0;
  for (int i : units) n += w.units_[size_t(i)].alive ? 1 : 0;
  return n;
}

// Needs a World already holding both armies, and leaves it in its end state. Both orders are
// applied before the first step, strong side first, so neither army gains a frame and the sequence
// is the same in every run.
BattleResult fight(World& w, const GorgeBattle& b) {
  using qv7engine::Command;
  using qv7engine::Target;
  w.enable_projectiles(qv7engine::ProjectileRules{});
  auto attack_move = [&](const std::vector<int>& units, const std::vector<int>& enemies, int house) {
    // The goal is the cell where the first enemy stands now, not the unit itself, so it stays put
    // when that enemy moves or dies. The enemy list must not be empty.
    const qv7engine::Unit& e = w.units_[size_t(enemies.front())];
    Command c = qv7engine::make_mega(w, units, 29, Target{}, Target::cell(e.cell_x, e.cell_y));
    c.house = house;
    qv7engine::apply_command(w, c, nullptr);
  };
  attack_move(b.strong_units, b.weak_units, GorgeBattle::kStrongHouse);
  attack_move(b.weak_units, b.strong_units, GorgeBattle::kWeakHouse);
  BattleResult r;
  // 1800 frames, two minutes at 15 frames a second, keep a stalemate from looping for ever. The
  // caller wants fewer than this, so a battle decided on the very last frame also counts as
  // unfinished.
  constexpr int kLimit = 15 * 120;
  while (r.frames < kLimit && alive_count(w, b.strong_units) > 0 && alive_count(w, b.weak_units) > 0) {
    w.step(1.0 / 15.0);
    ++r.frames;
  }
  r.strong_alive = alive_count(w, b.strong_units);
  r.weak_alive = alive_count(w, b.weak_units);
  r.digest = qv7engine::save::world_sync_hash(w, nullptr);
  for (const qv7engine::FireEvent& e : w.fire_events_) {
    // An index below zero means that the event has no such source, so unit shots and building
    // shots are told apart by which index is set.
    r.unit_shots += e.shooter >= 0 ? 1 : 0;
    r.defence_shots += e.firing_building >= 0 ? 1 : 0;
  }
  for (const qv7engine::ProjectileEvent& e : w.proj_events_) r.launches += e.kind == 0 ? 1 : 0;
  return r;
}

TEST_F(GorgeBattleTest, TheStrongerArmyWinsTheSameWayEveryRun) {
  const GorgeBattle b = set_up_gorge_battle(*world_, *rules_);
  const BattleResult first = fight(*world_, b);
  EXPECT_LT(first.frames, 15 * 120) << "the battle ends";
  EXPECT_EQ(first.weak_alive, 0);
  EXPECT_GT(first.strong_alive, 0);
  EXPECT_GT(first.unit_shots, 0);
  EXPECT_GT(first.defence_shots, 0);
  EXPECT_GT(first.launches, 0) << "shells and missiles fly";

  // A second World from the same assets, not the used one, whose dead and moved units would change
  // the outcome.
  World again(*assets_->map);
  set_up_gorge_world(again, *assets_->map, *assets_->theater);
  // The armies are placed while the arguments are evaluated, so they stand before fight begins.
  const BattleResult second = fight(again, set_up_gorge_battle(again, *rules_));
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.strong_alive, first.strong_alive);
  // Frames and survivors could agree by chance; the digest also compares the state the World ended
  // in.
  EXPECT_EQ(second.digest, first.digest);
}

}  // namespace gorge_battle_test
