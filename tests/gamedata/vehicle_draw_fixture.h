// Vehicle bundles of the synthetic game folder for the facing cache and vehicle drawing tests,
// with the process-wide drawing state put back to "no match running" around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/paths.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"
#include "game/paint/vehicle_draw.h"
#include "game/paint/vehicle_facing_cache.h"
#include "render/house_draw.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "render/pres_walk_rates.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/palettes.h"

namespace qv7gamedata {

// The canvas the vehicle drawing tests paint on, and the camera that anchors the cell (2, 2) at
// (120, 115) on it.
inline constexpr int kDrawW = 240;
inline constexpr int kDrawH = 200;
inline constexpr qv7engine::Camera kDrawCam{90, 40};

// The pixels in which two such canvases differ.
inline int differing(const qv7test::SoftCanvas& a, const qv7test::SoftCanvas& b) {
  int n = 0;
  for (int y = 0; y < kDrawH; ++y)
    for (int x = 0; x < kDrawW; ++x) n += !(a.at(x, y) == b.at(x, y));
  return n;
}

// The pixels of such a canvas that are not black.
inline int drawn(const qv7test::SoftCanvas& a) {
  return kDrawW * kDrawH - a.count({0, 0, kDrawW, kDrawH}, {0, 0, 0});
}

inline qv7assets::MapFile vehicle_flat_map(int w, int h) {
  qv7assets::MapFile map;
  map.width = w;
  map.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) map.cells.push_back({x, y, 0u, 0, 0});
  map.build_index();
  return map;
}

class VehicleFolderSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<qv7fixtures::ScratchDir>();
    write_game_folder(dir_->path());
  }
  static void TearDownTestSuite() { dir_.reset(); }

  VehicleFolderSuite() : map_(vehicle_flat_map(8, 8)), world_(map_) {
    qv7engine::set_install_dir(dir_->path());
    qv7engine::g_art_chain = nullptr;
    qv7engine::reset_asset_fs();
    qv7engine::reset_unit_shp_expansion();
    clear_drawing_state();
  }
  ~VehicleFolderSuite() override {
    clear_drawing_state();
    qv7engine::g_art_chain = old_chain_;
    qv7engine::reset_asset_fs();
  }

  static void clear_drawing_state() {
    qv7engine::set_color_world(nullptr);
    qv7engine::g_fx = nullptr;
    qv7engine::g_walk_rules = nullptr;
    qv7engine::g_pres_tick = 0;
    qv7engine::g_walk_stage.clear();
    qv7engine::g_map_dressing = nullptr;
    qv7engine::g_draw_unit_idx = -1;
    qv7engine::g_sink_drop_px = 0;
    qv7engine::reset_vxl_frame_sprites();
    qv7engine::reset_vehicle_draw_caches();
  }

  // A fresh bundle of `type`, its colour sets and shadows not yet made.
  static qv7engine::VehicleAssets load(const std::string& type) {
    const qv7assets::MixFile main =
        qv7assets::MixFile::open_path(dir_->path() + qv7engine::kBaseMainArchive);
    qv7fixtures::capture_log();
    qv7engine::VehicleAssets v =
        qv7engine::load_vehicle_assets(dir_->path(), main, terrain_palette(), type);
    const std::string log = qv7fixtures::captured_log();
    EXPECT_TRUE(v.ok) << log;
    return v;
  }

  // Houses 0 and 2 in colour 5, house 1 in colour 3: keys 15 and 13.
  void use_house_colours() {
    world_.set_house(0, qv7engine::HouseRec{0, 5, "", -1, true, false});
    world_.set_house(1, qv7engine::HouseRec{1, 3, "", -1, true, false});
    world_.set_house(2, qv7engine::HouseRec{1, 5, "", -1, true, false});
    qv7engine::set_color_world(&world_);
  }

  inline static std::unique_ptr<qv7fixtures::ScratchDir> dir_;
  qv7assets::MapFile map_;
  qv7engine::World world_;
  const qv7assets::TheaterChain* old_chain_ = qv7engine::g_art_chain;
};

}  // namespace qv7gamedata
