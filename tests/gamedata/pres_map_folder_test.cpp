// The map dressing, lighting and turrets of the gorge map loaded from the synthetic game folder
// through the art lookups a match uses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/mix.h"
#include "game/assets/game_data_access.h"
#include "render/pres_light.h"
#include "render/pres_map.h"
#include "render/pres_fx.h"
#include "render/pres_turrets.h"
#include "game/assets/building_assets.h"
#include "game/presentation/light_sources.h"
#include "tests/gamedata/dressing_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/gorge_map.h"
#include "tests/gamedata/gorge_world.h"
#include "tests/fixtures/log_capture.h"

namespace pres_map_folder_test {

using namespace qv7gamedata;

// Loads the gorge and a second, temperate map from the synthetic game folder and checks what is
// built from them: the map dressing, the lighting, the animated water tile and the voxel turrets.
// The suite set-up points the engine's file lookups at the folder and loads the gorge once; the
// tests share it through a static pointer. The dressing, light and turret tests load the object
// under test from the map and rules, then compare its fields and the log with known values. Log
// capture has to begin before a load, because part of what is checked is only reported there.
class PresMapFolder : public MatchSuite {
 protected:
  static void SetUpTestSuite() {
    MatchSuite::SetUpTestSuite();
    // The folder is set first and both lookups are reset after it, so that loading the gorge on
    // the last line starts with fresh lookups into this folder.
    qv7engine::set_install_dir(folder());
    qv7engine::reset_art_chain();
    qv7engine::reset_asset_fs();
    assets_ = std::make_unique<GorgeAssets>(load_gorge_assets());
  }
  static void TearDownTestSuite() {
    // The assets are released before the lookups are reset and the base suite is torn down, the
    // reverse of the order of set-up.
    assets_.reset();
    qv7engine::reset_asset_fs();
    MatchSuite::TearDownTestSuite();
  }
  inline static std::unique_ptr<GorgeAssets> assets_;
};

TEST_F(PresMapFolder, TheGorgeDressingHasItsBridgesAndStructures) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
  const qv7assets::MapFile& map = *assets_->map;
  qv7engine::PresMap dressing;
  qv7fixtures::capture_log();
  dressing.load(main, map.ini, *battle().rules_ini, *battle().art_ini, map);
  std::vector<std::string> asked;
  // The callback notes each structure type in the order it is offered and accepts only GAGATE_A.
  // Of the three offered, the accepted one is counted in neutral_world_ and the two refused ones
  // stay with the dressing, which draws them as terrain.
  dressing.place_structures(map.ini, [&](const std::string& type, int, int, int) {
    asked.push_back(type);
    return type == "GAGATE_A";
  });
  const std::string log = qv7fixtures::captured_log();
  EXPECT_EQ(asked, (std::vector<std::string>{"CABHUT", "GAGATE_A", "NABNKR"}));
  EXPECT_EQ(dressing.neutral_world_, 1);
  EXPECT_EQ(dressing.civilian_dressing_, 2) << "the hut and the bunker";
  ASSERT_EQ(dressing.terrain_.size(), 2u);
  EXPECT_EQ(dressing.terrain_[0].key, "civ:CABHUT");
  EXPECT_EQ(dressing.terrain_[0].x, kGorgeHutX);
  EXPECT_EQ(dressing.terrain_[0].pal, 2);
  // The low bridge's pieces are bridge overlays with art, each a deck; the high bridge's spans
  // have no overlay art: each cell counts, each name is logged once.
  ASSERT_EQ(dressing.overlays_.size(), 15u);
  // decks_ holds indexes into overlays_. All 15 overlays here are bridge pieces, so both lists
  // have the same length and entry i is simply i; an overlay of another kind among them would
  // break that match.
  ASSERT_EQ(dressing.decks_.size(), dressing.overlays_.size());
  for (std::size_t i = 0; i < dressing.overlays_.size(); ++i) {
    EXPECT_TRUE(dressing.overlays_[i].bridge) << i;
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(dressing.overlays_[i].key.rfind("ovl:BRIDGE", 0), 0u) << i;
    EXPECT_EQ(dressing.decks_[i], std::int32_t(i));
  }
  // Counts the message by searching again one character past each hit, so that a second report of
  // the same name would be noticed.
  std::size_t named = 0;
  for (std::size_t at = log.find("no art for HIGHSPAN01"); at != std::string::npos; at = log.find("no art for HIGHSPAN01", at + 1))
    ++named;
  EXPECT_EQ(named, 1u);
  EXPECT_GT(dressing.missing_art_, 8);
  EXPECT_NE(log.find("[map-dressing] terrain=0 smudge=0 overlays=15 missing-art="), std::string::npos) << log;
  EXPECT_NE(log.find("[map-dressing] structures: neutral-world=1 "), std::string::npos) << log;
  // A crater on the water is still the dressing's to refuse: the hook's mask belongs to the scene.
  dressing.add_smudge(true, 5, 5);
  // The same cell is asked for twice. At most one smudge may come of it, so a repeat must not
  // stack, and a refusal that leaves none passes too.
  dressing.add_smudge(true, 5, 5);
  EXPECT_LE(dressing.smudges_.size(), 1u);
}

