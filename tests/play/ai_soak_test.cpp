// The AI soak's pieces that need no game folder: its command line, the match set-up it builds,
// the fault timing, the human-base tracking, the state hash, the report lines of a hand-made
// World and the sim-diff dump's columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "assets/rules.h"
#include "engine/world/building.h"
#include "engine/world/combat_target.h"
#include "engine/world/unit.h"
#include "engine/world/world.h"
#include "play/ai_soak.h"
#include "play/sim_diff.h"

namespace ai_soak_test {

using namespace qv7engine;

// Builds an argv as main would get it, with the program name and the mode switch in front. The
// pointers are taken only once the list is complete, because a growing vector would move the
// strings they point into.
AiSoakOptions soak_parse(std::vector<std::string> words) {
  std::vector<std::string> all{"qv7engine", "--ai-soak"};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& w : all) argv.push_back(w.data());
  return parse_ai_soak_options(static_cast<int>(argv.size()), argv.data());
}

struct SoakLineCase {
  std::vector<std::string> words;  // after "--ai-soak"
  // What ai_soak_frame_limit returns: the --frames value if above 0, else minutes x 900, so the
  // default 15 minutes give 13500.
  std::int64_t frame_limit;
  int difficulty, players, minutes, hash_every;
  std::uint32_t seed;
};

TEST(AiSoakLine, OptionsAndTheirConversions) {
  // Out-of-range numbers are pulled into range, not refused: 1 player becomes 2, 20 become 8, 0
  // minutes become 1 and a hash interval of -3 becomes 0. An unknown option such as --bogus is
  // skipped and parsing goes on. The seed's prefix picks its base, so 0x10 is 16 and 010 is 8.
  // When an option is repeated, the later one wins, even if its value is missing.
  const SoakLineCase cases[] = {
      {{}, 13500, 1, 2, 15, 0, 0},
      {{"--diff", "hard"}, 13500, 2, 2, 15, 0, 0},
      {{"--diff", "brutal"}, 13500, 2, 2, 15, 0, 0},
      {{"--diff", "normal"}, 13500, 1, 2, 15, 0, 0},
      {{"--diff", "easy"}, 13500, 0, 2, 15, 0, 0},
      {{"--players", "1"}, 13500, 1, 2, 15, 0, 0},
      {{"--players", "20"}, 13500, 1, 8, 15, 0, 0},
      {{"--frames", "0"}, 13500, 1, 2, 15, 0, 0},
      {{"--frames", "5"}, 5, 1, 2, 15, 0, 0},
      // 64-bit: minutes x 900 and large frame counts do not wrap.
      {{"--frames", "5000000000"}, 5000000000LL, 1, 2, 15, 0, 0},
      {{"--minutes", "2147483647"}, 2147483647LL * 900, 1, 2, 2147483647, 0, 0},
      {{"--minutes", "0", "--hash-every", "-3"}, 900, 1, 2, 1, 0, 0},
      {{"--seed", "0x10", "--bogus", "--hash-every", "300"}, 13500, 1, 2, 15, 300, 16},
      {{"--seed", "010"}, 13500, 1, 2, 15, 0, 8},
      // A last option without its value reads "".
      {{"--minutes"}, 900, 1, 2, 1, 0, 0},
      {{"--players"}, 13500, 1, 2, 15, 0, 0},
      {{"--hash-every"}, 13500, 1, 2, 15, 0, 0},
      {{"--seed", "7", "--seed"}, 13500, 1, 2, 15, 0, 0},
  };
  for (const SoakLineCase& c : cases) {
    const AiSoakOptions o = soak_parse(c.words);
    // The words joined again, so that a failure names its command line.
    std::string what;
    for (const std::string& w : c.words) what += w + " ";
    EXPECT_EQ(ai_soak_frame_limit(o), c.frame_limit) << what;
    EXPECT_EQ(o.difficulty, c.difficulty) << what;
    EXPECT_EQ(o.players, c.players) << what;
    EXPECT_EQ(o.minutes, c.minutes) << what;
    EXPECT_EQ(o.hash_every, c.hash_every) << what;
    EXPECT_EQ(o.seed, c.seed) << what;
  }
}

