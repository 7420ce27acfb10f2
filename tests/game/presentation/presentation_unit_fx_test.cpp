// The unit effects pass and the weapon fire step: muzzle choice, bodies, vehicle explosions,
// lost units and the spark name that every presentation reads for itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "assets/map.h"
#include "engine/world/world.h"
#include "game/presentation/audio_system.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_log.h"
#include "render/pres_view.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace qv7engine {
namespace presentation_unit_fx_test {

// Plays units through unit_fx_tick and fire_fx and checks which animations, sounds and counters
// come out. The effects pass works on changes, so a test first ticks with the unit healthy to have
// it remembered, then starts its death through death_clock or alive and ticks again. Animation
// types are registered by name with a small shared sprite, which lets spawned() name what the
// rules picked. The log and the list of crushed units are globals and are cleared around their
// use.
TEST(PresentationMuzzle, DirectionPicksTheMuzzleAnimation) {
  Unit infantry;
  struct Case {
    int facing8;
    int want;
  };
  // For infantry the index is the negated facing modulo 8: 3 gives 5, and -13 gives 13 mod 8 = 5,
  // so facings outside 0 to 7 wrap.
  for (const Case c : {Case{3, 5}, Case{0, 0}, Case{-3, 3}, Case{11, 5}, Case{-13, 5}}) {
    infantry.facing = c.facing8;
    EXPECT_EQ(Presentation::muzzle_index(infantry, 8), c.want) << c.facing8;
  }
  EXPECT_EQ(Presentation::muzzle_index(infantry, 7), 0) << "fewer than eight: the first";
  Unit tank;
  tank.vehicle = true;
  tank.turret_facing = 12288;
  EXPECT_EQ(Presentation::muzzle_index(tank, 8), 3);
  // This is 49152 above the first value, six eighths of a 65536 circle, so the index goes from 3
  // to 9 and wraps to 1.
  tank.turret_facing = 61440;
  EXPECT_EQ(Presentation::muzzle_index(tank, 8), 1);
  tank.flier = true;
  // The turret still holds 61440, which would give 1, so a result of 3 can come only from the
  // body.
  tank.body_facing = 12288;
  EXPECT_EQ(Presentation::muzzle_index(tank, 8), 3) << "an aircraft fires along its body";
}

// The pointers to audio_ and rules_ are set once, so a test replaces the contents of rules_ and p_
// sees them. map_ must stay declared before world_, which is built from it.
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
  // Registers a type under its name so that the effects find it there. A name that a test expects
  // to see spawned has to be registered first.
  void anim(const std::string& name) {
    FxAnimType a;
    a.name = name;
    a.sprite = sprite_;
    a.frames = 4;
    p_.fx_.types_[name] = a;
  }
  // Returns an index, not a reference, because adding another unit may move the whole vector. Take
  // references only after the last unit is added.
  int unit(double x, double y, int owner) {
    Unit u;
    u.type_name = "E1";
    u.house = owner;
    u.pos_x = x;
    u.pos_y = y;
    u.cell_x = int(x);
    u.cell_y = int(y);
    world_.units_.push_back(u);
    return int(world_.units_.size()) - 1;
  }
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
  world_.units_[std::size_t(i)].infantry = true;
  // Three ticks, three states: healthy, dying, gone. The body appears once the unit is gone, and
  // entry 2 counts from 0.
  p_.unit_fx_tick(world_);
  world_.units_[std::size_t(i)].death_clock = 0;
  p_.unit_fx_tick(world_);
  world_.units_[std::size_t(i)].alive = false;
  p_.unit_fx_tick(world_);
  EXPECT_EQ(spawned(), std::vector<std::string>{"B2"});
}

// The death follows the blow that killed the soldier, as the kill recorded it, not the weapon he
// carries: an electric blow leaves no body, and a spark trooper (whose own weapon electrocutes)
// shot by a rifle falls and leaves one.
TEST_F(PresentationUnitFx, TheKillingBlowPicksTheDeath) {
  rules_ = qv7assets::Ini::parse("[General]\nDeadBodies=B0\n");
  anim("B0");
  anim("ELECTRO");
  const int shocked = unit(4, 4, 1), shot = unit(8, 4, 1);
  // Own weapon and blow are crossed, 0 against 5 and 5 against 1, so reading the wrong field would
  // swap the two results.
  for (const auto& [i, own, blow] : {std::tuple{shocked, 0, 5}, std::tuple{shot, 5, 1}}) {
    Unit& u = world_.units_[std::size_t(i)];
    u.infantry = true;
    u.inf_death = own;
    u.anim.death_kind = blow;
  }
  p_.unit_fx_tick(world_);
  // Dying and gone are set together here, and the one tick that follows must handle both.
  for (Unit& u : world_.units_) {
    u.death_clock = 0;
    u.alive = false;
  }
  p_.unit_fx_tick(world_);
  EXPECT_EQ(spawned(), (std::vector<std::string>{"ELECTRO", "B0"}));
}

