// The vehicle facing cache on bundles of the synthetic game folder: house-coloured facing sets
// made once per colour key, animated poses made once for the process, the ground shadows, and
// the pre-render pass running beside the drawing thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/world/house_colors.h"
#include "render/voxel_raster.h"
#include "tests/gamedata/vehicle_draw_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace vehicle_facing_cache_test {

using namespace qv7engine;
using qv7gamedata::terrain_palette;

bool same_sprite(const VoxelSprite& a, const VoxelSprite& b) {
  return a.w == b.w && a.h == b.h && a.ox == b.ox && a.oy == b.oy && a.rgba == b.rgba;
}

bool same_set(const FacingSet& a, const FacingSet& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same_sprite(a[i], b[i])) return false;
  return true;
}

class VehicleFacingCache : public qv7gamedata::VehicleFolderSuite {};

TEST_F(VehicleFacingCache, WithoutColourSchemeTheLoadSetsServeAndNothingIsBuilt) {
  const VehicleAssets htnk = load("HTNK");
  EXPECT_EQ(vxl_set(htnk, 0, 0), htnk.body[0].get());
  EXPECT_EQ(vxl_set(htnk, 1, 0), htnk.turret[0].get());
  EXPECT_EQ(vxl_set(htnk, 2, 0), htnk.barrel[0].get());
  for (int owner : {1, 2, 7}) {
    EXPECT_EQ(vxl_set(htnk, 0, owner), htnk.body[1].get());
    EXPECT_EQ(vxl_set(htnk, 1, owner), htnk.turret[1].get());
    EXPECT_EQ(vxl_set(htnk, 2, owner), htnk.barrel[1].get());
  }
  EXPECT_TRUE(htnk.colour_sets.empty());
}

TEST_F(VehicleFacingCache, ColourSetIsBuiltOncePerKeyAndSharedBySameColour) {
  use_house_colours();
  const VehicleAssets htnk = load("HTNK");
  const FacingSet* hull0 = vxl_set(htnk, 0, 0);
  ASSERT_EQ(htnk.colour_sets.size(), 1u);
  ASSERT_EQ(htnk.colour_sets.count(15), 1u);
  const auto* stored = htnk.colour_sets.at(15).get();
  EXPECT_EQ(hull0, (*stored)[0].get());
  // House 2 has house 0's colour: the same objects, nothing built.
  EXPECT_EQ(vxl_set(htnk, 0, 2), hull0);
  EXPECT_EQ(vxl_set(htnk, 1, 2), (*stored)[1].get());
  EXPECT_EQ(vxl_set(htnk, 2, 2), (*stored)[2].get());
  EXPECT_EQ(htnk.colour_sets.size(), 1u);
  EXPECT_EQ(htnk.colour_sets.at(15).get(), stored);

  EXPECT_NE(vxl_set(htnk, 0, 1), hull0);
  ASSERT_EQ(htnk.colour_sets.size(), 2u);
  ASSERT_EQ(htnk.colour_sets.count(13), 1u);

  // Each element is its part rendered in the key's colour (key - 10).
  const VehicleAssets::VoxelSrc& s = *htnk.src;
  const qv7assets::Palette pal5 = pal_for_color(terrain_palette(), 5);
  EXPECT_TRUE(same_set(*(*stored)[0], build_facing_set(s.hull_vxl, s.hull_hva, 32, s.vpl, pal5)));
  EXPECT_TRUE(same_set(*(*stored)[1], build_facing_set(s.turret_vxl, s.turret_hva, 32, s.vpl, pal5)));
  EXPECT_TRUE(same_set(*(*stored)[2], build_facing_set(s.barrel_vxl, s.barrel_hva, 32, s.vpl, pal5)));
  EXPECT_FALSE(same_set(*(*stored)[0], *(*htnk.colour_sets.at(13))[0]));
  EXPECT_FALSE(same_set(*(*stored)[0], *htnk.body[0]));
}

TEST_F(VehicleFacingCache, TurretlessBundleLeavesTurretAndBarrelEmpty) {
  use_house_colours();
  const VehicleAssets carrier = load("CARRIER");
  EXPECT_EQ(vxl_set(carrier, 0, 0)->size(), 32u);
  EXPECT_TRUE(vxl_set(carrier, 1, 0)->empty());
  EXPECT_TRUE(vxl_set(carrier, 2, 0)->empty());
  EXPECT_TRUE(vxl_build_color(carrier, 12)->at(1)->empty());
}

