// The vehicle pre-render worker beside a drawing thread, built for ThreadSanitizer: the worker
// renders every house colour of two small voxel vehicles while the main thread draws them in
// those colours, renders animated poses and shadows, and replaces the extra colour schemes. Any
// access to the shared caches or schemes outside their locks is a reported race.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "assets/map.h"
#include "engine/world/house_colors.h"
#include "engine/world/world.h"
#include "game/paint/vehicle_facing_cache.h"
#include "render/house_draw.h"
#include "tests/fixtures/vxl_writer.h"
#include "tests/render/voxel_models.h"

namespace vxl_prewarm_tsan_test {

using qv7engine::VehicleAssets;

constexpr int kHouses = 8;
constexpr int kFirstKey = 10;  // colour key of colour 0
constexpr int kSchemes = 4;    // extra schemes after the eight built-in colours

// A vehicle of a patterned hull and a one-voxel turret, drawn with the index palette.
VehicleAssets tsan_vehicle(const char* image, int side) {
  auto src = std::make_shared<qv7engine::VoxelModels>();
  src->hull_vxl = qv7test::model_of({qv7fixtures::test_section("Hull", side, side, 3, 4)});
  src->hull_hva = qv7test::still();
  src->turret_vxl = qv7test::model_of({qv7test::one_voxel(3)});
  src->turret_hva = qv7test::still();
  src->vpl = qv7test::levels_vpl();
  src->palette = qv7test::index_palette();
  VehicleAssets va;
  va.combat.image = image;
  va.has_turret = true;
  va.src = std::move(src);
  va.ok = true;
  return va;
}

std::vector<qv7engine::Hsv> tsan_schemes(int round) {
  std::vector<qv7engine::Hsv> schemes;
  for (int i = 0; i < kSchemes; ++i) schemes.push_back({(round * 17 + i * 40) % 256, 200, 230});
  return schemes;
}

TEST(VxlPrewarmThreads, TheWorkerAndTheDrawingShareTheCachesUnderTheirLocks) {
  qv7engine::set_color_schemes(tsan_schemes(0));
  // Houses in the eight built-in colours and the first extra schemes, so that both threads
  // recolour from the schemes the main thread keeps replacing.
  const qv7assets::MapFile map;
  qv7engine::World world(map);
  for (int h = 0; h < kHouses; ++h)
    world.set_house(h, qv7engine::HouseRec{h % 2, h % 2 == 0 ? h : 8 + h % kSchemes, "", -1, true, false});
  qv7engine::set_color_world(&world);

  const VehicleAssets tank = tsan_vehicle("TSANTANK", 5);
  const VehicleAssets scout = tsan_vehicle("TSANSCOUT", 3);
  std::vector<int> keys;
  for (int k = kFirstKey; k < kFirstKey + 8 + kSchemes; ++k) keys.push_back(k);

  std::atomic<bool> stop{false};
  int visited = 0;
  std::atomic<bool> started{false}, done{false};
  std::thread worker([&] {
    started.store(true);
    visited = qv7engine::vxl_prewarm({&tank, &scout}, keys, stop);
    done.store(true, std::memory_order_relaxed);
  });
  while (!started.load()) std::this_thread::yield();
  // A scheme replacement before every drawing, for as long as the worker renders. The drawing
  // takes the colours from the last one down while the worker goes up from the first: the two
  // meet halfway, each finding some sets the other built.
  for (int round = 0; !done.load(std::memory_order_relaxed) || round < kHouses; ++round) {
    qv7engine::set_color_schemes(tsan_schemes(round));
    const int owner = kHouses - 1 - round % kHouses;
    for (const VehicleAssets* va : {&tank, &scout}) {
      for (int part = 0; part < 3; ++part) EXPECT_NE(qv7engine::vxl_set(*va, part, owner), nullptr);
      qv7engine::vxl_frame_sprite(*va, round % 2, owner, round % qv7engine::kVehicleFacings, 0);
      qv7engine::vxl_shadow(*va, owner);
    }
  }
  worker.join();
  qv7engine::set_color_world(nullptr);
  qv7engine::set_color_schemes({});
  qv7engine::reset_vxl_frame_sprites();

  EXPECT_EQ(visited, int(keys.size()) * 2);
  for (const VehicleAssets* va : {&tank, &scout}) {
    ASSERT_EQ(va->colour_sets.size(), keys.size());
    for (const auto& [key, sets] : va->colour_sets) {
      ASSERT_NE(sets, nullptr) << key;
      ASSERT_NE((*sets)[0], nullptr) << key;
      EXPECT_EQ((*sets)[0]->size(), std::size_t(qv7engine::kVehicleFacings)) << key;
    }
  }
}

TEST(VxlPrewarmThreads, AStopFromTheMainThreadEndsThePassEarly) {
  const VehicleAssets tank = tsan_vehicle("TSANSTOP", 4);
  std::vector<int> keys;
  for (int k = kFirstKey; k < kFirstKey + 8; ++k) keys.push_back(k);
  std::atomic<bool> stop{false};
  int visited = 0;
  std::thread worker([&] { visited = qv7engine::vxl_prewarm({&tank}, keys, stop); });
  stop.store(true);
  worker.join();
  // Either the pass finished before the stop or it gave up without its line.
  EXPECT_TRUE(visited == -1 || visited == int(keys.size())) << visited;
}

}  // namespace vxl_prewarm_tsan_test
