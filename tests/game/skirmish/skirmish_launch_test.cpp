/*
 * Checks how a launch turns a set-up record, a map and rules into a populated World. launch_seed
 * gives the generator its state, draw_start_list spends one draw on the first start, and a house
 * whose start is taken spends another on the direction it is moved in. The cases replay those
 * draws with their own GfRng from the same seed, so the order and number of draws are part of what
 * they hold fixed. The SkirmishLaunch fixture supplies art, buildings and rules; a launch without
 * the ini takes the branch that places bases and squads.
 */
#include "game/skirmish/skirmish_launch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/world_map.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/game/skirmish/setup_fixture.h"

namespace skirmish_launch_test {

using qv7assets::MapWaypoint;
using qv7engine::Assets;
using qv7engine::GfRng;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;
using qv7engine::World;
using Cell = std::pair<int, int>;
using Names = std::vector<std::string>;
using namespace qv7engine::testing;

// Steps to the eight neighbours in turn, starting at (0, -1): a drawn direction of 2 means (1, 0),
// one of 4 means (0, 1).
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The two BaseUnit vehicles have different owners, so a type name tells which country a house was
// given. MTNK, E1 and E2 are what the rest of a starting force is bought from.
constexpr const char* kRules = R"(
[General]
BaseUnit=AMCV,SMCV
[VehicleTypes]
1=AMCV
2=SMCV
3=MTNK
[InfantryTypes]
1=E1
2=E2
[AMCV]
Owner=Americans
Cost=3000
[SMCV]
Owner=Russians
Cost=3000
[MTNK]
Owner=Americans,Russians
Cost=700
[E1]
Owner=Americans
Cost=100
Speed=4
[E2]
Owner=Russians
Cost=100
)";

// A map of w by h clear cells with the given start waypoints, in its bundle.
Assets bundle(int w, int h, const std::vector<MapWaypoint>& starts) {
  Assets a{.map = {},
           .iso_palette = {},
           .theater = qv7engine::Theater(
               qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({})),
               qv7fixtures::make_theater_ini({{"Clear", "clear", 1, {}}}), "tem"),
           .chain = nullptr,
           .overlay_land = {},
           .buildable = qv7engine::kDefaultBuildable};
  a.map = flat_map(w, h);
  a.map.waypoints = starts;
  return a;
}

// The move rates expected below follow from e1_speed; E2 keeps its speed of 5 throughout.
qv7engine::UnitAssets infantry_art(int e1_speed = 4) {
  qv7engine::UnitAssets u;
  u.e1.combat = setup_infantry("E1");
  u.e1.speed = e1_speed;
  u.e2.combat = setup_infantry("E2");
  u.e2.speed = 5;
  u.anims["E2"].walk = {8, 6, 6};
  u.anims["E1"].ready = {0, 1, 1};
  return u;
}

SkirmishSlot human(int side, const char* country = "") { return {side, 0, country, -1, true, false, 1}; }
SkirmishSlot computer(int side) { return {side, 1, "", -1, true, true, 2}; }
SkirmishSlot inactive() { return {3, 2, "Civilian", -1, false, false, 1}; }

// FNV-1a in 32 bits: xor first, then multiply, with unsigned wrap-around. The cast keeps bytes
// above 0x7F from being sign-extended into the upper bits. An empty string gives the start value
// 0x811C9DC5 unchanged.
std::uint32_t fnv1a(const std::string& s) {
  std::uint32_t h = 0x811C9DC5u;
  for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
  return h;
}

class SkirmishLaunch : public ::testing::Test {
 protected:
  // g_simdiff_starts is global; a list left behind would replace the start draw in the cases that
  // run afterwards.
  void TearDown() override { qv7engine::g_simdiff_starts.clear(); }

