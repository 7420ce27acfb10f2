// Buildings of the synthetic game folder drawn as a match draws them: a power plant with its
// animations, a yard rising, a bunker holding troops, a line of walls, and a lab that leaves
// rubble or, without a presentation, collapses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/art.h"
#include "assets/asset_fs.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/theater_name.h"
#include "game/assets/building_assets.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/paint/building_draw.h"
#include "render/pres_bld_events.h"
#include "render/pres_building_overlay.h"
#include "render/pres_fx.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/fx_building_lookup.h"
#include "tests/gamedata/game_folder.h"

namespace building_draw_folder_test {

using namespace qv7engine;
using qv7test::Rgb;

// Every canvas is cleared to this colour, and changed() counts the pixels that differ from it. A
// drawn pixel of exactly this colour would go uncounted.
constexpr Rgb kGround{1, 2, 3};
constexpr int kW = 640, kH = 480;
constexpr Camera kCam{300, 100};

// What the tests of the suite share, built once because writing and loading the folder is the
// costly part. The directory is declared first and so destroyed last, after the file system that
// was opened on it.
struct Folder {
  qv7fixtures::ScratchDir dir;
  BuildingAssets assets;
  qv7assets::Ini rules, art;
  qv7assets::AssetFS fs;
};

class BuildingDrawFolder : public ::testing::Test {
 protected:
  // The order matters: the folder is written before it becomes the install directory, and both
  // come before the ini files, archives and theater files are read from it.
  static void SetUpTestSuite() {
    folder_ = new Folder;
    const std::string dir = folder_->dir.path();
    qv7gamedata::write_game_folder(dir);
    set_install_dir(dir);
    folder_->rules = load_ini_from_qv7md(dir, "rulesmd.ini");
    folder_->art = load_ini_from_qv7md(dir, "artmd.ini");
    folder_->fs = qv7assets::AssetFS(dir, *qv7assets::theater_chain("TEMPERATE"));
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir + "qv7.mix");
    const qv7assets::MixFile language = qv7assets::MixFile::open_path(dir + "language.mix");
    // The capture is closed right after the asset load and its text dropped, so what the loader
    // logs stays out of the test output.
    qv7fixtures::capture_log();
    folder_->assets = load_building_assets(main, language, qv7assets::Rules::load(folder_->rules),
                                           qv7assets::Art::load(folder_->art));
    qv7fixtures::captured_log();
  }
  static void TearDownTestSuite() { delete folder_; }

  // Points the presentation at the shared folder but leaves g_fx alone. Each test sets g_fx
  // itself, which lets the rubble test draw both with and without a presentation.
  BuildingDrawFolder() : canvas_(kW, kH), cache_(canvas_.renderer()) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    fx_.rules_ = &folder_->rules;
    fx_.art_ = &folder_->art;
    fx_.fs_ = &folder_->fs;
    fx_.palette_ = &folder_->assets.unit_palette;
    qv7gamedata::use_building_lookup(fx_, folder_->fs, qv7assets::theater_chain("TEMPERATE")->letter);
    g_bld_events.clear();
    reset_bld_fire_names();
  }
  // g_fx may still point at this fixture's own fx_, so it is cleared before that member goes away.
  // The events are global too and would otherwise reach the next test.
  ~BuildingDrawFolder() override {
    g_fx = nullptr;
    g_overlay_bld = nullptr;
    g_bld_events.clear();
    reset_bld_fire_names();
  }

  const BuildingAssets& assets() const { return folder_->assets; }
  // A finished building at full strength with the foundation of its type. The roster index is used
  // unchecked, so the id must be one the loaded assets list.
  Building placed(const char* id, int x, int y, int owner = 0) const {
    const int type = roster_index(assets(), id);
    const BuildingTypeDef& t = assets().types[size_t(type)];
    Building b;
    b.type = type;
    b.cell_x = x, b.cell_y = y, b.house = owner;
    b.width = t.foundation_w, b.height = t.foundation_h;
    b.state = kBuildingComplete;
    b.strength = b.max_strength = t.strength;
    return b;
  }
  // Without a list in `all`, the building is drawn with no neighbours to look at; the walls need
  // it to choose their connection picture.
  void draw(const Building& b, const std::vector<Building>* all = nullptr) {
    draw_building(canvas_.renderer(), cache_, b, assets(), 0, assets().condition_yellow, kCam, kW,
                  kH, all);
  }
  // The cache key names the sheet and frame that was drawn, so its presence shows which picture
  // was picked. Clearing the canvas does not empty the cache, so a key from an earlier draw in the
  // same test still counts.
  bool cached(const std::string& key) { return cache_.peek(key) != nullptr; }
  int changed() const { return kW * kH - canvas_.count({0, 0, kW, kH}, kGround); }

  static Folder* folder_;
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  PresFx fx_;
};
Folder* BuildingDrawFolder::folder_ = nullptr;