TEST_F(PresMapFolder, TheGorgeIsLitNeutrally) {
  const qv7assets::MapFile& map = *assets_->map;
  qv7engine::PresLight light;
  qv7fixtures::capture_log();
  light.load(map.ini, qv7assets::Palette{});
  EXPECT_EQ(qv7fixtures::captured_log(), "");
  EXPECT_FALSE(light.active_);
}

TEST_F(PresMapFolder, TheDressingMapIsDressedAndLit) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
  // These assets own the map that the reference below points to, so they are kept in a local for
  // the whole test.
  const GorgeAssets dress = load_temperate_map("mapsmd03.mix", kDressingMapName);
  const qv7assets::MapFile& map = *dress.map;
  qv7engine::PresMap dressing;
  qv7engine::PresLight light;
  qv7assets::Palette theater;
  // Entry i becomes the grey (i, i, i), so that the light is loaded with a palette whose colours
  // are known.
  for (std::size_t i = 0; i < theater.colors.size(); ++i)
    theater.colors[i] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 255};
  qv7fixtures::capture_log();
  light.load(map.ini, theater);
  dressing.load(main, map.ini, folder_rules(), *battle().art_ini, map);
  dressing.place_structures(map.ini, [](const std::string&, int, int, int) { return false; });
  const std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[light] Ambient=0.85 RGB=1.1,1,0.9 Ground=0 Level=0.03 -> I0="), std::string::npos) << log;
  EXPECT_NE(log.find("[map-dressing] terrain=3 smudge=2 overlays=4 missing-art=0"), std::string::npos) << log;
  EXPECT_NE(log.find("[map-dressing] structures: neutral-world=0 civilian-dressing=1 invisible=0 lights=1"),
            std::string::npos) << log;
  // The three terrain objects of the log line come first and the lamp post, refused by the
  // callback above, is added behind them: 3 + 1 = 4.
  ASSERT_EQ(dressing.terrain_.size(), 4u);
  EXPECT_EQ(dressing.terrain_[0].x, kDressingTreeX);
  EXPECT_EQ(dressing.terrain_[0].y, kDressingTreeY);
  EXPECT_TRUE(dressing.terrain_[0].animated);
  EXPECT_EQ(dressing.terrain_[0].anim_rate, 4);
  EXPECT_EQ(dressing.terrain_[2].lift, 16) << "the ore mine";
  EXPECT_EQ(dressing.terrain_[3].key, "civ:LAMPPOST");
  // Three stone walls in a row and a timber fence after them.
  ASSERT_EQ(dressing.walls_.size(), 4u);
  // The frame tells which neighbours are of the same kind. The wall at 17 has one on either side
  // and shows 10; the wall at 18 has one on the west only and shows 8, so the east neighbour
  // accounts for 2.
  for (const qv7engine::PresMap::Obj& o : dressing.overlays_) {
    if (o.x == 17) {
      EXPECT_EQ(o.frame, 10);
    }
    if (o.x == 18) {
      EXPECT_EQ(o.frame, 8) << "the fence is another kind";
    }
  }
  // Craters come from the single-cell crater type only.
  dressing.add_smudge(true, 14, 14);
  ASSERT_EQ(dressing.smudges_.size(), 3u);
  EXPECT_EQ(dressing.smudges_[2].key, "smudge:CR1");
  // The lamp post lights the cells around it.
  qv7engine::g_light = &light;
  std::map<std::string, qv7engine::LightType, std::less<>> types;
  qv7engine::World world(map);
  // No building types are handed over, so the one light source found has to come from the
  // dressing's lamp post.
  const qv7engine::BuildingAssets none;
  qv7fixtures::capture_log();
  qv7engine::update_light_sources(light, world, folder_rules(), none, map, &dressing, types);
  qv7fixtures::captured_log();
  // The light is a local, so the global pointer to it is cleared before the test can end and leave
  // it dangling.
  qv7engine::g_light = nullptr;
  ASSERT_EQ(light.srcs_.size(), 1u);
  EXPECT_EQ(light.srcs_[0].red, 1300);
  EXPECT_FALSE(light.lit_.empty());
}

