// A house's radar works while it owns a standing radar structure and has the power for it; an
// observer of a network game always has one.
#include "game/interface/operational_radar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/map.h"
#include "render/local_house.h"

namespace operational_radar_test {

using qv7engine::Building;

class OperationalRadar : public ::testing::Test {
 protected:
  // Each value is an index into assets_.types, so the order must match the names pushed in SetUp.
  // kOther stands for RADAR2.
  enum : int { kPower = 0, kNaRadr, kGaAirc, kAmRadr, kNaPsis, kOther };

  void SetUp() override {
    qv7engine::g_local_house = 0;
    qv7engine::g_observer_radar = false;
    for (const char* name : {"GAPOWR", "NARADR", "GAAIRC", "AMRADR", "NAPSIS", "RADAR2"}) {
      qv7engine::BuildingTypeDef t;
      t.name = name;
      // The plant gives 100 and each other type drains 40: one plant carries two of them (80) but
      // not three (120).
      t.power = std::string(name) == "GAPOWR" ? 100 : -40;
      t.w5.radar = true;  // the ability alone does not make a radar panel
      assets_.types.push_back(t);
    }
    map_.width = map_.height = 10;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) map_.cells.push_back({x, y, 0, 0, 0});
    map_.build_index();
    world_ = std::make_unique<qv7engine::World>(map_);
    world_->refresh_building_types(assets_.types);
  }
  void TearDown() override {
    qv7engine::g_observer_radar = false;
    qv7engine::g_local_house = 0;
  }

  // The column moves on with the number of buildings, so the first eight stand side by side in row
  // 1. The reference points into the world's own list, which lets a test alter the building in
  // place.
  Building& add(int type, int owner) {
    const int i = world_->add_building(type, 1 + int(world_->buildings().size()) % 8, 1, 1, 1, owner, 100, 0, 0, true, 0,
                                       false);
    return world_->buildings_[std::size_t(i)];
  }
  bool owns(int house) const { return qv7engine::house_owns_operational_radar(*world_, assets_, house); }

  qv7engine::BuildingAssets assets_;
  qv7assets::MapFile map_;
  std::unique_ptr<qv7engine::World> world_;
};

TEST_F(OperationalRadar, EachRadarStructureByNameCounts) {
  EXPECT_FALSE(owns(0));
  add(kPower, 0);
  // RADAR2 has the radar ability too, so the check below fails if the ability were enough.
  add(kOther, 0);
  EXPECT_FALSE(owns(0));
  for (const int type : {kNaRadr, kGaAirc, kAmRadr, kNaPsis}) {
    Building& b = add(type, 0);
    EXPECT_TRUE(owns(0)) << assets_.types[std::size_t(type)].name;
    EXPECT_FALSE(owns(1));
    // Taking each radar out leaves the next one to prove itself alone. It also frees its power:
    // with RADAR2, the third radar would otherwise bring the drain to 160 of 100.
    b.alive = false;
  }
}

TEST_F(OperationalRadar, ASoldOrDyingRadarDoesNotCountOneStillBuildingDoes) {
  add(kPower, 0);
  Building& radar = add(kNaRadr, 0);
  radar.state = qv7engine::kBuildingDestroyed;  // dying or sold
  EXPECT_FALSE(owns(0));
  radar.state = qv7engine::kBuildingUp;
  EXPECT_TRUE(owns(0));
  radar.type = 99;  // outside the table
  EXPECT_FALSE(owns(0));
}

TEST_F(OperationalRadar, LowPowerShutsTheRadarAndAnObserverAlwaysHasOne) {
  add(kPower, 0);
  add(kNaRadr, 0);
  add(kNaRadr, 0);
  add(kNaRadr, 0);  // 120 drained of 100
  EXPECT_FALSE(owns(0));
  qv7engine::g_observer_radar = true;
  EXPECT_TRUE(owns(0));
  // House 1 owns nothing here, so its answer depends on g_local_house alone.
  EXPECT_FALSE(owns(1));  // only the local house watches
  qv7engine::g_local_house = 1;
  EXPECT_TRUE(owns(1));
}

}  // namespace operational_radar_test
