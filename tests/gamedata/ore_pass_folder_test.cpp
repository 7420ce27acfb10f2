// The ore pass over the synthetic game folder's default map, with the ore art of its theater.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/mix.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/ore_art.h"
#include "game/paint/ore_pass.h"
#include "render/local_house.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "render/terrain_index.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"

namespace ore_pass_folder_test {

using namespace qv7engine;

// Each test gets its own assets, ore art and World, built from the folder's default map. Global
// pointers are aimed into these members, so the shared state is reset both before and after a
// test.
class OrePassFolder : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    reset_art_chain();
    reset_asset_fs();
    reset_map_index();
    g_local_house = 0;
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + kBaseMainArchive);
    {
      // The capture ends with this block, so it swallows only the log lines of load_assets.
      qv7fixtures::SdlLogCapture quiet;
      assets_ = std::make_unique<Assets>(
          load_assets(folder(), main, {kDefaultMapArchive, kDefaultMapId, ""}));
    }
    // The chain belongs to assets_, so this pointer is good only as long as assets_ lives.
    g_art_chain = assets_->chain;
    qv7fixtures::capture_log();
    art_ = load_ore_art(main);
    qv7fixtures::captured_log();
    world_ = std::make_unique<World>(assets_->map);
  }
  void TearDown() override {
    // gtest destroys the fixture's members after TearDown, so the globals are cleared while what
    // they point at still exists.
    g_pres_assets = nullptr;
    g_map_dressing = nullptr;
    reset_map_index();
    reset_art_chain();
    reset_asset_fs();
  }
  const OreField& ore() const { return world_->ore_; }

  std::unique_ptr<Assets> assets_;
  OreArt art_;
  std::unique_ptr<World> world_;
};

TEST_F(OrePassFolder, EveryOreAndGemCellOfTheDefaultMapIsDrawnWithItsFrame) {
  ASSERT_TRUE(art_.any_ok);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(terrain_screen_bounds(assets_->map, x0, y0, x1, y1));
  // With this camera the map's left edge lands on column 0 and its top on row 60, which leaves 60
  // spare columns on the right and 60 spare rows both above and below.
  const int w = x1 - x0 + 60, h = y1 - y0 + 120;
  const Camera cam{-x0, -y0 + 60};
  qv7test::SoftCanvas canvas(w, h);
  TextureCache cache(canvas.renderer());
  const qv7assets::Palette& pal = art_.pal;
  OrePass pass{canvas.renderer(), &cache, &ore(), world_.get(), &art_, &pal, cam, w, h};

  // What the pass should upload: one key per (kind, variant, frame) met on the map.
  std::vector<std::string> keys;
  int ore_cells = 0, gem_cells = 0;
  for (const qv7assets::MapCell& c : assets_->map.cells) {
    if (!ore().has_ore(c.x, c.y)) continue;
    const bool gem = ore().kind_at(c.x, c.y) == kOreGems;
    (gem ? gem_cells : ore_cells)++;
    int v = ore_variant(ore(), c.x, c.y);
    const auto& ok = gem ? art_.gem_ok : art_.tib_ok;
    // A variant whose art did not load is expected to be drawn as variant 0, so the key must name
    // 0 too.
    if (!ok[size_t(v)]) v = 0;
    const auto& shp = (gem ? art_.gem : art_.tib)[size_t(v)];
    keys.push_back(ore_tex_key(gem, v, ore_body_frame(shp.frame_count(), ore().density_at(c.x, c.y))));
  }
  ASSERT_GT(ore_cells, 0);
  ASSERT_GT(gem_cells, 0);
  for_each_visible_cell(assets_->map, cam, w, h, kOrePassMargin, pass);
  // The cache was empty before the pass, so a key found now was put there by drawing. Cells that
  // share a variant and frame repeat a key, which does no harm.
  for (const std::string& k : keys) EXPECT_NE(cache.peek(k), nullptr) << k;

  // One cell drawn alone: its frame's pixels land as the ore palette gives them.
  for (bool want_gem : {false, true}) {
    for (const qv7assets::MapCell& c : assets_->map.cells) {
      if (!ore().has_ore(c.x, c.y) || (ore().kind_at(c.x, c.y) == kOreGems) != want_gem) continue;
      // The whole-map pass left its pixels here; a plain background lets the checks below see this
      // one cell alone.
      canvas.clear(1, 2, 3);
      pass(c, 0, 0);
      const int v = ore_variant(ore(), c.x, c.y);
      const auto& shp = (want_gem ? art_.gem : art_.tib)[size_t(v)];
      const int f = ore_body_frame(shp.frame_count(), ore().density_at(c.x, c.y));
      const qv7assets::ShpFrame& fr = shp.frames()[size_t(f)];
      const std::vector<uint8_t> px = shp.decode_indexed(f);
      const ScreenPos ctr =
          overlay_draw_center(c.x, c.y, c.level, overlay_y_offset(true, false, -1, false, 0));
      // The whole sprite is centred on the cell and the frame sits at its own offset inside it:
      // for a sprite 60 wide with fr.x 8, the frame starts 22 pixels left of the centre.
      const int dx = cam.x + ctr.first + fr.x - shp.width() / 2;
      const int dy = cam.y + ctr.second + fr.y - shp.height() / 2;
      int checked = 0;
      for (int y = 0; y < fr.height; ++y)
        for (int x = 0; x < fr.width; ++x) {
          const uint8_t i = px[size_t(y * fr.width + x)];
          // Index 0 is the transparent one, so the canvas keeps its background there.
          if (i == 0) continue;
          EXPECT_EQ(canvas.at(dx + x, dy + y), qv7test::Rgb({pal[i].r, pal[i].g, pal[i].b}));
          ++checked;
        }
      EXPECT_GT(checked, 0);
      EXPECT_EQ(canvas.at(dx - 1, dy - 1), qv7test::Rgb({1, 2, 3}));
      // One cell of each kind is enough.
      break;
    }
  }
}

