// A full frame of the showcase scene with the map side of the presentation live: the map's
// dressing with its craters and its bridge, coloured lighting with a lit structure, the
// defences' voxel turrets, the radar minimap in a corner and the folder's mouse cursor over it
// all. The picture is kept beside the showcase frame's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/assets/game_data_access.h"
#include "game/assets/unit_assets.h"
#include "game/presentation/pres_radar.h"
#include "game/presentation/presentation.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_dressed.h"
#include "tests/gamedata/showcase_frame.h"
#include "tests/gamedata/showcase_png.h"

namespace pres_map_frame_test {

using namespace qv7engine;
using qv7gamedata::kShowcaseH;
using qv7gamedata::kShowcaseW;
using qv7gamedata::RgbaImage;

const std::string kMapFrameGolden = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/pres_map_frame.png";
constexpr SbRect kMapFrameRadar{1100, 8, 168, 110};

class PresMapFrame : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7fixtures::SdlLogCapture quiet;
    qv7fixtures::capture_log();
    frame_ = std::make_unique<qv7gamedata::ShowcaseFrame>(folder());
    dressed_ = std::make_unique<qv7gamedata::ShowcaseDressed>(*frame_, folder());
    qv7fixtures::captured_log();
    EXPECT_EQ(dressed_->bridge_units_on_the_bridge(), 4) << "the traffic stands on the low bridge";
    const qv7assets::MapFile& map = frame_->assets().map;
    radar_.set_map(map, map.width, map.height);
    for (const qv7assets::MapCell& c : map.cells)
      if (c.x < map.width && c.y < map.height)
        radar_.base_[std::size_t(c.y) * std::size_t(map.width) + std::size_t(c.x)] = {
            std::uint8_t(40 + c.level * 12), std::uint8_t(70 + c.level * 8), 40, 255};
    radar_.ready_ = true;
    // The folder's own cursor, as a match loads it.
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
    cursor_.shp = load_unit_shp(main.open_nested("tarrock.mix"), "mouse");
    const qv7assets::MixFile cache = main.open_nested("cache.mix");
    cursor_.palette = qv7assets::Palette::load(cache.read(*cache.find("mousepal.pal")));
    cursor_.loaded = true;
    pres_.cursor_clock_ = [] { return std::uint32_t(0); };
  }
  void TearDown() override {
    dressed_.reset();
    frame_.reset();
  }

  // The frame, lit at the middle of the view when `lit`.
  RgbaImage draw(bool lit) {
    qv7fixtures::capture_log();
    dressed_->light_middle(lit);
    qv7fixtures::captured_log();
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
  std::unique_ptr<qv7gamedata::ShowcaseDressed> dressed_;
  // One canvas for every draw: the radar keeps its texture from frame to frame, so the renderer
  // that owns it has to outlive the radar.
  qv7test::SoftCanvas canvas_{kShowcaseW, kShowcaseH};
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
  ASSERT_TRUE(dressed_->light().active_);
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
