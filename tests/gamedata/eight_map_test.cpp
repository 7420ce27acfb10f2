// The eight-player map of the synthetic game folder, loaded from the written folder as a match
// loads a chosen multiplayer map, and its entry in the map list.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "assets/csf.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "assets/pkt.h"
#include "engine/world/building_placement.h"
#include "engine/world/occupancy.h"
#include "engine/world/world.h"
#include "game/rules/depth_setup.h"
#include "game/rules/econ_wiring.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/rules/unit_resolve.h"
#include "tests/gamedata/match_tables.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/eight_map.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/gorge_battle.h"
#include "tests/gamedata/terrain.h"

namespace eight_map_test {

using namespace qv7gamedata;

std::string member_text(const qv7assets::MixFile& mix, std::string_view name) {
  const qv7assets::MixEntry* e = mix.find(name);
  if (e == nullptr) throw std::runtime_error("missing " + std::string(name));
  const std::vector<uint8_t> b = mix.read(*e);
  return {b.begin(), b.end()};
}

// The folder written once; the map loaded as a skirmish with this map file loads it, and a
// World armed with its land as the match set-up arms it.
class EightMap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir;
    write_game_folder(dir_->path());
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(dir_->path() + qv7engine::kBaseMainArchive);
    assets_ = new qv7engine::Assets(
        qv7engine::load_assets(dir_->path(), main, {"multimd.mix", 0, kEightMapName}));
    qv7engine::place_load_overlay_rules(dir_->path(), *assets_);
    world_ = new qv7engine::World(assets_->map);
    world_->set_water_terrain(
        qv7engine::resolve_land_types(assets_->map, assets_->theater, world_->grid_w_, world_->grid_h_));
    qv7engine::depth_set_terrain(*world_, *assets_);
  }
  static void TearDownTestSuite() {
    delete world_;
    delete assets_;
    delete dir_;
  }

  static qv7fixtures::ScratchDir* dir_;
  static qv7engine::Assets* assets_;
  static qv7engine::World* world_;
};
qv7fixtures::ScratchDir* EightMap::dir_ = nullptr;
qv7engine::Assets* EightMap::assets_ = nullptr;
qv7engine::World* EightMap::world_ = nullptr;

TEST_F(EightMap, HasEightStartWaypointsInOrder) {
  const qv7assets::MapFile& map = assets_->map;
  EXPECT_EQ(map.width, kEightMapSize);
  EXPECT_EQ(map.height, kEightMapSize);
  EXPECT_EQ(map.theater, "TEMPERATE");
  const std::vector<qv7assets::MapWaypoint> starts = map.start_waypoints();
  ASSERT_EQ(starts.size(), 8u);
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(starts[size_t(s)].number, s);
    EXPECT_EQ(starts[size_t(s)].x, kEightStarts[s].x);
    EXPECT_EQ(starts[size_t(s)].y, kEightStarts[s].y);
    EXPECT_EQ(map.ini.get("Header", "Waypoint" + std::to_string(s + 1)),
              std::to_string(kEightStarts[s].x) + "," + std::to_string(kEightStarts[s].y));
  }
  EXPECT_EQ(map.ini.get("Header", "NumberStartingPoints"), "8");
  EXPECT_EQ(map.ini.get("Description", "Title"), "Eight Fields");
}

// Spread out: no two starts share a neighbourhood, so eight bases and their start forces fit.
TEST_F(EightMap, StartsAreSpreadOverTheMap) {
  for (int a = 0; a < 8; ++a)
    for (int b = a + 1; b < 8; ++b) {
      const int dx = kEightStarts[a].x - kEightStarts[b].x, dy = kEightStarts[a].y - kEightStarts[b].y;
      EXPECT_GE(dx * dx + dy * dy, 20 * 20) << a << " " << b;
    }
}

