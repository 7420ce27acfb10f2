// The building animation sets of the synthetic game folder, read by the effects layer from the
// folder's art and sprites as a match reads them: every animation slot, the doors and roofs, a
// gate's stages and a refinery's fill levels; then a few of them played by the building
// animation pass on a small world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/mix.h"
#include "assets/theater_name.h"
#include "engine/world/harvest.h"
#include "engine/world/world.h"
#include "game/assets/game_data_access.h"
#include "game/assets/unit_assets.h"
#include "game/campaign/camp_types.h"
#include "game/paint/building_draw.h"
#include "game/presentation/pres_bld_anim_tick.h"
#include "render/pres_bld_events.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "tests/engine/world_fixture.h"
#include "tests/gamedata/building_anim_art.h"
#include "tests/gamedata/folder_suite.h"
#include "tests/gamedata/fx_building_lookup.h"
#include "tests/gamedata/match_tables.h"
#include "tests/fixtures/log_capture.h"

namespace building_anim_folder_test {

using namespace qv7engine;

class BuildingAnimFolder : public qv7gamedata::MatchSuite {
 protected:
  void SetUp() override {
    fs_ = qv7assets::AssetFS(folder(), *qv7assets::theater_chain("TEMPERATE"));
    art_ = load_ini_from_qv7md(folder(), "artmd.ini");
    rules_ = load_ini_from_qv7md(folder(), "rulesmd.ini");
    fx_.art_ = &art_;
    fx_.rules_ = &rules_;
    fx_.fs_ = &fs_;
    qv7gamedata::use_building_lookup(fx_, fs_, qv7assets::theater_chain("TEMPERATE")->letter);
    g_bld_events.clear();
  }
  void TearDown() override {
    g_bld_events.clear();
    if (g_fx == &fx_) g_fx = nullptr;
  }
  const PresFx::BldAnims& set(const char* image) {
    qv7fixtures::capture_log();
    const PresFx::BldAnims& s = fx_.building(image);
    qv7fixtures::captured_log();
    return s;
  }

