// The in-game scene's numeric probe map on a skirmish of the game folder: what it leaves out
// without units, carried units, dying buildings, the cursor over the sidebar, the house loops
// without a house table and houses without an economy; and that the probe's own keys win.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "app/paths.h"
#include "engine/world/superweapon.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace probe_map_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using qv7engine::World;
using ProbeMap = std::map<std::string, std::int64_t>;

// A match whose start units and buildings are gone.
class ProbeMapTest : public qv7gamedata::ProbeSuite {
 protected:
  // The base set-up runs first because clear_objects works on the match it has started. Each test
  // then adds just the objects its counts depend on.
  void SetUp() override {
    ProbeSuite::SetUp();
    clear_objects();
  }

  // House comes first here, unlike in place_unit. The result is the unit's index, which unit() and
  // a passenger's carrier field take.
  int add(int house, int x, int y, const char* type = "PRBINF") { return place_unit(x, y, type, house); }

  // Fills an empty map each time, so a key that is absent was left out by this very call and not
  // merely kept from an earlier one.
  ProbeMap census() {
    ProbeMap m;
    scene_->probe(m);
    return m;
  }

  // Keys are sorted, so lower_bound lands on the first key not below the prefix. If that one does
  // not start with it, none does: for "units." a key "units.0" would be found at once.
  static bool has_prefix(const ProbeMap& m, const std::string& prefix) {
    auto it = m.lower_bound(prefix);
    return it != m.end() && it->first.compare(0, prefix.size(), prefix) == 0;
  }
};

TEST_F(ProbeMapTest, NoUnitsStillWritesTheSelectionCount) {
  scene_->input().selection_.set(0, true);  // a dead unit's flag counts for nothing
  const ProbeMap m = census();
  EXPECT_EQ(m.at("scene.game"), 1);
  EXPECT_EQ(m.at("local_house"), scene_->local_house());
  ASSERT_TRUE(m.count("sel"));
  EXPECT_EQ(m.at("sel"), 0);
  // Without a unit these keys are left out, not written as 0, since 0 would also be a valid cell.
  for (const char* key : {"sel.cx", "sel.cy", "own.cx", "own.cy", "sel.moving"}) EXPECT_FALSE(m.count(key)) << key;
  EXPECT_FALSE(has_prefix(m, "units."));
  EXPECT_FALSE(has_prefix(m, "img."));
}

TEST_F(ProbeMapTest, CarriedUnitsCountButAreNeverTheOwnUnit) {
  const int transport = add(1, 30, 30, "PRBAPC");
  const int carried = add(0, 30, 30);
  // The carrier is the index of the transport, which belongs to house 1. So units.0 counts the
  // passenger alone, and with no other unit of house 0 own.cx stays unwritten.
  unit(carried).carrier = transport;
  ProbeMap m = census();
  EXPECT_EQ(m.at("units.0"), 1);
  EXPECT_EQ(m.at("units.0.PRBINF"), 1);
  EXPECT_EQ(m.at("img.PRBINF"), 1);
  EXPECT_FALSE(m.count("own.cx"));

  const int walker = add(0, 33, 31);
  // One remaining step is enough to count as moving, both for the selection and for the house.
  unit(walker).path = {{34, 31}};
  scene_->input().selection_.set(walker, true);
  m = census();
  EXPECT_EQ(m.at("units.0"), 2);
  // The passenger has the lower index, yet the own cell is the walker's: carried units are passed
  // over, not just sorted behind.
  EXPECT_EQ(m.at("own.cx"), 33);
  EXPECT_EQ(m.at("own.cy"), 31);
  EXPECT_EQ(m.at("sel"), 1);
  EXPECT_EQ(m.at("sel.cx"), 33);
  EXPECT_EQ(m.at("sel.moving"), 1);
  EXPECT_EQ(m.at("moving.0"), 1);
}