  // with_ini picks the branch: with the ini the houses get construction vehicles and bought units,
  // with a null pointer they get bases and squads.
  World launch(Assets& a, const SkirmishConfig& cfg, bool with_ini = true) {
    return qv7engine::launch_skirmish(cfg, a, art_, buildings_, rules_, with_ini ? &ini_ : nullptr,
                                      &log_);
  }
  // The cell of each house's construction vehicle, by house; (-1, -1) for none.
  static std::vector<Cell> mcv_cells(const World& w, int houses) {
    // The house of a unit is used as an index without a check, so houses must be the full slot
    // count, inactive slots included.
    std::vector<Cell> out(static_cast<std::size_t>(houses), Cell{-1, -1});
    for (const qv7engine::Unit& u : w.units())
      if (u.type_name == "AMCV" || u.type_name == "SMCV")
        out[static_cast<std::size_t>(u.house)] = {u.cell_x, u.cell_y};
    return out;
  }
  static SkirmishConfig config(std::vector<SkirmishSlot> slots, int unit_count = 1) {
    SkirmishConfig c;
    c.slots = std::move(slots);
    c.unit_count = unit_count;
    // The fixed seed lets a case replay the launch's draws with GfRng{77}; zero would make the
    // seed depend on the map's name instead.
    c.session_seed = 77;
    return c;
  }

  // Must stay declared before rules_, which is loaded from it. The launch takes both, so a case
  // that changes the rules replaces both.
  qv7assets::Ini ini_ = qv7assets::Ini::parse(kRules);
  qv7assets::Rules rules_ = qv7assets::Rules::load(ini_);
  qv7engine::UnitAssets art_ = infantry_art();
  qv7engine::BuildingAssets buildings_ = setup_buildings();
  Names log_;
};

TEST_F(SkirmishLaunch, BuildWorldPlacesTwoSquadsAndLogsTheTotal) {
  Assets a = bundle(30, 20, {});
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(a.map);
  ASSERT_NE(start, nullptr);
  // Capturing has to start before the build, because the line is written during it.
  qv7fixtures::capture_log();
  const World w = qv7engine::build_world(a, art_, 3);
  const std::string log = qv7fixtures::captured_log();
  EXPECT_EQ(log, "[world] spawned 6 unit(s) near (" + std::to_string(start->x) + "," +
                     std::to_string(start->y) + ") grid=30x20 move_cps=0.585938\n");
  // A speed of 4 comes out as 10 * 15 / 256 = 0.5859375, which the log prints rounded to 0.585938.
  EXPECT_EQ(w.move_cps_, 10 * 15.0 / 256);
  EXPECT_EQ(w.anims_, art_.anims);
  ASSERT_EQ(w.units().size(), 6u);
  // Offsets from the start cell: the centre first, then the row above it from the left. The second
  // squad repeats the pattern eight cells further right, so (-1, -1) becomes (7, -1).
  const std::vector<Cell> want = {{0, 0}, {-1, -1}, {0, -1}, {8, 0}, {7, -1}, {8, -1}};
  for (std::size_t i = 0; i < 6; ++i) {
    const qv7engine::Unit& u = w.units()[i];
    EXPECT_EQ(u.house, i < 3 ? 0 : 1);
    EXPECT_EQ(u.type_name, i < 3 ? "E1" : "E2");
    EXPECT_EQ(Cell(u.cell_x - start->x, u.cell_y - start->y), want[i]);
  }
}

TEST_F(SkirmishLaunch, BuildWorldKeepsTheDefaultSpeedOrCapsAFastOne) {
  Assets a = bundle(30, 20, {});
  // Zero and negative speeds leave the rate at 3. Both 100 and 250 end at 255 * 15 / 256 =
  // 14.9414, so beyond the cap a higher speed changes nothing.
  const std::vector<std::pair<int, const char*>> cases = {{0, "move_cps=3\n"},
                                                          {-2, "move_cps=3\n"},
                                                          {100, "move_cps=14.9414\n"},
                                                          {250, "move_cps=14.9414\n"}};
  for (const auto& [speed, tail] : cases) {
    qv7fixtures::capture_log();
    const World w = qv7engine::build_world(a, infantry_art(speed), 0);
    const std::string log = qv7fixtures::captured_log();
    EXPECT_TRUE(log.ends_with(std::string("grid=30x20 ") + tail)) << log;
    EXPECT_TRUE(log.starts_with("[world] spawned 0 unit(s) near (")) << log;
    EXPECT_EQ(w.move_cps_, speed > 0 ? 255 * 15.0 / 256 : 3.0);
  }
}

