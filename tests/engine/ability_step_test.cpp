// The ability step: parasites, suicide attacks, C4, Ivan bombs, temporal erasing, gunner
// weapon modes and the radiation timing, run through whole logic frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world/abilities.h"
#include "tests/engine/ability_fixture.h"

namespace qv7engine {
namespace {

using testing::ability_ev;
using testing::ability_weapon;
using testing::ability_world;
using testing::add_typed;
using testing::at;
using testing::events_of;
using testing::run_frames;
using K = AbilityEventKind;

TEST(AbilityStep, SwitchedOffItOnlyCountsFrames) {
  World w = ability_world();
  const int u = add_typed(w, 5, 5, "U", 0, 100);
  // Bomb and attack request are both pending: a running step would blast the bomb in frame 1 and
  // act on the request. With no profile registered the step is off, so both must survive, and the
  // radiation grid is not even sized.
  at(w, u).bomb_frame = 0;
  at(w, u).ability_unit = u;
  run_frames(w, 3);
  EXPECT_EQ(w.ability_frame_, 3u);
  EXPECT_TRUE(w.ability_events_.empty());
  EXPECT_EQ(at(w, u).bomb_frame, 0);
  EXPECT_EQ(at(w, u).ability_unit, u);
  EXPECT_EQ(w.rad_.width, 0);
}

TEST(AbilityStep, BindsUnitsAndSizesTheRadiationGrid) {
  World w = ability_world();
  AbilityProfile p;
  p.c4 = true;
  const int u = add_typed(w, 5, 5, "SEAL", 0, 100);
  const int other = add_typed(w, 6, 5, "U", 0, 100);
  w.register_ability_profile("SEAL", p);  // a unit made earlier gets its profile at once
  EXPECT_TRUE(at(w, u).ability.c4);
  // A type without a profile is not bound by the registration; the next step binds it to the
  // default one.
  EXPECT_FALSE(at(w, other).ability_bound);
  run_frames(w, 1);
  EXPECT_TRUE(at(w, other).ability_bound);
  EXPECT_TRUE(at(w, other).ability.parasiteable);
  // The grid takes its size from the 24 by 12 map during the first step.
  EXPECT_EQ(w.rad_.width, 24);
  EXPECT_EQ(w.rad_.height, 12);
}

// A parasite of 50 damage every 60 frames fired at a host of 400.
struct ParasiteScene {
  World w = ability_world();
  int host = -1;
  int parasite = -1;
  explicit ParasiteScene(bool infantry_host) {
    AbilityProfile p;
    p.primary_special = WeaponSpecial::Parasite;
    p.suppression_threshold = 100;
    // Registered before the units are added, so that add_typed can bind the parasite to it.
    w.register_ability_profile("SQUID", p);
    host = add_typed(w, 5, 5, "HOST", 1, 400);
    // The one difference between the two scenes: a vehicle loses strength tick by tick, while
    // infantry dies on the first.
    at(w, host).vehicle = !infantry_host;
    parasite = add_typed(w, 6, 5, "SQUID", 0, 100);
    at(w, parasite).damage = 50;
    // The damage is written to the unit and to its weapon stats alike, so the two agree whichever
    // one is read.
    at(w, parasite).vet.weapon_stats.damage = 50;
    at(w, parasite).vet.weapon_stats.rof = 60;
    // Stands for a shot that hit the host: the next step picks up the request and attaches the
    // parasite.
    at(w, parasite).ability_unit = host;
  }
};

TEST(AbilityParasite, TicksAtOnceThenEveryRateOfFireFrames) {
  ParasiteScene s(false);
  World& w = s.w;
  // Attaching and the first tick share a step, so 400 falls to 350 at once and both events are
  // queued in that order.
  run_frames(w, 1);
  EXPECT_EQ(at(w, s.parasite).carrier, s.host);
  EXPECT_EQ(at(w, s.host).parasite, s.parasite);
  // The parasite gives up its own cell when it enters the host.
  EXPECT_EQ(w.occ_.at(6, 5), -1);
  EXPECT_EQ(at(w, s.host).strength, 350);
  EXPECT_EQ(at(w, s.host).infected_strength, 350);
  EXPECT_EQ(w.ability_events_,
            (std::vector<AbilityEvent>{ability_ev(K::ParasiteAttached, s.parasite, s.host, 0, 0),
                                       ability_ev(K::ParasiteTick, s.parasite, s.host, 50, 350)}));
  // The next tick is due 60 frames after the first: 59 more steps change nothing and the 60th
  // takes 50.
  run_frames(w, 59);
  EXPECT_EQ(at(w, s.host).strength, 350);
  run_frames(w, 1);
  EXPECT_EQ(at(w, s.host).strength, 300);
  run_frames(w, 60);
  EXPECT_EQ(at(w, s.host).strength, 250);
}

TEST(AbilityParasite, AnInfantryHostDiesOnTheFirstTickAndTheParasiteGetsOut) {
  ParasiteScene s(true);
  World& w = s.w;
  run_frames(w, 1);
  // The tick takes the whole 400 strength instead of the weapon's 50, and the event reports 0
  // left.
  EXPECT_EQ(events_of(w, K::ParasiteTick),
            (std::vector<AbilityEvent>{ability_ev(K::ParasiteTick, s.parasite, s.host, 400, 0)}));
  EXPECT_GE(at(w, s.host).death_clock, 0.0);
  // The death pass of the same frame lets the parasite out where its host stood.
  EXPECT_EQ(at(w, s.parasite).carrier, -1);
  EXPECT_TRUE(at(w, s.parasite).alive);
  EXPECT_EQ(at(w, s.parasite).cell_x, 5);
  // The anchor has to move along with the cell, or the parasite would still belong to the place it
  // attacked from.
  EXPECT_EQ(at(w, s.parasite).anchor_x, 5);
  EXPECT_EQ(events_of(w, K::ParasiteExit),
            (std::vector<AbilityEvent>{ability_ev(K::ParasiteExit, s.parasite, s.host, 5, 5)}));
}

TEST(AbilityParasite, AHeavyHitOnTheHostSuppressesItsParasite) {
  ParasiteScene s(false);
  World& w = s.w;
  run_frames(w, 1);
  host_largest_hit(at(w, s.host)) = 130;  // 2 * 130 - 100 frames
  // Taken before the step, because the step advances the counter and the suppression counts from
  // the frame it runs in.
  const std::int64_t now = static_cast<std::int64_t>(w.ability_frame_);
  run_frames(w, 1);
  EXPECT_EQ(at(w, s.parasite).suppressed_until, now + 160);
  // The step uses the hit up; left in place, it would renew the suppression in each frame.
  EXPECT_EQ(host_largest_hit(at(w, s.host)), 0);
  // Suppressed, it dies with its host instead of getting out.
  w.ability_kill_unit(s.host, -1);
  run_frames(w, 1);
  EXPECT_FALSE(at(w, s.parasite).alive);
  EXPECT_TRUE(at(w, s.parasite).ability_death_done);
  EXPECT_EQ(events_of(w, K::ParasiteLost),
            (std::vector<AbilityEvent>{ability_ev(K::ParasiteLost, s.parasite, s.host, 0, 0)}));
}

TEST(AbilityParasite, EjectRequestsReleaseOrDestroyIt) {
  struct Case {
    bool kill;
    bool naval;
    bool survives;
  };
  // A release lets the parasite live. A kill request destroys it unless it is naval, in which case
  // it gets out as with a release.
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    ParasiteScene s(false);
    World& w = s.w;
    at(w, s.parasite).naval = c.naval;
    at(w, s.parasite).move_class = 0;
    // The parasite attaches and ticks once here, which is why the host stands at 350 below.
    run_frames(w, 1);
    const std::int64_t now = static_cast<std::int64_t>(w.ability_frame_);
    if (c.kill) {
      parasite_kill_request(at(w, s.host)) = true;
    } else {
      parasite_release_request(at(w, s.host)) = 1;
    }
    run_frames(w, 1);
    const Unit& p = at(w, s.parasite);
    EXPECT_EQ(p.alive, c.survives) << c.kill << c.naval;
    EXPECT_EQ(p.carrier, -1);
    EXPECT_EQ(at(w, s.host).parasite, -1);
    EXPECT_EQ(at(w, s.host).infected_strength, -1);
    EXPECT_EQ(at(w, s.host).strength, 350);  // no second tick
    // Both requests are used up by the step, so they cannot hit the next parasite of this host.
    EXPECT_FALSE(parasite_kill_request(at(w, s.host)));
    EXPECT_EQ(parasite_release_request(at(w, s.host)), 0);
    if (c.kill) {
      // A kill request also suppresses the parasite for 50 frames, whether it survives or not.
      EXPECT_EQ(p.suppressed_until, now + 50);
    }
    EXPECT_EQ(events_of(w, K::ParasiteExit).size(), c.survives ? 1u : 0u);
    EXPECT_EQ(events_of(w, K::ParasiteLost).size(), c.survives ? 0u : 1u);
    // A released parasite is stunned for three times its rate of fire.
    if (!c.kill) {
      // 3 * 60 = 180 frames from the step that released it.
      EXPECT_EQ(exit_stun_until(p), now + 180);
      EXPECT_TRUE(p.frozen);
      // With the releasing step this makes 178 steps, still inside the stun; two more make 180 and
      // end it.
      run_frames(w, 177);
      EXPECT_TRUE(at(w, s.parasite).frozen);
      run_frames(w, 2);
      EXPECT_FALSE(at(w, s.parasite).frozen);
    }
  }
}

TEST(AbilitySuicide, TheAttackerDiesAtOnceAndItsWeaponGoesOffOnce) {
  World w = ability_world();
  AbilityProfile p;
  p.primary_special = WeaponSpecial::Suicide;
  // The spread of 1.5 cells reaches the target one cell away, which takes the full 80: 200 falls
  // to 120.
  p.death_weapon = ability_weapon(80, 1.5);
  w.register_ability_profile("TERROR", p);
  const int a = add_typed(w, 5, 5, "TERROR", 0, 100);
  const int t = add_typed(w, 6, 5, "U", 1, 200);
  at(w, a).inf_death = 4;
  at(w, a).ability_unit = t;
  run_frames(w, 1);
  EXPECT_GE(at(w, a).death_clock, 0.0);
  // The attacker keeps the kind of death it had; the suicide does not overwrite it.
  EXPECT_EQ(at(w, a).inf_death, 4);
  EXPECT_EQ(events_of(w, K::SuicideFired),
            (std::vector<AbilityEvent>{ability_ev(K::SuicideFired, a, t, 0, 0)}));
  EXPECT_EQ(events_of(w, K::DeathWeaponFired),
            (std::vector<AbilityEvent>{ability_ev(K::DeathWeaponFired, a, -1, 80, 0)}));
  EXPECT_EQ(at(w, t).strength, 120);
  // The weapon went off with the attack, and the death pass still meets the dying attacker; more
  // frames show that it does not fire a second time.
  run_frames(w, 3);
  EXPECT_EQ(events_of(w, K::DeathWeaponFired).size(), 1u);
}

TEST(AbilityC4, DestroysTheBuildingTwentySevenFramesAfterPlanting) {
  World w = ability_world();
  AbilityProfile p;
  p.c4 = true;
  w.register_ability_profile("SEAL", p);
  const int b = w.add_building(0, 10, 5, 1, 1, 1, 500, 0, 0, true, 0, false);
  const int a = add_typed(w, 9, 5, "SEAL", 0, 100);
  // The request is what plants the charge. The ordinary target is set as well, to see that
  // planting clears it and the attacker does not go on shooting.
  at(w, a).ability_building = b;
  at(w, a).target_building = b;
  run_frames(w, 1);  // planted in ability frame 0
  // The reference stays valid because no building is added after this.
  const Building& x = w.buildings_[static_cast<std::size_t>(b)];
  EXPECT_TRUE(x.delayed_kill);
  EXPECT_EQ(x.delayed_kill_frame, 27);
  EXPECT_EQ(x.c4_planter, a);
  EXPECT_EQ(at(w, a).target_building, -1);
  EXPECT_EQ(events_of(w, K::C4Planted),
            (std::vector<AbilityEvent>{ability_ev(K::C4Planted, a, b, 27, 0, true)}));
  // These steps run ability frames 1 to 26; the fuse is set for 27.
  run_frames(w, 26);
  EXPECT_NE(x.state, kBuildingDestroyed);
  run_frames(w, 1);
  EXPECT_EQ(x.state, kBuildingDestroyed);
  // The blast names its planter and reports 500: unlike a delayed kill, a planted charge leaves
  // the strength alone until it goes off.
  EXPECT_EQ(events_of(w, K::C4Blast),
            (std::vector<AbilityEvent>{ability_ev(K::C4Blast, a, b, 500, 0, true)}));
}

TEST(AbilityC4, RefusedTypesTakeNoCharge) {
  for (const bool listed : {true, false}) {
    World w = ability_world();
    BuildingTypeDef t;
    // When listed, the type itself allows C4 and only the list refuses it; otherwise the list is
    // empty and the type refuses.
    t.w5.can_c4 = listed;  // refused by the list or by the type
    w.refresh_building_types({t});
    if (listed) w.no_c4_types_ = {0};
    AbilityProfile p;
    p.c4 = true;
    w.register_ability_profile("SEAL", p);
    const int b = w.add_building(0, 10, 5, 1, 1, 1, 500, 0, 0, true, 0, false);
    const int a = add_typed(w, 9, 5, "SEAL", 0, 100);
    at(w, a).ability_building = b;
    run_frames(w, 1);
    EXPECT_FALSE(w.buildings_[static_cast<std::size_t>(b)].delayed_kill) << listed;
  }
}

TEST(AbilityIvanBomb, BlastsFourHundredAndFiftyOneFramesAfterPlanting) {
  World w = ability_world();
  AbilityProfile p;
  p.primary_special = WeaponSpecial::IvanBomb;
  w.register_ability_profile("IVAN", p);
  const int a = add_typed(w, 2, 2, "IVAN", 0, 100);
  const int t = add_typed(w, 10, 5, "U", 1, 1000);
  const int near = add_typed(w, 11, 5, "U", 1, 1000);
  // Moves the planting away from frame 0, so that a fuse counted from the wrong start would show.
  run_frames(w, 4);
  at(w, a).ability_unit = t;
  at(w, a).target_unit = t;
  run_frames(w, 1);  // planted in ability frame 4
  // 4 + 450 = 454. A bomb is due only after its frame has passed, so the blast comes in frame 455.
  EXPECT_EQ(at(w, t).bomb_frame, 454);
  EXPECT_EQ(at(w, t).bomber, a);
  EXPECT_EQ(at(w, t).bomb_house, 0);
  // The attacker drops its target once the bomb is on it.
  EXPECT_EQ(at(w, a).target_unit, -1);
  run_frames(w, 450);  // through ability frame 454
  EXPECT_TRUE(events_of(w, K::BombBlast).empty());
  run_frames(w, 1);  // frame 455 = 4 + 451
  EXPECT_EQ(events_of(w, K::BombBlast),
            (std::vector<AbilityEvent>{ability_ev(K::BombBlast, a, t, 0, 0)}));
  EXPECT_EQ(at(w, t).bomb_frame, -1);
  // The bomb takes 450 from its carrier, and the blast reaches the unit in the next cell as well.
  EXPECT_EQ(at(w, t).strength, 550);
  EXPECT_LT(at(w, near).strength, 1000);
}

// An attacker that takes 8 erase points a frame and a target of 125 maximum strength.
struct EraseScene {
  World w = ability_world();
  int attacker = -1;
  int victim = -1;
  EraseScene() {
    AbilityProfile p;
    p.primary_special = WeaponSpecial::Temporal;
    w.register_ability_profile("CHRONO", p);
    attacker = add_typed(w, 5, 5, "CHRONO", 0, 100);
    at(w, attacker).damage = at(w, attacker).vet.weapon_stats.damage = 8;
    // Keeps the victim, one cell away, within reach for the whole erase.
    at(w, attacker).range = 5;
    victim = add_typed(w, 6, 5, "U", 1, 125);
    fire();
  }
  // One shot: the request starts the erase, and the target keeps the attacker aimed at the victim.
  // A second call starts over after a broken link.
  void fire() {
    at(w, attacker).ability_unit = victim;
    at(w, attacker).target_unit = victim;
  }
};

TEST(AbilityErase, OneAttackerErasesAHundredAndTwentyFiveStrengthIn157Frames) {
  EraseScene s;
  World& w = s.w;
  run_frames(w, 1);
  EXPECT_EQ(events_of(w, K::EraseStarted),
            (std::vector<AbilityEvent>{ability_ev(K::EraseStarted, s.attacker, s.victim, 1250, 0)}));
  // The first 8 points come off in the step that starts the erase: 1250 - 8 = 1242.
  EXPECT_EQ(at(w, s.victim).warp_remaining, 1242);
  EXPECT_TRUE(at(w, s.victim).frozen);
  // 156 steps take 1248 points and leave 2. The last step needs only those 2, so the total is 1250
  // / 8 rounded up, 157.
  run_frames(w, 155);
  EXPECT_TRUE(at(w, s.victim).alive);
  EXPECT_EQ(at(w, s.victim).warp_remaining, 2);
  run_frames(w, 1);
  const Unit& v = at(w, s.victim);
  EXPECT_FALSE(v.alive);
  // The death clock stays unset: the victim vanishes without a death, but the attacker still gets
  // the kill.
  EXPECT_EQ(v.death_clock, -1.0);
  EXPECT_TRUE(v.ability_death_done);
  EXPECT_EQ(v.vet.killer, s.attacker);
  EXPECT_EQ(events_of(w, K::Erased),
            (std::vector<AbilityEvent>{ability_ev(K::Erased, -1, s.victim, 8, 0)}));
  EXPECT_EQ(at(w, s.attacker).warp_unit, -1);
  EXPECT_EQ(at(w, s.attacker).target_unit, -1);
}

TEST(AbilityErase, ABrokenLinkEndsTheEraseAndANewShotStartsAfresh) {
  EraseScene s;
  World& w = s.w;
  run_frames(w, 10);
  // Ten steps of 8 points: 1250 - 80.
  EXPECT_EQ(at(w, s.victim).warp_remaining, 1170);
  w.order_unit_move(s.attacker, 20, 10);  // moving breaks the link
  run_frames(w, 1);
  EXPECT_EQ(at(w, s.attacker).warp_unit, -1);
  // Zero means that no erase is under way; the points already taken are given up and the victim
  // can act again.
  EXPECT_EQ(at(w, s.victim).warp_remaining, 0);
  EXPECT_FALSE(at(w, s.victim).frozen);
  s.fire();
  run_frames(w, 1);
  // Every shot reports the points; the new erase starts from the full 1250 again.
  EXPECT_EQ(events_of(w, K::EraseStarted).back(),
            ability_ev(K::EraseStarted, s.attacker, s.victim, 1250, 0));
}

TEST(AbilityErase, ErasingABuildingTakesItsGarrisonWithoutDeaths) {
  World w = ability_world();
  AbilityProfile p;
  p.primary_special = WeaponSpecial::Temporal;
  w.register_ability_profile("CHRONO", p);
  BuildingTypeDef t;
  t.w5.explodes = true;
  // Strong and wide enough to kill the attacker in the next cell, so its survival below proves
  // that the weapon stayed silent.
  t.w5.death_weapon = ability_weapon(1000, 5);
  w.refresh_building_types({t});
  const int b = w.add_building(0, 10, 5, 1, 1, 1, 10, 0, 0, true, 0, false);
  // The erase points come from the maximum strength: 10 * 10 = 100.
  w.buildings_[static_cast<std::size_t>(b)].max_strength = 10;
  const int a = add_typed(w, 9, 5, "CHRONO", 0, 100);
  at(w, a).damage = at(w, a).vet.weapon_stats.damage = 50;
  at(w, a).range = 5;
  const int g = add_typed(w, 0, 0, "GI", 1, 100);
  // Garrisoned by hand: the soldier gives up its cell, points to the building, and is listed among
  // the occupants. Both sides have to agree.
  w.occ_.release_all_of(g, -1, -1);
  at(w, g).carrier = b;
  at(w, g).garrisoned = b;
  w.buildings_[static_cast<std::size_t>(b)].occupants = {g};
  at(w, a).ability_building = b;
  at(w, a).target_building = b;
  at(w, a).attack_ordered = true;
  run_frames(w, 1);  // 100 points, 50 a frame
  EXPECT_EQ(w.buildings_[static_cast<std::size_t>(b)].warp_remaining, 50);
  run_frames(w, 1);
  const Building& x = w.buildings_[static_cast<std::size_t>(b)];
  EXPECT_EQ(x.state, kBuildingDestroyed);
  EXPECT_TRUE(x.erased);
  EXPECT_EQ(x.killer, a);
  EXPECT_TRUE(x.occupants.empty());
  EXPECT_FALSE(at(w, g).alive);
  // Marked as handled, so the death pass does not treat the lost soldier as an ordinary death.
  EXPECT_TRUE(at(w, g).ability_death_done);
  EXPECT_EQ(at(w, g).garrisoned, -1);
  EXPECT_TRUE(at(w, a).alive);  // no death weapon went off
  EXPECT_EQ(at(w, a).strength, 100);
  EXPECT_EQ(events_of(w, K::Erased),
            (std::vector<AbilityEvent>{ability_ev(K::Erased, -1, b, 50, 0, true)}));
}

TEST(AbilityGunner, ThePassengersModeSelectsTheWeapon) {
  struct Case {
    int mode;  // -1: no passenger
    int want;
  };
  // Modes 2 and 1 pick real weapons. Mode 20 and mode 4 lie past the list of four, and mode 3
  // picks the last entry, which is not a present weapon; these use weapon 0, as does an empty
  // vehicle.
  const std::vector<Case> cases{{-1, 0}, {2, 2}, {1, 1}, {20, 0}, {4, 0}, {3, 0}};
  for (const Case& c : cases) {
    World w = ability_world();
    AbilityProfile g;
    g.gunner = true;
    g.ifv_weapons = {ability_weapon(10), ability_weapon(20), ability_weapon(30), WeaponSpec{}};
    w.register_ability_profile("IFV", g);
    AbilityProfile rider;
    rider.ifv_mode = c.mode;
    w.register_ability_profile("RIDER", rider);
    const int ifv = add_typed(w, 5, 5, "IFV", 0, 100);
    // A value none of the listed weapons has, so a switch to weapon 0 that should not happen would
    // show.
    at(w, ifv).damage = 99;
    if (c.mode >= 0) {
      const int r = add_typed(w, 0, 0, "RIDER", 0, 100);
      // A passenger holds no cell on the map; it is linked through its carrier and the cargo list
      // of the vehicle.
      w.occ_.release_all_of(r, -1, -1);
      at(w, r).carrier = ifv;
      at(w, ifv).cargo = {r};
    }
    run_frames(w, 1);
    EXPECT_EQ(at(w, ifv).ifv_weapon, c.want) << c.mode;
    if (c.want == 0) {
      // Index 0 is where a new gunner starts: its own weapon stays.
      EXPECT_EQ(at(w, ifv).damage, 99) << c.mode;
      EXPECT_TRUE(events_of(w, K::WeaponModeChanged).empty()) << c.mode;
    } else {
      // The weapons do 10, 20 and 30 damage, so index 2 gives 10 * (2 + 1) = 30.
      EXPECT_EQ(at(w, ifv).damage, 10 * (c.want + 1)) << c.mode;
      EXPECT_EQ(events_of(w, K::WeaponModeChanged),
                (std::vector<AbilityEvent>{
                    ability_ev(K::WeaponModeChanged, ifv, -1, c.want, c.mode)}));
    }
  }
}

TEST(AbilityWeaponFields, AHealingWeaponStopsTargetingAndTheSlotFlagsFollowTheSpec) {
  World w = ability_world();
  const int u = add_typed(w, 5, 5, "U", 0, 100);
  // Any number but -1 will do here; the unit itself is never looked up by the test.
  at(w, u).target_unit = 3;
  at(w, u).attack_ordered = true;
  WeaponSpec heal = ability_weapon(-25, 0, 40);
  heal.range = 4.5;
  heal.slot_present = true;
  heal.anti_air = true;
  heal.anti_ground = false;
  heal.special_kind = WeaponSpecial::None;
  // Returns the damage it has set. A negative value marks a healing weapon, which must not go on
  // firing at the enemy it was aimed at: the target and the attack order are dropped.
  EXPECT_EQ(w.ability_apply_weapon_fields(u, heal), -25);
  const Unit& x = at(w, u);
  EXPECT_EQ(x.damage, -25);
  EXPECT_EQ(x.rof, 40);
  EXPECT_DOUBLE_EQ(x.range, 4.5);
  EXPECT_TRUE(x.ability.no_passive_acquire);
  EXPECT_EQ(x.target_unit, -1);
  EXPECT_FALSE(x.attack_ordered);
  // The flags are kept for the current weapon and for the primary slot, and both have to follow
  // the spec.
  EXPECT_TRUE(x.weapon_aa && x.primary_aa);
  EXPECT_FALSE(x.weapon_ag || x.primary_ag);
  WeaponSpec gun = ability_weapon(30);
  gun.special_kind = WeaponSpecial::Temporal;
  w.ability_apply_weapon_fields(u, gun);
  // A weapon with positive damage lifts the ban on picking targets again, so the ban does not
  // outlast the healing weapon.
  EXPECT_FALSE(at(w, u).ability.no_passive_acquire);
  EXPECT_EQ(at(w, u).ability.primary_special, WeaponSpecial::Temporal);
}

TEST(AbilityRadiation, HurtsOnlyOnApplicationFramesThroughTheStep) {
  World w = ability_world();
  // The world has no profiles, so the step that applies radiation is switched on by hand.
  w.abilities_any_ = true;
  const int u = add_typed(w, 5, 5, "U", 0, 1000);
  run_frames(w, 1);  // sizes the grid; frame 0 found no radiation
  // Must come after the first step, since there is no grid to mark before it.
  w.rad_.detonate(5, 5, 1, 500, 1, w.ability_rules_);
  run_frames(w, 15);  // frames 1 to 15
  EXPECT_EQ(at(w, u).strength, 1000);
  run_frames(w, 1);  // frame 16
  EXPECT_EQ(at(w, u).strength, 900);
  // The next application falls in frame 32, sixteen after the first, and takes another 100. Two
  // hits in all, though the unit stood in the radiation throughout.
  run_frames(w, 16);
  EXPECT_EQ(at(w, u).strength, 800);
  EXPECT_EQ(events_of(w, K::RadiationHit).size(), 2u);
}

TEST(AbilityEvents, DrainingTwiceYieldsTheEventsOnce) {
  World w = ability_world();
  const int u = add_typed(w, 2, 2, "U", 0, 100);
  // The jump queues its event directly, without a step. Taking the events empties the queue, so a
  // reader that calls twice does not see the same event again.
  w.teleport_unit(u, 6, 2);
  EXPECT_EQ(w.take_ability_events().size(), 1u);
  EXPECT_TRUE(w.take_ability_events().empty());
}

}  // namespace
}  // namespace qv7engine
