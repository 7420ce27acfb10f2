// The factory marks and the placement cursor drawn over the synthetic game folder's default map
// with its building tables, string table, classic font, veterancy art palette and "place"
// sprite, as a match draws them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/asset_fs.h"
#include "assets/fnt.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/theater_name.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/p5_art.h"
#include "game/interface/placement_cursor.h"
#include "game/paint/production_chrome.h"
#include "render/fnt_text.h"
#include "render/local_house.h"
#include "render/map_pals.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/place_art.h"
#include "tests/gamedata/terrain.h"
#include "tests/fixtures/log_capture.h"

namespace production_chrome_folder_test {

using namespace qv7engine;
using qv7test::Rgb;

// Compares the pixels two painters leave on a software canvas with colours worked out from the
// same palettes. The fixture loads the folder's data into its members and points the renderer's
// globals at them, so drawing belongs between SetUp and TearDown. Each test adds buildings for
// house 0, aims the camera at one cell, calls one painter and samples the canvas. Nothing else is
// painted, so a pixel that differs from the ground colour came from the painter under test.
constexpr Rgb kGround{1, 2, 3};
constexpr int kW = 640, kH = 480;

// Gives the id's position in kRoster, which also indexes buildings_.types. An unknown id gives -1,
// and callers index with the result directly, so pass only ids that kRoster holds.
int roster_index(std::string_view id) {
  for (size_t i = 0; i < kRoster.size(); ++i)
    if (kRoster[i] == id) return int(i);
  return -1;
}

class ProductionChromeFolder : public qv7gamedata::FolderSuite {
 protected:
  ProductionChromeFolder() : canvas_(kW, kH), cache_(canvas_.renderer()) {}

  void SetUp() override {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    reset_art_chain();
    reset_asset_fs();
    saved_dir_ = env_install_dir();
    set_install_dir(folder());
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + kBaseMainArchive);
    const qv7assets::MixFile language = qv7assets::MixFile::open_path(folder() + "language.mix");
    assets_.emplace(load_assets(folder(), main, {kDefaultMapArchive, kDefaultMapId, ""}));
    const qv7assets::Ini rules = load_ini_from_qv7md(folder(), "rulesmd.ini");
    const qv7assets::Ini art = load_ini_from_qv7md(folder(), "artmd.ini");
    // The loaders' log lines are captured and dropped, which keeps them apart from the exact log
    // comparison a test makes later.
    qv7fixtures::capture_log();
    buildings_ = load_building_assets(main, language, qv7assets::Rules::load(rules),
                                      qv7assets::Art::load(art));
    p5_ = load_p5_art(folder(), main);
    qv7fixtures::captured_log();
    // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so the
    // globals are cleared either way.
    ASSERT_TRUE(p5_.palette_ok);
    const qv7assets::MixFile cache = main.open_nested("cache.mix");
    font_ = qv7assets::Font::load(cache.read(*cache.find("12metfnt.fnt")));

    fs_ = qv7assets::AssetFS(folder(), *qv7assets::theater_chain("TEMPERATE"));
    fx_.fs_ = &fs_;
    fx_.palette_ = &buildings_.unit_palette;
    // From here the globals point into this fixture. TearDown must null them before the members
    // are destroyed, or later drawing would follow dangling pointers.
    g_fx = &fx_;
    g_game_font = &font_;
    g_p5_art = &p5_;
    g_map_pals = {nullptr, nullptr, &buildings_.unit_palette};
    g_local_house = 0;
    g_pres_tick = 0;
    reset_place_grid();
    reset_primary_label();
    // Built from the loaded map, so this has to follow load_assets. The type table goes in next,
    // before add() places a building by its type index.
    world_.emplace(assets_->map);
    world_->refresh_building_types(buildings_.types);
  }
  void TearDown() override {
    g_fx = nullptr;
    g_game_font = nullptr;
    g_p5_art = nullptr;
    g_map_pals = {};
    g_local_house = 0;
    reset_place_grid();
    reset_primary_label();
    set_install_dir(saved_dir_);
    reset_art_chain();
    reset_asset_fs();
  }

