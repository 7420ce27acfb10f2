// The neutral and civilian units and structures a skirmish map places, set up by the scene on
// the folder's civilian map: where each unit lands, with what strength, facing, rank and standing
// orders, and that the sleeping and harmless ones keep still under fire; which structures become
// World buildings of types the building tables gain on the way, and which stay dressing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/mix.h"
#include "assets/pal.h"
#include "engine/scenario/map_objects.h"
#include "engine/scenario/scenario_basic.h"
#include "game/assets/building_assets.h"
#include "game/assets/building_roster.h"
#include "game/scene/game_scene.h"
#include "render/pres_map.h"
#include "render/pres_state.h"
#include "tests/gamedata/civil_map.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/fixtures/log_capture.h"

namespace game_scene_map_units_test {

using qv7engine::GameScene;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::Building;
using qv7engine::BuildingTypeDef;
using qv7engine::Unit;

// A human and a computer house on the civilian map.
std::unique_ptr<GameScene> build_civil_scene(std::string& log) {
  // The fields that matter here are the house number (second) and the computer flag (sixth): house
  // 0 is the human player, house 1 the computer.
  SkirmishConfig cfg;
  cfg.slots.push_back(SkirmishSlot{0, 0, "Americans", -1, true, false, 1});
  cfg.slots.push_back(SkirmishSlot{1, 1, "Russians", -1, true, true, 1});
  cfg.map_file = qv7gamedata::kCivilMapName;
  cfg.use_map_file = true;
  // The scene writes its placement counts while it is being built, so the capture has to start
  // before the constructor runs. Two tests search this text later.
  qv7fixtures::capture_log();
  auto scene = std::make_unique<GameScene>(true, cfg);
  log = qv7fixtures::captured_log();
  return scene;
}

// One scene serves the whole suite. No test steps it, so each one sees the World as the
// constructor left it, whatever order the tests run in.
class GameSceneMapUnits : public qv7gamedata::FolderSuite {
 protected:
  static void SetUpTestSuite() {
    // This static function hides the base class's one, so the base set-up runs only because it is
    // called here. It comes before the use of folder() below.
    FolderSuite::SetUpTestSuite();
    // The last argument 0 keeps a driver that the environment already names.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    qv7engine::set_install_dir(folder());
    scene_ = build_civil_scene(log_);
    // The first house that is no combatant counts as the neutral one. If there is none, neutral_
    // stays -1, which the first test asserts against.
    for (int h = 0; h < scene_->world().house_count(); ++h)
      if (!scene_->world().house_combatant(h)) {
        neutral_ = h;
        break;
      }
  }
  static void TearDownTestSuite() {
    // scene_ is static and would otherwise live until the program exits. It is released before the
    // base class tears down its own part.
    scene_.reset();
    FolderSuite::TearDownTestSuite();
  }

  // The neutral house's units, in World order: the map's units in their map order.
  static std::vector<int> neutral_units() {
    // Indices into the World's unit list, not pointers, because can_retaliate takes units by
    // index.
    std::vector<int> out;
    const std::vector<Unit>& units = scene_->world().units();
    for (std::size_t i = 0; i < units.size(); ++i)
      if (units[i].house == neutral_) out.push_back(int(i));
    return out;
  }
  static const Unit& unit(int i) { return scene_->world().units()[std::size_t(i)]; }
  // The neutral house's buildings, in World order: the map's structures the World took.
  static std::vector<const Building*> neutral_buildings() {
    // The pointers point into the World's own list and hold only while that list is not resized.
    // One test subtracts the list's start from such a pointer to get the building's index.
    std::vector<const Building*> out;
    for (const Building& b : scene_->world().buildings())
      if (b.alive && b.house == neutral_) out.push_back(&b);
    return out;
  }
  static const BuildingTypeDef& type_of(const Building& b) {
    return scene_->world().building_types()[std::size_t(b.type)];
  }