  qv7assets::AssetFS fs_;
  qv7assets::Ini art_, rules_;
  PresFx fx_;
};

// Which roster building carries each animation slot, the animation and its sprite's frames.
struct SlotCase {
  const char* image;
  int slot;
  const char* anim;
  int frames;
};
constexpr SlotCase kSlots[] = {
    {"GAREFN", 3, "SMELTPOT0", 4},   {"GAREFN", 4, "SMELTPOT1", 4},  {"GAREFN", 5, "SMELTPOT2", 4},
    {"GAREFN", 6, "SMELTPOT3", 4},   {"GAYARD", 7, "SLIPREADY", 4},  {"GAYARD", 8, "SLIPLAUNCH", 6},
    {"GADEPT", 10, "BAYLIFT", 4},    {"GADEPT", 11, "BAYWRENCH", 6}, {"GADEPT", 12, "BAYLOWER", 4},
    {"GADEPT", 13, "BAYSPARK", 3},   {"NAIRON", 14, "VEILCHARGE", 10}, {"NAIRON", 15, "VEILHUM", 6},
    {"NAIRON", 16, "VEILFIRE", 8},   {"NAIRON", 17, "VEILCOOL", 6},  {"GAYARD", 18, "SLIPWAVES", 6},
    {"NAMISL", 19, "SILODIM", 4},    {"NAMISL", 20, "SILOSTALL", 4},
};

TEST_F(BuildingAnimFolder, EverySlotDoorGateAndFillLevelComesFromTheFolderArt) {
  for (int k = 0; k < PresFx::kBldSlots; ++k) {
    int rows = 0;
    for (const SlotCase& c : kSlots) rows += c.slot == k;
    EXPECT_EQ(rows, PresFx::bld_slot_key(k).empty() ? 0 : 1) << "slot " << k;
  }
  for (const SlotCase& c : kSlots) {
    const PresFx::BldAnims& s = set(c.image);
    const FxAnimType* a = s.slots[std::size_t(c.slot)].anim;
    ASSERT_NE(a, nullptr) << c.image << " slot " << c.slot;
    EXPECT_EQ(a->name, c.anim) << c.slot;
    ASSERT_NE(a->sprite, nullptr) << c.anim;
    EXPECT_EQ(a->sprite->frame_count(), c.frames) << c.anim;
    for (int blank : {0, 1, 2, 9})
      EXPECT_EQ(s.slots[std::size_t(blank)].anim, nullptr) << c.image << " " << blank;
  }
  EXPECT_EQ(set("GAREFN").slots[3].y, -30);
  EXPECT_TRUE(set("GADEPT").slots[13].powered);
  EXPECT_FALSE(set("NAMISL").slots[19].powered) << "the low-power lamps run without power";

  const PresFx::BldAnims& factory = set("GAWEAP");
  ASSERT_NE(factory.deploying.anim, nullptr);
  EXPECT_EQ(factory.deploying.anim->name, "MOTORDOOR");
  ASSERT_NE(factory.under_door.anim, nullptr);
  EXPECT_EQ(factory.under_door.anim->name, "MOTORBAY");
  const PresFx::BldAnims& strip = set("GAAIRC");
  ASSERT_NE(strip.roof_deploying.anim, nullptr);
  EXPECT_EQ(strip.roof_deploying.anim->name, "STRIPHATCH");
  EXPECT_EQ(strip.roof_deploying.y, -14);
  ASSERT_NE(strip.under_roof_door.anim, nullptr);
  EXPECT_EQ(strip.under_roof_door.anim->name, "STRIPBAY");
  EXPECT_EQ(strip.deploying.anim, nullptr);

  EXPECT_EQ(set("GAGATE_A").gate_stages, qv7gamedata::kGateStages);
  EXPECT_TRUE(fx_.building_rules("GAGATE_A").gate);
  const PresFx::BldRules& smeltery = fx_.building_rules("GAREFN");
  EXPECT_TRUE(smeltery.refinery);
  EXPECT_EQ(smeltery.storage, 1000);
  EXPECT_TRUE(fx_.building_rules("GADEPT").unit_repair);
}

// A small base of house 0 on a flat field, each building far from the others.
class BuildingAnimFolderPass : public BuildingAnimFolder {
 protected:
  BuildingAnimFolderPass() : map_(qv7engine::testing::flat_map(40, 40)), world_(map_) {}
  void SetUp() override {
    BuildingAnimFolder::SetUp();
    assets_ = qv7gamedata::folder_building_assets(folder(), battle().rules, battle().art);
    // The gate is no roster structure: it joins the tables as a mission map that places one adds it.
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(folder() + kBaseMainArchive);
    UnitAssets units;
    camp::Types(folder(), main, units, battle().rules, battle().art, *battle().rules_ini)
        .building(assets_, "GAGATE_A");
  }
  int place(const char* id, int x, int y) {
    const int t = qv7engine::roster_index(assets_, id);
    EXPECT_GE(t, 0) << id;
    const BuildingTypeDef& d = assets_.types[std::size_t(t)];
    const int b = world_.add_building(t, x, y, d.foundation_w, d.foundation_h, 0, 1000, 0, 0, true, 0, false);
    world_.buildings_[std::size_t(b)].state = kBuildingComplete;
    return b;
  }
  Unit& unit(int x, int y, const char* image) {
    Unit& u = world_.add_unit(x, y, image, 0);
    u.house = 0;
    return u;
  }
  void tick(long t) {
    qv7fixtures::capture_log();
    pres_bld_anim_tick(world_, assets_, fx_, t, fired_, units_seen_, buildings_seen_,
                       [this](int house) { return house == 0 ? credits_ : 0.0; });
    log_ += qv7fixtures::captured_log();
  }
  const BldEventState& state(int b) {
    const Building& bd = world_.buildings_[std::size_t(b)];
    return g_bld_events[bld_event_key(bd.cell_x, bd.cell_y, bd.type)];
  }
  bool logged(const std::string& line) const { return log_.find(line) != std::string::npos; }

