// A full frame of the showcase scene with the map side of the presentation live: the map's
// dressing with its craters and its bridge, coloured lighting with a lit structure, the
// defences' voxel turrets, the radar minimap in a corner and the folder's mouse cursor over it
// all. The picture is kept beside the showcase frame's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/bridges.h"
#include "game/game_data_access.h"
#include "game/light_sources.h"
#include "game/pres_radar.h"
#include "game/presentation.h"
#include "game/unit_assets.h"
#include "game/unit_resolve.h"
#include "render/map_pals.h"
#include "render/pres_state.h"
#include "render/pres_turrets.h"
#include "render/pres_view.h"
#include "render/terrain_palettes.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_frame.h"
#include "tests/gamedata/showcase_png.h"

namespace pres_map_frame_test {

using namespace qv7engine;
using qv7gamedata::kShowcaseH;
using qv7gamedata::kShowcaseW;
using qv7gamedata::RgbaImage;

const std::string kMapFrameGolden = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/pres_map_frame.png";
constexpr SbRect kMapFrameRadar{1100, 8, 168, 110};

struct MapFrameUnit {
  const char* type;
  int x, y, owner, facing;
};
// Traffic on the low bridge, whose planks run along x on rows 63 to 65: a tank and a soldier of
// each bank, clear of the cell under the cursor (65, 64).
constexpr MapFrameUnit kMapFrameBridgeUnits[] = {
    {"MTNK", 63, 64, 0, 16384}, {"E1", 64, 63, 0, 16384}, {"HTNK", 66, 65, 1, 49152}, {"E2", 63, 65, 1, 49152}};

class PresMapFrame : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7fixtures::SdlLogCapture quiet;
    ::testing::internal::CaptureStderr();
    frame_ = std::make_unique<qv7gamedata::ShowcaseFrame>(folder());
    rules_ = load_ini_from_qv7md(folder(), "rulesmd.ini");
    art_ = load_ini_from_qv7md(folder(), "artmd.ini");
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
    const qv7assets::MapFile& map = frame_->assets().map;
    put_units_on_the_bridge();
    dressing_.load(main, map.ini, rules_, art_, map);
    turrets_.load(main, folder(), rules_, frame_->buildings(), frame_->buildings().unit_palette);
    for (int i = 0; i < 6; ++i) dressing_.add_smudge(i % 2 == 0, 10 + i * 2, 12 + i);
    light_.load(qv7assets::Ini::parse("[Lighting]\nAmbient=0.8\nRed=1.2\nGreen=1\nBlue=0.9\nLevel=0.03\n"),
                frame_->assets().iso_palette);
    ::testing::internal::GetCapturedStderr();
    g_map_dressing = &dressing_;
    g_light = &light_;
    g_turrets = &turrets_;
    const qv7assets::Palette& iso = frame_->assets().iso_palette;
    g_map_pals = {&iso, &iso, &frame_->buildings().unit_palette};
    set_terrain_level_palettes(&light_.level_palettes_);
    radar_.set_map(map, map.width, map.height);
    for (const qv7assets::MapCell& c : map.cells)
      if (c.x < map.width && c.y < map.height)
        radar_.base_[std::size_t(c.y) * std::size_t(map.width) + std::size_t(c.x)] = {
            std::uint8_t(40 + c.level * 12), std::uint8_t(70 + c.level * 8), 40, 255};
    radar_.ready_ = true;
    // The folder's own cursor, as a match loads it.
    cursor_.shp = load_unit_shp(main.open_nested("tarrock.mix"), "mouse");
    const qv7assets::MixFile cache = main.open_nested("cache.mix");
    cursor_.palette = qv7assets::Palette::load(cache.read(*cache.find("mousepal.pal")));
    cursor_.loaded = true;
    pres_.cursor_clock_ = [] { return std::uint32_t(0); };
  }
  void TearDown() override {
    set_terrain_level_palettes(nullptr);
    g_map_pals = {};
    g_turrets = nullptr;
    g_light = nullptr;
    g_map_dressing = nullptr;
    frame_.reset();
  }

  void put_units_on_the_bridge() {
    const qv7assets::Rules rules = qv7assets::Rules::load(rules_);
    World& w = frame_->world();
    for (const MapFrameUnit& p : kMapFrameBridgeUnits) {
      EXPECT_TRUE(is_low_bridge_overlay(frame_->assets().map.overlay_at(p.x, p.y))) << p.x << "," << p.y;
      UnitCombat c = resolve_combat_unit(rules, p.type).combat;
      c.rot = rules.rot(p.type);
      Unit& u = w.add_combat_unit(p.x, p.y, p.owner, c);
      u.facing = u.turret_facing = p.facing;
      frame_->input().selected.push_back(0);
      frame_->input().team.push_back(0);
    }
  }

  // The lit frame, with one light source standing at the middle of the view when `lit`: the
  // camera puts cell (65, 64) under the view's centre.
  RgbaImage draw(bool lit) {
    std::vector<PresLight::Src> srcs;
    if (lit) srcs.push_back({65 * 256 + 128, 64 * 256 + 128, 1800, 900, 1200, 900, 500});
    if (light_.set_sources(std::move(srcs)) && lit) {
      ::testing::internal::CaptureStderr();
      light_.rebuild(frame_->assets().map);
      light_.build_order(frame_->assets().map);
      ::testing::internal::GetCapturedStderr();
    }
    qv7test::SoftCanvas& canvas = canvas_;
    canvas.clear(0, 0, 0);
    TextureCache cache(canvas.renderer());
    frame_->render(canvas.renderer(), cache, kShowcaseW, kShowcaseH);
    const Camera cam = frame_->camera(kShowcaseW, kShowcaseH);
    radar_.cam_x_ = cam.x;
    radar_.cam_y_ = cam.y;
    radar_.view_w_ = kShowcaseW;
    radar_.view_h_ = kShowcaseH;
    radar_.frames_ = 0;
    radar_.draw(canvas.renderer(), kMapFrameRadar, frame_->world(), frame_->buildings());
    pres_.camera_x_ = cam.x;
    pres_.camera_y_ = cam.y;
    pres_.draw_cursor(canvas.renderer(), cache, cursor_, frame_->world(), frame_->input(), 640, 360, false,
                      kShowcaseW, kShowcaseW, kShowcaseH, 4);
    return qv7gamedata::read_frame(canvas.renderer(), kShowcaseW, kShowcaseH);
  }

  std::unique_ptr<qv7gamedata::ShowcaseFrame> frame_;
  // One canvas for every draw: the radar keeps its texture from frame to frame, so the renderer
  // that owns it has to outlive the radar.
  qv7test::SoftCanvas canvas_{kShowcaseW, kShowcaseH};
  qv7assets::Ini rules_, art_;
  PresMap dressing_;
  PresLight light_;
  PresTurrets turrets_;
  PresRadar radar_;
  ModeCursor cursor_;
  Presentation pres_;
};

