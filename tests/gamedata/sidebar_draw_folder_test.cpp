// The sidebar of the synthetic game folder's building art drawn on a 1280 by 720 canvas: the
// chrome of either side in its own palette, the power bar and a cameo of the strip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/paths.h"
#include "app/texture_cache.h"
#include "assets/art.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "game/paint/sidebar_draw.h"
#include "game/paint/sidebar_parts.h"
#include "render/hud_font.h"
#include "render/local_house.h"
#include "render/sidebar_layout.h"
#include "render/sidebar_mix.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace sidebar_draw_folder_test {

using namespace qv7engine;
using qv7test::Rgb;

int roster_index(std::string_view id) {
  for (size_t i = 0; i < kRoster.size(); ++i)
    if (kRoster[i] == id) return int(i);
  return -1;
}

Rgb colour(const qv7assets::Palette& p, int index) {
  const auto& c = p[size_t(index)];
  return {c.r, c.g, c.b};
}

struct Pixel {
  int x = -1, y = -1;  // on the canvas
  int index = 0;
};

// The first drawn pixel of frame 0 placed with its canvas at (x0, y0) that `keep` accepts.
template <class Keep>
Pixel first_pixel(const qv7assets::ShpFile& shp, int frame, int x0, int y0, Keep keep) {
  const qv7assets::ShpFrame& f = shp.frame_info(frame);
  const std::vector<uint8_t> px = shp.decode_indexed(frame);
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const int i = px[size_t(y * f.width + x)];
      const Pixel p{x0 + f.x + x, y0 + f.y + y, i};
      if (i && keep(p)) return p;
    }
  return {};
}

bool inside(const SbRect& r, const Pixel& p) { return r.contains(p.x, p.y); }

class SidebarDrawFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    g_sidebar_mix = kSidebarMix1;
    g_local_house = 0;
    set_sidebar_style(0);
    hud_font_reset();
    qv7gamedata::write_game_folder(dir_.path());
  }
  void TearDown() override {
    g_sidebar_mix = kSidebarMix1;
    set_sidebar_style(0);
    hud_font_reset();
  }

  BuildingAssets load() {
    const std::string& dir = dir_.path();
    set_install_dir(dir);
    const qv7assets::Ini rules = load_ini_from_qv7md(dir, "rulesmd.ini");
    const qv7assets::Ini art = load_ini_from_qv7md(dir, "artmd.ini");
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + "qv7.mix");
    const qv7assets::MixFile language = qv7assets::MixFile::open_path(dir + "language.mix");
    qv7fixtures::capture_log();
    BuildingAssets a = load_building_assets(main, language, qv7assets::Rules::load(rules),
                                            qv7assets::Art::load(art));
    qv7fixtures::captured_log();
    return a;
  }

  qv7fixtures::ScratchDir dir_;
};

TEST_F(SidebarDrawFolder, EitherSidesChromeDrawnInItsPalette) {
  for (const int style : {0, 1}) {
    SCOPED_TRACE(style);
    g_sidebar_mix = style ? kSidebarMix2 : kSidebarMix1;
    set_sidebar_style(style);
    hud_font_reset();
    const BuildingAssets a = load();
    ASSERT_TRUE(a.sidebar_ok);
    qv7assets::MapFile map;
    World world(map);
    world.refresh_building_types(a.types);
    const int yard = roster_index("GACNST");
    const int plant = roster_index("GAPOWR");
    ASSERT_GE(yard, 0);
    ASSERT_GE(plant, 0);
    world.add_building(yard, 1, 1, 1, 1, 0, 100, 0, 0, true, 0, false);

    qv7test::SoftCanvas canvas(1280, 720);
    TextureCache cache(canvas.renderer());
    const SidebarLayout l = SidebarLayout::compute(1280, 720, {plant}, 0);
    ProductionState queue;
    draw_sidebar(canvas.renderer(), cache, a, l, queue, world, 2500, 0, 0, nullptr, false, 0);
    const qv7assets::Palette& pal = a.sidebar_palette;

    // The top piece where no button covers it.
    const Pixel top = first_pixel(a.sb_top, 0, l.top.x, l.top.y, [&](const Pixel& p) {
      return !inside(l.options, p) && !inside(l.diplomacy, p);
    });
    ASSERT_GE(top.x, 0);
    EXPECT_EQ(canvas.at(top.x, top.y), colour(pal, top.index));
    // The credits bar left of the number.
    const Pixel bar = first_pixel(a.sb_credits, 0, l.credits.x, l.credits.y,
                                  [&](const Pixel& p) { return p.x < l.credits.x + 50; });
    ASSERT_GE(bar.x, 0);
    EXPECT_EQ(canvas.at(bar.x, bar.y), colour(pal, bar.index));
    // The strip's chrome in its last row, right of the cameos.
    const int row_y = l.strip_top + 50 * (l.rows - 1);
    const Pixel side2 = first_pixel(a.sb_side2, 0, l.panel.x, row_y,
                                    [&](const Pixel& p) { return p.x >= 1278; });
    ASSERT_GE(side2.x, 0);
    EXPECT_EQ(canvas.at(side2.x, side2.y), colour(pal, side2.index));
    // The bottom segment of the power bar in the frame the house's totals give it.
    const PowerTotals power = power_totals(world.buildings(), a.types, 0);
    const int frame = power_bar_frames(l.power_segments, power.output, power.drain, 0)[0];
    ASSERT_LT(frame, a.sb_power.frame_count());
    // The folder's segments are 8 rows high, so the next one up covers all but the lowest 3.
    const int seg_y = l.power.y + l.power.h - 3;
    const Pixel pp = first_pixel(a.sb_power, frame, l.power.x, seg_y,
                                 [&](const Pixel& p) { return p.y >= seg_y + 5; });
    ASSERT_GE(pp.x, 0);
    EXPECT_EQ(canvas.at(pp.x, pp.y), colour(pal, pp.index));

    // The plant's cameo in the first slot, plain when it can start and darkened otherwise.
    ASSERT_EQ(l.slots.size(), 1u);
    ASSERT_TRUE(a.art[size_t(plant)].has_cameo);
    const SbRect& s = l.slots[0].rect;
    const Pixel cam = first_pixel(a.art[size_t(plant)].cameo_shp, 0, s.x, s.y,
                                  [](const Pixel&) { return true; });
    ASSERT_GE(cam.x, 0);
    const Rgb plain = colour(a.cameo_palette, cam.index);
    const bool ok = can_start(queue, plant, a.types, world.buildings(), 0, a.prereq_groups,
                              conyard_alive(world, a, 0));
    EXPECT_TRUE(conyard_alive(world, a, 0));
    if (ok) {
      EXPECT_EQ(canvas.at(cam.x, cam.y), plain);
    } else {
      EXPECT_NE(canvas.at(cam.x, cam.y), plain);
    }
    // Nothing left of the column.
    EXPECT_EQ(canvas.count({0, 0, 1112, 4}, {0, 0, 0}), 1112 * 4);
  }
}

}  // namespace sidebar_draw_folder_test
