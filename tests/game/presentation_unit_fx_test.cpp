// The unit effects pass and the weapon fire step: muzzle choice, bodies, vehicle explosions,
// lost units and the spark name that every presentation reads for itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/audio_system.h"
#include "game/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace qv7engine {
namespace presentation_unit_fx_test {

// Checks the muzzle choice as a plain function and the rest by ticking a small flat world.
// unit_fx_tick reacts to changes, so a unit is first ticked healthy, then given a dying_clock of 0
// or marked not alive, and ticked again. What the rules chose is read from the names of the
// spawned animations, from g_pres_log and from event_counts_.
TEST(PresentationMuzzle, DirectionPicksTheMuzzleAnimation) {
  Unit infantry;
  struct Case {
    int facing8;
    int want;
  };
  // The infantry index is the negated facing brought into 0 to 7: 11 gives -11, and -11 + 16 = 5.
  for (const Case c : {Case{3, 5}, Case{0, 0}, Case{-3, 3}, Case{11, 5}, Case{-13, 5}}) {
    infantry.sprite_facing = c.facing8;
    EXPECT_EQ(Presentation::muzzle_index(infantry, 8), c.want) << c.facing8;
  }
  // The soldier still faces -13 from the loop, which gave 5 out of eight, so the 0 comes from the
  // smaller count.
  EXPECT_EQ(Presentation::muzzle_index(infantry, 7), 0) << "fewer than eight: the first";
  Unit tank;
  tank.is_vehicle = true;
  tank.turret_facing = 12288;
  EXPECT_EQ(Presentation::muzzle_index(tank, 8), 3);
  tank.turret_facing = 61440;
  EXPECT_EQ(Presentation::muzzle_index(tank, 8), 1);
  tank.flies = true;
  // turret_facing is left at 61440, worth 1, to show that a flying unit no longer uses it.
  tank.facing = 12288;
  EXPECT_EQ(Presentation::muzzle_index(tank, 8), 3) << "an aircraft fires along its body";
}

// p_ keeps the addresses of audio_ and rules_, which are declared before it and so outlive it.
// Tests assign new contents to rules_ and need not set the pointers again.
class PresentationUnitFx : public ::testing::Test {
 protected:
  PresentationUnitFx() : map_(testing::flat_map(20, 20)), world_(map_) {
    g_local_house = 0;
    p_.audio_system_ = &audio_;
    p_.rules_ini_ = &rules_;
    p_.fx_.rules_ = &rules_;
    g_pres_log.clear();
    g_pres_log_on = true;
    sprite_ = std::make_shared<const qv7assets::ShpFile>(
        qv7rendertest::solid_sprite(4, 4, std::vector<qv7rendertest::SolidFrame>(4, {0, 0, 2, 2, 1})));
  }
  ~PresentationUnitFx() override {
    g_pres_log_on = false;
    g_pres_log.clear();
  }
  // Gives the type a ready sprite of four frames, shared by all types, so no sprite has to be
  // loaded.
  void anim(const std::string& name) {
    FxAnimType a;
    a.name = name;
    a.sprite = sprite_;
    a.frames = 4;
    p_.fx_.types_[name] = a;
  }
  // Cells are the position cut to whole numbers. The returned index stays good when more units are
  // added, while a reference may not.
  int unit(double x, double y, int owner) {
    Unit u;
    u.type_name = "E1";
    u.owner = owner;
    u.pos_x = x;
    u.pos_y = y;
    u.cell_x = int(x);
    u.cell_y = int(y);
    world_.units_.push_back(u);
    return int(world_.units_.size()) - 1;
  }
  // Names come in the order of the animation list, and an empty result means nothing was spawned.
  std::vector<std::string> spawned() const {
    std::vector<std::string> out;
    for (const PresFx::Anim& a : p_.fx_.anims) out.push_back(a.type->name);
    return out;
  }

