// Deploying in place: ability deployers that fire their deploy weapon on a timer, and
// deploy-and-fire units with their area shot, self-undeploy timer and the guard-area anchor.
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

// Registers the radiation trooper's profile: an eruption every 50 frames leaving level 100.
void register_trooper(World& w) {
  // The profile is keyed by the type name "DESO", so only units added under that name in the same
  // world pick it up. Without this call they have no deploy weapon.
  AbilityProfile p;
  p.deploy_fire = true;
  p.deploy_fire_weapon = ability_weapon(10, 1.0, 50);
  p.deploy_fire_weapon.rad_level = 100;
  w.register_ability_profile("DESO", p);
}

// A deploy-and-fire unit whose secondary weapon fires once over an area as it deploys.
int add_post(World& w, int x, int y, int undeploy_delay) {
  const int u = add_typed(w, x, y, "POST", 0, 200);
  Unit& x_ = at(w, u);
  x_.deploy_fire = true;
  // Slot 1 selects the secondary, which carries the area shot's 40 damage and 1.5 spread; with
  // slot 0 deploying hurts nobody.
  x_.deployed_weapon = 1;
  x_.w7.type_w7.deploy_fire_area = true;
  // A delay of -1 means the unit never undeploys by itself; 100 makes it due 100 frames after the
  // deploy order.
  x_.w7.type_w7.undeploy_delay = undeploy_delay;
  x_.secondary.present = true;
  x_.secondary.damage = 40;
  x_.secondary.cell_spread = 1.5;
  return u;
}

// The trooper is refused because no profile is registered for its type, while the post deploys on
// its own unit fields. Comparing the whole event list also shows that the refused order logs
// nothing.
TEST(DeployOrder, WithAbilitiesOffOnlyDeployAndFireUnitsDeploy) {
  World w = ability_world();
  const int trooper = add_typed(w, 3, 3, "DESO", 0, 100);
  const int post = add_post(w, 8, 3, -1);
  EXPECT_FALSE(w.order_deploy(trooper));
  EXPECT_FALSE(at(w, trooper).deployed);
  EXPECT_TRUE(w.order_deploy(post));
  EXPECT_TRUE(at(w, post).deployed);
  EXPECT_EQ(w.ability_events_,
            (std::vector<AbilityEvent>{ability_ev(K::DeployToggled, post, -1, 1, 0)}));
  // Indexes outside the unit table, below or above, are refused.
  EXPECT_FALSE(w.order_deploy(-1));
  EXPECT_FALSE(w.order_deploy(99));
}

TEST(DeployOrder, ATrooperWithoutADeployWeaponRefuses) {
  World w = ability_world();
  w.register_ability_profile("GI", AbilityProfile{});
  const int u = add_typed(w, 3, 3, "GI", 0, 100);
  EXPECT_FALSE(w.order_deploy(u));
  EXPECT_TRUE(w.ability_events_.empty());
}

TEST(DeployOrder, ARadiationTrooperEruptsAtOnceThenEveryRateOfFireFrames) {
  World w = ability_world();
  register_trooper(w);
  const int u = add_typed(w, 6, 6, "DESO", 0, 100);
  // The unit is caught between cells with a path still to walk. Deploying must snap it back to the
  // centre of its cell, drop the path and keep the cell occupied.
  at(w, u).pos_x = 6.3;
  at(w, u).path = {{6, 6}, {7, 6}};
  run_frames(w, 5);
  ASSERT_TRUE(w.order_deploy(u));
  const Unit& x = at(w, u);
  EXPECT_TRUE(x.deployed);
  EXPECT_TRUE(x.frozen);
  EXPECT_DOUBLE_EQ(x.pos_x, 6.0);
  EXPECT_TRUE(x.path.empty());
  // The timer starts at the current frame, 5, so the first eruption comes in the very next frame
  // run.
  EXPECT_EQ(x.deploy_fire_frame, 5);
  EXPECT_EQ(w.occ_.at(6, 6), u);
  run_frames(w, 1);
  EXPECT_EQ(events_of(w, K::DeployFired),
            (std::vector<AbilityEvent>{ability_ev(K::DeployFired, u, -1, 6, 6)}));
  EXPECT_TRUE(x.anim.fire_request);
  ASSERT_EQ(w.rad_.sites.size(), 1u);
  EXPECT_EQ(w.rad_.sites[0].level, 100);
  EXPECT_EQ(w.rad_.sites[0].radius, 1);
  // The first shot fell in frame 5, so the next is due in frame 55. These 49 frames cover 6 to 54,
  // and the single one after them is 55.
  run_frames(w, 49);
  EXPECT_EQ(events_of(w, K::DeployFired).size(), 1u);
  run_frames(w, 1);
  EXPECT_EQ(events_of(w, K::DeployFired).size(), 2u);
  // Deployed, it stays frozen; undeployed, it moves again.
  run_frames(w, 3);
  EXPECT_TRUE(at(w, u).frozen);
  // The same order toggles: given to a deployed unit, it undeploys it.
  ASSERT_TRUE(w.order_deploy(u));
  EXPECT_FALSE(at(w, u).deployed);
  EXPECT_FALSE(at(w, u).frozen);
  // Sixty frames exceed the rate of fire of 50, so a timer left running would show up as a third
  // shot.
  run_frames(w, 60);
  EXPECT_EQ(events_of(w, K::DeployFired).size(), 2u);
}