// Every start and every cell of the clear square around it can be walked on, lies on level
// clear ground and has no overlay, and a 4 by 4 construction yard fits with its top-left one
// cell up and left of the start, as a construction vehicle deploys.
TEST_F(EightMap, EveryStartStandsOnOpenLandWithRoomForAYard) {
  const qv7engine::World& w = *world_;
  const qv7engine::PlacementArea area{&w.build_static_, w.grid_w_, w.grid_h_};
  for (int s = 0; s < 8; ++s) {
    SCOPED_TRACE(s);
    const StartCell c = kEightStarts[s];
    EXPECT_TRUE(w.walkable(c.x, c.y));
    for (int dy = -kEightStartRoom; dy <= kEightStartRoom; ++dy)
      for (int dx = -kEightStartRoom; dx <= kEightStartRoom; ++dx) {
        const int x = c.x + dx, y = c.y + dy;
        EXPECT_TRUE(w.walkable(x, y)) << x << "," << y;
        const qv7assets::MapCell* cell = assets_->map.at(x, y);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->tile, kTileClear) << x << "," << y;
        EXPECT_EQ(cell->level, 0);
        EXPECT_EQ(assets_->map.overlay_at(x, y), -1) << x << "," << y;
      }
    const qv7engine::PlacementCheck yard = qv7engine::placement_check(
        c.x - 1, c.y - 1, 4, 4, 0, 0, area, w.occ_, w.buildings(), true, nullptr, nullptr, nullptr);
    EXPECT_TRUE(yard.ok);
  }
}

// Ore lies close to every start, a lake fills the middle, and every tile has its template.
TEST_F(EightMap, OreNearEveryStartAndALakeInTheMiddle) {
  const qv7assets::MapFile& map = assets_->map;
  for (int s = 0; s < 8; ++s) {
    int ore = 0;
    for (int dy = -10; dy <= 10; ++dy)
      for (int dx = -10; dx <= 10; ++dx) {
        const int id = map.overlay_at(kEightStarts[s].x + dx, kEightStarts[s].y + dy);
        ore += id >= kOreFirst && id < kOreFirst + kOreKinds ? 1 : 0;
      }
    EXPECT_EQ(ore, 13) << "start " << s;
  }
  const int middle = kEightMapSize;
  ASSERT_NE(map.at(middle, middle), nullptr);
  EXPECT_EQ(map.at(middle, middle)->tile, kTileWater);
  EXPECT_FALSE(world_->walkable(middle, middle));
  for (const qv7assets::MapCell& c : map.cells)
    EXPECT_NE(assets_->theater.tmp_for_tile(c.tile), nullptr) << c.tile;
}