TEST_F(VehicleFacingCache, BundleWithoutModelsFallsBackEverywhere) {
  use_house_colours();
  const VehicleAssets none;
  EXPECT_EQ(vxl_set(none, 0, 0), none.body[0].get());
  EXPECT_EQ(vxl_set(none, 1, 5), none.turret[1].get());
  EXPECT_TRUE(none.colour_sets.empty());
  EXPECT_EQ(vxl_frame_sprite(none, 0, 0, 3, 1).w, 0);
  EXPECT_EQ(vxl_shadow(none, 0), nullptr);
  EXPECT_EQ(none.shadows, nullptr);
}

TEST_F(VehicleFacingCache, FrameSpritesAreRenderedOnceForTheProcessByImageAndColour) {
  use_house_colours();
  const VehicleAssets sref = load("SREF");
  const VehicleAssets::VoxelSrc& s = *sref.src;
  const VoxelSprite& turret = vxl_frame_sprite(sref, 1, 0, 5, 2);
  const qv7assets::Palette pal = house_draw_palette(terrain_palette(), 0);
  EXPECT_TRUE(same_sprite(
      turret, rasterize_model(s.turret_vxl, s.turret_hva, index_to_yaw(5, 32), s.vpl, pal, 2, 0)));
  EXPECT_GT(turret.w, 0);
  EXPECT_EQ(&vxl_frame_sprite(sref, 1, 0, 5, 2), &turret);
  EXPECT_EQ(&vxl_frame_sprite(sref, 1, 2, 5, 2), &turret);  // same colour, same sprite
  EXPECT_NE(&vxl_frame_sprite(sref, 1, 1, 5, 2), &turret);
  EXPECT_NE(&vxl_frame_sprite(sref, 1, 0, 5, 1), &turret);
  EXPECT_NE(&vxl_frame_sprite(sref, 1, 0, 6, 2), &turret);
  EXPECT_NE(&vxl_frame_sprite(sref, 2, 0, 5, 2), &turret);
  // Any part number above 1 is the barrel.
  EXPECT_EQ(&vxl_frame_sprite(sref, 7, 0, 5, 2), &vxl_frame_sprite(sref, 2, 0, 5, 2));
  const VoxelSprite& hull = vxl_frame_sprite(sref, 0, 0, 5, 2);
  EXPECT_TRUE(same_sprite(
      hull, rasterize_model(s.hull_vxl, s.hull_hva, index_to_yaw(5, 32), s.vpl, pal, 2, 0)));

  // The key is the image name, not the bundle: a second bundle of the image finds the sprite.
  const VehicleAssets again = load("SREF");
  EXPECT_EQ(&vxl_frame_sprite(again, 1, 0, 5, 2), &turret);
  // The per-bundle sets are untouched by frame sprites.
  EXPECT_TRUE(sref.colour_sets.empty());
}

TEST_F(VehicleFacingCache, ShadowsAreMadeOnceWithTheWholeHullOrTheShadowSection) {
  const VehicleAssets htnk = load("HTNK");
  EXPECT_EQ(vxl_shadow(htnk, 32), nullptr);
  EXPECT_EQ(vxl_shadow(htnk, -1), nullptr);
  ASSERT_NE(htnk.shadows, nullptr);  // made by the first call, even an out-of-range one
  const FacingSet* set = htnk.shadows.get();
  ASSERT_EQ(set->size(), 32u);
  const VoxelSprite* sh = vxl_shadow(htnk, 7);
  EXPECT_EQ(sh, &(*set)[7]);
  EXPECT_EQ(htnk.shadows.get(), set);  // the second call renders nothing
  const VehicleAssets::VoxelSrc& s = *htnk.src;
  EXPECT_TRUE(same_sprite(*sh, rasterize_shadow(s.hull_vxl, s.hull_hva, index_to_yaw(7, 32), 128)));

  // APOC casts its shadow from hull section 1 alone (ShadowIndex=1 of its two sections). The
  // folder's flat section covers the whole footprint; halved here so that it differs.
  const VehicleAssets apoc = load("APOC");
  ASSERT_EQ(apoc.shadow_index, 1);
  auto src = std::make_shared<VehicleAssets::VoxelSrc>(*apoc.src);
  qv7assets::VxlSection& flat = src->hull_vxl.sections.at(1);
  for (int y = 0; y < flat.ysize; ++y)
    for (int x = flat.xsize / 2; x < flat.xsize; ++x) flat.voxels[flat.index(x, y, 0)].filled = 0;
  VehicleAssets halved;
  halved.src = src;
  halved.shadow_index = 1;
  const VehicleAssets::VoxelSrc& a = *src;
  qv7assets::VxlModel one = a.hull_vxl;
  one.sections = {a.hull_vxl.sections[1]};
  qv7assets::HvaModel anim;
  anim.frame_count = 1;
  anim.section_names = {a.hull_hva.section_names[1]};
  anim.frames = {{a.hull_hva.frames[0][1]}};
  const VoxelSprite part = rasterize_shadow(one, anim, index_to_yaw(3, 32), 128);
  const VoxelSprite whole = rasterize_shadow(a.hull_vxl, a.hull_hva, index_to_yaw(3, 32), 128);
  ASSERT_FALSE(same_sprite(part, whole));
  EXPECT_TRUE(same_sprite(*vxl_shadow(halved, 3), part));

  // A ShadowIndex= at or past the section count falls back to the whole hull.
  VehicleAssets past;
  past.src = src;
  past.shadow_index = 2;
  EXPECT_TRUE(same_sprite(*vxl_shadow(past, 3), whole));
}