TEST_F(PresentationUnitFx, ExplodingVehicleTakesTheLastExplosion) {
  rules_ = qv7assets::Ini::parse("[E1]\nExplosion=X0,X1,X2\nExplodes=yes\nAmmo=-1\n");
  for (const char* x : {"X0", "X1", "X2"}) anim(x);
  const int i = unit(4, 4, 1);
  world_.units_[std::size_t(i)].vehicle = true;
  p_.unit_fx_tick(world_);
  // The unit stays alive in this test: the explosion belongs to the start of dying, not to its
  // end.
  world_.units_[std::size_t(i)].death_clock = 0;
  p_.unit_fx_tick(world_);
  EXPECT_EQ(spawned(), std::vector<std::string>{"X2"});
}

TEST_F(PresentationUnitFx, LostUnitsPassTheRadarGate) {
  unit(4, 4, 0);
  unit(5, 4, 0);
  // It stands about 7 cells from the first unit, near enough that the gate might refuse it too.
  // The counter checked at the end shows it was left out for being spawned.
  const int spawned_unit = unit(9, 9, 0);
  world_.units_[std::size_t(spawned_unit)].air_naval.spawner = 0;
  p_.unit_fx_tick(world_);
  for (Unit& u : world_.units_) u.death_clock = 0;
  p_.unit_fx_tick(world_);
  int lost = 0;
  for (const std::string& l : g_pres_log) lost += l.find("EVA_UnitLost") != std::string::npos;
  EXPECT_EQ(lost, 1) << "the second is within the gate's distance, the third was spawned";
  EXPECT_EQ(p_.event_counts_["spawned no unit lost"], 1);
}

TEST_F(PresentationUnitFx, ACrushedSoldierIsHeardAndLeavesNoBody) {
  rules_ = qv7assets::Ini::parse("[General]\nDeadBodies=B0\n");
  anim("B0");
  UnitVoices v;
  v.die = "Scream";
  v.crush_sound = "Squish";
  v.loaded = true;
  audio_.voices["E1"] = v;
  struct Case {
    double tank_x;        // the victim stands at x 4
    bool crusher;
    bool crushable;
    bool by_tank;
    const char* sound;
    bool body;
  };
  // The first row meets all the conditions and each later row breaks one. A tank 1.5 cells away
  // still crushes, one at 1.7 does not, and then the normal scream and body return.
  const Case cases[] = {{5.5, true, true, true, "sound Squish (crushed)", false},
                        {5.7, true, true, true, "sound Scream (die)", true},
                        {5.0, false, true, true, "sound Scream (die)", true},
                        {5.0, true, false, true, "sound Scream (die)", true},
                        {5.0, true, true, false, "sound Scream (die)", true}};
  for (const Case& c : cases) {
    // Each case needs its own Presentation, since the units reuse indexes 0 and 1 and the last
    // case's memory of them would mix in. The animation types are copied over from p_.
    Presentation p;
    p.audio_system_ = &audio_;
    p.rules_ini_ = &rules_;
    p.fx_.rules_ = &rules_;
    p.fx_.types_ = p_.fx_.types_;
    world_.units_.clear();
    g_pres_crushed.clear();
    const int victim = unit(4, 4, 1);
    const int tank = unit(c.tank_x, 4, 0);
    world_.units_[std::size_t(tank)].type_name = "HTNK";
    world_.units_[std::size_t(tank)].vehicle = true;
    world_.units_[std::size_t(tank)].crusher = c.crusher;
    Unit& u = world_.units_[std::size_t(victim)];
    u.infantry = true;
    u.crushable = c.crushable;
    p.unit_fx_tick(world_);
    // Drops what the healthy tick logged, so that exactly one sound, crush or scream, must come
    // from the death.
    g_pres_log.clear();
    u.death_clock = 0;
    // Only units 0 and 1 exist, so 7 names no unit and the nearby tank is not blamed.
    u.crushed_by = c.by_tank ? tank : 7;
    p.unit_fx_tick(world_);
    u.alive = false;
    p.unit_fx_tick(world_);
    std::vector<std::string> sounds;
    for (const std::string& l : g_pres_log)
      if (l.find(" sound ") != std::string::npos) sounds.push_back(l.substr(l.find("sound ")));
    EXPECT_EQ(sounds, std::vector<std::string>{c.sound}) << c.tank_x;
    EXPECT_EQ(p.fx_.anims.size(), c.body ? 1u : 0u) << c.tank_x;
    // The flags may be shorter than the unit list, so the index is checked before it is read.
    EXPECT_EQ(victim < int(g_pres_crushed.size()) && g_pres_crushed[std::size_t(victim)], !c.body) << c.tank_x;
  }
  g_pres_crushed.clear();
}