TEST(AiSoakLine, DefaultsTextsAndFlags) {
  const AiSoakOptions none = soak_parse({});
  EXPECT_EQ(none.map, "xmp31s2.map");
  EXPECT_FALSE(none.ai_allied);
  // The fault minutes and the cash use -1 for "not given", which leaves 0 free as a real value on
  // the line.
  EXPECT_EQ(none.damage_at, -1);
  EXPECT_EQ(none.kill_conyard_at, -1);
  EXPECT_EQ(none.ruin_at, -1);
  EXPECT_EQ(none.cash, -1.0);
  EXPECT_TRUE(none.png.empty());
  EXPECT_TRUE(none.diff_dump.empty());
  EXPECT_TRUE(none.starts.empty());

  const AiSoakOptions o =
      soak_parse({"--ai-side", "allied", "--map", "aifour.map", "--png", "p.png", "--diff-dump", "d1", "--cash", "2500.5",
                  "--ai-vs-ai", "--no-human-deploy", "--long-game", "--ai-passive", "--human-country", "Arabs",
                  "--ai-country", "Americans", "--damage-ai-at", "3", "--kill-ai-conyard-at", "4", "--ruin-ai-at", "5"});
  EXPECT_TRUE(o.ai_allied);
  EXPECT_EQ(o.map, "aifour.map");
  EXPECT_EQ(o.png, "p.png");
  EXPECT_EQ(o.diff_dump, "d1");
  EXPECT_EQ(o.cash, 2500.5);
  EXPECT_TRUE(o.ai_vs_ai && o.no_human_deploy && o.long_game && o.ai_passive);
  EXPECT_EQ(o.human_country, "Arabs");
  EXPECT_EQ(o.ai_country, "Americans");
  EXPECT_EQ(o.damage_at, 3);
  EXPECT_EQ(o.kill_conyard_at, 4);
  EXPECT_EQ(o.ruin_at, 5);
  // "Allied" is not "allied"; a map option at the very end reads empty.
  EXPECT_FALSE(soak_parse({"--ai-side", "Allied"}).ai_allied);
  EXPECT_EQ(soak_parse({"--map"}).map, "");
}

TEST(AiSoakLine, StartsSplitAtEveryCommaAndAppend) {
  // An empty piece counts as 0, so the trailing comma adds a third start. A repeated option adds
  // to the list where other options replace their value: "2" and then ",5" give 2, 0, 5.
  EXPECT_EQ(soak_parse({"--starts", "3,1,"}).starts, (std::vector<std::int32_t>{3, 1, 0}));
  EXPECT_EQ(soak_parse({"--starts", "2", "--starts", ",5"}).starts, (std::vector<std::int32_t>{2, 0, 5}));
  EXPECT_EQ(soak_parse({"--starts"}).starts, (std::vector<std::int32_t>{0}));
}

TEST(AiSoakFaults, AMinuteInRangeFiresOnceAndMinuteZeroNever) {
  for (const int minute : {1, 3}) {
    int fired = 0;
    // Walks every frame as a match would, so the sum shows that the fault fires in one frame and
    // not in each frame after it. Minutes 1 and 3 fall on frames 900 and 2700, both inside the
    // 4000 walked.
    for (std::int64_t f = 1; f <= 4000; ++f) fired += ai_soak_fault_due(minute, f);
    EXPECT_EQ(fired, minute * 900 <= 4000 ? 1 : 0) << minute;
    EXPECT_TRUE(ai_soak_fault_due(minute, minute * 900));
  }
  int fired = 0;
  for (std::int64_t f = 1; f <= 4000; ++f) fired += ai_soak_fault_due(0, f) + ai_soak_fault_due(-1, f);
  EXPECT_EQ(fired, 0);
  // Beyond int: the minute's frame is 64-bit.
  EXPECT_TRUE(ai_soak_fault_due(2147483647, 2147483647LL * 900));
}

class AiSoakSetUp : public ::testing::Test {
 protected:
  // Must stay above rules: members are initialised in the order they are declared, and rules is
  // loaded from ini.
  qv7assets::Ini ini = qv7assets::Ini::parse("[MultiplayerDialogSettings]\nMoney=7000\n");
  qv7assets::Rules rules = qv7assets::Rules::load(ini);
};

