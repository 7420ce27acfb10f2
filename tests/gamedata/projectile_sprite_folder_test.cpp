// A rocket of the synthetic game folder drawn as a match draws it: the launcher's weapon from
// the folder's rules, the projectile's sprite from its archives, turned to the rocket's flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/map.h"
#include "assets/theater_name.h"
#include "game/assets/game_data_access.h"
#include "assets/mix.h"
#include "engine/world/facing.h"
#include "render/voxel_raster.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "render/pres_projectile.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace projectile_sprite_folder_test {

using namespace qv7engine;
using qv7test::Rgb;

// Draws single projectiles at the middle of a small canvas and checks both which cached texture
// was made and which pixels changed. The fixture writes the game folder to a scratch directory,
// reads rules and palette back from it, and publishes them through g_fx. The first test compares
// sprite frames with the drawn box; the second runs PresEffects and tells models from sprites by
// their cache keys. A projectile names its shooter by unit index, so the order in which units are
// added matters.
constexpr Rgb kGround{1, 2, 3};

qv7assets::MapFile flat_map(int w, int h) {
  qv7assets::MapFile map;
  map.width = w;
  map.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) map.cells.push_back({x, y, 0u, 0, 0});
  // The index is built last, once all w * h cells are in place.
  map.build_index();
  return map;
}

class ProjectileSpriteFolder : public ::testing::Test {
 protected:
  ProjectileSpriteFolder()
      : canvas_(100, 100), cache_(canvas_.renderer()), map_(flat_map(6, 6)), world_(map_) {
    // The folder has to exist before the asset file system and the rules are opened on it.
    qv7gamedata::write_game_folder(dir_.path());
    fs_ = qv7assets::AssetFS(dir_.path(), *qv7assets::theater_chain("TEMPERATE"));
    rules_ = load_ini_from_qv7md(dir_.path(), "rulesmd.ini");
    std::vector<uint8_t> pal;
    // A constructor can't use GoogleTest's fatal assertions, so a missing palette is recorded as a
    // failure and construction goes on.
    EXPECT_TRUE(fs_.read("unittem.pal", pal));
    palette_ = qv7assets::Palette::load(pal);
    fx_.rules_ = &rules_;
    fx_.palette_ = &palette_;
    fx_.fs_ = &fs_;
    g_fx = &fx_;
    // The first unit, hence index 0, which the rocket test names as its shooter.
    Unit& u = world_.add_unit(1, 1, "GGI", 0);
    u.tgt.tgt_type.name = "GGI";
  }
  ~ProjectileSpriteFolder() override { g_fx = nullptr; }

