// The match start's voxel pre-render worker on the synthetic game folder's vehicles: which
// colours it renders, its one log line, its stop at teardown, and the house colour schemes
// replaced on the main thread while it recolours palettes.
#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/world/house_colors.h"
#include "game/paint/vxl_prewarm_start.h"
#include "tests/gamedata/vehicle_draw_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace vxl_prewarm_start_test {

using qv7engine::HouseRec;
using qv7engine::VehicleAssets;

class VxlPrewarmStart : public qv7gamedata::VehicleFolderSuite {
 protected:
  ~VxlPrewarmStart() override { qv7engine::set_color_schemes({}); }
};

TEST_F(VxlPrewarmStart, ColourKeysFollowTheHouseRecordsOnceEach) {
  // Without records: houses 0..2 in the fixed colours 2, 1, 2.
  EXPECT_EQ(qv7engine::vxl_prewarm_colour_keys(world_), (std::vector<int>{12, 11}));
  use_house_colours();  // colours 5, 3, 5
  EXPECT_EQ(qv7engine::vxl_prewarm_colour_keys(world_), (std::vector<int>{15, 13}));
}

TEST_F(VxlPrewarmStart, AWorldWithoutHouseRecordsStartsNoWorker) {
  const VehicleAssets htnk = load("HTNK");
  std::atomic<bool> stop{false};
  qv7fixtures::capture_log();
  std::thread worker = qv7engine::start_vxl_prewarm_worker(world_, {&htnk}, stop);
  EXPECT_FALSE(worker.joinable());
  qv7engine::stop_vxl_prewarm_worker(stop, worker);
  EXPECT_EQ(qv7fixtures::captured_log(), "");
  EXPECT_TRUE(htnk.colour_sets.empty());
}

TEST_F(VxlPrewarmStart, TheWorkerRendersEveryHouseColourOfItsArt) {
  use_house_colours();
  const VehicleAssets htnk = load("HTNK");
  const VehicleAssets carrier = load("CARRIER");
  std::atomic<bool> stop{false};
  qv7fixtures::capture_log();
  std::thread worker = qv7engine::start_vxl_prewarm_worker(world_, {&htnk, nullptr, &carrier}, stop);
  ASSERT_TRUE(worker.joinable());
  worker.join();
  const std::string log = qv7fixtures::captured_log();
  EXPECT_TRUE(std::regex_match(log, std::regex(R"(\[vxl-prewarm\] 4 sets in [0-9.e+]+ ms \(worker thread\)\n)")))
      << log;
  for (const VehicleAssets* va : {&htnk, &carrier}) {
    ASSERT_EQ(va->colour_sets.size(), 2u);
    EXPECT_NE(va->colour_sets.at(13), nullptr);
    EXPECT_NE(va->colour_sets.at(15), nullptr);
  }
  qv7engine::stop_vxl_prewarm_worker(stop, worker);  // after it finished: nothing more to do
}

TEST_F(VxlPrewarmStart, AMatchTornDownDuringLoadingStopsTheWorkerWithoutItsLine) {
  use_house_colours();
  const VehicleAssets htnk = load("HTNK");
  // Stopped before its first pair: nothing rendered, no line.
  std::atomic<bool> stop{true};
  qv7fixtures::capture_log();
  std::thread worker = qv7engine::start_vxl_prewarm_worker(world_, {&htnk}, stop);
  qv7engine::stop_vxl_prewarm_worker(stop, worker);
  EXPECT_EQ(qv7fixtures::captured_log(), "");
  EXPECT_TRUE(htnk.colour_sets.empty());
  // Stopped while it runs: the join returns once the set in hand is done.
  std::atomic<bool> later{false};
  qv7fixtures::capture_log();
  worker = qv7engine::start_vxl_prewarm_worker(world_, {&htnk}, later);
  qv7engine::stop_vxl_prewarm_worker(later, worker);
  qv7fixtures::captured_log();
  EXPECT_FALSE(worker.joinable());
  EXPECT_LE(htnk.colour_sets.size(), 2u);
}

TEST_F(VxlPrewarmStart, ColourSchemesReplacedDuringThePassAreReadUnderTheirLock) {
  // Houses in the match's own schemes (colours 8 and 9); the main thread replaces the scheme
  // list while the worker recolours with it. The thread-sanitized build checks the sharing;
  // here every set ends up built in one of the two scheme lists' colours.
  const std::vector<qv7engine::Hsv> a = {{10, 200, 220}, {140, 180, 200}};
  const std::vector<qv7engine::Hsv> b = {{60, 210, 230}, {200, 190, 210}};
  qv7engine::set_color_schemes(a);
  world_.set_house(0, HouseRec{0, 8, "", -1, true, false});
  world_.set_house(1, HouseRec{1, 9, "", -1, true, false});
  qv7engine::set_color_world(&world_);
  const VehicleAssets htnk = load("HTNK");
  std::atomic<bool> stop{false};
  qv7fixtures::capture_log();
  std::thread worker = qv7engine::start_vxl_prewarm_worker(world_, {&htnk}, stop);
  for (int i = 0; i < 200; ++i) {
    qv7engine::set_color_schemes(i % 2 ? a : b);
    EXPECT_EQ(qv7engine::color_scheme_count(), 2);
  }
  worker.join();
  qv7fixtures::captured_log();
  ASSERT_EQ(htnk.colour_sets.count(18), 1u);
  ASSERT_EQ(htnk.colour_sets.count(19), 1u);
  const VehicleAssets::VoxelSrc& s = *htnk.src;
  for (int colour : {8, 9}) {
    const qv7engine::FacingSet& got = *(*htnk.colour_sets.at(10 + colour))[0];
    bool matches = false;
    for (const auto* schemes : {&a, &b}) {
      const qv7engine::Hsv& h = (*schemes)[size_t(colour - 8)];
      const qv7assets::Palette pal = qv7engine::pal_for_hsv(qv7gamedata::terrain_palette(), h.hue, h.sat, h.val);
      const qv7engine::FacingSet want = qv7engine::build_facing_set(s.hull_vxl, s.hull_hva, 32, s.vpl, pal);
      matches = matches || (want.size() == got.size() && want[0].rgba == got[0].rgba);
    }
    EXPECT_TRUE(matches) << colour;
  }
}

}  // namespace vxl_prewarm_start_test