  // gtest makes a new fixture object for each test, so what the tests share has to be static.
  inline static std::unique_ptr<GameScene> scene_;
  inline static std::string log_;
  inline static int neutral_ = -1;
};

TEST_F(GameSceneMapUnits, NeutralAndCivilianUnitsArePlacedAndTheRestCounted) {
  ASSERT_GE(neutral_, 0);
  // The closing bracket and line feed are part of the search, so a longer house number or extra
  // text after it would not match.
  const std::string line = "[map-units] skirmish map objects placed=6 skipped=2 foreign-owner=1 (house " +
                           std::to_string(neutral_) + ")\n";
  EXPECT_NE(log_.find(line), std::string::npos) << log_;
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  // The other tests pick units by their place in this order: 0 and 1 are the two tanks, 2 the
  // ship, 3 and 4 the townsfolk, 5 the ORCA.
  const char* types[] = {"MTNK", "MTNK", "DEST", "CIV1", "CIV1", "ORCA"};
  for (std::size_t k = 0; k < placed.size(); ++k) EXPECT_EQ(unit(placed[k]).type_name, types[k]) << k;
}

TEST_F(GameSceneMapUnits, EachUnitTakesItsMapStrengthRankFacingAndCell) {
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  const Unit& sleeper = unit(placed[0]);
  EXPECT_EQ(sleeper.cell_x, 52);
  EXPECT_EQ(sleeper.cell_y, 58);
  EXPECT_EQ(sleeper.strength, qv7engine::campaign_strength(sleeper.max_strength, 128, false));
  // The expected strength above comes from the engine's own function, so this check is the one
  // that shows a map strength of 128 really lowers it.
  EXPECT_LT(sleeper.strength, sleeper.max_strength);
  EXPECT_EQ(sleeper.rank, 1) << "veterancy 100 is a veteran";
  EXPECT_EQ(unit(placed[1]).rank, 2) << "veterancy 200 is elite";
  EXPECT_EQ(unit(placed[1]).strength, unit(placed[1]).max_strength);

  // Facing 64 points a ground unit east; a ship takes the map's facing in its body.
  EXPECT_EQ(sleeper.facing, qv7engine::map_object_sprite_facing(64));
  // Without this, a conversion that gave one result for every facing would pass the check above.
  EXPECT_NE(sleeper.facing, qv7engine::map_object_sprite_facing(0));
  const Unit& skiff = unit(placed[2]);
  EXPECT_TRUE(skiff.naval);
  EXPECT_EQ(skiff.cell_x, 64);
  EXPECT_EQ(skiff.cell_y, 64);
  // Body and turret facings are 256 times finer than the map's: 96 becomes 24576 here, and the
  // ORCA's 32 becomes 8192.
  EXPECT_DOUBLE_EQ(skiff.body_facing, 96 * 256.0);
  EXPECT_DOUBLE_EQ(skiff.turret_facing, 96 * 256.0);
  EXPECT_DOUBLE_EQ(unit(placed[5]).body_facing, 32 * 256.0);

  // Two townsfolk asked for one spot of one cell share the cell in two spots.
  const Unit& a = unit(placed[3]);
  const Unit& b = unit(placed[4]);
  EXPECT_EQ(a.cell_x, 52);
  EXPECT_EQ(a.cell_y, 60);
  EXPECT_EQ(b.cell_x, 52);
  EXPECT_EQ(b.cell_y, 60);
  EXPECT_EQ(a.sub_spot, 3);
  // Which spot the second one gets is left open, as long as it differs from the first one's and is
  // at least 2.
  EXPECT_NE(b.sub_spot, a.sub_spot);
  EXPECT_GE(b.sub_spot, 2);
}

TEST_F(GameSceneMapUnits, StandingOrdersSetThePassiveAndAreaGuardFlags) {
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  // `at` is a place in the neutral units' order. A passive unit must carry both flags, neither
  // seeking targets nor shooting back; the ship in row 2 has no special orders at all.
  const struct {
    int at;
    bool passive, area_guard;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {3, true, false}, {4, true, false}};
  for (const auto& c : cases) {
    const Unit& u = unit(placed[std::size_t(c.at)]);
    EXPECT_EQ(u.ability.no_passive_acquire, c.passive) << c.at;
    EXPECT_EQ(u.ability.no_retaliate, c.passive) << c.at;
    EXPECT_EQ(u.tgt.area_guard, c.area_guard) << c.at;
  }
}

TEST_F(GameSceneMapUnits, ASleepingUnitDoesNotShootBackWhereAGuardDoes) {
  const std::vector<int> placed = neutral_units();
  ASSERT_EQ(placed.size(), 6u);
  qv7engine::World& w = scene_->world();
  // The player's tank as the one that shot at them.
  int attacker = -1;
  // The loop does not stop at the first match, so the last such tank is taken; any of them would
  // do.
  for (std::size_t i = 0; i < w.units().size(); ++i)
    if (w.units()[i].house == 0 && w.units()[i].type_name == "MTNK") attacker = int(i);
  ASSERT_GE(attacker, 0) << "the player starts with a tank";
  // Both units are MTNK and face the same attacker, so neither type nor attacker explains the
  // different answers.
  EXPECT_FALSE(w.can_retaliate(placed[0], attacker, -1));
  EXPECT_TRUE(w.can_retaliate(placed[1], attacker, -1));
}

TEST_F(GameSceneMapUnits, StructuresTheWorldMustSimulateBecomeNeutralBuildings) {
  EXPECT_NE(log_.find("[map-dressing] structures: neutral-world=3 civilian-dressing=2 invisible=0 lights=0\n"),
            std::string::npos)
      << log_;
  const std::vector<const Building*> placed = neutral_buildings();
  ASSERT_EQ(placed.size(), 3u);
  // The first three lines of the map; the third grange stands on the first one's ground.
  const struct {
    const char* type;
    // Strength is the map's value in 256ths of the full one: 128 * 800 = 102400, shifted right by
    // 8 gives 400, half of 800.
    int x, y, strength, full;
  } expected[] = {{"CVGRANGE", 69, 47, (128 * 800) >> 8, 800}, {"CABHUT", 77, 54, 500, 500}, {"CVGRANGE", 70, 52, 800, 800}};
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const Building& b = *placed[k];
    EXPECT_EQ(type_of(b).name, expected[k].type) << k;
    EXPECT_EQ(b.cell_x, expected[k].x) << k;
    EXPECT_EQ(b.cell_y, expected[k].y) << k;
    EXPECT_EQ(b.strength, expected[k].strength) << k;
    EXPECT_EQ(b.max_strength, expected[k].full) << k;
  }
  EXPECT_EQ(placed[0]->type, placed[2]->type) << "one type, registered once";
  // The first grange stands at 69,47 on a 2 by 2 foundation, so 70,48 is its far corner. The
  // lookup must answer for every cell covered, not just the origin.
  EXPECT_EQ(scene_->world().building_at_cell(70, 48), int(placed[0] - scene_->world().buildings().data()));
}

