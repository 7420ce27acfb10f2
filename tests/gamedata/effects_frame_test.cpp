// The showcase frame with every layer of the presentation live over it: animations of each
// way of playing, beams of each kind, particle systems of each behaviour, debris, a line trail
// and a projectile drawn by its weapon's art. The picture is kept beside the showcase frame's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "assets/asset_fs.h"
#include "game/game_data_access.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "render/pres_layers.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/showcase_frame.h"
#include "tests/gamedata/showcase_png.h"
#include "tests/gamedata/showcase_scene.h"

namespace {

using namespace qv7engine;
using qv7gamedata::kShowcaseH;
using qv7gamedata::kShowcaseW;
using qv7gamedata::RgbaImage;

const std::string kEffectsGolden = std::string(QV7_SOURCE_DIR) + "/tests/gamedata/golden/effects_frame.png";

class EffectsFrame : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7fixtures::SdlLogCapture quiet;
    testing::internal::CaptureStderr();
    frame_ = std::make_unique<qv7gamedata::ShowcaseFrame>(folder());
    rules_ = load_ini_from_qv7md(folder(), "rulesmd.ini");
    art_ = load_ini_from_qv7md(folder(), "artmd.ini");
    fs_ = qv7assets::AssetFS(folder(), *art_chain());
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
    fx_.rules_ = &rules_;
    fx_.art_ = &art_;
    fx_.fs_ = &fs_;
    fx_.palette_ = &frame_->buildings().unit_palette;
    fx_.loaded = fx_.top_layer_used = true;
    fx_.bind(&frame_->buildings().unit_palette, &frame_->world());
    effects_.init(fx_, rules_, main, folder());
    effects_.world = &frame_->world();
    effects_.unit_palette_ = &frame_->buildings().unit_palette;
    testing::internal::GetCapturedStderr();
    g_fx = &fx_;
    g_fx3 = &effects_;
  }
  void TearDown() override {
    g_fx3 = nullptr;
    frame_.reset();
  }

  // Every layer, placed around the middle of the bridge.
  void stage() {
    World& w = frame_->world();
    const double cx = qv7gamedata::kShowcaseCentre.x, cy = qv7gamedata::kShowcaseCentre.y;
    const int level = w.cell_level(int(cx), int(cy));
    const char* anims[] = {"FXLOOP", "FXPONG", "FXREV", "FXRAND", "FXNORM", "FXSHAD",
                           "FXFADE", "FXGLASS", "FXHOUSE", "FXCHAIN", "FXCRATER", "FXSCORCH"};
    for (int i = 0; i < 12; ++i) fx_.spawn(anims[i], cx - 3 + (i % 4) * 1.5, cy - 3 + (i / 4) * 1.5, level, 10, i % 3);
    const std::pair<const char*, double> beams[] = {{"PrismShot", 0}, {"ArcGun", 1}, {"RadEruption", 2},
                                                    {"WarpRay", 3},   {"FlakShard", 4}, {"BeamGun", 5}};
    for (const auto& [weapon, k] : beams)
      fx_.add_beam(cx - 4 + k, cy + 2, level, 40, cx - 2 + k, cy + 4, level, 8, fx_.weapon_def(weapon), 255, 60, 0, 0);
    for (int i = 0; i < 3; ++i) fx_.tick();
    const double lx = cx * 256, ly = cy * 256, lz = level * 104.0;
    effects_.spawn_system("SmokeSys", lx - 512, ly - 256, lz, {});
    effects_.spawn_system("GasSys", lx - 256, ly + 512, lz, {});
    effects_.spawn_system("FireSys", lx + 256, ly - 512, lz, {});
    effects_.spawn_system("SparkSys", lx + 512, ly + 256, lz + 200, {});
    effects_.spawn_system("RailSys", lx - 768, ly + 768, lz + 100, {}, lx + 768, ly + 256, lz + 100);
    effects_.spawn_debris("HTNK", lx, ly, lz, false);
    PresEffects::LineTrail trail;
    trail.color = {255, 200, 0, 255};
    for (int p = 0; p < 12; ++p) trail.points.push_back({lx - 900 + p * 80, ly + 900 - p * 40, lz + 100 + p * 10, 255 - p * 10});
    effects_.line_trails_[-1] = trail;
    for (int t = 0; t < 6; ++t) {
      ++effects_.tick_;
      for (PresEffects::Sys& s : effects_.systems_) effects_.step_system(w, s);
      effects_.step_debris();
      effects_.step_voxel_debris();
    }
    for (std::size_t i = 0; i < w.units_.size(); ++i) {
      if (effects_.weapon_of(w.units_[i].type_name, 0) != "LightCannon") continue;
      Projectile p;
      p.launcher = int(i);
      p.x = int(lx) + 300;
      p.y = int(ly) - 300;
      p.z = 150;
      p.vx = 20;
      p.vy = -10;
      p.vz = 4;
      w.projectiles_.push_back(p);
      break;
    }
  }

  RgbaImage draw() {
    qv7test::SoftCanvas canvas(kShowcaseW, kShowcaseH);
    canvas.clear(0, 0, 0);
    TextureCache cache(canvas.renderer());
    frame_->render(canvas.renderer(), cache, kShowcaseW, kShowcaseH);
    return qv7gamedata::read_frame(canvas.renderer(), kShowcaseW, kShowcaseH);
  }

  std::unique_ptr<qv7gamedata::ShowcaseFrame> frame_;
  qv7assets::Ini rules_, art_;
  qv7assets::AssetFS fs_;
  PresFx fx_;
  PresEffects effects_;
};

int effects_differing(const RgbaImage& a, const RgbaImage& b) {
  int n = 0;
  for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
  return n;
}

TEST_F(EffectsFrame, EveryLayerShowsOverTheShowcase) {
  const RgbaImage plain = draw();
  stage();
  ASSERT_FALSE(fx_.anims.empty());
  ASSERT_FALSE(fx_.beams.empty());
  ASSERT_FALSE(effects_.systems_.empty());
  const RgbaImage live = draw();
  EXPECT_GT(effects_differing(plain, live), 1000);
  EXPECT_EQ(draw(), live) << "the same frame twice";
}

// With QV7_UPDATE_GOLDEN=1 the frame is written as the kept picture instead of compared with it.
TEST_F(EffectsFrame, MatchesTheKeptPicture) {
  stage();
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

}  // namespace
