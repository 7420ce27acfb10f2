// The map and theater bundle of each theater the synthetic game folder has maps of, loaded from
// the written folder as a match loads it, and art looked up under the loaded theater.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/deferred_scene.h"
#include "app/game_file_error.h"
#include "app/paths.h"
#include "assets/land_type.h"
#include "assets/mix.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/assets/startup_load.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/sdl_log_capture.h"
#include "tests/gamedata/archive_edit.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/roster.h"
#include "tests/gamedata/terrain.h"
#include "tests/gamedata/theaters.h"

namespace map_bundle_folder_test {

using namespace qv7gamedata;
using qv7assets::LandType;
using qv7engine::Assets;
using qv7engine::MapSelection;

constexpr size_t kTemplates = 12;  // clear, rough, water, cliff, four ramps, two roads, shore, fountain

class MapBundleFolder : public qv7gamedata::FolderSuite {
 protected:
  void SetUp() override {
    qv7engine::reset_art_chain();
    qv7engine::reset_asset_fs();
  }
  void TearDown() override {
    qv7engine::reset_art_chain();
    qv7engine::reset_asset_fs();
  }

  // Loads the map, keeping the bundle's log line.
  Assets load(const MapSelection& selection) {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + qv7engine::kBaseMainArchive);
    qv7fixtures::SdlLogCapture capture;
    Assets a = qv7engine::load_assets(folder(), main, selection);
    log_ = capture.text();
    return a;
  }

  std::string log_;
};

const MapSelection kSnow{"mapsmd03.mix", 0, kSnowMapName};

size_t at(int w, int x, int y) { return static_cast<size_t>(y * w + x); }

TEST_F(MapBundleFolder, TheDefaultTemperateMap) {
  Assets a = load({qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""});
  ASSERT_NE(a.chain, nullptr);
  EXPECT_EQ(a.chain->name, "TEMPERATE");
  EXPECT_EQ(a.map.width, kMapSize);
  EXPECT_EQ(a.iso_palette[shade(kGrass, 15)].g, terrain_palette()[shade(kGrass, 15)].g);
  EXPECT_EQ(a.theater.extension(), "tem");
  EXPECT_EQ(a.theater.templates().size(), kTemplates);
  EXPECT_EQ(a.theater.extra_archives().size(), 2u);  // temperat.mix, generic.mix
  EXPECT_EQ(log_, "[assets] theater=TEMPERATE size=64x64 cells=" + std::to_string(a.map.cells.size()) +
                      " templates=" + std::to_string(kTemplates) + "\n");

  // The rules' overlay types: walls impose their land, ore and bridges leave the cell's own.
  ASSERT_EQ(a.overlay_land.size(), overlays().size());
  EXPECT_EQ(a.overlay_land[0].land, static_cast<int32_t>(LandType::Wall));
  EXPECT_FALSE(a.overlay_land[0].veviziri);
  EXPECT_EQ(a.overlay_land[kOreFirst].land, -1);
  EXPECT_TRUE(a.overlay_land[kOreFirst].veviziri);
  EXPECT_TRUE(a.overlay_land[kGemFirst].veviziri);
  EXPECT_EQ(a.overlay_land[kLowBridgeFirst].land, -1);
  EXPECT_FALSE(a.overlay_land[kLowBridgeFirst].veviziri);
  const bool buildable[] = {true, true, false, false, false, false, false, true, false, false, false, false};
  for (size_t t = 0; t < std::size(buildable); ++t) EXPECT_EQ(a.buildable[t], buildable[t]) << t;
}

TEST_F(MapBundleFolder, TheSnowMapWithItsTilesPaletteAndLand) {
  Assets a = load(kSnow);
  ASSERT_NE(a.chain, nullptr);
  EXPECT_EQ(a.chain->name, "SNOW");
  EXPECT_EQ(a.map.width, kSnowMapSize);
  const qv7assets::Palette snow = snow_terrain_palette();
  EXPECT_EQ(a.iso_palette[shade(kGrass, 15)].b, snow[shade(kGrass, 15)].b);
  EXPECT_NE(a.iso_palette[shade(kGrass, 15)].g, terrain_palette()[shade(kGrass, 15)].g);
  EXPECT_EQ(a.theater.extension(), "sno");
  EXPECT_EQ(a.theater.templates().size(), kTemplates);
  EXPECT_EQ(a.theater.extra_archives().size(), 2u);  // snow.mix, generic.mix
  EXPECT_EQ(a.theater.filename_for_tile(kTileWater), "water01.sno");
  EXPECT_NE(a.theater.tmp_for_tile(kTileWater), nullptr);
  EXPECT_EQ(log_.rfind("[assets] theater=SNOW size=16x16 cells=", 0), 0u) << log_;
  ASSERT_EQ(a.overlay_land.size(), overlays().size());

  // The land of the grid a World of this map has (the map's coordinates run to w + h - 1).
  const int grid = 2 * kSnowMapSize;
  const std::vector<LandType> land = qv7engine::resolve_land_types(a.map, a.theater, grid, grid);
  ASSERT_EQ(land.size(), static_cast<size_t>(grid * grid));
  EXPECT_EQ(land[at(grid, kSnowPondX, kSnowPondY)], LandType::Water);
  EXPECT_EQ(land[at(grid, kSnowPondX + 3, kSnowPondY)], LandType::Beach);
  EXPECT_EQ(land[at(grid, 14, 14 - kSnowPlateau + 1)], LandType::Rock);  // the cliff tile
  EXPECT_EQ(land[at(grid, 20, 20 - kSnowPlateau)], LandType::Clear);     // on the plateau
  // Clear ground one step below the cliff line: its (x + 1, y - 1) is on the plateau.
  EXPECT_EQ(land[at(grid, 14, 14 - kSnowPlateau + 2)], LandType::Rock);
  EXPECT_EQ(land[at(grid, 12, 20)], LandType::Clear);
  EXPECT_EQ(land[at(grid, 0, 0)], LandType::Clear);  // outside the diamond: no record
}