TEST_F(GameSceneMapUnits, TheBuildingTablesGrowByEachNewTypeOnce) {
  // New types go behind the fixed roster in the order the map first names them: the grange at
  // roster, the hut at roster + 1. The second grange adds nothing, hence + 2.
  const std::size_t roster = qv7engine::kRoster.size();
  qv7engine::BuildingAssets& tables = scene_->building_assets();
  ASSERT_EQ(tables.types.size(), roster + 2);
  EXPECT_EQ(qv7engine::roster_index(tables, "CVGRANGE"), int(roster));
  EXPECT_EQ(qv7engine::roster_index(tables, "CABHUT"), int(roster + 1));
  EXPECT_EQ(qv7engine::roster_index(tables, "CAWORK"), -1) << "a workshop holds nobody: it stays dressing";
  // These tables run parallel to types and share its index. One that failed to grow would be read
  // past its end for a new type.
  for (std::size_t size : {tables.art.size(), tables.combat.size(), tables.is_wall.size(), tables.is_naval.size(),
                           tables.water_bound.size(), tables.factory_of.size(), tables.wall_fill.size(),
                           tables.docks.size()})
    EXPECT_EQ(size, roster + 2);
  // The World looks types up in the same, grown table.
  const std::vector<BuildingTypeDef>& world_types = scene_->world().building_types();
  ASSERT_EQ(world_types.size(), roster + 2);
  EXPECT_EQ(world_types[roster], tables.types[roster]);
  EXPECT_EQ(world_types[roster + 1], tables.types[roster + 1]);

  const BuildingTypeDef& grange = tables.types[roster];
  EXPECT_EQ(grange.foundation_w, 2);
  EXPECT_EQ(grange.foundation_h, 2);
  EXPECT_TRUE(grange.can_be_occupied);
  EXPECT_EQ(grange.max_occupants, 3);
  EXPECT_TRUE(grange.unsellable);
  EXPECT_FALSE(grange.click_repairable);
  EXPECT_TRUE(tables.types[roster + 1].bridge_repair_hut);

  // Its sprite, drawn with the palette its art names.
  const qv7engine::BuildingArt& art = tables.art[roster];
  ASSERT_TRUE(art.has_main);
  EXPECT_GT(art.main_shp.frame_count(), 0);
  ASSERT_NE(art.palette, nullptr);
  // The expected palette is read straight from the archives, past the building tables, and
  // compared byte for byte.
  const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + "qv7.mix");
  const qv7assets::MixFile cache = main.open_nested("cache.mix");
  const qv7assets::Palette own = qv7assets::Palette::load(cache.read(*cache.find(qv7gamedata::kGrangePaletteFile)));
  EXPECT_EQ(std::memcmp(art.palette->colors.data(), own.colors.data(), sizeof own.colors), 0);
  EXPECT_TRUE(tables.art[roster + 1].has_main);
  EXPECT_EQ(tables.art[roster + 1].palette, nullptr) << "the hut's art names no palette";
}

TEST_F(GameSceneMapUnits, StructuresTheWorldCannotTakeStayDressing) {
  ASSERT_NE(qv7engine::g_map_dressing, nullptr);
  std::vector<std::string> dressing;
  // Searching with rfind from position 0 matches only at the start of the key, so other terrain
  // objects are left out.
  for (const qv7engine::PresMap::Obj& o : qv7engine::g_map_dressing->terrain_)
    if (o.key.rfind("civ:", 0) == 0) dressing.push_back(o.key + "@" + std::to_string(o.x) + "," + std::to_string(o.y));
  // The whole list is compared, so an extra or missing entry fails too. The grange at 70,48 is
  // here because the first one's foundation already covers that cell.
  EXPECT_EQ(dressing, (std::vector<std::string>{"civ:CVGRANGE@70,48", "civ:CAWORK@65,52"}));
}

}  // namespace game_scene_map_units_test