TEST_F(PresMapFolder, TheFountainTilePlaysItsWaterForEver) {
  const GorgeAssets dress = load_temperate_map("mapsmd03.mix", kDressingMapName);
  std::vector<qv7engine::PresMap::TileAnim> anims;
  // A tile can cover several cells. A cell is kept only if its sub tile is the one the animation
  // attaches to, so each placed fountain gives one entry and not one per cell.
  for (const qv7assets::MapCell& c : dress.map->cells)
    if (const qv7engine::TileAnim* a = dress.theater->tile_anim(c.tile); a && a->attaches_to == c.sub_tile)
      anims.push_back({c.x, c.y, c.level, a->x_offset, a->y_offset, a->name});
  ASSERT_EQ(anims.size(), 1u);
  EXPECT_EQ(anims[0].x, kDressingFountainX);
  EXPECT_EQ(anims[0].y, kDressingFountainY);
  EXPECT_EQ(anims[0].dy, -6);
  // The water is a theater sprite of the animation's own name, found the way the map's
  // dressing finds it.
  qv7engine::PresFx fx;
  fx.art_ = battle().art_ini.get();
  // An empty result from the lookup means that no sprite was found. It is turned into a null
  // pointer, so that a missing sprite is not mistaken for one without frames.
  fx.theater_shp = [](const std::string& image) -> std::shared_ptr<const qv7assets::ShpFile> {
    auto sprite = std::make_shared<qv7assets::ShpFile>();
    return qv7engine::asset_art_shp(image, *sprite).empty() ? nullptr : std::move(sprite);
  };
  const qv7engine::FxAnimType* water = fx.theater_type(anims[0].anim);
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->frames, 6);
  EXPECT_EQ(water->loop_count, 255);
  EXPECT_TRUE(water->translucent);
}

TEST_F(PresMapFolder, TheGunTurretHasItsVoxelTurretAndBarrel) {
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
  qv7engine::BuildingAssets buildings;
  // Only the names are filled in, as the turret data come from the rules and the archives. Of the
  // three types GATOW alone may end up with a turret.
  for (const char* name : {"GAPOWR", "GATOW", "NASAM"}) {
    qv7engine::BuildingTypeDef t;
    t.name = name;
    buildings.types.push_back(t);
  }
  qv7engine::PresTurrets turrets;
  qv7fixtures::capture_log();
  turrets.load(main, folder(), folder_rules(), buildings, qv7assets::Palette{});
  const std::string log = qv7fixtures::captured_log();
  ASSERT_EQ(turrets.types_.size(), 1u) << log;
  const qv7engine::PresTurrets::Type& gun = turrets.types_.at("GATOW");
  EXPECT_TRUE(gun.has_barrel);
  EXPECT_EQ(gun.anim_y, 6);
  // The sky spike's head has its model in the base archive and its motion only in the
  // expansion's: the two must come from one archive.
  EXPECT_NE(log.find("[turret] NASAM TurretAnim=SAMHEAD voxel missing\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[turret] voxel turrets=1\n"), std::string::npos) << log;
}

}  // namespace pres_map_folder_test
