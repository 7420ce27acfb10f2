// The roster, repair, skirmish and maps demos' headless runs on the synthetic game folder, in
// process: their lines and checks, a second run that agrees, and crafted cases for what the
// folder never shows (an unknown building, a sale without a build-up, maps with too few starts,
// a wrongly cased list entry, a base off its waypoint).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/world/world_hash.h"
#include "game/assets/building_roster.h"
#include "game/rules/unit_resolve.h"
#include "play/demo/demo_maps.h"
#include "play/demo/demo_repair.h"
#include "play/demo/demo_roster.h"
#include "play/demo/demo_skirmish.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"

namespace structure_demos_folder_test {

using qv7engine::DemoRun;

class StructureDemosFolder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv7fixtures::ScratchDir();
    qv7gamedata::write_game_folder(dir_->path());
    qv7engine::set_install_dir(dir_->path() + "/");
    demo_ = qv7engine::load_demo_rules_bundle().release();
    gate_ = qv7engine::load_demo_rules_bundle(qv7engine::maps_demo_selection()).release();
    catalog_ = new std::vector<qv7engine::MapEntry>(qv7engine::load_df_map_catalog(dir_->path() + "/", "standard").maps);
  }
  static void TearDownTestSuite() {
    delete catalog_;
    delete gate_;
    delete demo_;
    delete dir_;
    catalog_ = nullptr;
    gate_ = demo_ = nullptr;
    dir_ = nullptr;
  }

  static qv7fixtures::ScratchDir* dir_;
  static qv7engine::DemoRulesBundle* demo_;
  static qv7engine::DemoRulesBundle* gate_;
  static std::vector<qv7engine::MapEntry>* catalog_;
};
qv7fixtures::ScratchDir* StructureDemosFolder::dir_ = nullptr;
qv7engine::DemoRulesBundle* StructureDemosFolder::demo_ = nullptr;
qv7engine::DemoRulesBundle* StructureDemosFolder::gate_ = nullptr;
std::vector<qv7engine::MapEntry>* StructureDemosFolder::catalog_ = nullptr;

bool structure_has_line(const DemoRun& run, const std::string& part) {
  for (const std::string& line : run.lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

std::string structure_hash_line(const char* format, std::uint64_t h) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, static_cast<unsigned long long>(h));
  return buf;
}

TEST_F(StructureDemosFolder, RosterResolvesSpawnsEveryTypeAndAgreesWithASecondRun) {
  ASSERT_TRUE(demo_->available());
  const DemoRun a = qv7engine::simulate_roster(*demo_, nullptr, qv7engine::DemoFrame{});
  EXPECT_TRUE(a.ok);
  ASSERT_EQ(a.lines.size(), 18u);
  EXPECT_EQ(a.lines[0].rfind("[roster] stage1 resolved=16 spawned_units=12 allied_base_buildings=5 total_buildings=8", 0),
            0u)
      << a.lines[0];
  EXPECT_TRUE(structure_has_line(a, "[roster] APOC     unt cost=1750 tech=9 str=800 dmg=80 spawned"));
  EXPECT_TRUE(structure_has_line(a, "[roster] ATESLA   bld cost=1500 tech=4 str=600 dmg=0 spawned"));
  EXPECT_FALSE(structure_has_line(a, "WEDGE"));
  EXPECT_EQ(a.lines.back(), structure_hash_line("[roster] roster_hash=%016llx", a.hash));
  const DemoRun b = qv7engine::simulate_roster(*demo_, nullptr, qv7engine::DemoFrame{});
  EXPECT_EQ(b.lines, a.lines);
  EXPECT_EQ(b.hash, a.hash);
}