  qv7assets::MapFile map_;
  World world_;
  qv7assets::Ini rules_;
  AudioSystem audio_;
  Presentation p_;
  std::shared_ptr<const qv7assets::ShpFile> sprite_;
};

TEST_F(PresentationUnitFx, FirstBodyIsEntryTwoOfFour) {
  rules_ = qv7assets::Ini::parse("[General]\nDeadBodies=B0,B1,B2,B3\n");
  for (const char* b : {"B0", "B1", "B2", "B3"}) anim(b);
  const int i = unit(4, 4, 1);
  world_.units_[std::size_t(i)].is_infantry = true;
  p_.unit_fx_tick(world_);
  world_.units_[std::size_t(i)].dying_clock = 0;
  // This tick sees the unit dying but still alive; the body comes with the next one, when alive is
  // false.
  p_.unit_fx_tick(world_);
  world_.units_[std::size_t(i)].alive = false;
  p_.unit_fx_tick(world_);
  EXPECT_EQ(spawned(), std::vector<std::string>{"B2"});
}

TEST_F(PresentationUnitFx, ElectrocutedInfantryShowsNoBody) {
  rules_ = qv7assets::Ini::parse("[General]\nDeadBodies=B0\n");
  anim("B0");
  anim("ELECTRO");
  const int i = unit(4, 4, 1);
  Unit& u = world_.units_[std::size_t(i)];
  u.is_infantry = true;
  // Death kind 5 plays ELECTRO in place of a body. B0 is registered too, so its absence is a
  // choice and not a missing type.
  u.inf_death = 5;
  p_.unit_fx_tick(world_);
  world_.units_[std::size_t(i)].dying_clock = 0;
  world_.units_[std::size_t(i)].alive = false;
  p_.unit_fx_tick(world_);
  EXPECT_EQ(spawned(), std::vector<std::string>{"ELECTRO"});
}

TEST_F(PresentationUnitFx, ExplodingVehicleTakesTheLastExplosion) {
  // The list has three entries and the unit explodes, so the last one, X2, is taken.
  rules_ = qv7assets::Ini::parse("[E1]\nExplosion=X0,X1,X2\nExplodes=yes\nAmmo=-1\n");
  for (const char* x : {"X0", "X1", "X2"}) anim(x);
  const int i = unit(4, 4, 1);
  world_.units_[std::size_t(i)].is_vehicle = true;
  p_.unit_fx_tick(world_);
  world_.units_[std::size_t(i)].dying_clock = 0;
  p_.unit_fx_tick(world_);
  EXPECT_EQ(spawned(), std::vector<std::string>{"X2"});
}

TEST_F(PresentationUnitFx, LostUnitsPassTheRadarGate) {
  unit(4, 4, 0);
  unit(5, 4, 0);
  const int spawned_unit = unit(9, 9, 0);
  // Marks the unit as launched by unit 0. Its loss is counted in event_counts_ but not announced.
  world_.units_[std::size_t(spawned_unit)].an.spawner_owner = 0;
  p_.unit_fx_tick(world_);
  // All three die in the same tick, so the gate meets them in index order: the first is announced
  // and the second, one cell away, is refused.
  for (Unit& u : world_.units_) u.dying_clock = 0;
  p_.unit_fx_tick(world_);
  int lost = 0;
  for (const std::string& l : g_pres_log) lost += l.find("EVA_UnitLost") != std::string::npos;
  EXPECT_EQ(lost, 1) << "the second is within the gate's distance, the third was spawned";
  EXPECT_EQ(p_.event_counts_["spawned no unit lost"], 1);
}

TEST_F(PresentationUnitFx, EachPresentationReadsItsOwnSparkSystem) {
  rules_ = qv7assets::Ini::parse("[General]\nDefaultSparkSystem=Sparky\n");
  Presentation other;
  other.rules_ini_ = &rules_;
  const int shooter = unit(2, 2, 0);
  const int target = unit(6, 2, 1);
  // The shot needs a target, here a unit of the other owner four cells along x.
  world_.units_[std::size_t(shooter)].target_unit = target;
  FxWeapon bolt;
  bolt.name = "Zap";
  bolt.is_electric_bolt = true;
  // The bolt is entered both under the weapon's name and under the unit type E1, alike for the two
  // presentations, so only their rules differ when they fire.
  p_.fx_.weapon_fx["Zap"] = bolt;
  other.fx_.weapon_fx["Zap"] = bolt;
  p_.fx_.unit_weapon_fx["E1"] = bolt;
  other.fx_.unit_weapon_fx["E1"] = bolt;
  UnitVoices v;
  p_.fire_fx(world_, world_.units_[std::size_t(shooter)], v);
  EXPECT_EQ(p_.spark_, "Sparky");
  const qv7assets::Ini none;
  // The swap comes before other fires for the first time, so the name it reads comes from the
  // rules without the key.
  other.rules_ini_ = &none;
  other.fire_fx(world_, world_.units_[std::size_t(shooter)], v);
  EXPECT_EQ(other.spark_, "") << "not the first presentation's value";
}

}  // namespace presentation_unit_fx_test
}  // namespace qv7engine