TEST_F(OrePassFolder, WithTheMapDressingTheVariantsComeFromTheSlopesAndTheCellHash) {
  static PresMap dressing;
  g_map_dressing = &dressing;
  g_pres_assets = assets_.get();
  int cells = 0, sloped = 0;
  for (const qv7assets::MapCell& c : assets_->map.cells) {
    if (!ore().has_ore(c.x, c.y)) continue;
    ++cells;
    const unsigned product = static_cast<unsigned>(c.x) * static_cast<unsigned>(c.y);
    // The product is taken unsigned because signed overflow is undefined, and the mask keeps it
    // non-negative, so the remainder is 0 to 11. Cell (10, 7) gives 70 and hash 10.
    const int hash = int(product & 0x7FFFFFFF) % 12;
    int ramp = 0;
    if (const qv7assets::TmpFile* tmp = assets_->theater.tmp_for_tile(c.tile))
      if (c.sub_tile < tmp->cell_count())
        if (const qv7assets::TmpImageHeader* hd = tmp->image_header(c.sub_tile)) ramp = hd->ramp_type;
    const bool slope = ramp >= 1 && ramp <= 4 && ore().kind_at(c.x, c.y) != kOreGems;
    sloped += slope;
    // Ramps 1 to 4 give the pairs 12/13 to 18/19, the product's lowest bit picking within the
    // pair: cell (10, 7) on ramp 2 expects 14. Gems and other ramps use the hash.
    EXPECT_EQ(ore_variant(ore(), c.x, c.y), slope ? 2 * (ramp + 5) + int(product & 1) : hash)
        << c.x << "," << c.y;
  }
  EXPECT_GT(cells, 0);
  RecordProperty("sloped_ore_cells", sloped);
}

}  // namespace ore_pass_folder_test