// An id the building roster does not have is "MISSING" and unresolved; a roster building whose
// art did not load and that is not in the World is "no-art".
TEST_F(StructureDemosFolder, RosterStatusOfUnknownAndArtlessBuildings) {
  const qv7engine::ResolvedRosterType unknown = qv7engine::roster_building_entry(demo_->buildings, "NOSUCH");
  EXPECT_FALSE(unknown.resolved);
  EXPECT_TRUE(unknown.has_art);
  EXPECT_FALSE(unknown.spawned);
  EXPECT_EQ(unknown.cost, 0);
  EXPECT_STREQ(qv7engine::roster_status(unknown), "MISSING");
  EXPECT_EQ(qv7engine::roster_type_line(unknown), "[roster] NOSUCH   bld cost=0 tech=0 str=0 dmg=0 MISSING");
  qv7engine::ResolvedRosterType artless = qv7engine::roster_building_entry(demo_->buildings, "NASAM");
  EXPECT_TRUE(artless.resolved);
  artless.has_art = false;
  EXPECT_STREQ(qv7engine::roster_status(artless), "no-art");
  artless.spawned = true;
  EXPECT_STREQ(qv7engine::roster_status(artless), "spawned");
}

// Cells per second of the rules Speed: truncated leptons per frame, and 255 for 100 and more.
TEST_F(StructureDemosFolder, RosterSpeedsFollowTheLeptonRule) {
  const struct {
    int raw;
    double cps;
  } cases[] = {{4, 0.5859375}, {100, 14.94140625}, {250, 14.94140625}, {0, 0.0}};
  for (const auto& c : cases) EXPECT_EQ(qv7engine::unit_move_speed(c.raw), c.cps) << c.raw;
}

TEST_F(StructureDemosFolder, RepairAndSellMatchTheFoldersNumbers) {
  const qv7engine::BuildingAssets& bld = demo_->buildings;
  const qv7engine::RepairExpect e =
      qv7engine::repair_expectations(bld, qv7engine::roster_index(bld, "GACNST"), qv7engine::roster_index(bld, "GAPOWR"),
                                     qv7engine::roster_index(bld, "GAREFN"));
  EXPECT_EQ(e.interval, 14);
  EXPECT_EQ(e.step_hp, 8);
  EXPECT_EQ(e.step_cost, 3);
  EXPECT_EQ(e.power_cost, 1);
  EXPECT_EQ(e.refund, 1500);
  EXPECT_EQ(e.survivors, 3);
  EXPECT_EQ(e.refn_refund, 300);
  EXPECT_EQ(e.refn_surv, 1);
  // A missing exemplar expects nothing.
  const qv7engine::RepairExpect none = qv7engine::repair_expectations(bld, -1, -1, -1);
  EXPECT_EQ(none.step_cost + none.power_cost + none.refund + none.survivors + none.refn_refund + none.refn_surv, 0);

  const DemoRun a = qv7engine::simulate_repair(*demo_, qv7engine::DemoFrame{});
  EXPECT_TRUE(a.ok);
  ASSERT_EQ(a.lines.size(), 8u);
  EXPECT_EQ(a.lines[0],
            "[rs] stage0 setup: cnst=yes powr=yes refn=yes foe=yes crew=E1/E2 interval=14 step_hp=8 step_cost=3 "
            "refund=1500 survivors=3 refn_refund=300 refn_surv=1");
  EXPECT_EQ(a.lines[1], "[rs] stage1 repair: steps=6 first=0 gap=14 heal8=yes charge=yes hp=1000/1000 credits=9982");
  EXPECT_EQ(a.lines[2], "[rs] stage2 autostop: full=yes flag_cleared=yes");
  EXPECT_EQ(a.lines[4],
            "[rs] stage4 refusals: enemy=refused under_construction=refused unsellable_caoild=refused "
            "already_selling=refused full_health_conyard_sellable=yes");
  EXPECT_TRUE(structure_has_line(a, "paid_early=no paid=1500 expect=1500 survivors=3 expect=3 removed=yes footprint_free=yes"));
  EXPECT_TRUE(structure_has_line(a, "[rs] stage6 soylent: started=yes"));
  EXPECT_TRUE(structure_has_line(a, "paid=300 expect=300 survivors=1 expect=1"));
  EXPECT_EQ(a.lines.back(), structure_hash_line("[rs] repair_hash=%016llx", a.hash));
  const DemoRun b = qv7engine::simulate_repair(*demo_, qv7engine::DemoFrame{});
  EXPECT_EQ(b.lines, a.lines);
  EXPECT_EQ(b.hash, a.hash);
}