TEST_F(ProbeMapTest, ADyingBuildingIsNoLongerCountedButStillTheFirstOwn) {
  const auto& types = world().building_types();
  ASSERT_FALSE(types.empty());
  const int dying = world().add_building(0, 30, 32, 1, 1, scene_->local_house(), 400, 0, 0.0, true, 0, false);
  world().buildings_[static_cast<std::size_t>(dying)].state = qv7engine::kBuildingDestroyed;
  world().add_building(0, 36, 32, 1, 1, 1, 400, 0, 0.0, true, 0, false);
  const ProbeMap m = census();
  // "bld.0" is the count for house 0, while "bld0.cx" is the cell of the first own building. Only
  // the count drops a destroyed one.
  EXPECT_FALSE(m.count("bld.0"));
  EXPECT_EQ(m.at("bld.1"), 1);
  EXPECT_EQ(m.at("bld.1." + types[0].name), 1);
  EXPECT_EQ(m.at("bld0.cx"), 30);
  EXPECT_EQ(m.at("bld0.cy"), 32);
}

TEST_F(ProbeMapTest, CursorIsZeroOverTheSidebarWhateverTheMode) {
  const qv7engine::SbRect panel = scene_->sidebar_layout().panel;
  ASSERT_GT(panel.w, 0);
  scene_->input().sw_mode_ = true;
  // One pixel left of the panel is still play area, so the armed mode shows here. The mode stays
  // set for the second census, which leaves the pointer's place as the only difference.
  scene_->set_pointer(panel.x - 1, panel.y + panel.h / 2);
  ProbeMap m = census();
  EXPECT_EQ(m.at("sw_armed"), 1);
  EXPECT_EQ(m.at("cursor"), static_cast<int>(qv7engine::Input::Action::superweapon));
  scene_->set_pointer(panel.x + panel.w / 2, panel.y + panel.h / 2);
  m = census();
  EXPECT_EQ(m.at("cursor"), 0);
}

TEST_F(ProbeMapTest, HouseLoopsWithoutAHouseTableAndWithoutAnEconomy) {
  ProbeMap m = census();
  EXPECT_TRUE(m.count("credits." + std::to_string(world().house_count() - 1)));
  EXPECT_FALSE(m.count("credits." + std::to_string(world().house_count())));
  world().houses_.resize(2);
  EXPECT_FALSE(census().count("credits.2"));
  // The local player has an economy, so its queues are published.
  ASSERT_NE(world().econ(scene_->local_house()), nullptr);
  // m is still the census taken before the table was cut to two houses.
  EXPECT_TRUE(m.count("qready.0"));
  EXPECT_TRUE(m.count("qinf.0"));
  EXPECT_TRUE(m.count("backlog.5"));

  world().houses_.clear();
  ASSERT_EQ(world().econ(2), nullptr);
  // With the table empty the loop falls back to houses 0 to 2. Their credits are written although
  // econ is null, but the queue keys need an economy and are left out.
  m = census();
  for (const char* key : {"credits.0", "credits.1", "credits.2"}) EXPECT_TRUE(m.count(key)) << key;
  EXPECT_FALSE(m.count("credits.3"));
  EXPECT_FALSE(m.count("qready.2"));
  EXPECT_FALSE(m.count("qinf.2"));
}

TEST_F(ProbeMapTest, ArmedSuperweaponIsAFlagHereAndATypeInTheProbe) {
  scene_->input().sw_mode_ = true;
  scene_->input().sw_type_ = static_cast<int>(qv7engine::SuperweaponType::IronCurtain);
  // The map holds 1 for any armed type, while the play probe's key of the same name holds the
  // type's number, so the two must not be compared.
  EXPECT_EQ(census().at("sw_armed"), 1);
  qv7play::Probe p;
  scene_->play_probe(p);
  EXPECT_EQ(p.num("sw_armed"), static_cast<double>(qv7engine::SuperweaponType::IronCurtain));
}

}  // namespace probe_map_test