  // Takes footprint and strength from the type's own entry and returns the new building's index,
  // which tests use with buildings_ and set_rally.
  int add(std::string_view id, int x, int y, int owner) {
    const int type = roster_index(id);
    const BuildingTypeDef& t = buildings_.types[size_t(type)];
    return world_->add_building(type, x, y, t.foundation_w, t.foundation_h, owner, t.strength, 0, 0,
                                true, 0, false);
  }
  // The camera that puts cell (x, y)'s box corner at (320, 200).
  Camera camera_on(int x, int y) const {
    // Subtracting the cell's position cancels it once the camera is added back: a cell projected
    // to (900, 500) gives (-580, -300), and 900 - 580 = 320. The level is part of the projection,
    // so raised cells land there too.
    const ScreenPos p = cell_to_screen(x, y, chrome_cell_level(*assets_, x, y), 60, 30, 15);
    return {320 - p.first, 200 - p.second};
  }
  Rgb p5(uint8_t index) const {
    const auto& c = p5_.palette[index];
    return {c.r, c.g, c.b};
  }
  Rgb middle_of(int x, int y, Camera cam) const {
    const ScreenPos p = cell_to_screen(x, y, chrome_cell_level(*assets_, x, y), 60, 30, 15);
    // With camera_on for the same cell, this samples (350, 214).
    return canvas_.at(p.first + cam.x + 30, p.second + cam.y + 14);
  }

  // Declared before cache_, which is constructed from this canvas's renderer and destroyed ahead
  // of it.
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  std::optional<Assets> assets_;
  BuildingAssets buildings_;
  P5Art p5_;
  qv7assets::Font font_;
  qv7assets::AssetFS fs_;
  PresFx fx_;
  std::optional<World> world_;
  std::string saved_dir_;
};

TEST_F(ProductionChromeFolder, SelectedBarracksShowsItsLabelAndRallyLine) {
  const int start_x = qv7gamedata::kStarts[0].x, start_y = qv7gamedata::kStarts[0].y;
  add("GACNST", start_x, start_y, 0);
  const int pile = add("GAPILE", start_x + 4, start_y, 0);
  world_->buildings_[size_t(pile)].primary = true;
  world_->set_rally(pile, start_x + 8, start_y + 3);
  const Camera cam = camera_on(start_x + 4, start_y);
  PainterInput in;
  in.selected_building = pile;
  draw_production_chrome(canvas_.renderer(), *world_, in, *assets_, cam, kW, &cache_);

  const auto e = world_->house_palette(buildings_.unit_palette, 0)[16];
  const Rgb house{e.r, e.g, e.b};
  // The folder's label text is "Primary", measured in the folder's classic font.
  int text_w = 0;
  // A character without a width counts as half the font's height, 6 in a font 12 high.
  for (char c : std::string("Primary")) text_w += font_.width(c) > 0 ? font_.width(c) : font_.height() / 2;
  const Building& b = world_->buildings()[size_t(pile)];
  const ScreenPos v =
      cell_top_vertex(b.cell_x, b.cell_y, chrome_cell_level(*assets_, b.cell_x, b.cell_y));
  // The label is centred on the foundation: a 3 by 2 footprint puts its middle 5 * 15 / 2 = 37
  // pixels below the top vertex, rounded down.
  const int ax = v.first + cam.x - text_w / 2, ay = v.second + (b.width + b.height) * 15 / 2 + cam.y;
  const SDL_Rect box{ax - 4, ay - font_.height() / 2 - 2, text_w + 8, font_.height() + 4};
  // Black and house pixels together must fill the box, so no ground shows through and no third
  // colour appears.
  EXPECT_EQ(canvas_.count(box, Rgb{0, 0, 0}) + canvas_.count(box, house), box.w * box.h);
  EXPECT_EQ(canvas_.at(box.x, box.y), house);
  EXPECT_EQ(canvas_.at(box.x + box.w - 1, box.y + box.h - 1), house);
  EXPECT_GT(canvas_.count({box.x + 1, box.y + 1, box.w - 2, box.h - 2}, house), 0);  // glyphs

  // The dashed line in the house colour, with its shadow, ends at the rally cell's middle.
  const RallyEnds ends = rally_line_ends(b, *assets_, cam);
  // The label's own house pixels are subtracted, so more than 20 must lie outside the box, which
  // only the line can supply.
  EXPECT_GT(canvas_.count({0, 0, kW, kH}, house), canvas_.count(box, house) + 20);
  // Searches 17 by 7 pixels around the end point, since a gap between dashes may fall exactly on
  // it.
  int near_end = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -8; dx <= 8; ++dx) near_end += canvas_.at(ends.x1 + dx, ends.y1 + dy) == house;
  EXPECT_GT(near_end, 0);
}

