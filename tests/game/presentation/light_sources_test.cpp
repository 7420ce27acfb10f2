// Gathering the light sources of a match from World buildings and lit dressing structures.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/world/world.h"
#include "game/presentation/light_sources.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace light_sources_test {

using qv7engine::PresLight;

// Each test runs with g_light pointing at the fixture's own light_, since update_light_sources
// works on the light model that is current. update() replaces log_ on each call, so a test sees
// the lines of its latest update alone.
class LightSources : public ::testing::Test {
 protected:
  LightSources() : map_(qv7engine::testing::flat_map(30, 30)), world_(map_) {
    // LAMP carries a trailing comment after its value, which must still read as 1024. DARK is an
    // empty section, so it gives a type that is not active.
    rules_ = qv7assets::Ini::parse("[LAMP]\nLightIntensity=0.5\nLightVisibility=1024 ; lit\n[DARK]\n");
    for (const char* name : {"LAMP", "DARK"}) {
      qv7engine::BuildingTypeDef t;
      t.name = name;
      // The order sets the type numbers that add_building takes: 0 is LAMP and 1 is DARK.
      assets_.types.push_back(t);
    }
    qv7engine::g_light = &light_;
  }
  // light_ dies with the fixture, so the global must not keep its address.
  ~LightSources() override { qv7engine::g_light = nullptr; }
  void update() {
    qv7fixtures::capture_log();
    qv7engine::update_light_sources(light_, world_, rules_, assets_, map_, &dressing_, types_);
    log_ = qv7fixtures::captured_log();
  }

  qv7assets::MapFile map_;
  qv7engine::World world_;
  qv7assets::Ini rules_;
  qv7engine::BuildingAssets assets_;
  qv7engine::PresMap dressing_;
  PresLight light_;
  std::map<std::string, qv7engine::LightType, std::less<>> types_;
  std::string log_;
};

TEST_F(LightSources, LitBuildingsAndDressingGiveSources) {
  world_.add_building(0, 10, 10, 2, 2, 0, 100, 0, 0, true, 0, false);
  world_.add_building(1, 20, 20, 1, 1, 0, 100, 0, 0, true, 0, false);
  dressing_.lights_.push_back({"LAMP", 4, 4, 3, 2});
  update();
  ASSERT_EQ(light_.srcs_.size(), 2u);
  // The centre of the footprint at 256 units a cell: 10 * 256 + 2 * 128 = 2816. Buildings come
  // before dressing in the list, and the unlit DARK building adds nothing between them.
  EXPECT_EQ(light_.srcs_[0].x, 10 * 256 + 2 * 128);
  EXPECT_EQ(light_.srcs_[0].visibility, 1024);
  EXPECT_EQ(light_.srcs_[0].intensity, 500);
  // LAMP sets no colour, so red stays at the full 1000.
  EXPECT_EQ(light_.srcs_[0].red, 1000);
  EXPECT_EQ(light_.srcs_[1].x, 4 * 256 + 3 * 128);
  EXPECT_EQ(light_.srcs_[1].y, 4 * 256 + 2 * 128);
  EXPECT_FALSE(light_.lit_.empty());
  EXPECT_EQ(light_.cells_.size(), map_.cells.size());
  EXPECT_EQ(log_, "[light] sources=2 lit-cells=" + std::to_string(light_.lit_.size()) + "\n");
  EXPECT_FALSE(types_.at("DARK").active);
}

TEST_F(LightSources, OnlyAChangedListRebuilds) {
  const int b = world_.add_building(0, 10, 10, 2, 2, 0, 100, 0, 0, true, 0, false);
  update();
  const int rev = light_.revision_;
  update();
  EXPECT_EQ(light_.revision_, rev);
  // An unchanged list neither raises the revision nor logs a line.
  EXPECT_EQ(log_, "");
  world_.buildings_[std::size_t(b)].alive = false;  // sold
  update();
  EXPECT_EQ(light_.revision_, rev + 1);
  EXPECT_TRUE(light_.lit_.empty());
}

TEST_F(LightSources, AnotherLightModelIsLeftAlone) {
  world_.add_building(0, 10, 10, 2, 2, 0, 100, 0, 0, true, 0, false);
  PresLight other;
  // With another model current, the update must leave light_ untouched even though a lit building
  // stands on the map.
  qv7engine::g_light = &other;
  update();
  EXPECT_TRUE(light_.srcs_.empty());
}

}  // namespace light_sources_test