int map_frame_differing(const RgbaImage& a, const RgbaImage& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
  return n;
}

TEST_F(PresMapFrame, LightingRadarAndCursorShow) {
  ASSERT_TRUE(light_.active_);
  const RgbaImage ambient = draw(false);
  const RgbaImage lit = draw(true);
  EXPECT_GT(map_frame_differing(ambient, lit), 1000) << "the light source brightens the middle";
  EXPECT_EQ(draw(true), lit) << "the same frame twice";
  EXPECT_TRUE(radar_.drawn_);
  EXPECT_EQ(pres_.cursor_id_, 18);
}

// With QV7_UPDATE_GOLDEN=1 the frame is written as the kept picture instead of compared with it.
TEST_F(PresMapFrame, MatchesTheKeptPicture) {
  const RgbaImage img = draw(true);
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(kMapFrameGolden).parent_path());
    qv7gamedata::write_png(kMapFrameGolden, img);
    GTEST_SKIP() << "wrote the kept picture " << kMapFrameGolden << ": look at it before committing it";
  }
  const RgbaImage golden = qv7gamedata::read_png(kMapFrameGolden);
  ASSERT_GT(golden.w, 0) << "no kept picture at " << kMapFrameGolden;
  EXPECT_EQ(map_frame_differing(img, golden), 0);
}

}  // namespace pres_map_frame_test