TEST_F(AiSoakSetUp, TheDefaultMatchIsTwoPlayersWithTheComputerSovietAtDifficultyOne) {
  const SkirmishConfig cfg = ai_soak_config(soak_parse({}), rules);
  EXPECT_EQ(cfg.map_file, "xmp31s2.map");
  EXPECT_TRUE(cfg.use_map_file);
  // Two players and, last, a slot that does not fight.
  ASSERT_EQ(cfg.slots.size(), 3u);
  EXPECT_EQ(cfg.slots[0].side, 0);
  EXPECT_FALSE(cfg.slots[0].computer);
  EXPECT_EQ(cfg.slots[1].side, kSovietSide);
  EXPECT_EQ(cfg.slots[1].country, "Russians");
  EXPECT_TRUE(cfg.slots[1].computer);
  EXPECT_EQ(cfg.slots[1].difficulty, 1);
  EXPECT_FALSE(cfg.slots[2].combatant);
  EXPECT_TRUE(cfg.short_game);
  EXPECT_EQ(cfg.session_seed, 0u);
}

TEST_F(AiSoakSetUp, OptionsChangeTheSetUp) {
  // "default" and an empty map keep the set-up's own scenario.
  for (const char* map : {"default", ""}) {
    const SkirmishConfig cfg = ai_soak_config(soak_parse({"--map", map}), rules);
    EXPECT_TRUE(cfg.map_file.empty()) << map;
    EXPECT_FALSE(cfg.use_map_file) << map;
  }
  const SkirmishConfig allied =
      ai_soak_config(soak_parse({"--ai-side", "allied", "--ai-vs-ai", "--diff", "hard", "--cash", "500"}), rules);
  // --ai-side allied swaps both sides: the computer in slot 1 gets side 0 and the first slot takes
  // side 1 with its country. --ai-vs-ai then hands the first slot to a computer too.
  EXPECT_EQ(allied.slots[0].side, 1);
  EXPECT_EQ(allied.slots[0].country, "Russians");
  EXPECT_TRUE(allied.slots[0].computer);
  EXPECT_EQ(allied.slots[1].side, 0);
  EXPECT_EQ(allied.slots[1].country, "Americans");
  EXPECT_EQ(allied.slots[1].difficulty, 2);
  EXPECT_EQ(allied.credits, 500.0);

  const SkirmishConfig other = ai_soak_config(
      soak_parse({"--long-game", "--seed", "99", "--ai-passive", "--human-country", "DremCountry", "--ai-country", "Arabs"}),
      rules);
  EXPECT_FALSE(other.short_game);
  EXPECT_EQ(other.session_seed, 99u);
  // --ai-passive works by clearing the computer flag of the second slot; the slot itself stays in
  // the match.
  EXPECT_FALSE(other.slots[1].computer);
  // A country given on the line decides the side as well: DremCountry brings side 2 and Arabs side
  // 1, whatever the default sides were.
  EXPECT_EQ(other.slots[0].side, 2);
  EXPECT_EQ(other.slots[1].side, 1);
  EXPECT_EQ(other.slots[1].country, "Arabs");
  EXPECT_EQ(ai_soak_country_side("Confederation"), 1);
  EXPECT_EQ(ai_soak_country_side("Africans"), 1);
  EXPECT_EQ(ai_soak_country_side("Germans"), 0);
}

TEST_F(AiSoakSetUp, ExtraPlayersAreComputersCopiedFromTheFirstTwoInFrontOfTheCivilians) {
  const SkirmishConfig cfg = ai_soak_config(soak_parse({"--players", "5", "--diff", "easy"}), rules);
  ASSERT_EQ(cfg.slots.size(), 6u);
  for (int i = 2; i < 5; ++i) {
    const SkirmishSlot& s = cfg.slots[static_cast<std::size_t>(i)];
    // Even slots follow slot 0 and odd ones slot 1, so 2 and 4 copy the first player and 3 copies
    // the second.
    const SkirmishSlot& from = cfg.slots[i % 2 == 1 ? 1 : 0];
    EXPECT_EQ(s.side, from.side) << i;
    EXPECT_EQ(s.country, from.country) << i;
    EXPECT_TRUE(s.combatant) << i;
    // Slot 0 is the human here, so its copies must take the side and country but not the human
    // control.
    EXPECT_TRUE(s.computer) << i;
    EXPECT_EQ(s.color, i) << i;
    EXPECT_EQ(s.team, i) << i;
    EXPECT_EQ(s.difficulty, 0) << i;
  }
  EXPECT_FALSE(cfg.slots[0].computer);
  EXPECT_FALSE(cfg.slots[5].combatant);
  // The civilian slot is moved behind the added players, and its team and colour move with it to
  // 5.
  EXPECT_EQ(cfg.slots[5].team, 5);
  EXPECT_EQ(cfg.slots[5].color, 5);
  const SkirmishConfig eight = ai_soak_config(soak_parse({"--players", "20"}), rules);
  ASSERT_EQ(eight.slots.size(), 9u);
  EXPECT_EQ(eight.slots[8].team, 8);
  // Teams go on counting but colours start again after eight: slot 8 has team 8 and colour 0.
  EXPECT_EQ(eight.slots[8].color, 0);
}

