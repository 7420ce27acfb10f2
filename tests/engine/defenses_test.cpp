/*
 * Drives armed structures through step_building_combat and checks whom they aim at, when they fire
 * and what they leave in the world. A test registers a building type first, then places structures
 * by that type's index, adds enemy units and steps frame by frame. Each shot adds a FireEvent to
 * fire_events_, which grows across steps until take_fire_events empties it, so counts are totals
 * so far. Several tests assign a fresh World to w, which also drops the registered types, so those
 * are added again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/facing.h"
#include "engine/world/world.h"
#include "world_fixture.h"

namespace qv7engine {
namespace {

using testing::kFrame;

WeaponSlot gun(double range = 5, int damage = 40, int rof = 20) {
  WeaponSlot s;
  s.present = true;
  s.name = "Gun";
  s.damage = damage;
  s.rof = rof;
  s.range = range;
  return s;
}

// The weapon alone is not enough: with armed left false the structure holds its fire, as the
// unarmed case below shows.
BuildingTypeDef defence_type(double range = 5) {
  BuildingTypeDef t;
  t.name = "GUNT";
  t.weapons[0] = gun(range);
  t.armed = true;
  return t;
}

// House 0 defends; house 1 attacks. Houses are not configured, so different houses are enemies.
class Defenses : public ::testing::Test {
 protected:
  qv7assets::MapFile map = testing::flat_map(40, 40);
  World w{map};

  // refresh_building_types takes the complete list, so the current one is copied, extended and
  // handed back. The returned index is the type number that add_building expects.
  int add_type(const BuildingTypeDef& t) {
    std::vector<BuildingTypeDef> types = w.building_types();
    types.push_back(t);
    w.refresh_building_types(types);
    return static_cast<int>(types.size()) - 1;
  }
  int defence(int type, int x, int y, int owner = 0) {
    return w.add_building(type, x, y, 1, 1, owner, 500, 0, 0, true, 0, false);
  }
  int enemy(double x, double y, int owner = 1, int health = 2000) {
    Unit& u = w.add_unit(static_cast<int>(x), static_cast<int>(y), "U", 0);
    u.house = owner;
    u.strength = u.max_strength = health;
    u.pos_x = x;
    u.pos_y = y;
    return static_cast<int>(w.units_.size()) - 1;
  }
  Building& b(int i) { return w.buildings_[static_cast<std::size_t>(i)]; }
  Unit& u(int i) { return w.units_[static_cast<std::size_t>(i)]; }
  void step(int frames = 1) {
    for (int k = 0; k < frames; ++k) w.step_building_combat(kFrame);
  }
};

TEST_F(Defenses, FiresAtAnEnemyInRangeAndAgainAfterItsRearm) {
  const int gt = add_type(defence_type());
  const int d = defence(gt, 10, 10);
  const int e = enemy(14, 10);
  step();
  ASSERT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(w.fire_events_[0], (FireEvent{-1, d, e, -1, 0, "Gun"}));
  EXPECT_EQ(b(d).target_unit, e);
  EXPECT_EQ(b(d).last_weapon(), 0);
  EXPECT_DOUBLE_EQ(b(d).fire_cooldown, 0.4);
  EXPECT_LT(u(e).strength, 2000);
  // Read from the structure because up to 2 frames are added to the rate of fire. With 21, for
  // instance, 20 steps pass in silence and leave 1, and step 21 fires.
  const int rearm = b(d).rearm_frames;
  EXPECT_GE(rearm, 20);  // rate of fire plus 0 to 2 frames
  EXPECT_LE(rearm, 22);

  EXPECT_EQ(w.take_fire_events().size(), 1u);
  EXPECT_TRUE(w.fire_events_.empty());
  step(rearm - 1);
  EXPECT_TRUE(w.fire_events_.empty());
  EXPECT_EQ(b(d).rearm_frames, 1);
  EXPECT_DOUBLE_EQ(b(d).fire_cooldown, 0.0);
  step();
  EXPECT_EQ(w.fire_events_.size(), 1u);
}

TEST_F(Defenses, OutOfRangeIncompleteUnarmedOrWithoutTypesDoesNothing) {
  const int gt = add_type(defence_type());
  BuildingTypeDef unarmed = defence_type();
  unarmed.armed = false;
  const int ut = add_type(unarmed);
  enemy(15.1, 10);  // beyond 5 cells of (10, 10)
  defence(gt, 10, 10);
  // 0.9 cells from the enemy, and the unarmed one below is 2.9 away: both are in range, so only
  // the missing completion and the armed flag hold their fire.
  const int building_up = w.add_building(gt, 16, 10, 1, 1, 0, 500, 0, 10, false, 0, false);
  defence(ut, 18, 10);
  step(3);
  EXPECT_TRUE(w.fire_events_.empty());
  EXPECT_EQ(b(building_up).target_unit, -1);

  // No types are registered here, so type 0 leads nowhere. The enemy is 1 cell away, and comparing
  // whole worlds shows that the step leaves no trace in the compared state.
  World bare{map};
  bare.add_building(0, 10, 10, 1, 1, 0, 500, 0, 0, true, 0, false);
  bare.add_unit(11, 10, "U", 0).house = 1;
  const World before = bare;
  bare.step_building_combat(kFrame);
  EXPECT_EQ(bare, before);
}

TEST_F(Defenses, OnlyLegalUnitsAreTargets) {
  struct Case {
    const char* what;
    void (*spoil)(Unit&);
  };
  // Each case breaks one condition for a unit 2 cells away that would otherwise be shot. The mask
  // ~1u clears bit 0, which belongs to the defending house 0, and the disguise likewise shows
  // house 0.
  const Case cases[] = {
      {"friend", [](Unit& x) { x.house = 0; }},
      {"dying", [](Unit& x) { x.death_clock = 0; }},
      {"dead", [](Unit& x) { x.alive = false; }},
      {"carried", [](Unit& x) { x.carrier = 5; }},
      {"cloaked", [](Unit& x) { x.air_naval.submerged = true; }},
      {"undetected", [](Unit& x) { x.visible_mask = ~1u; }},
      {"disguised",
       [](Unit& x) {
         x.disguised = true;
         x.disguise_house = 0;
       }},
      {"missile in its carrier", [](Unit& x) { x.air_naval.an_type.missile_spawn = true; }},
  };
  for (const Case& c : cases) {
    World fresh{map};
    w = fresh;
    const int d = defence(add_type(defence_type()), 10, 10);
    const int e = enemy(12, 10);
    c.spoil(u(e));
    step();
    EXPECT_EQ(b(d).target_unit, -1) << c.what;
    EXPECT_TRUE(w.fire_events_.empty()) << c.what;
  }
  // A launched missile is fair game; houses from 32 on skip the detection test.
  {
    World fresh{map};
    w = fresh;
    const int d = defence(add_type(defence_type()), 10, 10, 40);
    const int e = enemy(12, 10);
    u(e).air_naval.an_type.missile_spawn = true;
    u(e).air_naval.rocket.phase = 3;
    u(e).visible_mask = 0;
    step();
    EXPECT_EQ(b(d).target_unit, e);
  }
}

TEST_F(Defenses, EqualDistancesPickTheLowerIndexAndOnlyAStrictlyNearerOneReplacesIt) {
  // Both enemies end up 3 cells away, so the tie goes to index 0. In the second world the unit 2
  // cells away has the highest index and still wins, so nearness comes before index.
  const int d = defence(add_type(defence_type()), 10, 10);
  const int left = enemy(7, 10);
  enemy(13, 10);
  step();
  EXPECT_EQ(b(d).target_unit, left);

  World fresh{map};
  w = fresh;
  const int d2 = defence(add_type(defence_type()), 10, 10);
  enemy(7, 10);
  enemy(13, 10);
  const int nearer = enemy(12, 10);
  step();
  EXPECT_EQ(b(d2).target_unit, nearer);
}

TEST_F(Defenses, KeepsAValidTargetEvenWhenANearerOneAppears) {
  const int d = defence(add_type(defence_type()), 10, 10);
  const int far = enemy(14, 10);
  step();
  ASSERT_EQ(b(d).target_unit, far);
  enemy(11, 10);
  step();
  EXPECT_EQ(b(d).target_unit, far);
  // 5.5 cells from the structure. The rearm from the first shot, at least 20 frames, is still
  // running, so targets are replaced between shots as well.
  u(far).pos_x = 15.5;  // leaves the range
  step();
  EXPECT_EQ(b(d).target_unit, 1);
}

TEST_F(Defenses, LowPowerOrSwitchedOffDropsTheTargetAndHoldsTheRearm) {
  BuildingTypeDef t = defence_type();
  t.powered = true;
  t.power = -50;
  const int gt = add_type(t);
  BuildingTypeDef plant_type;
  plant_type.power = 100;
  const int pt = add_type(plant_type);
  const int d = defence(gt, 10, 10);
  const int plant = defence(pt, 2, 2);
  const int e = enemy(13, 10);
  step();
  ASSERT_EQ(w.fire_events_.size(), 1u);
  step();
  const int held = b(d).rearm_frames;
  ASSERT_GT(held, 5);

  // A warping plant gives nothing, which leaves 0 against a draw of 50. While offline the
  // structure also stops its rearm countdown: five steps leave held unchanged, and the first step
  // back takes off one.
  b(plant).warping = true;  // the house is now low on power
  step(5);
  EXPECT_TRUE(b(d).offline);
  EXPECT_EQ(b(d).target_unit, -1);
  EXPECT_EQ(b(d).rearm_frames, held);
  EXPECT_EQ(w.fire_events_.size(), 1u);

  b(plant).warping = false;
  step();
  EXPECT_FALSE(b(d).offline);
  EXPECT_EQ(b(d).target_unit, e);
  EXPECT_EQ(b(d).rearm_frames, held - 1);

  b(d).powered_down = true;  // switched off by the owner: any type
  step(3);
  EXPECT_TRUE(b(d).offline);
  EXPECT_EQ(b(d).target_unit, -1);
  EXPECT_EQ(b(d).rearm_frames, held - 1);
  b(d).powered_down = false;
  step();
  EXPECT_EQ(b(d).rearm_frames, held - 2);
}

TEST_F(Defenses, AWarpedDefenceStopsOnlyWhenItsTypeNeedsPower) {
  BuildingTypeDef powered = defence_type();
  powered.powered = true;
  const int pt = add_type(powered);
  const int ft = add_type(defence_type());
  const int needs = defence(pt, 10, 10);
  const int free = defence(ft, 10, 14);
  b(needs).warping = b(free).warping = true;
  // 2.83 cells from both structures, so the need for power alone decides who fires.
  enemy(12, 12);
  step();
  EXPECT_TRUE(b(needs).offline);
  EXPECT_FALSE(b(free).offline);
  ASSERT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(w.fire_events_[0].firing_building, free);
}

TEST_F(Defenses, ATurretFiresOnlyOnceItFacesTheTargetExactly) {
  BuildingTypeDef t = defence_type();
  t.turret = true;
  t.rot = 5;  // 5 * 3840 / 15 = 1280 facing units per frame
  const int d = defence(add_type(t), 10, 10);
  enemy(14, 10);  // due east: a quarter turn from the starting facing 32768
  int first_shot = -1;
  for (int frame = 1; frame <= 20 && first_shot < 0; ++frame) {
    const double before = b(d).turret_facing;
    step();
    if (!w.fire_events_.empty()) {
      first_shot = frame;
    } else {
      EXPECT_NE(b(d).turret_facing, before) << frame;  // still turning
    }
  }
  // After 12 frames 16384 - 12 * 1280 = 1024 units remain; the thirteenth stops on the target
  // bearing instead of turning the full 1280, and the shot comes in that same frame.
  EXPECT_EQ(first_shot, 13);  // ceil(16384 / 1280)
  EXPECT_EQ(b(d).turret_facing, facing_u16_from_delta(4, 0));
}

TEST_F(Defenses, GuardRangeBeyondTheWeaponRangeEngagesAtTheGuardRange) {
  struct Case {
    double guard;
    bool fires;
  };
  // The weapon reaches 3 cells and the enemy stands at 5. Only 6 covers that; 4.9 is longer than
  // the weapon range but still short, and with 0 or 2 neither range reaches.
  for (const Case c : {Case{0, false}, Case{6, true}, Case{4.9, false}, Case{2, false}}) {
    World fresh{map};
    w = fresh;
    BuildingTypeDef t = defence_type(3);
    t.guard_range = c.guard;
    const int d = defence(add_type(t), 10, 10);
    enemy(15, 10);
    step();
    EXPECT_EQ(!w.fire_events_.empty(), c.fires) << c.guard;
    EXPECT_EQ(b(d).target_unit >= 0, c.fires) << c.guard;
  }
}

TEST_F(Defenses, ATargetInsideTheMinimumRangeIsNeitherKeptNorChosen) {
  BuildingTypeDef t = defence_type();
  t.weapons[0].minimum_range = 2;
  const int d = defence(add_type(t), 10, 10);
  const int close = enemy(11.5, 10);
  step();
  EXPECT_EQ(b(d).target_unit, -1);
  const int edge = enemy(12, 10);  // exactly 512 leptons: allowed
  // 1.5 cells is 384 leptons, under the minimum of 512. Planting it as the current target tests
  // the check on kept targets, not just the one on new ones.
  b(d).target_unit = close;
  step();
  EXPECT_EQ(b(d).target_unit, edge);
}

TEST_F(Defenses, StructuresAreTargetsOnlyWithoutAUnitInReach) {
  const int gt = add_type(defence_type());
  const int d = defence(gt, 10, 10);
  const int enemy_gun = w.add_building(gt, 13, 10, 2, 2, 1, 500, 0, 0, true, 0, false);
  const int e = enemy(14, 12);
  step();
  EXPECT_EQ(b(d).target_unit, e);
  EXPECT_EQ(b(d).target_building, -1);
  u(e).alive = false;
  // The shot at the unit set a rearm of 20 to 22 frames, so 30 steps are enough to see one at the
  // structure.
  step(30);
  EXPECT_EQ(b(d).target_building, enemy_gun);
  int shots_at_it = 0;
  for (const FireEvent& f : w.fire_events_) {
    // The enemy gun is armed and may fire too, and the first shot went to the unit; both are left
    // out.
    if (f.firing_building != d || f.target_unit >= 0) continue;
    EXPECT_EQ(f, (FireEvent{-1, d, -1, enemy_gun, 0, "Gun"}));
    ++shots_at_it;
  }
  EXPECT_GE(shots_at_it, 1);
  EXPECT_LT(b(enemy_gun).strength, 500);
}

TEST_F(Defenses, UnarmedStructuresOnlyForThreatScoringComputerPlayersOrGarrisons) {
  struct Case {
    bool armed, ai, threat, garrison;
    bool attacked;
  };
  // An armed structure is attacked with no further condition. An unarmed one needs a computer
  // player owning the defence together with threat targeting, or else a garrison; either of the
  // first two alone is not enough.
  const Case cases[] = {
      {true, false, false, false, true},  {false, false, false, false, false},
      {false, true, false, false, false}, {false, false, true, false, false},
      {false, true, true, false, true},   {false, false, false, true, true},
  };
  for (const Case& c : cases) {
    World fresh{map};
    w = fresh;
    const int gt = add_type(defence_type());
    BuildingTypeDef target_type;
    target_type.armed = c.armed;
    target_type.weapons[0] = gun();
    target_type.can_be_occupied = target_type.can_occupy_fire = true;
    const int tt = add_type(target_type);
    const int d = defence(gt, 10, 10);
    const int t = w.add_building(tt, 13, 10, 1, 1, 1, 500, 0, 0, true, 0, false);
    if (c.ai) {
      w.ai_houses_.resize(2);
      w.ai_houses_[0].enabled = true;
    }
    w.crush_rules_.threat_targeting = c.threat;
    if (c.garrison) b(t).occupants.push_back(0);
    step();
    EXPECT_EQ(b(d).target_building, c.attacked ? t : -1)
        << c.armed << c.ai << c.threat << c.garrison;
  }
}

TEST_F(Defenses, WallsInsignificantCurtainedAndUnseenStructuresAreSkipped) {
  struct Case {
    const char* what;
    void (*spoil)(BuildingTypeDef&, Building&, World&);
  };
  const Case cases[] = {
      {"wall", [](BuildingTypeDef& t, Building&, World&) { t.wall = true; }},
      {"insignificant", [](BuildingTypeDef& t, Building&, World&) { t.insignificant = true; }},
      {"curtain", [](BuildingTypeDef&, Building& k, World&) { k.invulnerable_frames = 3; }},
      {"unexplored", [](BuildingTypeDef&, Building&, World& x) { x.enable_shroud(true); }},
      {"no ground weapon", [](BuildingTypeDef&, Building&, World& x) {
         x.lookup_types_[0].weapons[0].anti_ground = false;
       }},
  };
  for (const Case& c : cases) {
    World fresh{map};
    w = fresh;
    add_type(defence_type());
    BuildingTypeDef target_type = defence_type();
    Building scratch;
    World& ref = w;
    // Runs before the target is placed: the type must be changed before it is registered, and the
    // structure does not exist yet, so a scratch record takes the change. Type 0 is the defence's
    // own, which is how the last case disarms it against ground targets.
    c.spoil(target_type, scratch, ref);
    const int tt = add_type(target_type);
    const int d = defence(0, 10, 10);
    const int t = w.add_building(tt, 13, 10, 1, 1, 1, 500, 0, 0, true, 0, false);
    // Only this field is carried over from the scratch record. A new case that changes another
    // Building field needs its own copy here.
    b(t).invulnerable_frames = scratch.invulnerable_frames;
    step();
    EXPECT_EQ(b(d).target_building, -1) << c.what;
  }
}

TEST_F(Defenses, ADefenceProjectileLeavesTheCentreOfTheStructure) {
  BuildingTypeDef t = defence_type();
  t.weapons[0].projectile.kind = 3;
  t.weapons[0].projectile.speed = 40;
  t.weapons[0].projectile.rot = 10;
  t.weapons[0].anti_air = true;
  const int gt = add_type(t);
  ProjectileRules rules;
  w.enable_projectiles(rules);
  const int d = w.add_building(gt, 10, 10, 2, 2, 0, 500, 0, 0, true, 0, false);  // centre 10.5
  const int e = enemy(13.25, 10.5);
  u(e).flier = true;
  u(e).altitude = 300.7;
  step();
  ASSERT_EQ(w.fire_events_.size(), 1u);
  ASSERT_EQ(w.projectiles_.size(), 1u);
  const Projectile& p = w.projectiles_[0];
  EXPECT_EQ(p.shooter, -1);
  EXPECT_EQ(p.firing_building, d);
  EXPECT_EQ(p.weapon_slot, 0);
  EXPECT_EQ(p.target_unit, e);
  EXPECT_EQ(p.target_building, -1);
  // (2 * 10 + 2 - 1) * 128 = 2688 = 10.5 * 256, the middle of the 2 by 2 footprint and not its
  // corner cell. The target's 13.25 cells become 3392 in the same way, and its altitude 300.7 is
  // cut to 300.
  EXPECT_EQ(p.x, 2688);
  EXPECT_EQ(p.y, 2688);
  EXPECT_EQ(p.z, 100);  // homing without a muzzle height
  EXPECT_EQ(p.target_x, 3392);
  EXPECT_EQ(p.target_y, 2688);
  EXPECT_EQ(p.target_z, 300);
  EXPECT_TRUE(p.target_airborne);
  ASSERT_EQ(w.proj_events_.size(), 1u);
  EXPECT_EQ(w.proj_events_[0].kind, 0);
  EXPECT_EQ(w.proj_events_[0].shooter, -1);
  EXPECT_EQ(u(e).strength, 2000);  // the damage waits for the detonation
}

TEST_F(Defenses, LaunchAtAStructureUsesItsAimPointAndAClampedMuzzle) {
  BuildingTypeDef t = defence_type();
  t.weapons[0].projectile.kind = 3;
  t.weapons[0].projectile.speed = 40;
  t.weapons[0].projectile.rot = 10;
  t.weapons[0].projectile.muzzle_height = -40;
  const int gt = add_type(t);
  ProjectileRules rules;
  w.enable_projectiles(rules);
  const int d = defence(gt, 10, 10);
  const int k = w.add_building(gt, 12, 12, 3, 2, 1, 500, 0, 0, true, 0, false);
  // Called directly, so no targeting step filters the index first; the launch itself has to refuse
  // it without a projectile or an event.
  w.launch_defense_projectile(d, -1, 0, 99);  // no such structure
  EXPECT_TRUE(w.projectiles_.empty());
  EXPECT_TRUE(w.proj_events_.empty());
  w.launch_defense_projectile(d, -1, 0, k);
  ASSERT_EQ(w.projectiles_.size(), 1u);
  const Projectile& p = w.projectiles_[0];
  EXPECT_EQ(p.target_building, k);
  EXPECT_EQ(p.target_unit, -1);
  EXPECT_EQ(p.target_x, (2 * 12 + 3 - 1) * 128);
  EXPECT_EQ(p.target_y, (2 * 12 + 2 - 1) * 128);
  EXPECT_EQ(p.target_z, 0);
  EXPECT_EQ(p.z, 1);  // clamped to 0, then lifted off the ground by the homing set-up
  EXPECT_FALSE(p.target_airborne);
}

TEST_F(Defenses, PowerOnlineFollowsTheOwnerUnlessTwoUnitsOverpowerIt) {
  BuildingTypeDef consumer = defence_type();
  consumer.powered = true;
  consumer.power = -50;
  const int ct = add_type(consumer);
  BuildingTypeDef producer = defence_type();
  producer.powered = true;
  producer.power = 20;
  const int pt = add_type(producer);
  const int c = defence(ct, 10, 10);  // drains 50, the producer gives 20: low power
  const int p = defence(pt, 20, 20);
  EXPECT_FALSE(w.defense_power_ok(0));
  EXPECT_FALSE(w.w5_power_online(c));
  b(c).chargers = {4};
  EXPECT_FALSE(w.w5_power_online(c));
  // The number of entries decides: one charger is not enough, two lift the structure over its
  // house's shortage.
  b(c).chargers = {4, 5};
  EXPECT_TRUE(w.w5_power_online(c));
  EXPECT_TRUE(w.w5_power_online(p));
  EXPECT_TRUE(w.defense_power_ok(1));

  // With the feature block on, two overpowering units keep the consumer firing in low power.
  w.w5_.enabled = true;
  b(c).chargers = {4};
  // 12.8 cells from the producer at (20, 20), which is armed as well, so the single shot counted
  // below comes from the consumer.
  enemy(12, 10);
  step();
  EXPECT_TRUE(b(c).offline);
  b(c).chargers = {4, 5};
  step();
  EXPECT_FALSE(b(c).offline);
  EXPECT_EQ(w.fire_events_.size(), 1u);
}

TEST_F(Defenses, AnOverpowerableDefenceUsesItsOverpoweredSlot) {
  BuildingTypeDef t = defence_type();
  t.overpowerable = true;
  t.weapons[1] = gun(5, 90, 10);
  t.weapons[1].name = "Charged";
  const int type = add_type(t);
  const int d = defence(type, 10, 10);
  const int e = enemy(12, 10);
  w.w5_.enabled = true;
  b(d).charged = true;
  step();
  ASSERT_EQ(w.fire_events_.size(), 1u);
  EXPECT_EQ(w.fire_events_[0], (FireEvent{-1, d, e, -1, 1, "Charged"}));
  EXPECT_EQ(b(d).last_weapon(), 1);
  std::vector<BuildingTypeDef> types = w.building_types();
  types[static_cast<std::size_t>(type)].weapons[1] = WeaponSlot{};  // nothing to shoot with
  w.refresh_building_types(types);
  // Slot 1 is now empty and the rearm is over. The structure lets go of an enemy that the gun in
  // slot 0 could still reach, so there is no fallback to slot 0.
  b(d).rearm_frames = 0;
  step();
  EXPECT_EQ(b(d).target_unit, -1);
}

TEST_F(Defenses, TakeFireEventsHandsOverTheQueueInOrder) {
  const int gt = add_type(defence_type());
  const int first = defence(gt, 10, 10);
  const int second = defence(gt, 10, 12);
  enemy(11, 11);
  // Both are 1.41 cells from the enemy and fire in this one step; the events follow the order in
  // which the structures were placed.
  step();
  const std::vector<FireEvent> taken = w.take_fire_events();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].firing_building, first);
  EXPECT_EQ(taken[1].firing_building, second);
  EXPECT_TRUE(w.fire_events_.empty());
  EXPECT_TRUE(w.take_fire_events().empty());
}

}  // namespace
}  // namespace qv7engine