TEST_F(PresentationUnitFx, ARocketEndsInItsWarheadSplashOrExplosion) {
  // The section is in capitals while the block below says "RockWh", so the warhead is found
  // whatever its case.
  rules_ = qv7assets::Ini::parse("[ROCKWH]\nAnimList=A0,A1,A2,A3\n[E1]\nExplosion=X0\n");
  for (const char* a : {"A0", "A1", "A2", "A3", "S0", "S1", "S2", "X0"}) anim(a);
  p_.effects_.splash_list_ = {"S0", "S1", "S2"};
  p_.world_ = &world_;
  world_.water_passable_.assign(std::size_t(world_.grid_w_) * std::size_t(world_.grid_h_), 0);
  // Cells are stored row by row, so this makes only cell 8, 8 water. The cases use x for both
  // coordinates: 4 is land, 8 is water.
  world_.water_passable_[std::size_t(8 * world_.grid_w_ + 8)] = 1;
  RocketBlock& block = world_.an_.params.rockets.blocks[1];
  block.warhead.name = "RockWh";
  struct Case {
    double x;
    int damage;
    int outcome;
    bool alive;
    const char* shown;
  };
  // Outcome 1 picks by damage, cut to the last entry: 60 / 25 = 2 gives A2, and 900 / 25 = 36
  // becomes A3. Over water 10 / 35 = 0 gives S0. Other outcomes use the unit's own Explosion.
  const Case cases[] = {{4, 60, 1, false, "A2"},   // 60 / 25
                        {4, 900, 1, false, "A3"},  // the last of four
                        {8, 100, 1, false, "S2"},  // min(104, 100) / 35 over water
                        {8, 10, 1, false, "S0"},
                        {4, 60, 2, false, "X0"},   // shot down
                        {4, 60, 0, true, "X0"}};   // still flying when it died
  for (const Case& c : cases) {
    p_.fx_.anims.clear();
    world_.units_.clear();
    block.damage = c.damage;
    const int r = unit(c.x, c.x, 0);
    Unit& u = world_.units_[std::size_t(r)];
    u.air_naval.an_type.missile_spawn = true;
    u.air_naval.an_type.rocket_kind = -1;  // read as block 1
    u.air_naval.rocket_state = c.outcome;
    // Each rocket is unit 0 again and p_ is kept, so the record of the last one must go before the
    // healthy tick.
    p_.fx_seen_.clear();
    p_.unit_fx_tick(world_);
    u.death_clock = 0;
    u.alive = c.alive;
    p_.unit_fx_tick(world_);
    EXPECT_EQ(spawned(), std::vector<std::string>{c.shown}) << c.x << " " << c.damage << " " << c.outcome;
  }
  EXPECT_EQ(p_.event_counts_["spawned no unit lost"], 6) << "a rocket is no unit lost";
}

TEST_F(PresentationUnitFx, EachPresentationReadsItsOwnSparkSystem) {
  rules_ = qv7assets::Ini::parse("[General]\nDefaultSparkSystem=Sparky\n");
  Presentation other;
  other.rules_ini_ = &rules_;
  const int shooter = unit(2, 2, 0);
  const int target = unit(6, 2, 1);
  world_.units_[std::size_t(shooter)].target_unit = target;
  FxWeapon bolt;
  bolt.name = "Zap";
  bolt.is_electric_bolt = true;
  p_.fx_.weapon_fx["Zap"] = bolt;
  other.fx_.weapon_fx["Zap"] = bolt;
  p_.fx_.unit_weapon_fx["E1"] = bolt;
  other.fx_.unit_weapon_fx["E1"] = bolt;
  UnitVoices v;
  // p_ fires first and reads its name. A value shared between presentations would then show up in
  // other, whose rules lack the key.
  p_.fire_fx(world_, world_.units_[std::size_t(shooter)], v);
  EXPECT_EQ(p_.spark_, "Sparky");
  const qv7assets::Ini none;
  other.rules_ini_ = &none;
  other.fire_fx(world_, world_.units_[std::size_t(shooter)], v);
  EXPECT_EQ(other.spark_, "") << "not the first presentation's value";
}

}  // namespace presentation_unit_fx_test
}  // namespace qv7engine