TEST_F(SkirmishLaunch, BuildWorldOnAMapWithoutCellsPlacesNothing) {
  Assets a = bundle(0, 0, {});
  qv7fixtures::capture_log();
  // Four units a squad are asked for, but without a start cell none is placed and the log shows
  // (-1, -1) in its place.
  const World w = qv7engine::build_world(a, art_, 4);
  EXPECT_EQ(qv7fixtures::captured_log(),
            "[world] spawned 0 unit(s) near (-1,-1) grid=0x0 move_cps=0.585938\n");
  EXPECT_TRUE(w.units().empty());
}

TEST_F(SkirmishLaunch, BuildCampaignWorldHasItsLandButNoUnits) {
  Assets a = bundle(12, 10, {});
  const World w = qv7engine::build_campaign_world(a, art_);
  EXPECT_TRUE(w.units().empty());
  EXPECT_EQ(w.grid_w_, 12);
  EXPECT_TRUE(w.walkable(5, 5));
}

// The first of these that applies gives the seed: a non-zero session_seed, the hash of a non-empty
// map_file, the hash of map_name. use_map_file stays false here, so a map_file that is merely
// filled in already decides the seed.
TEST(LaunchSeed, SessionSeedElseTheHashOfTheMapElseOfTheScenario) {
  SkirmishConfig c;
  c.map_name = "";
  EXPECT_EQ(qv7engine::launch_seed(c), 0x811C9DC5u);
  c.map_name = "foobar";
  EXPECT_EQ(qv7engine::launch_seed(c), 0xBF9CF968u);  // the hash's published value
  c.map_file = "a";
  EXPECT_EQ(qv7engine::launch_seed(c), 0xE40C292Cu);
  c.map_file = std::string("\xE0\x4D\x9F\xCB");  // four bytes whose hash is 0
  ASSERT_EQ(fnv1a(c.map_file), 0u);
  // A hash of 0 is not handed on as the seed; a fixed non-zero number takes its place.
  EXPECT_EQ(qv7engine::launch_seed(c), 0x2545F491u);
  c.session_seed = 9;
  EXPECT_EQ(qv7engine::launch_seed(c), 9u);
}

// Four starts: A and the two near it, D far off. Distances AB 10, AC 10, AD 42, BC 14, BD 36,
// CD 36 (each truncated).
const std::vector<MapWaypoint> kFour = {{0, 0, 0}, {1, 10, 0}, {2, 0, 10}, {3, 30, 30}};

// Counts up from 1 to a seed whose first draw, reduced to n choices, is first. It needs first < n,
// otherwise the loop has no end.
std::uint32_t seed_drawing(std::uint32_t first, std::uint32_t n) {
  std::uint32_t s = 1;
  while ((GfRng::next(s) >> 8) % n != first) ++s;
  return s;
}

TEST(DrawStartList, FirstAtRandomThenTheWidestSpread) {
  // Starting from B, the farthest start is D (36). Then A comes before C: its distances to B and D
  // add up to 52, those of C to 50. Starting from A, B and C tie with 10 and 36 each, and the
  // lower index goes first. The fifth entry finds no start left and repeats the last one.
  const std::vector<std::vector<std::int32_t>> want = {
      {0, 3, 1, 2, 2}, {1, 3, 0, 2, 2}, {2, 3, 0, 1, 1}, {3, 0, 1, 2, 2}};
  for (std::uint32_t first = 0; first < 4; ++first) {
    GfRng g{seed_drawing(first, 4)};
    const std::uint32_t seed = g.state;
    EXPECT_EQ(qv7engine::draw_start_list(kFour, 5, g), want[first]) << first;
    EXPECT_EQ(g.state, GfRng::next(seed));  // only the first entry draws
  }
}