TEST(AiSoakHumanBase, TheFirstDropWhileTheMaximumStaysIsTheFirstDamage) {
  struct Step {
    std::int64_t frame, hp, max;
  };
  struct Case {
    std::vector<Step> steps;
    std::string first_damage;
    std::int64_t tracked_hp;
  };
  // A drop counts as damage only while the maximum is unchanged, since losing a building lowers
  // both numbers. In the second case the maximum falls from 1000 to 600, so tracking restarts at
  // 400. In the third, frame 1800 is the first drop, 1800 / 900 = 2 minutes, and the further drop
  // at 1801 does not replace it. The last two end on a drop to 999, yet the tracked value stays
  // 1000.
  const Case cases[] = {
      // Only growth: new buildings and repairs.
      {{{1, 1000, 1000}, {2, 1500, 1800}, {3, 1800, 1800}}, "-1", 1800},
      // A drop in the frame a building is lost starts afresh and is no damage.
      {{{900, 400, 600}, {901, 400, 600}}, "-1", 400},
      {{{1800, 900, 1000}, {1801, 800, 1000}, {1802, 1000, 1000}}, "2", 1000},
      {{{2250, 999, 1000}}, "2.5", 1000},
      {{{300, 999, 1000}}, "0.333333", 1000},
  };
  for (const Case& c : cases) {
    AiSoakBaseTrack t;
    // Each case starts from a full base of 1000, so its first step is already compared with
    // something.
    t.start(1000, 1000);
    for (const Step& s : c.steps) t.update(s.frame, s.hp, s.max);
    EXPECT_EQ(t.first_damage_minutes(), c.first_damage) << c.steps.front().frame;
    EXPECT_EQ(t.hp, c.tracked_hp) << c.steps.front().frame;
  }
}

TEST(AiSoakStateHash, FoldsEveryByteFromItsOwnStart) {
  // No bytes give back the start value itself.
  EXPECT_EQ(ai_soak_state_hash({}), 0x14650fb0739d0383ull);
  std::uint64_t h = 0x14650fb0739d0383ull;
  // The FNV-1a step, xor first and then multiply by the 64-bit FNV prime, but from a start other
  // than the standard offset basis. A zero byte still changes the hash, because the multiplication
  // runs for it too.
  for (const std::uint8_t b : {0x61, 0x00, 0xff}) h = (h ^ b) * 0x100000001b3ull;
  EXPECT_EQ(ai_soak_state_hash({0x61, 0x00, 0xff}), h);
  // The same bytes in another order must hash differently.
  EXPECT_NE(ai_soak_state_hash({0x00, 0x61, 0xff}), h);
}

// A World without houses or computer players, with hand-placed units and buildings.
class AiSoakWorld : public ::testing::Test {
 protected:
  // Declared before world, which is constructed from it.
  qv7assets::MapFile map;
  World world{map};

  // The tests finish with the returned reference before they add another unit, so nothing depends
  // on it outliving the next push_back.
  Unit& add_unit(int house, bool infantry, bool flier = false) {
    Unit u;
    u.house = house;
    u.infantry = infantry;
    u.flier = flier;
    // Exactly one of the three kinds is set unless a caller asks for an infantry flier.
    u.vehicle = !infantry && !flier;
    u.type_name = infantry ? "E1" : "HTNK";
    u.strength = u.max_strength = 100;
    world.units_.push_back(u);
    return world.units_.back();
  }
  Building& add_building(int house, int type, int x, int y) {
    Building b;
    b.house = house;
    b.type = type;
    b.cell_x = x;
    b.cell_y = y;
    // Buildings start out finished and at full strength; a test changes the field it is about
    // through the returned reference.
    b.state = kBuildingComplete;
    b.strength = b.max_strength = 500;
    world.buildings_.push_back(b);
    return world.buildings_.back();
  }
};

