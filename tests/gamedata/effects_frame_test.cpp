// The showcase frame with every layer of the presentation live over it: animations of each
// way of playing, beams of each kind, particle systems of each behaviour, debris, a line trail,
// a projectile drawn by its weapon's art and the defences' voxel turrets. The picture is kept beside the showcase frame's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "render/pres_turrets.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_frame.h"
#include "tests/gamedata/showcase_live.h"
#include "tests/gamedata/showcase_png.h"

namespace effects_frame_test {

using namespace qv7engine;
using qv7gamedata::kShowcaseH;
using qv7gamedata::kShowcaseW;
using qv7gamedata::RgbaImage;

const std::string kEffectsGolden = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/effects_frame.png";

class EffectsFrame : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7fixtures::SdlLogCapture quiet;
    qv7fixtures::capture_log();
    frame_ = std::make_unique<qv7gamedata::ShowcaseFrame>(folder());
    live_ = std::make_unique<qv7gamedata::ShowcaseLive>(*frame_, folder());
    qv7fixtures::captured_log();
  }
  void TearDown() override {
    live_.reset();
    frame_.reset();
  }

  RgbaImage draw() {
    qv7test::SoftCanvas canvas(kShowcaseW, kShowcaseH);
    canvas.clear(0, 0, 0);
    TextureCache cache(canvas.renderer());
    frame_->render(canvas.renderer(), cache, kShowcaseW, kShowcaseH);
    return qv7gamedata::read_frame(canvas.renderer(), kShowcaseW, kShowcaseH);
  }

  std::unique_ptr<qv7gamedata::ShowcaseFrame> frame_;
  std::unique_ptr<qv7gamedata::ShowcaseLive> live_;
};

int effects_differing(const RgbaImage& a, const RgbaImage& b) {
  int n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
  return n;
}

TEST_F(EffectsFrame, EveryLayerShowsOverTheShowcase) {
  const RgbaImage plain = draw();
  live_->stage();
  ASSERT_FALSE(live_->fx().anims.empty());
  ASSERT_FALSE(live_->fx().beams.empty());
  ASSERT_FALSE(live_->effects().systems_.empty());
  ASSERT_NE(g_turrets, nullptr);
  EXPECT_EQ(g_turrets->types_.count("GATOW"), 1u) << "the gun turret turns its voxel turret";
  const RgbaImage live = draw();
  EXPECT_GT(effects_differing(plain, live), 1000);
  EXPECT_EQ(draw(), live) << "the same frame twice";
}

// With QV7_UPDATE_GOLDEN=1 the frame is written as the kept picture instead of compared with it.
TEST_F(EffectsFrame, MatchesTheKeptPicture) {
  live_->stage();
  const RgbaImage img = draw();
  const char* update = std::getenv("QV7_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(kEffectsGolden).parent_path());
    qv7gamedata::write_png(kEffectsGolden, img);
    GTEST_SKIP() << "wrote the kept picture " << kEffectsGolden << ": look at it before committing it";
  }
  const RgbaImage golden = qv7gamedata::read_png(kEffectsGolden);
  ASSERT_GT(golden.w, 0) << "no kept picture at " << kEffectsGolden;
  EXPECT_EQ(effects_differing(img, golden), 0);
}

}  // namespace effects_frame_test