TEST(DrawStartList, EqualScoresOfZeroLetTheLastCandidateWinAndNoStartsGiveNothing) {
  // All distances are 0, so index 2 comes before 1 here, the reverse of a tie between non-zero
  // scores.
  const std::vector<MapWaypoint> same = {{0, 5, 5}, {1, 5, 5}, {2, 5, 5}};
  GfRng g{seed_drawing(0, 3)};
  EXPECT_EQ(qv7engine::draw_start_list(same, 3, g), (std::vector<std::int32_t>{0, 2, 1}));
  GfRng none{42};
  // Without starts there is no draw either, so the generator stays at 42 and later draws are not
  // shifted.
  EXPECT_TRUE(qv7engine::draw_start_list({}, 3, none).empty());
  EXPECT_EQ(none.state, 42u);
  EXPECT_TRUE(qv7engine::draw_start_list(kFour, 0, none).empty());
}

TEST_F(SkirmishLaunch, EqualSetUpsGiveEqualWorldsAndAnotherMapFileAnotherDraw) {
  // The count of 6 includes the construction vehicle, which leaves 1500 credits' worth to buy: 700
  // + 700 + 100.
  SkirmishConfig c = config({human(0, "Americans"), human(1, "Russians")}, 6);
  // Zero takes back the fixed seed of config, so the name in map_file decides the draw.
  c.session_seed = 0;
  // Two names whose seeds draw different first starts.
  c.map_file = "one.map";
  std::string other = "two.map";
  // The same reduction as the draw of the first of four starts. Lengthening the other name until
  // the results differ makes sure that the first house really moves.
  const auto first_of = [](const std::string& name) { return (GfRng::next(fnv1a(name)) >> 8) % 4; };
  while (first_of(other) == first_of(c.map_file)) other += "x";
  Assets a = bundle(64, 64, {{0, 10, 10}, {1, 50, 10}, {2, 10, 50}, {3, 50, 50}});
  const World first = launch(a, c);
  const Names first_log = log_;
  // log_ is shared by the launches of a case, so it is emptied to hold the second launch alone.
  log_.clear();
  const World second = launch(a, c);
  EXPECT_EQ(log_, first_log);
  EXPECT_TRUE(first == second);
  // 5 x 300 (the average of MTNK, E1 and E2) each: two tanks, then infantry.
  EXPECT_EQ(first_log, (Names{"AMCV", "MTNK", "MTNK", "E1", "SMCV", "MTNK", "MTNK", "E2"}));

  c.map_file = other;
  const World moved = launch(a, c);
  EXPECT_NE(mcv_cells(moved, 2), mcv_cells(first, 2));
}

TEST_F(SkirmishLaunch, SeedZeroWithoutNamesDrawsFromTheOffsetBasis) {
  SkirmishConfig c = config({human(0), human(1)});
  // With no session seed and both names empty, the launch hashes an empty string and so starts
  // from 0x811C9DC5.
  c.session_seed = 0;
  c.map_name = "";
  Assets a = bundle(64, 64, kFour);
  const World w = launch(a, c);
  GfRng g{0x811C9DC5u};
  const std::vector<std::int32_t> starts = qv7engine::draw_start_list(kFour, 2, g);
  const std::vector<Cell> want = {{kFour[size_t(starts[0])].x, kFour[size_t(starts[0])].y},
                                  {kFour[size_t(starts[1])].x, kFour[size_t(starts[1])].y}};
  EXPECT_EQ(mcv_cells(w, 2), want);
}