// Eight houses, one at each start, each with its country's construction vehicle as a skirmish
// set-up picks and arms it from the folder's rules: the vehicle stands on its start cell, knows
// the yard it deploys into, the yard fits there, and each yard packs back into its vehicle.
TEST_F(EightMap, EightHousesEachStartWithAConstructionVehicle) {
  GorgeBattleRules g;
  g.rules_ini = std::make_unique<qv7assets::Ini>(qv7engine::load_ini_from_qv7md(dir_->path(), "rulesmd.ini"));
  g.art_ini = std::make_unique<qv7assets::Ini>(qv7engine::load_ini_from_qv7md(dir_->path(), "artmd.ini"));
  g.rules = qv7assets::Rules::load(*g.rules_ini);
  g.art = qv7assets::Art::load(*g.art_ini);
  const qv7assets::Rules& r = g.rules;
  const qv7engine::BuildingAssets tables = folder_building_assets(dir_->path(), r, g.art);
  qv7engine::World w = *world_;
  qv7engine::wire_economy(w, tables, r);

  // The vehicle profile the set-up builds for a construction vehicle or an undeploy unit.
  const auto vehicle = [&](const std::string& type) {
    qv7engine::UnitCombat p = qv7engine::resolve_combat_unit(r, type).combat;
    p.vehicle = true;
    p.rot = r.rot(type);
    p.has_turret = r.has_turret(type);
    return p;
  };
  for (size_t t = 0; t < tables.types.size(); ++t) {
    const std::string u = r.section_string(tables.types[t].name, "UndeploysInto", "");
    if (!u.empty() && r.is_vehicle(u)) w.set_undeploy_unit(int(t), vehicle(u));
  }
  ASSERT_EQ(w.undeploy_types_.size(), 2u);
  EXPECT_EQ(tables.types[size_t(w.undeploy_types_[0])].name, "GACNST");
  EXPECT_EQ(w.undeploy_units_[0].image, "AMCV");
  EXPECT_EQ(tables.types[size_t(w.undeploy_types_[1])].name, "NACNST");
  EXPECT_EQ(w.undeploy_units_[1].image, "SMCV");

  const char* const countries[8] = {"Americans", "Russians", "Alliance", "Africans",
                                    "French",    "Arabs",    "Germans",  "Confederation"};
  const qv7engine::PlacementArea area{&w.build_static_, w.grid_w_, w.grid_h_};
  for (int h = 0; h < 8; ++h) {
    SCOPED_TRACE(countries[h]);
    const bool pact = h % 2 == 1;
    const std::string mcv = pact ? "SMCV" : "AMCV";
    EXPECT_NE(r.section_string(mcv, "Owner", "").find(countries[h]), std::string::npos);
    const StartCell c = kEightStarts[h];
    ASSERT_EQ(w.unit_at_cell(c.x, c.y), -1);
    const qv7engine::Unit& u = w.add_combat_unit(c.x, c.y, h, vehicle(mcv));
    EXPECT_EQ(w.unit_at_cell(c.x, c.y), int(w.units_.size()) - 1);
    EXPECT_EQ(u.house, h);
    ASSERT_GE(u.deploys_into, 0);
    const qv7engine::BuildingTypeDef& yard = w.building_types()[size_t(u.deploys_into)];
    EXPECT_EQ(yard.name, pact ? "NACNST" : "GACNST");
    EXPECT_TRUE(yard.construction_yard);
    // Wider than two cells: the yard's top-left lies one cell up and left of the vehicle, which
    // never blocks its own yard.
    qv7engine::Occupancy occ = w.occ_;
    occ.release_all_of(int(w.units_.size()) - 1, -1, -1);
    const qv7engine::PlacementCheck fit =
        qv7engine::placement_check(c.x - 1, c.y - 1, yard.foundation_w, yard.foundation_h, h, yard.adjacent,
                                   area, occ, w.buildings(), true, nullptr, nullptr, nullptr);
    EXPECT_TRUE(fit.ok);
  }
  EXPECT_EQ(w.units_.size(), 8u);
}

// The map list offers it for up to eight players, under a title the string table holds.
TEST_F(EightMap, IsListedWithTheMultiplayerMaps) {
  const qv7assets::MixFile langmd = qv7assets::MixFile::open_path(dir_->path() + "langmd.mix");
  const qv7assets::PktFile list = qv7assets::PktFile::parse(member_text(langmd, "missionsmd.pkt"));
  const qv7assets::PktMapEntry* entry = nullptr;
  for (const qv7assets::PktMapEntry& e : list.entries)
    if (e.name == kEightMapListName) entry = &e;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->file, kEightMapName);
  EXPECT_EQ(entry->max_players, 8);
  EXPECT_EQ(entry->min_players, 2);
  EXPECT_TRUE(entry->has_mode("standard"));
  const std::vector<uint8_t> csf = [&] {
    const std::string t = member_text(langmd, "qv7md.csf");
    return std::vector<uint8_t>(t.begin(), t.end());
  }();
  const qv7assets::CsfStrings strings = qv7assets::CsfStrings::load(csf.data(), csf.size());
  ASSERT_NE(strings.find(entry->description), nullptr);
  EXPECT_EQ(*strings.find(entry->description), u"Eight Fields (8)");
  // The four-player maps stay listed ahead of it, and the lobby's own maps after it.
  ASSERT_GT(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].file, "fordland.map");
  EXPECT_EQ(list.entries[1].file, "twinford.map");
  EXPECT_EQ(list.entries[2].file, kEightMapName);
}

}  // namespace eight_map_test