TEST_F(MapBundleFolder, TheLunarMapHasNoMultiplayerTheater) {
  try {
    load({"mapsmd03.mix", 0, kLunarMapName});
    FAIL() << "a lunar map loaded";
  } catch (const qv7engine::MapFileError& e) {
    EXPECT_EQ(e.reason(), "the theater LUNAR has no multiplayer maps");
    EXPECT_EQ(e.map(), kLunarMapName);
  }
}

TEST_F(MapBundleFolder, TheLoadReportsItsStageFirst) {
  qv7engine::LoadingScreen screen;  // no platform: nothing is drawn
  qv7engine::g_loading_screen = &screen;
  Assets a = load(kSnow);
  qv7engine::g_loading_screen = nullptr;
  EXPECT_EQ(screen.steps, 1);
  EXPECT_EQ(screen.last_step, "MAP + THEATER");
}

// The folder as the game folder of this process while it lives.
class InstallDirScope {
 public:
  explicit InstallDirScope(const std::string& dir) : old_(qv7engine::env_install_dir()) {
    qv7engine::set_install_dir(dir);
  }
  ~InstallDirScope() { qv7engine::set_install_dir(old_); }
  InstallDirScope(const InstallDirScope&) = delete;
  InstallDirScope& operator=(const InstallDirScope&) = delete;

 private:
  std::string old_;
};

TEST_F(MapBundleFolder, ArtFollowsTheLoadedTheater) {
  InstallDirScope scope(folder());
  Assets temperate = load({qv7engine::kDefaultMapArchive, qv7engine::kDefaultMapId, ""});
  qv7engine::g_art_chain = temperate.chain;
  EXPECT_EQ(&qv7engine::asset_fs(), &qv7engine::asset_fs());
  EXPECT_NE(qv7engine::asset_fs().find("clear01.tem"), nullptr);
  EXPECT_EQ(qv7engine::asset_fs().find("clear01.sno"), nullptr);

  Assets snow = load(kSnow);
  qv7engine::g_art_chain = snow.chain;
  EXPECT_EQ(qv7engine::art_chain()->name, "SNOW");
  EXPECT_NE(qv7engine::asset_fs().find("clear01.sno"), nullptr);
  EXPECT_EQ(qv7engine::asset_fs().find("clear01.tem"), nullptr);
}

}  // namespace map_bundle_folder_test

namespace map_bundle_folder_test {

// The folder's own default map is loaded at start-up: when it cannot be played the folder is
// damaged, and its error page names the map's archive (and so offers another folder) and says
// what is wrong with the map.
TEST(MapBundleStartup, AnUnplayableDefaultMapIsTheFaultOfItsArchive) {
  qv7fixtures::ScratchDir dir;
  const std::string data = dir.path() + "data/";
  write_game_folder(data);
  const std::string bare = "[Basic]\nName=Bare\n[Map]\nSize=0,0,8,8\n";
  edit_archive({data + qv7engine::kDefaultMapArchive, {}, {}, {{"sov07tmd.map", {bare.begin(), bare.end()}}}});
  InstallDirScope scope(data);
  qv7engine::reset_asset_fs();
  try {
    (void)qv7engine::load_game_data();
    FAIL() << "the folder loaded";
  } catch (const qv7engine::GameFileError& e) {
    EXPECT_EQ(e.file(), qv7engine::kDefaultMapArchive);
    EXPECT_NE(std::string(e.what()).find("CANNOT BE PLAYED: it names no theater."), std::string::npos) << e.what();
  }
  qv7engine::reset_asset_fs();
}

}  // namespace map_bundle_folder_test