TEST_F(SkirmishLaunch, AThirdHouseOnTwoStartsSharesTheSecondsStart) {
  Assets a = bundle(40, 40, {{0, 5, 5}, {1, 30, 30}});
  const World w = launch(a, config({human(0), human(1), human(0)}));
  GfRng g{77};
  // Three entries from two starts, so the last one is repeated. g has then spent one draw and
  // stands where the launch's generator stands when it moves the third vehicle aside.
  const std::vector<std::int32_t> starts = qv7engine::draw_start_list(a.map.start_waypoints(), 3, g);
  ASSERT_EQ(starts[2], starts[1]);
  const Cell second{a.map.waypoints[size_t(starts[1])].x, a.map.waypoints[size_t(starts[1])].y};
  const std::vector<Cell> cells = mcv_cells(w, 3);
  EXPECT_EQ(cells[1], second);
  // The start is taken: the third vehicle stands one cell away in the drawn direction.
  const std::uint32_t d = (GfRng::next(g.state) >> 8) & 7;
  EXPECT_EQ(cells[2], Cell(second.first + kDx[d], second.second + kDy[d]));
}

TEST_F(SkirmishLaunch, WithoutStartsHousesLineUpFromTheStartCell) {
  // At 40 cells across the offsets wrap at 40 - 14 = 26, so house 2 lands 28 mod 26 = 2 cells from
  // the start cell.
  Assets a = bundle(40, 30, {});
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(a.map);
  const World w = launch(a, config({human(0), human(1), human(0)}));
  // x + (14 i) mod 26.
  const std::vector<Cell> want = {{start->x, start->y}, {start->x + 14, start->y}, {start->x + 2, start->y}};
  EXPECT_EQ(mcv_cells(w, 3), want);

  // Fourteen cells wide or less: everyone aims at the start cell itself.
  Assets narrow = bundle(14, 30, {});
  const qv7assets::MapCell* s = qv7engine::pick_start_cell(narrow.map);
  const World n = launch(narrow, config({human(0), human(1)}));
  // Without start waypoints no draw is spent on a list, so the direction comes from the very first
  // draw of seed 77.
  const std::uint32_t d = (GfRng::next(77) >> 8) & 7;
  const std::vector<Cell> crowded = {{s->x, s->y}, {s->x + kDx[d], s->y + kDy[d]}};
  EXPECT_EQ(mcv_cells(n, 2), crowded);
}

TEST_F(SkirmishLaunch, AnInactiveSlotTakesNoStartButKeepsItsIndexForTheFallback) {
  Assets a = bundle(64, 64, kFour);
  const World w = launch(a, config({human(0), inactive(), human(1)}));
  GfRng g{77};
  // The list is drawn for the two active houses, not for three slots, and house 2 takes its second
  // entry.
  const std::vector<std::int32_t> starts = qv7engine::draw_start_list(kFour, 2, g);
  std::vector<Cell> cells = mcv_cells(w, 3);
  EXPECT_EQ(cells[0], Cell(kFour[size_t(starts[0])].x, kFour[size_t(starts[0])].y));
  EXPECT_EQ(cells[1], Cell(-1, -1));
  EXPECT_EQ(cells[2], Cell(kFour[size_t(starts[1])].x, kFour[size_t(starts[1])].y));

  Assets open = bundle(40, 30, {});
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(open.map);
  // The fallback goes by slot index instead: house 2 is shifted by 2 * 14 = 28, wrapped to 2,
  // although it is the second house in play.
  cells = mcv_cells(launch(open, config({human(0), inactive(), human(1)})), 3);
  EXPECT_EQ(cells[2], Cell(start->x + 28 % 26, start->y));
}