TEST(DeployOrder, UndeployingDuringAFreezeOrAnEraseKeepsTheUnitFrozen) {
  struct Case {
    std::int64_t until;
    int erase;
    bool frozen;
  };
  // With the frame at 10, a freeze until 40 still holds and one until 10 has just run out, so the
  // end frame itself no longer counts as frozen. An erase with 30 remaining holds the unit by
  // itself.
  for (const Case c : {Case{40, 0, true}, Case{0, 30, true}, Case{10, 0, false}}) {
    World w = ability_world();
    register_trooper(w);
    const int u = add_typed(w, 6, 6, "DESO", 0, 100);
    w.ability_frame_ = 10;
    ASSERT_TRUE(w.order_deploy(u));
    // Set between the two orders, so that only the undeploy meets the freeze or the erase.
    at(w, u).frozen_until = c.until;
    at(w, u).warp_remaining = c.erase;
    ASSERT_TRUE(w.order_deploy(u));
    EXPECT_EQ(at(w, u).frozen, c.frozen) << c.until << " " << c.erase;
  }
}

TEST(DeployOrder, AUnitInsideATransportCannotDeploy) {
  World w = ability_world();
  register_trooper(w);
  const int trooper = add_typed(w, 3, 3, "DESO", 0, 100);
  const int post = add_post(w, 8, 3, -1);
  at(w, trooper).carrier = 5;
  at(w, post).carrier = 5;
  EXPECT_FALSE(w.order_deploy(trooper));
  EXPECT_FALSE(w.order_deploy(post));
  EXPECT_FALSE(at(w, trooper).deployed || at(w, post).deployed);
  // With the carrier cleared, only the death clock can refuse the order; a clock of 0 already
  // counts as dying.
  at(w, post).carrier = -1;
  at(w, post).death_clock = 0;
  EXPECT_FALSE(w.order_deploy(post));
}

TEST(DeployOrder, ADeployAndFireUnitFiresOverAnAreaAndUndeploysAfterItsDelay) {
  World w = ability_world();
  const int post = add_post(w, 8, 5, 100);
  const int near = add_typed(w, 9, 5, "U", 1, 100);
  const int far = add_typed(w, 14, 5, "U", 1, 100);
  run_frames(w, 7);
  ASSERT_TRUE(w.order_deploy(post));
  // No frame has run since the order, so the shot lands within order_deploy itself: 100 - 40 = 60
  // one cell away, while the unit six cells away lies outside the spread of 1.5.
  EXPECT_EQ(at(w, near).strength, 60);
  EXPECT_EQ(at(w, far).strength, 100);
  EXPECT_DOUBLE_EQ(at(w, post).fire_timer, 0.4);
  // Ordered in frame 7 with a delay of 100, so it is due in frame 107.
  EXPECT_EQ(undeploy_at(at(w, post)), 107);
  run_frames(w, 100);  // frames 7 to 106
  EXPECT_TRUE(at(w, post).deployed);
  run_frames(w, 1);  // frame 107
  EXPECT_FALSE(at(w, post).deployed);
  EXPECT_EQ(undeploy_at(at(w, post)), -1);
  EXPECT_EQ(events_of(w, K::DeployToggled).back(), ability_ev(K::DeployToggled, post, -1, 0, 0));
}

TEST(DeployOrder, WithoutAnAreaShotOrDelayNothingMoreHappens) {
  World w = ability_world();
  const int post = add_post(w, 8, 5, -1);
  at(w, post).deployed_weapon = 0;  // fires its primary deployed: no area shot
  const int near = add_typed(w, 9, 5, "U", 1, 100);
  ASSERT_TRUE(w.order_deploy(post));
  EXPECT_EQ(at(w, near).strength, 100);
  EXPECT_EQ(undeploy_at(at(w, post)), -1);
  run_frames(w, 300);
  EXPECT_TRUE(at(w, post).deployed);
}

TEST(DeployTimers, AnIdleGuardAreaUnitAnchorsOnItsCellUntilMoved) {
  World w = ability_world();
  const int u = add_typed(w, 4, 4, "GUARD", 0, 100);
  at(w, u).w7.type_w7.default_to_guard_area = true;
  // Starts the anchor away from the unit's cell, so that reading (4, 4) later proves the step
  // wrote it.
  at(w, u).anchor_x = at(w, u).anchor_y = 0;
  const int busy = add_typed(w, 6, 4, "GUARD", 0, 100);
  at(w, busy).w7.type_w7.default_to_guard_area = true;
  // A cell to attack means this unit isn't idle, so it must not be anchored although its type
  // guards an area.
  at(w, busy).attack_cell_x = 9;
  at(w, busy).attack_cell_y = 9;
  run_frames(w, 1);
  EXPECT_TRUE(guard_area_anchored(at(w, u)));
  EXPECT_EQ(at(w, u).anchor_x, 4);
  EXPECT_EQ(at(w, u).anchor_y, 4);
  EXPECT_FALSE(guard_area_anchored(at(w, busy)));
  // A move order drops the anchor at once, before any frame runs.
  w.order_unit_move(u, 10, 4);
  EXPECT_FALSE(guard_area_anchored(at(w, u)));
}

}  // namespace
}  // namespace qv7engine