  qv7assets::MapFile map_;
  World world_;
  BuildingAssets assets_;
  std::vector<World::FireEvent> fired_;
  std::size_t units_seen_ = 0, buildings_seen_ = 0;
  double credits_ = 0;
  std::string log_;
};

TEST_F(BuildingAnimFolderPass, TheFolderSlotsPlayAsTheirBuildingsWork) {
  const int smeltery = place("GAREFN", 2, 2);
  place("GAREFN", 8, 2);
  const int slipway = place("GAYARD", 2, 12);
  const int strip = place("GAAIRC", 14, 12);
  const int depot = place("GADEPT", 2, 24);
  const int gate = place("GAGATE_A", 24, 24);

  // The smeltery's pot shows the house's ore stock shared by its two refineries.
  struct Fill {
    double credits;
    int slot, index;
  };
  long t = 1;
  constexpr Fill kFills[] = {{0, 3, 0}, {500, 4, 1}, {1000, 5, 2}, {1500, 6, 3}, {9000, 6, 3}};
  for (const Fill& f : kFills) {
    credits_ = f.credits;
    tick(t++);
    const BldEventState& s = state(smeltery);
    EXPECT_EQ(s.fill_index, f.index) << f.credits;
    for (int k = 3; k <= 6; ++k)
      EXPECT_EQ(s.slots[std::size_t(k)].on, k == f.slot) << f.credits << " slot " << k;
  }
  EXPECT_TRUE(state(slipway).slots[18].on) << "the slipway idles from first sight";

  // A new vessel beside the slipway launches; its idle comes back where the launch ends.
  Unit& boat = unit(5, 15, "DEST");
  boat.vehicle = boat.naval = true;
  unit(16, 14, "ORCA").flier = true;  // a new aircraft opens the airstrip's roof
  tick(10);
  EXPECT_TRUE(state(slipway).slots[8].on);
  EXPECT_FALSE(state(slipway).slots[18].on);
  EXPECT_TRUE(logged("[banim] t=10 SLIPLAUNCH slot=8\n")) << log_;
  EXPECT_EQ(state(strip).door_tick, 10);
  EXPECT_TRUE(state(strip).door_roof);
  EXPECT_TRUE(logged("[banim] t=10 GAAIRC roof door\n")) << log_;
  tick(30);  // six frames at two ticks each
  EXPECT_FALSE(state(slipway).slots[8].on);
  EXPECT_TRUE(state(slipway).slots[18].on);
  EXPECT_EQ(state(slipway).slots[18].tick, 22);

  // A client at the service bay: the lift rises, the wrench works while it stays, the lift comes
  // down when it leaves, then the bay idles again.
  world_.buildings_[std::size_t(depot)].service_client = 0;
  tick(40);
  EXPECT_EQ(state(depot).depot_phase, 1);
  EXPECT_TRUE(state(depot).slots[10].on);
  tick(48);  // four frames at two ticks
  EXPECT_EQ(state(depot).depot_phase, 2);
  EXPECT_EQ(state(depot).slots[11].tick, 48);
  world_.buildings_[std::size_t(depot)].service_client = -1;
  tick(60);
  EXPECT_EQ(state(depot).depot_phase, 3);
  EXPECT_FALSE(state(depot).slots[11].on);
  tick(70);
  EXPECT_EQ(state(depot).depot_phase, 0);
  EXPECT_EQ(state(depot).slots[18].tick, 68);

  // A harvester unloading at the smeltery plays its unloading once.
  Unit& harvester = unit(30, 2, "CMIN");
  harvester.harvester = true;
  harvester.harvest_state = kHarvestUnloading;
  harvester.refinery = smeltery;
  tick(71);
  EXPECT_EQ(state(smeltery).slots[10].tick, 71);
  EXPECT_TRUE(state(smeltery).docked);

  // An ally beside the gate opens it a stage a tick, and its sprite has a picture for each.
  unit(23, 24, "E1");
  for (int stage = 1; stage <= qv7gamedata::kGateStages + 1; ++stage) {
    tick(71 + stage);
    EXPECT_EQ(state(gate).gate_stage, std::min(stage, qv7gamedata::kGateStages));
  }
  EXPECT_EQ(state(smeltery).slots[10].tick, 71) << "not again while the harvester stays";
  BuildingArt& art = assets_.art[std::size_t(world_.buildings_[std::size_t(gate)].type)];
  const char letter = qv7assets::theater_chain("TEMPERATE")->letter;
  ASSERT_TRUE(read_building_shp(fs_, letter, "GAGATE_A", art.main_shp, false));
  EXPECT_EQ(art.main_shp.frame_count(), 4 * (qv7gamedata::kGateStages + 1));
  g_fx = &fx_;
  Building& g = world_.buildings_[std::size_t(gate)];
  EXPECT_EQ(building_draw_sprite(g, assets_, 0.5, nullptr).frame, qv7gamedata::kGateStages);
  g.strength = g.max_strength / 4;
  EXPECT_EQ(building_draw_sprite(g, assets_, 0.5, nullptr).frame, 2 * qv7gamedata::kGateStages + 1)
      << "the damaged run follows the healthy one";
}

}  // namespace building_anim_folder_test