  // The box of every pixel the drawing changed.
  SDL_Rect drawn_box() const {
    // The box starts inside out, so x1 stays -1 when no pixel changed and the result is then
    // empty.
    int x0 = 100, y0 = 100, x1 = -1, y1 = -1;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (!(canvas_.at(x, y) == kGround)) {
          x0 = std::min(x0, x), y0 = std::min(y0, y);
          x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    // Both corners are inclusive, hence the + 1: columns 45 to 54 give a width of 10.
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }

  // Declared first, so the directory outlives the members that read from it.
  qv7fixtures::ScratchDir dir_;
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::MapFile map_;
  World world_;
  qv7assets::AssetFS fs_;
  qv7assets::Ini rules_;
  qv7assets::Palette palette_;
  PresFx fx_;
};

TEST_F(ProjectileSpriteFolder, TheLaunchersRocketPointsWhereItFlies) {
  const std::shared_ptr<const qv7assets::ShpFile> dart = fx_.projectile_shp("DART");
  ASSERT_NE(dart, nullptr);
  ASSERT_EQ(dart->frame_count(), 32);
  // Frames turn clockwise from straight up, 32 to a circle or 11.25 degrees each. On the screen +x
  // runs two across for one down, about 117 degrees from up, and 117 / 11.25 is 10.4, hence frame
  // 10. Level to the right is 90 degrees, frame 8.
  struct Case {
    double vx, vy, vz;
    int frame;
  };
  // Along +x the rocket heads to the lower right (frame 10); climbing, straight up (frame 0).
  for (const Case& c : {Case{1, 0, 0, 10}, Case{0, 0, 5, 0}, Case{1, -1, 0, 8}}) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    Projectile p;
    p.shooter = 0;
    p.vx = c.vx, p.vy = c.vy, p.vz = c.vz;
    ASSERT_TRUE(pres_draw_projectile(canvas_.renderer(), cache_, world_, p, 50, 50, 100, 100));
    // The cache outlives each case, but the three frames differ, so no key can be left over from
    // an earlier case.
    EXPECT_NE(cache_.peek("proj:DART:" + std::to_string(c.frame)), nullptr) << c.frame;
    const qv7assets::ShpFrame& f = dart->frames()[size_t(c.frame)];
    const SDL_Rect box = drawn_box();
    // The whole sprite is centred on (50, 50) and the frame sits at its offset inside: in a sprite
    // 40 wide, a frame at x 12 starts at 50 + 12 - 20 = 42.
    EXPECT_EQ(box.x, 50 + f.x - dart->width() / 2) << c.frame;
    EXPECT_EQ(box.y, 50 + f.y - dart->height() / 2) << c.frame;
    EXPECT_EQ(box.w, f.width) << c.frame;
    EXPECT_EQ(box.h, f.height) << c.frame;
  }
  // Up the screen the line rises from the centre; to the right it runs level.
  const qv7assets::ShpFrame& up = dart->frames()[0];
  const qv7assets::ShpFrame& right = dart->frames()[8];
  EXPECT_LT(up.y + up.height, dart->height() / 2 + 2);
  EXPECT_EQ(right.height, 1);
  EXPECT_GE(right.x, dart->width() / 2);
}

TEST_F(ProjectileSpriteFolder, TheSkyDartFliesAsAModel) {
  const qv7assets::Ini art = load_ini_from_qv7md(dir_.path(), "artmd.ini");
  // fx_ keeps only a pointer, so art must stay alive through every draw below.
  fx_.art_ = &art;
  PresEffects effects;
  qv7fixtures::capture_log();
  effects.init(fx_, rules_, qv7assets::MixFile::open_path(dir_.path() + "qv7.mix"), dir_.path());
  qv7fixtures::captured_log();
  effects.unit_palette_ = &palette_;
  // The second unit after the fixture's own, so its index is 1, as p.shooter says.
  Unit& apoc = world_.add_unit(2, 2, "APOC", 0);
  apoc.tgt.tgt_type.name = "APOC";
  Projectile p;
  p.shooter = 1;
  p.weapon_slot = 1;  // the anti-air missiles
  p.vx = 10, p.vy = 0, p.vz = 0;
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  ASSERT_TRUE(effects.draw_projectile(canvas_.renderer(), cache_, world_, p, 50, 60, 50, 100, 100));
  const int heading = facing_to_index(facing_u16_from_delta(10, 0), 32);
  // The key packs heading and pitch, with 16 for level: heading 5 gives 5 * 64 + 16 = 336, and the
  // climb below gives 339.
  EXPECT_NE(cache_.peek("pvx:SKYDART:" + std::to_string(heading * 64 + 16)), nullptr) << "level flight";
  const SDL_Rect level = drawn_box();
  EXPECT_GT(level.w, level.h) << "seen from the side, the dart is long";
  // Equal speed upward and across makes the 45 degree climb.
  p.vz = 10;  // climbing after an aircraft
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  ASSERT_TRUE(effects.draw_projectile(canvas_.renderer(), cache_, world_, p, 50, 60, 50, 100, 100));
  EXPECT_NE(cache_.peek("pvx:SKYDART:" + std::to_string(heading * 64 + 16 + 3)), nullptr) << "pitched up 45 degrees";
  p.weapon_slot = 0;  // the primary cannon's shell stays a sprite
  effects.draw_projectile(canvas_.renderer(), cache_, world_, p, 50, 60, 50, 100, 100);
  // The velocity is unchanged, so a shell drawn as a model would have used this heading and pitch.
  // Only the key's absence is checked, not the draw's result.
  EXPECT_EQ(cache_.peek("pvx:SHELL:" + std::to_string(heading * 64 + 16 + 3)), nullptr);
}

}  // namespace projectile_sprite_folder_test