// Steps on the absolute phase: every gap the interval and every step on a multiple of it.
TEST_F(StructureDemosFolder, RepairPhaseTable) {
  const struct {
    std::vector<std::uint64_t> frames;
    int interval;
    bool ok;
  } cases[] = {
      {{}, 14, true},
      {{0, 14, 28, 42, 56}, 14, true},
      {{14}, 14, true},
      {{7}, 14, false},            // one step off the phase
      {{0, 14, 29}, 14, false},    // a late step
      {{1, 15, 29, 43, 57}, 14, false},  // even gaps, shifted phase
      {{0}, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qv7engine::repair_steps_on_phase(c.frames, c.interval), c.ok) << c.frames.size() << " " << c.interval;
}

// A yard without a build-up sells on the spot, at the sell command: the sale is no mission, the
// instant check fires, and the refund landed before the sale's watch began.
TEST_F(StructureDemosFolder, ASaleWithoutBuildUpIsInstantAndFails) {
  qv7engine::BuildingAssets& bld = demo_->buildings;
  const int yard = qv7engine::roster_index(bld, "GACNST");
  ASSERT_GE(yard, 0);
  const double kept = bld.art[static_cast<std::size_t>(yard)].buildup_seconds;
  bld.art[static_cast<std::size_t>(yard)].buildup_seconds = 0;
  const DemoRun run = qv7engine::simulate_repair(*demo_, qv7engine::DemoFrame{});
  bld.art[static_cast<std::size_t>(yard)].buildup_seconds = kept;
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(structure_has_line(run, "[rs] stage5 sell: frames=0 "));
  EXPECT_TRUE(structure_has_line(run, "[rs] WEDGE: sell completed instantly -- it is a MISSION"));
  EXPECT_TRUE(structure_has_line(run, "paid=0 expect=1500"));
  EXPECT_FALSE(structure_has_line(run, "sold building was not removed"));
}

// Bigger steps heal the yard in four: too few for the step-count check, while the phase holds.
TEST_F(StructureDemosFolder, FourRepairStepsAreTooFew) {
  qv7engine::BuildingAssets& bld = demo_->buildings;
  const int kept = bld.repair_step;
  bld.repair_step = 12;
  const DemoRun run = qv7engine::simulate_repair(*demo_, qv7engine::DemoFrame{});
  bld.repair_step = kept;
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(structure_has_line(run, "[rs] stage1 repair: steps=4 first=0 gap=14 heal8=yes charge=yes"));
  EXPECT_TRUE(structure_has_line(run, "[rs] WEDGE: the wrench never stepped"));
  EXPECT_TRUE(structure_has_line(run, "[rs] WEDGE: RepairStep is not 8"));
  EXPECT_FALSE(structure_has_line(run, "absolute 14-frame phase"));
}

TEST_F(StructureDemosFolder, SkirmishLaunchesThreeHousesAndAdvances) {
  const DemoRun a = qv7engine::simulate_skirmish(*demo_, qv7engine::DemoFrame{});
  EXPECT_TRUE(a.ok);
  ASSERT_EQ(a.lines.size(), 3u);
  EXPECT_EQ(a.lines[0],
            "[sk] stage1 launch: houses=3 ai(0)=no ai(1)=yes ai(2)=yes team(0,2)=yes enemy(0,1)=yes victory=yes "
            "shroud=yes cash0=10000");
  EXPECT_NE(a.lines[1].find("advanced=yes"), std::string::npos) << a.lines[1];
  EXPECT_EQ(a.lines[2], structure_hash_line("[sk] skirmish_hash=%016llx", a.hash));
  const DemoRun b = qv7engine::simulate_skirmish(*demo_, qv7engine::DemoFrame{});
  EXPECT_EQ(b.lines, a.lines);
  EXPECT_EQ(b.hash, a.hash);
}

// An unconfigured World of three houses without units: the count, per house two zero counts, no
// computer player, zero credits; the enmities of the default houses; no winner (eight 0xff).
TEST_F(StructureDemosFolder, SkirmishFoldOfAnEmptyWorld) {
  const qv7engine::World w(qv7engine::testing::flat_map(8, 8));
  std::uint64_t h = qv7engine::fnv_mix(qv7engine::kFnvOffsetBasis, std::int32_t{3});
  for (int i = 0; i < 3; ++i) {
    h = qv7engine::fnv_mix(h, std::uint64_t{0});
    h = qv7engine::fnv_mix(h, std::uint64_t{0});
    h = qv7engine::fnv_mix(h, false);
    h = qv7engine::fnv_mix(h, std::int64_t{0});
  }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i == j) {
        EXPECT_FALSE(w.is_enemy(i, j));
      }
      EXPECT_EQ(w.is_enemy(i, j), w.is_enemy(j, i));
      h = qv7engine::fnv_mix(h, w.is_enemy(i, j));
    }
  EXPECT_EQ(w.winning_team(), -1);
  h = qv7engine::fnv_mix(h, std::uint64_t{0xffffffffffffffffull});
  EXPECT_EQ(qv7engine::skirmish_fold(qv7engine::kFnvOffsetBasis, w), h);
}

