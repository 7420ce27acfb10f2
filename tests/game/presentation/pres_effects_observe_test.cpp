// The effects layer watching the World: damage smoke by health band and projectile trails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"

namespace qv7engine {
namespace pres_effects_observe_test {

// Wires an effects layer to a world holding one tank at full strength. The tests change the world
// by hand and call the observe methods, which compare it with what they saw before.
class EffectsObserve : public ::testing::Test {
 protected:
  EffectsObserve() {
    // The layers keep pointers to these members, so the fixture has to outlive their use.
    fx_.rules_ = &rules_;
    fx_.art_ = &art_;
    effects_.fx = &fx_;
    effects_.rules_ = &rules_;
    effects_.world = &world_;
    Unit u;
    u.type_name = "HTNK";
    u.max_strength = 100;
    u.strength = 100;
    world_.units_.push_back(u);
  }
  Unit& tank() { return world_.units_[0]; }
  // Matches the tank's remembered system id against systems that are not done. An id of 0 means no
  // smoke is remembered, and a stopped system may still be in the list.
  bool smoking() {
    for (const PresEffects::Sys& s : effects_.systems_)
      if (s.id == effects_.unit_smoke_[0] && !s.done) return true;
    return false;
  }

  // Two chains are followed by name: tank to particle system to particle for smoke, and tank to
  // weapon to projectile to art section for the trail.
  qv7assets::Ini rules_ = qv7assets::Ini::parse(
      "[HTNK]\nDamageParticleSystems=Smoke\nPrimary=Gun\n[Smoke]\nHoldsWhat=Puff\nSpawns=yes\n[Puff]\n"
      "[Gun]\nProjectile=Shell\n[Shell]\nImage=SHELL\n");
  qv7assets::Ini art_ = qv7assets::Ini::parse("[SHELL]\nUseLineTrail=yes\nLineTrailColorDecrement=100\n");
  qv7assets::MapFile map_;
  World world_{map_};
  BuildingAssets assets_;
  PresFx fx_;
  PresEffects effects_;
};

TEST_F(EffectsObserve, SmokeRisesWithWorseHealthAndStopsWhenMended) {
  // The first look at the healthy tank sets the band that later looks are compared with.
  effects_.observe_damage(world_, assets_);
  EXPECT_TRUE(effects_.systems_.empty());
  tank().strength = 40;  // yellow
  effects_.observe_damage(world_, assets_);
  ASSERT_EQ(effects_.systems_.size(), 1u);
  EXPECT_TRUE(smoking());
  tank().strength = 20;  // red: the smoke already rises
  effects_.observe_damage(world_, assets_);
  EXPECT_EQ(effects_.systems_.size(), 1u);
  tank().strength = 40;  // mended to yellow: kept
  effects_.observe_damage(world_, assets_);
  EXPECT_TRUE(smoking());
  tank().strength = 100;  // green: stopped
  effects_.observe_damage(world_, assets_);
  // Stopping marks the system as done but leaves it in the list, while the tank's remembered id
  // goes back to 0 so that later damage can start another.
  EXPECT_TRUE(effects_.systems_.front().done);
  EXPECT_EQ(effects_.unit_smoke_[0], 0);
  tank().strength = 30;
  effects_.observe_damage(world_, assets_);
  EXPECT_TRUE(smoking());
  tank().carrier = 3;  // carried: out of play
  effects_.observe_damage(world_, assets_);
  EXPECT_FALSE(smoking());
  tank().carrier = -1;  // out again, still damaged: no new smoke until worse
  effects_.observe_damage(world_, assets_);
  EXPECT_EQ(effects_.unit_smoke_[0], 0);
}

TEST_F(EffectsObserve, ProjectilesLayTrailsThatFadeAfterThem) {
  Projectile p;
  p.shooter = 0;
  // The shooter and this id go into the trail's key, which lets the layer recognise the same
  // projectile on the next call.
  p.homing_id = 7;
  p.x = 512;
  p.y = 512;
  world_.projectiles_.push_back(p);
  effects_.observe_projectiles(world_, assets_);
  world_.projectiles_[0].x += 64;
  effects_.observe_projectiles(world_, assets_);
  ASSERT_EQ(effects_.line_trails_.size(), 1u);
  // This reference is used up to the check that the trail is no longer live. Ageing then removes
  // the entry, so only the container is examined after that.
  const PresEffects::LineTrail& trail = effects_.line_trails_.begin()->second;
  EXPECT_EQ(effects_.line_trails_.begin()->first, fx_trail_key(0, -1, 7));
  EXPECT_EQ(trail.points.size(), 2u);
  EXPECT_EQ(trail.fade, 100);
  EXPECT_TRUE(trail.live);
  // The projectile stands still during these calls, yet the trail fills up to its cap of
  // kTrailPoints and goes no further.
  for (int i = 0; i < 40; ++i) effects_.observe_projectiles(world_, assets_);
  EXPECT_EQ(trail.points.size(), PresEffects::kTrailPoints);
  world_.projectiles_.clear();
  effects_.observe_projectiles(world_, assets_);
  EXPECT_FALSE(trail.live);
  // Once the projectile is gone, three ageings at a fade of 100 take off 300 in all, which is
  // enough to remove the trail.
  for (int i = 0; i < 3; ++i) effects_.age_trails();
  EXPECT_TRUE(effects_.line_trails_.empty());
}

}  // namespace pres_effects_observe_test
}  // namespace qv7engine