TEST_F(AiSoakWorld, FacingColumns) {
  Unit& inf = add_unit(0, true);
  inf.facing = 3;
  // An infantry facing is one of eight directions, each 65536 / 8 = 8192 wide: 3 x 8192 = 24576.
  // For 11, the low three bits are 3 again.
  EXPECT_EQ(simdiff_facing(inf), 24576);
  EXPECT_EQ(simdiff_turret(inf), -1);
  inf.facing = 11;  // only the low three bits count
  EXPECT_EQ(simdiff_facing(inf), 24576);
  Unit& tank = add_unit(0, false);
  tank.body_facing = 70000.0;
  tank.turret_facing = 65535.9;
  // Only 16 bits are kept: 70000 - 65536 = 4464.
  EXPECT_EQ(simdiff_facing(tank), 4464);
  // The fraction is cut off. Rounding 65535.9 up would give 65536, which wraps to 0.
  EXPECT_EQ(simdiff_turret(tank), 65535);
  tank.body_facing = -1.5;  // truncated toward zero, then the low 16 bits
  // -1.5 becomes -1, whose low 16 bits are 65535; rounding down to -2 would give 65534.
  EXPECT_EQ(simdiff_facing(tank), 65535);
  Unit& plane = add_unit(0, false, true);
  plane.body_facing = 16384.7;
  EXPECT_EQ(simdiff_facing(plane), 16384);
  EXPECT_EQ(simdiff_turret(plane), -1);
}

TEST_F(AiSoakWorld, TheFrameListsPresentUnitsThenStandingBuildings) {
  // Only type 0 has a name. The buildings below with types -1 and 7 lie outside the list on either
  // side and must print "?" without reading past it.
  world.lookup_types_.resize(1);
  world.lookup_types_[0].name = "GAPOWR";
  add_unit(1, true).facing = 3;
  add_unit(0, false).carrier = 0;         // inside a transport: neither counted nor listed
  add_unit(0, false).death_clock = 0.5;   // dying
  add_unit(0, false).alive = false;
  add_unit(2, false, true);
  add_building(0, 0, 3, 4);
  add_building(1, -1, 5, 6);
  add_building(1, 7, 1, 1);
  add_building(1, 0, 9, 9).state = kBuildingDestroyed;

  std::string out;
  // Both frames go into one string, which shows that the call appends, and that writing a frame
  // leaves the next one's contents unchanged.
  simdiff_frame(out, world, 0);
  simdiff_frame(out, world, 1);
  // Taken from simdiff_rng_hash itself, so this test fixes where the hash stands and its eight
  // upper-case hex digits, not its value.
  const std::string hash = [&] {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", simdiff_rng_hash(world.crate_rng_));
    return std::string(buf);
  }();
  // The numbers after vec agree with what is present: one infantry unit, no ground vehicle, one
  // flier and three standing buildings.
  const std::string frame_rest =
      " crc - rng 0 103 " + hash + " rng2 - - - vec 1 0 1 3 logic - layers - - - - - cen -\n";
  const Unit& inf = world.units()[0];
  // The left-out units still take up places in the world's list, so the flier is at index 4.
  const Unit& plane = world.units()[4];
  // Building positions are cell centres at 256 units to a cell: cell 3,4 gives 3 x 256 + 128 = 896
  // and 4 x 256 + 128 = 1152. A building has no facing, so that column holds a dash.
  const std::string objects =
      "O 15 - E1 1 " + std::to_string(unit_lept_x(inf)) + " " + std::to_string(unit_lept_y(inf)) + " " +
      std::to_string(unit_lept_z(inf)) + " 24576 -1 100 -\n" + "O 2 - HTNK 2 " + std::to_string(unit_lept_x(plane)) +
      " " + std::to_string(unit_lept_y(plane)) + " " + std::to_string(unit_lept_z(plane)) + " 32768 -1 100 -\n" +
      "O 6 - GAPOWR 0 896 1152 - - -1 500 -\n" + "O 6 - ? 1 1408 1664 - - -1 500 -\n" +
      "O 6 - ? 1 384 384 - - -1 500 -\n";
  EXPECT_EQ(out, "F 0" + frame_rest + objects + "F 1" + frame_rest + objects);
}

TEST_F(AiSoakWorld, TheHeaderNamesTheSeedAndTheScenario) {
  world.session_seed_ = 0xBEEFu;
  // The seed is padded to eight hex digits. With no scenario name the key stays and its value is
  // empty.
  EXPECT_EQ(simdiff_header(world, "aifour.map"), "# simdiff v1 src=engine seed=0000BEEF session=5 scenario=aifour.map every=1\n");
  EXPECT_EQ(simdiff_header(world, ""), "# simdiff v1 src=engine seed=0000BEEF session=5 scenario= every=1\n");
}