TEST_F(StructureDemosFolder, MapsFindTheGateMapAndPlaceBothBasesOnTheirStarts) {
  const DemoRun a = qv7engine::simulate_maps(*gate_, *catalog_, qv7engine::DemoFrame{});
  EXPECT_TRUE(a.ok);
  ASSERT_EQ(a.lines.size(), 5u);
  EXPECT_NE(a.lines[0].find("gate_map=xmp31s2.map listed=yes"), std::string::npos) << a.lines[0];
  EXPECT_NE(a.lines[1].find("file=xmp31s2.map theater=SNOW size=70x83 "), std::string::npos) << a.lines[1];
  EXPECT_NE(a.lines[1].find(" starts=2 "), std::string::npos) << a.lines[1];
  EXPECT_NE(a.lines[2].find("houses=3 ai(0)=no ai(1)=yes enemy(0,1)=yes starts_used=yes cash0=10000"),
            std::string::npos)
      << a.lines[2];
  EXPECT_EQ(a.lines[4], structure_hash_line("[mp] maps_hash=%016llx", a.hash));
  const DemoRun b = qv7engine::simulate_maps(*gate_, *catalog_, qv7engine::DemoFrame{});
  EXPECT_EQ(b.lines, a.lines);
  EXPECT_EQ(b.hash, a.hash);
}

// Too few starts: the count and (-1,-1) for what is missing; the shape and starts checks fail.
TEST_F(StructureDemosFolder, MapsWithOneOrNoStartFailTheGateAndStartsChecks) {
  std::vector<qv7assets::MapWaypoint>& waypoints = gate_->data.assets.map.waypoints;
  const std::vector<qv7assets::MapWaypoint> kept = waypoints;
  const std::vector<qv7assets::MapWaypoint> starts = gate_->data.assets.map.start_waypoints();
  ASSERT_EQ(starts.size(), 2u);
  struct Case {
    std::vector<qv7assets::MapWaypoint> waypoints;
    std::string map_tail;
  };
  char one[96];
  std::snprintf(one, sizeof one, "starts=1 wp0=(%d,%d) wp1=(-1,-1)", starts[0].x, starts[0].y);
  const Case cases[] = {{{starts[0]}, one}, {{}, "starts=0 wp0=(-1,-1) wp1=(-1,-1)"}};
  for (const Case& c : cases) {
    waypoints = c.waypoints;
    const DemoRun run = qv7engine::simulate_maps(*gate_, *catalog_, qv7engine::DemoFrame{});
    waypoints = kept;
    EXPECT_FALSE(run.ok);
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_NE(run.lines[1].find(c.map_tail), std::string::npos) << run.lines[1];
    EXPECT_TRUE(structure_has_line(run, "[mp] WEDGE: gate map is not SNOW 70x83 with 2 start waypoints"));
    EXPECT_TRUE(structure_has_line(run, "[mp] WEDGE: houses were not placed on the map's [Waypoints] starts"));
    EXPECT_TRUE(structure_has_line(run, "starts_used=no"));
  }
}