TEST_F(ProductionChromeFolder, PlacementCursorShowsThePlaceSpriteFrames) {
  const int start_x = qv7gamedata::kStarts[0].x, start_y = qv7gamedata::kStarts[0].y;
  add("GACNST", start_x, start_y, 0);
  const int powr = roster_index("GAPOWR");
  const BuildingTypeDef& t = buildings_.types[size_t(powr)];
  PainterInput in;
  in.placing_type = powr;
  in.cursor_cell = {start_x + 4, start_y};
  const Camera cam = camera_on(in.cursor_cell.x, in.cursor_cell.y);
  // Capture starts just before the draw and the whole text is compared, so the sprite must be
  // reported once and nothing else logged.
  qv7fixtures::capture_log();
  draw_placement_cursor(canvas_.renderer(), cache_, *world_, buildings_, in, *assets_, cam, kW, kH);
  EXPECT_EQ(qv7fixtures::captured_log(),
            "[place] PLACE.SHP " + std::to_string(qv7gamedata::kPlaceFrames) + " frames\n");
  // Next to the yard on clear ground: every cell free, frame 0 in the veterancy art palette.
  const Rgb free_colour = p5(qv7gamedata::shade(qv7gamedata::kGrass, 12));
  for (const Cellxy& c : foundation_cells(in.cursor_cell.x, in.cursor_cell.y, t.foundation_w, t.foundation_h))
    EXPECT_EQ(middle_of(c.x, c.y, cam), free_colour) << c.x << "," << c.y;

  // Blocked on a slope of the map's stair: the slope's own frame.
  const qv7assets::MapCell* slope = nullptr;
  // There is no break, so the last matching cell in map order is used.
  for (const qv7assets::MapCell& c : assets_->map.cells)
    if (c.tile >= qv7gamedata::kTileRampFirst && c.tile < qv7gamedata::kTileRampFirst + 4) slope = &c;
  ASSERT_NE(slope, nullptr);
  const int ramp = place_cell_ramp(*assets_, slope->x, slope->y);
  // Ramps count from 1: the first ramp tile gives 1 and the fourth gives 4.
  EXPECT_EQ(ramp, int(slope->tile - qv7gamedata::kTileRampFirst) + 1);
  in.cursor_cell = {slope->x, slope->y};
  const Camera cam2 = camera_on(slope->x, slope->y);
  // Wiped so that the free cursor drawn above can't satisfy the next sample.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  PlacementCheck blocked;
  // One entry per foundation cell, all false, so every cell is refused whatever the world would
  // allow.
  blocked.cells.assign(size_t(t.foundation_w * t.foundation_h), false);
  draw_placement_cursor(canvas_.renderer(), cache_, *world_, buildings_, in, *assets_, cam2, kW, kH, blocked);
  // Ramps 1 to 4 expect shades 7 to 10 of red, so a cursor that ignored the slope would give a
  // different shade.
  EXPECT_EQ(middle_of(slope->x, slope->y, cam2), p5(qv7gamedata::shade(qv7gamedata::kRed, 4 + 2 + ramp)));
}

}  // namespace production_chrome_folder_test