TEST_F(AiSoakWorld, WithoutAComputerPlayerTheMinuteLineHasNoEnemyAndNoTeams) {
  add_building(0, 0, 1, 1).strength = -20;  // counted as 0
  add_building(1, 0, 5, 5);
  add_building(1, 0, 7, 5);
  add_building(1, 1, 9, 5);
  // Its type 9 is past the two types given, yet it still counts in ai_buildings=4 and b=4.
  add_building(1, 9, 9, 9);  // not in the scene's list: out of the census
  std::vector<BuildingTypeDef> types(2);
  types[0].name = "NAPOWR";
  types[1].name = "NABARR";
  // Makes NABARR the one type that earns cash, which shows up below as ai_tech=1.
  types[1].produce_cash_amount = 10;
  Unit& miner = add_unit(1, false);
  miner.harvester = true;
  miner.harvest_state = 2;
  miner.death_clock = 0.2;  // dying, still a miner
  add_unit(1, true).type_name = "ENGINEER";
  AiSoakCounters c;
  // ai_units_alive is printed from this counter, while u=1 is counted in the world, where the
  // dying miner is left out and only the engineer remains.
  c.units_alive = 2;
  const std::string line = ai_soak_minute_line(world, types, c, 1800);
  // Frame 1800 is minute 2. Only the start of the line is compared here and the finds below cover
  // later parts, so fields between them can change without failing the test.
  EXPECT_EQ(line.rfind("min 2: ai_buildings=4 ai_miners=1 ai_credits=0 ai_units_alive=2 ai_units_built=0 "
                       "teams_created=0 teams_live=0 executing=0 triggers_fired=0 sw_shots=0 ai_navy=0 ai_air=0 "
                       "human_base_hp=0/500 ",
                       0),
            0u)
      << line;
  EXPECT_NE(line.find(" h1{u=1 b=4 cr=0 harv=0/1/0/0/0/0}"), std::string::npos) << line;
  // The census is ordered by type name, not by index, so NABARR comes first. Each entry brings its
  // own trailing space, which is why an empty census is just "[]".
  EXPECT_NE(line.find(" ai_eng=1 ai_spy=0 ai_deployed=0 ai_aboard=0 ai_tech=1 ai_enemy=-1  [NABARRx1 NAPOWRx2 ]\n"),
            std::string::npos)
      << line;
  world.buildings_.clear();
  EXPECT_NE(ai_soak_minute_line(world, types, c, 900).find(" ai_enemy=-1  []\n"), std::string::npos);
}

TEST_F(AiSoakWorld, EndLinesWithoutHashSamplesHaveNoCostLine) {
  Unit& miner = add_unit(1, false);
  miner.harvester = true;
  miner.cell_x = 4;
  miner.cell_y = 5;
  miner.ore_bales = 2.5;
  miner.refinery = 3;  // no such building: no dock part
  AiSoakCounters c;
  // The RESULT line pairs this starting 900 with the base's strength at the end, which is 0
  // because the world has no buildings. Frame 1800 is reported as minute 2.
  c.human.start(900, 1000);
  c.human.first_damage_frame = 1800;
  std::string lines = ai_soak_end_lines(world, c);
  // Compared whole, so the order of the lines and the absence of a cost line are both checked.
  EXPECT_EQ(lines,
            "[ai-soak] miner 0 h1 at=(4,5) st=0 bales=2.5 ref=3 moving=0 path=0 target=(0,0)\n"
            "[ai-soak] ai_base_hp_end=0/0 repair_frames=0 sell_frames=0\n"
            "[ai-soak] RESULT ai_units_built=0 max_ai_units_alive=0 sw_ever_ready=0 sw_shots=0 human_base_hp 900 -> 0 "
            "first_human_damage_min=2 human_defeated=0 winning_team=-1\n");
  // The averages divide by this count, 30 / 2 = 15.0 and 3 / 2 = 1.50, so at 0 samples there is
  // nothing to print. The cost line comes directly before RESULT.
  c.hash_samples = 2;
  c.sync_us_sum = 30;
  c.sync_us_max = 20;
  c.crc_us_sum = 3;
  c.crc_us_max = 2;
  lines = ai_soak_end_lines(world, c);
  EXPECT_NE(lines.find("[ai-soak] hash cost: 2 samples, full world_sync_hash avg 15.0 us max 20.0 us; frame crc avg "
                       "1.50 us max 2.00 us\n[ai-soak] RESULT"),
            std::string::npos)
      << lines;
}

}  // namespace ai_soak_test