// The list entry must match the gate map's name exactly; an empty list fails both list checks.
TEST_F(StructureDemosFolder, MapsListEntryComparesCaseAndAnEmptyListFails) {
  std::vector<qv7engine::MapEntry> wrong_case = *catalog_;
  for (qv7engine::MapEntry& e : wrong_case)
    if (e.file == "xmp31s2.map") e.file = "XMP31S2.map";
  EXPECT_TRUE(qv7engine::maps_gate_listed(*catalog_));
  EXPECT_FALSE(qv7engine::maps_gate_listed(wrong_case));
  EXPECT_NE(qv7engine::maps_catalog_fold(wrong_case), qv7engine::maps_catalog_fold(*catalog_));
  const DemoRun run = qv7engine::simulate_maps(*gate_, wrong_case, qv7engine::DemoFrame{});
  EXPECT_FALSE(run.ok);
  EXPECT_TRUE(structure_has_line(run, "listed=no"));
  EXPECT_TRUE(structure_has_line(run, "[mp] WEDGE: xmp31s2.map missing from the GameMode=standard catalog"));
  EXPECT_FALSE(structure_has_line(run, "catalog is empty"));
  const DemoRun empty = qv7engine::simulate_maps(*gate_, {}, qv7engine::DemoFrame{});
  EXPECT_TRUE(structure_has_line(empty, "[mp] stage1 catalog: standard_maps=0 gate_map=xmp31s2.map listed=no"));
  EXPECT_TRUE(structure_has_line(empty, "[mp] WEDGE: map catalog is empty (pkt/CSF/existence pipeline failed)"));
}

// A base moved off its waypoint fails the starts check although the house has its yard; so does
// a yard of the wrong house, and a dead one.
TEST_F(StructureDemosFolder, MapsStartsNeedEachHousesLiveBuildingOnItsWaypoint) {
  const std::vector<qv7assets::MapWaypoint> starts = {{0, 3, 3}, {1, 10, 10}};
  const struct {
    int x1, y1, house1;
    bool kill;
    bool used;
  } cases[] = {{10, 10, 1, false, true}, {11, 10, 1, false, false}, {10, 10, 0, false, false}, {10, 10, 1, true, false}};
  for (const auto& c : cases) {
    qv7engine::World w(qv7engine::testing::flat_map(16, 16));
    w.add_building(0, 3, 3, 1, 1, 0, 100, 0, 0.0, true, 0, false);
    const int second = w.add_building(0, c.x1, c.y1, 1, 1, c.house1, 100, 0, 0.0, true, 0, false);
    if (c.kill) w.buildings_[static_cast<std::size_t>(second)].alive = false;
    EXPECT_EQ(qv7engine::maps_starts_used(w, starts), c.used) << c.x1 << " " << c.house1 << " " << c.kill;
  }
  qv7engine::World w(qv7engine::testing::flat_map(16, 16));
  w.add_building(0, 3, 3, 1, 1, 0, 100, 0, 0.0, true, 0, false);
  EXPECT_FALSE(qv7engine::maps_starts_used(w, {starts[0]}));
}

}  // namespace structure_demos_folder_test