// The agreed list is indexed by house and holds positions in the waypoint list. On a map 64 cells
// wide the fallback wraps only at 50, so house 2 stands the full 28 cells to the right.
TEST_F(SkirmishLaunch, AgreedStartsReplaceTheDrawAndBadEntriesFallBack) {
  Assets a = bundle(64, 64, kFour);
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(a.map);
  const SkirmishConfig c = config({human(0), human(1), human(0)});
  // Index 9 and -1 are outside the four starts; the list has no entry for house 2.
  const std::vector<Cell> want = {
      {30, 30}, {start->x + 14, start->y}, {start->x + 28, start->y}};
  // Index 4 is the first one past the four starts.
  for (const std::int32_t bad : {9, -1, 4}) {
    qv7engine::g_simdiff_starts = {3, bad};
    EXPECT_EQ(mcv_cells(launch(a, c), 3), want) << bad;
  }
  qv7engine::g_simdiff_starts = {2, 1, 0};
  EXPECT_EQ(mcv_cells(launch(a, c), 3), (std::vector<Cell>{{0, 10}, {10, 0}, {0, 0}}));
}

TEST_F(SkirmishLaunch, TheSetUpsRedeploySwitchOverridesTheRules) {
  Assets a = bundle(20, 20, {});
  // Without a key in the rules redeploying is on. A setting of -1 leaves the choice to the rules,
  // 0 turns it off and a positive number turns it on.
  const std::vector<std::pair<std::int32_t, bool>> with_yes = {{-1, true}, {0, false}, {1, true}, {5, true}};
  for (const auto& [setting, want] : with_yes) {
    SkirmishConfig c = config({human(0)});
    c.mcv_repacks = setting;
    EXPECT_EQ(launch(a, c).mcv_redeploys_, want) << setting;
  }
  ini_ = qv7assets::Ini::parse(std::string(kRules) + "[MultiplayerDialogSettings]\nMCVRedeploys=no\n");
  rules_ = qv7assets::Rules::load(ini_);
  const std::vector<std::pair<std::int32_t, bool>> with_no = {{-1, false}, {0, false}, {5, true}};
  for (const auto& [setting, want] : with_no) {
    SkirmishConfig c = config({human(0)});
    c.mcv_repacks = setting;
    EXPECT_EQ(launch(a, c).mcv_redeploys_, want) << setting;
  }
}

// With building art loaded house 1 ends at 0; without it the house keeps the 7000 of the set-up.
// The balance therefore shows whether the launch armed the computer player.
TEST_F(SkirmishLaunch, ComputerHousesGiveUpTheirPendingCreditsHumansKeepThem) {
  Assets a = bundle(40, 40, {{0, 5, 5}, {1, 30, 30}});
  SkirmishConfig c = config({human(0), computer(0)}, 3);
  c.credits = 7000;
  World w = launch(a, c);
  EXPECT_TRUE(w.skirmish_session_);
  EXPECT_TRUE(w.ai_enabled(1));
  EXPECT_FALSE(w.ai_enabled(0));
  EXPECT_EQ(w.house_credits_[0], 7000.0);
  EXPECT_EQ(w.house_credits_[1], 0.0);
  // The computer's vehicle stays a vehicle here: deploying is not this launch's concern.
  EXPECT_EQ(mcv_cells(w, 2)[1].first >= 0, true);

  // Without building art the launch does not arm the computer player's money.
  buildings_.loaded = false;
  w = launch(a, c);
  EXPECT_EQ(w.house_credits_[1], 7000.0);
}

TEST_F(SkirmishLaunch, TheLaunchCarriesTheBuildingTablesAndEconomy) {
  // The values are changed before the launch, because the world takes them over while it is set
  // up.
  buildings_.repair_step = 11;
  buildings_.refund_percent = 0.25;
  Assets a = bundle(20, 20, {});
  const World w = launch(a, config({human(0)}));
  EXPECT_EQ(w.repair_rules_.repair_step, 11);
  EXPECT_EQ(w.repair_rules_.refund_percent, 0.25);
  EXPECT_EQ(w.lookup_types_, buildings_.types);
  EXPECT_EQ(w.building_types().size(), buildings_.types.size());
  EXPECT_EQ(w.buildup_totals_.size(), buildings_.art.size());
}