TEST_F(BuildingDrawFolder, TheFolderCarriesTheFramesTheDrawingPicks) {
  const auto frames = [&](const char* id) {
    return assets().art[size_t(roster_index(assets(), id))].main_shp.frame_count();
  };
  // 2 damage stages of 16 neighbour masks make 32 pictures, and a shadow for each makes 64.
  EXPECT_EQ(frames("NAWALL"), 64);
  EXPECT_EQ(frames("GAWALL"), 64);
  // Four pictures and their four shadows: for the bunker healthy, damaged and the same two
  // occupied, for the lab healthy, damaged, worse and rubble.
  EXPECT_EQ(frames("NABNKR"), 8);
  EXPECT_EQ(frames("GATECH"), 8);
  EXPECT_EQ(frames("GAPOWR"), 4);
  ASSERT_NE(assets().twlt, nullptr);
  EXPECT_GE(assets().twlt->frame_count(), 8);
}

TEST_F(BuildingDrawFolder, ABaseDrawnWithAPresentation) {
  g_fx = &fx_;
  const Building power = placed("GAPOWR", 2, 2);
  draw(power);
  EXPECT_TRUE(cached("bld:GAPOWR:m:c0:0"));
  // Shadows fill the second half of a sheet: picture 0 of the 4 frames has its shadow at 4 / 2 + 0
  // = 2.
  EXPECT_TRUE(cached("bldsh:GAPOWR:m:2"));
  const int after_power = changed();
  EXPECT_GT(after_power, 400);

  Building yard = placed("GACNST", 8, 2);
  yard.state = kBuildingUp;
  yard.buildup_duration = assets().art[size_t(yard.type)].buildup_seconds;
  yard.buildup_elapsed = yard.buildup_duration / 2;
  draw(yard);
  EXPECT_TRUE(cached("bld:GACNST:b:c0:4"));  // half of eight rising frames
  EXPECT_GT(changed(), after_power);

  Building bunker = placed("NABNKR", 2, 8, 1);
  bunker.strength = 1;  // under any yellow condition
  bunker.occupants = {3};
  draw(bunker);
  // Damaged and occupied together pick picture 3 of the 8 frames, with its shadow at 4 + 3 = 7.
  EXPECT_TRUE(cached("bld:NABNKR:m:c1:3"));
  EXPECT_TRUE(cached("bldsh:NABNKR:m:7"));

  // Three segments of house 1 in a row and one of house 0 directly above the middle one. East is
  // bit 1 and west bit 3, so the middle gets 2 + 8 = 10; if houses were not compared, the cell
  // above would add bit 0 and make it 11.
  std::vector<Building> walls = {placed("NAWALL", 10, 10, 1), placed("NAWALL", 11, 10, 1),
                                 placed("NAWALL", 12, 10, 1), placed("NAWALL", 11, 9, 0)};
  for (const Building& w : walls) draw(w, &walls);
  EXPECT_TRUE(cached("bld:NAWALL:m:c1:2"));   // east neighbour only
  EXPECT_TRUE(cached("bld:NAWALL:m:c1:10"));  // east and west; the other house's segment apart
  EXPECT_TRUE(cached("bld:NAWALL:m:c1:8"));   // west only
  EXPECT_TRUE(cached("bld:NAWALL:m:c0:0"));   // alone in its house
}

TEST_F(BuildingDrawFolder, ALabLeavesRubbleWithAPresentationAndCollapsesWithout) {
  Building lab = placed("GATECH", 6, 6);
  lab.strength = 0;
  lab.state = kBuildingDestroyed;
  lab.death_timer = 0.5;
  g_fx = &fx_;
  draw(lab);
  // The rubble is the last of the lab's four pictures, frame 3, and its shadow is frame 7.
  EXPECT_TRUE(cached("rub:GATECH:c0:3"));
  EXPECT_TRUE(cached("rubs:GATECH:7"));
  EXPECT_GT(changed(), 100);

  // Wiped so that the bunker's count starts from zero.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  Building bunker = placed("NABNKR", 2, 8);  // no LeaveRubble: nothing while presented
  bunker.state = kBuildingDestroyed;
  draw(bunker);
  EXPECT_EQ(changed(), 0);

  g_fx = nullptr;
  // The bunker left the canvas blank, so the pixels counted below come from this draw of the lab
  // alone.
  draw(lab);
  EXPECT_TRUE(cached("bldx:GATECH:7"));
  EXPECT_GT(changed(), 100);
}

}  // namespace building_draw_folder_test
