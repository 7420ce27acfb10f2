// The default map's ground drawn from the written game folder, as a match draws it, compared
// pixel for pixel with a plain painting of every cell's images in depth order.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "assets/mix.h"
#include "assets/tmp.h"
#include "game/assets/map_bundle.h"
#include "render/iso_renderer.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/terrain.h"

namespace terrain_draw_folder_test {

using namespace qv7engine;
using qv7test::Rgb;

constexpr int kViewW = 1280, kViewH = 720;
constexpr Rgb kBackground{255, 0, 255};

class TerrainDrawFolder : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    reset_terrain_caches();
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + kBaseMainArchive);
    qv7fixtures::SdlLogCapture quiet;
    assets_ = std::make_unique<Assets>(
        load_assets(folder(), main, {kDefaultMapArchive, kDefaultMapId, ""}));
  }
  void TearDown() override { reset_terrain_caches(); }

  // Paints every cell's tile and extra image, back to front, onto a view-sized picture;
  // `from_extra` marks the pixels an extra image left.
  std::vector<Rgb> reference(Camera cam, std::vector<bool>& from_extra) {
    const auto& cells = assets_->map.cells;
    std::vector<uint32_t> order(cells.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const auto& p = cells[a];
      const auto& q = cells[b];
      if (p.x + p.y != q.x + q.y) return p.x + p.y < q.x + q.y;
      return p.level != q.level ? p.level < q.level : p.x < q.x;
    });
    std::vector<Rgb> out(size_t{kViewW} * kViewH, kBackground);
    from_extra.assign(out.size(), false);
    auto paint = [&](const qv7assets::TmpImage& img, int ox, int oy, bool extra) {
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          const uint8_t ix = img.pixels[size_t(y * img.width + x)];
          const int px = ox + x, py = oy + y;
          if (ix == 0 || px < 0 || py < 0 || px >= kViewW || py >= kViewH) continue;
          const auto& c = assets_->iso_palette[ix];
          out[size_t(py * kViewW + px)] = {c.r, c.g, c.b};
          from_extra[size_t(py * kViewW + px)] = extra;
        }
    };
    for (uint32_t r : order) {
      const auto& c = cells[r];
      const qv7assets::TmpFile* tmp = assets_->theater.tmp_for_tile(c.tile);
      EXPECT_NE(tmp, nullptr);
      if (tmp == nullptr) continue;
      const int sx = (c.x - c.y) * 30 + cam.x, sy = (c.x + c.y - c.level) * 15 + cam.y;
      paint(tmp->decode(c.sub_tile), sx, sy, false);
      if (tmp->has_extra(c.sub_tile))
        paint(tmp->decode_extra(c.sub_tile), sx + tmp->extra_x(c.sub_tile) - tmp->tile_x(c.sub_tile),
              sy + tmp->extra_y(c.sub_tile) - tmp->tile_y(c.sub_tile), true);
    }
    return out;
  }

  // Draws the ground and counts the pixels that differ from the reference.
  void check_view(Camera cam, int& drawn, int& faces, bool filled) {
    qv7test::SoftCanvas canvas(kViewW, kViewH);
    TextureCache cache(canvas.renderer());
    canvas.clear(kBackground.r, kBackground.g, kBackground.b);
    qv7fixtures::capture_log();
    drawn = draw_terrain(canvas.renderer(), cache, assets_->map, assets_->theater, assets_->iso_palette, cam,
                         kViewW, kViewH, nullptr, 0);
    EXPECT_EQ(qv7fixtures::captured_log(), "");
    EXPECT_EQ(terrain_fallback_cells(), 0);
    std::vector<bool> from_extra;
    const std::vector<Rgb> want = reference(cam, from_extra);
    int wrong = 0;
    faces = 0;
    for (int y = 0; y < kViewH; ++y)
      for (int x = 0; x < kViewW; ++x) {
        wrong += !(canvas.at(x, y) == want[size_t(y * kViewW + x)]);
        faces += from_extra[size_t(y * kViewW + x)];
      }
    EXPECT_EQ(wrong, 0) << "camera " << cam.x << "," << cam.y;
    if (filled) {
      EXPECT_EQ(canvas.count({0, 0, kViewW, kViewH}, kBackground), 0);
    }
  }

  std::unique_ptr<Assets> assets_;
};

TEST_F(TerrainDrawFolder, CentredOnTheRiver) {
  const Camera cam = centered_camera(assets_->map, kViewW, kViewH);
  int drawn = 0, faces = 0;
  check_view(cam, drawn, faces, true);  // the map's ground fills the view
  // Roughly the view's area in cells, with the rows cut by its edges.
  EXPECT_GT(drawn, kViewW * kViewH / (60 * 30) * 2);
  EXPECT_LT(drawn, (kViewW / 60 + 2) * (kViewH / 15 + 3));

  // A river cell near the middle shows its template's water.
  const qv7assets::TmpFile* water = assets_->theater.tmp_for_tile(qv7gamedata::kTileWater);
  ASSERT_NE(water, nullptr);
  const auto& ix = water->decode(0).pixels[size_t(15 * 60 + 30)];
  const auto& c = assets_->iso_palette[ix];
  qv7test::SoftCanvas canvas(kViewW, kViewH);
  TextureCache cache(canvas.renderer());
  draw_terrain(canvas.renderer(), cache, assets_->map, assets_->theater, assets_->iso_palette, cam, kViewW,
               kViewH, nullptr, 0);
  EXPECT_EQ(canvas.at((66 - 62) * 30 + cam.x + 30, (66 + 62) * 15 + cam.y + 15), (Rgb{c.r, c.g, c.b}));
}

TEST_F(TerrainDrawFolder, OverTheCliffsAndTheStair) {
  // The cliff cell (95, 46) in the middle of the view, the plateau and the map's edge to its
  // right.
  const Camera cam{kViewW / 2 - 49 * 30, kViewH / 2 - 141 * 15};
  int drawn = 0, faces = 0;
  check_view(cam, drawn, faces, false);
  EXPECT_GT(drawn, 0);
  EXPECT_GT(faces, 60 * 30);  // several cliff faces show
}

}  // namespace terrain_draw_folder_test