TEST_F(SkirmishLaunch, BaseBranchGivesTheSidesTheirBasesAndSquadsButNoRefinery) {
  Assets a = bundle(64, 64, {{0, 10, 10}, {1, 40, 40}});
  SkirmishConfig c = config({human(0), computer(1)}, 4);
  c.map_file = "duel.map";
  c.use_map_file = true;
  qv7fixtures::capture_log();
  const World w = launch(a, c, false);
  const std::string log = qv7fixtures::captured_log();
  std::vector<std::pair<std::string, Cell>> bases;
  for (std::size_t i = 0; i < w.buildings().size(); ++i)
    bases.push_back(
        {building_name(w, buildings_, int(i)), {w.buildings()[i].cell_x, w.buildings()[i].cell_y}});
  // Each house gets one building on its start, and the computer gets three more around its own:
  // the offsets from (40, 40) are (6, 0), (6, 4) and (-1, 6).
  const std::vector<std::pair<std::string, Cell>> want = {
      {"GACNST", {10, 10}}, {"NACNST", {40, 40}}, {"NAPOWR", {46, 40}},
      {"NAHAND", {46, 44}}, {"NAWEAP", {39, 46}}};
  EXPECT_EQ(bases, want);
  EXPECT_NE(log.find("[base] spawned NAWEAP house=1 at (39,46)\n"), std::string::npos);
  // This branch does not report its units to log_, unlike the one with the ini.
  EXPECT_TRUE(log_.empty());
  // Four for each house: here unit_count is the squad size itself, with no vehicle counted in it.
  ASSERT_EQ(w.units().size(), 8u);
  for (const qv7engine::Unit& u : w.units()) {
    EXPECT_FALSE(u.harvester);
    EXPECT_EQ(u.type_name, u.house == 0 ? "E1" : "E2");
  }
  EXPECT_TRUE(w.ai_enabled(1));
  EXPECT_EQ(w.house_credits_[1], 0.0);
  EXPECT_EQ(w.house_credits_[0], c.credits);
}

TEST_F(SkirmishLaunch, BaseBranchSquadsUseRingsOneToEightAndWaypointsOnlyForAMapFile) {
  buildings_.loaded = false;
  Assets a = bundle(64, 64, {{0, 10, 10}, {1, 40, 40}});
  SkirmishConfig c = config({human(0)}, 10);
  World w = launch(a, c, false);
  // use_map_file is still false, so the waypoint at (10, 10) is passed over and the start cell is
  // the centre.
  const qv7assets::MapCell* start = qv7engine::pick_start_cell(a.map);
  ASSERT_EQ(w.units().size(), 10u);
  EXPECT_TRUE(w.buildings().empty());
  // The centre stays free; ring 1 first, row by row.
  const std::vector<Cell> ring = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (std::size_t i = 0; i < ring.size(); ++i)
    EXPECT_EQ(Cell(w.units()[i].cell_x - start->x, w.units()[i].cell_y - start->y), ring[i]);
  // Ring 1 holds eight units, so the ninth opens ring 2 at its upper left corner.
  EXPECT_EQ(Cell(w.units()[8].cell_x - start->x, w.units()[8].cell_y - start->y), Cell(-2, -2));

  c.use_map_file = true;
  c.map_file = "duel.map";
  w = launch(a, c, false);
  EXPECT_EQ(Cell(w.units()[0].cell_x, w.units()[0].cell_y), Cell(9, 9));
  // A squad larger than rings 1 to 8 hold (288 cells) stops there.
  c.unit_count = 1000;
  w = launch(a, c, false);
  // Rings 1 to 8 form a 17 by 17 square without its centre: 289 - 1 = 288.
  EXPECT_EQ(w.units().size(), 288u);
}

TEST_F(SkirmishLaunch, ADefaultRecordWithoutSlotsPlacesNothing) {
  Assets a = bundle(20, 20, kFour);
  // Starts and rules are there, but without a slot there is no house to place anything for.
  const World w = launch(a, SkirmishConfig{});
  EXPECT_TRUE(w.units().empty());
  EXPECT_TRUE(log_.empty());
}

}  // namespace skirmish_launch_test