TEST_F(VehicleFacingCache, PrewarmStoresMissingSetsAndKeepsThoseAlreadyMade) {
  use_house_colours();
  const VehicleAssets htnk = load("HTNK");
  const VehicleAssets carrier = load("CARRIER");
  const VehicleAssets bare;  // no models: visited, never rendered
  const FacingSet* drawn = vxl_set(htnk, 0, 0);  // key 15 made by a drawing frame
  const auto kept = htnk.colour_sets.at(15);
  std::atomic<bool> stop{false};
  qv7fixtures::capture_log();
  // The null bundle is not counted; key 3 (a fixed scheme) is visited and passed over.
  const int visited = vxl_prewarm({&htnk, &carrier, nullptr, &bare}, {15, 13, 3}, stop);
  const std::string log = qv7fixtures::captured_log();
  EXPECT_EQ(visited, 9);
  EXPECT_TRUE(std::regex_match(log, std::regex(R"(\[vxl-prewarm\] 9 sets in [0-9.e+]+ ms \(worker thread\)\n)")))
      << log;
  EXPECT_EQ(vxl_set(htnk, 0, 0), drawn);
  EXPECT_EQ(htnk.colour_sets.at(15), kept);
  ASSERT_EQ(htnk.colour_sets.size(), 2u);
  ASSERT_EQ(carrier.colour_sets.size(), 2u);
  EXPECT_TRUE(bare.colour_sets.empty());
  const qv7assets::Palette pal3 = pal_for_color(terrain_palette(), 3);
  const VehicleAssets::VoxelSrc& s = *carrier.src;
  EXPECT_TRUE(same_set(*(*carrier.colour_sets.at(13))[0],
                       build_facing_set(s.hull_vxl, s.hull_hva, 32, s.vpl, pal3)));
  // Asked to stop, it stores nothing more and writes no line.
  stop = true;
  qv7fixtures::capture_log();
  EXPECT_EQ(vxl_prewarm({&htnk}, {11, 12}, stop), -1);
  EXPECT_EQ(qv7fixtures::captured_log(), "");
  EXPECT_EQ(htnk.colour_sets.size(), 2u);
}

TEST_F(VehicleFacingCache, PrewarmWorkerAndDrawingThreadShareTheSets) {
  // The worker renders while the main thread asks for the same sets, frame sprites and
  // shadows; every key ends with one set, and a set once handed out is never replaced.
  world_.set_house(0, HouseRec{0, 0, "", -1, true, false});
  for (int h = 1; h < 4; ++h) world_.set_house(h, HouseRec{h, h, "", -1, true, false});
  set_color_world(&world_);
  const VehicleAssets htnk = load("HTNK");
  std::atomic<bool> stop{false};
  qv7fixtures::capture_log();
  std::thread worker([&] { vxl_prewarm({&htnk}, {13, 12, 11, 10}, stop); });
  std::vector<const FacingSet*> got;
  for (int h = 0; h < 4; ++h) {
    got.push_back(vxl_set(htnk, 0, h));
    EXPECT_GT(vxl_frame_sprite(htnk, 1, h, h, 0).w, 0);
    EXPECT_NE(vxl_shadow(htnk, h), nullptr);
  }
  worker.join();
  qv7fixtures::captured_log();
  ASSERT_EQ(htnk.colour_sets.size(), 4u);
  for (int h = 0; h < 4; ++h) {
    SCOPED_TRACE(h);
    ASSERT_NE(htnk.colour_sets.at(10 + h), nullptr);
    EXPECT_EQ(got[size_t(h)], (*htnk.colour_sets.at(10 + h))[0].get());
    EXPECT_EQ(vxl_set(htnk, 0, h), got[size_t(h)]);
  }
}

}  // namespace vehicle_facing_cache_test
