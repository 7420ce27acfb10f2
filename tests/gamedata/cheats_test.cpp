// A play script's cheats on a skirmish of the game folder: the probe's cheat callback with its
// answers, and the scene's own verbs for what the callback leaves to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/paths.h"
#include "engine/input/input.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"
#include "tests/fixtures/log_capture.h"
#include "tests/gamedata/duel_scene.h"
#include "tests/gamedata/probe_suite.h"

namespace cheats_test {

using qv7engine::GameScene;
using qv7engine::Unit;
using Words = std::vector<std::string>;

// One step is 1/15 s, so a limit of 30 frames gives 2 seconds and one of 300 gives 20.
constexpr double kFrame = 1.0 / 15;
// Compared whole, so any change of wording or spacing in the callback's answer fails the rows that
// expect it.
const char* const kUnknown =
    "unknown cheat (have: kill_house H, damage_building H:TYPE[:n] DMG, credits N, spawn TYPE H cell X Y | "
    "spawn TYPE H building H:T[:n] +DX +DY)";

// Words can go two ways here. cheat() sends them through the probe's callback, which answers with
// a text that is empty when it has no complaint; scene_->cheat() reaches the scene's verbs and
// answers true or false. Both act on the same World, so a test can mix them, but a verb may differ
// between the two: credits adds through the callback and sets through the scene.
class Cheats : public qv7gamedata::ProbeSuite {
 protected:
  // The base set-up comes first because play_probe is called on scene_. The assertion catches a
  // probe left without a callback before a test calls it.
  void SetUp() override {
    ProbeSuite::SetUp();
    scene_->play_probe(probe_);
    ASSERT_TRUE(probe_.cheat);
  }

  // The probe's answer, with the World's set-up lines kept out of the test's output.
  std::string cheat(const Words& words) {
    // The captured text is dropped, so a test that checks the log calls the scene directly between
    // its own capture calls.
    qv7fixtures::capture_log();
    const std::string answer = probe_.cheat(words);
    qv7fixtures::captured_log();
    return answer;
  }

  // A walkable cell without a unit, searched from (x0, y0) along rows.
  bool free_cell(int x0, int y0, int& x, int& y) {
    // Only the first row starts at x0, the later ones at 0: from (20, 20) the search goes along
    // row 20 from column 20, then row 21 from column 0. Cells before the start are not tried. The
    // loop counters are the caller's x and y, which therefore hold the cell on success and a
    // position outside the grid on failure, so callers assert the result. The start is passed by
    // value, which lets a caller give x + 1 and y with the same x and y as output.
    for (y = y0; y < world().grid_h_; ++y)
      for (x = y == y0 ? x0 : 0; x < world().grid_w_; ++x)
        if (world().walkable(x, y) && world().unit_at_cell(x, y) < 0 && world().building_at_cell(x, y) < 0)
          return true;
    return false;
  }

  // The house's units of a type that are alive and not dying, in table order.
  std::vector<int> live(int house, const std::string& type) {
    // The entries are indexes into the unit table, so the front one is what ordinal 0 of a
    // selector should name. Units aboard a carrier are included, unlike in the lists the tests
    // build for "*".
    std::vector<int> out;
    for (std::size_t i = 0; i < world().units().size(); ++i) {
      const Unit& u = world().units()[i];
      if (u.alive_not_dying() && u.house == house && u.type_name == type) out.push_back(static_cast<int>(i));
    }
    return out;
  }

  // A new unit is appended to the table, so the size before the spawn is its index. The checks are
  // EXPECT because the ASSERT macros cannot be used in a function that returns a value.
  int spawn(const std::string& type, int house, int x, int y) {
    const std::size_t before = world().units().size();
    EXPECT_EQ(cheat({"spawn", type, std::to_string(house), "cell", std::to_string(x), std::to_string(y)}), "");
    EXPECT_EQ(world().units().size(), before + 1);
    return static_cast<int>(before);
  }

  qv7play::Probe probe_;
};

TEST_F(Cheats, WordsNoVerbTakesAnswerTheUnknownOrCampaignText) {
  // Follows the verb itself in the answer, as in "camp_deploy: no effect".
  const std::string campaign =
      ": no effect (campaign only; no matching object -- camp_deploy needs a controllable MCV on the map, not "
      "inside a transport)";
  const struct {
    Words words;
    std::string answer;
  } cases[] = {
      {{"kill_house"}, kUnknown},                     // too few words: not the verb at all
      {{"spawn", "E1", "0", "cell"}, kUnknown},       // five words needed
      {{}, kUnknown},
      {{"Credits", "5"}, kUnknown},                   // case counts
      {{"w2"}, kUnknown},
      {{"w2", "build"}, "unknown w2 cheat"},
      {{"w2", "fly", "x"}, "unknown w2 cheat"},
      {{"camp_deploy"}, "camp_deploy" + campaign},
      {{"spawn", "E1", "0", "tile", "1", "2", "3"},
       "spawn TYPE H cell X Y | spawn TYPE H building H:T[:n] +DX +DY | spawn TYPE H point NAME +DX +DY"},
      {{"spawn", "NOSUCHTYPE", "0", "cell", "5", "5"}, "unknown unit type NOSUCHTYPE"},
      {{"damage_unit", "E1", "5"}, "bad spec E1"},
      {{"damage_building", "0:NOSUCH", "5"}, "no building 0:NOSUCH"},
      {{"infkill", "7:E1", "0"}, "no unit 7:E1"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& w : c.words) joined += w + " ";
    EXPECT_EQ(cheat(c.words), c.answer) << joined;
    // The scene's own verbs know none of these either.
    EXPECT_FALSE(scene_->cheat(c.words)) << joined;
  }
}

// The second E1 is sent to the cell the first one already holds, so this also shows that an
// occupied cell does not stop the spawn. Leaving out Y counts as 0, while a negative X is refused
// and adds no unit.
TEST_F(Cheats, SpawnOnACellWithoutYLandsOnRowZeroAndOffTheMapIsRefused) {
  ASSERT_TRUE(world().on_map(12, 0));
  const int i = spawn("E1", 0, 12, 0);
  const std::size_t before = world().units().size();
  EXPECT_EQ(cheat({"spawn", "E1", "1", "cell", "12"}), "");
  ASSERT_EQ(world().units().size(), before + 1);
  const Unit& u = world().units().back();
  EXPECT_EQ(u.cell_x, 12);
  EXPECT_EQ(u.cell_y, 0);
  EXPECT_EQ(u.house, 1);
  EXPECT_EQ(u.type_name, "E1");
  EXPECT_EQ(world().units()[static_cast<std::size_t>(i)].cell_y, 0);

  EXPECT_EQ(cheat({"spawn", "E1", "0", "cell", "-3", "4"}), "spawn off the map");
  EXPECT_EQ(world().units().size(), before + 1);
}

// Two E1 are spawned so that ordinals 0 and 1 both exist. The expected indexes come from live()
// and not from the spawns, since the house may already own E1 earlier in the table.
TEST_F(Cheats, DamageUnitNeverKillsAndTakesTheOrdinalAmongTheHouse) {
  int x = 0, y = 0;
  ASSERT_TRUE(free_cell(20, 20, x, y));
  spawn("E1", 0, x, y);
  ASSERT_TRUE(free_cell(x + 1, y, x, y));
  spawn("E1", 0, x, y);
  const std::vector<int> e1 = live(0, "E1");
  ASSERT_GE(e1.size(), 2u);

  EXPECT_EQ(cheat({"damage_unit", "0:E1", "9999"}), "");
  EXPECT_EQ(world().units()[static_cast<std::size_t>(e1[0])].strength, 1);
  EXPECT_TRUE(world().units()[static_cast<std::size_t>(e1[0])].alive_not_dying());

  // A negative amount heals past the top.
  const int before = world().units()[static_cast<std::size_t>(e1[1])].strength;
  EXPECT_EQ(cheat({"damage_unit", "0:E1:1", "-50"}), "");
  EXPECT_EQ(world().units()[static_cast<std::size_t>(e1[1])].strength, before + 50);

  // "*" is any unit of the house; the third one in table order.
  std::vector<int> all;
  // Only units with a negative carrier are kept, so a passenger does not take up an ordinal under
  // "*". The ordinal counts from 0, so :2 is all[2].
  for (std::size_t i = 0; i < world().units().size(); ++i)
    if (world().units()[i].alive_not_dying() && world().units()[i].house == 0 && world().units()[i].carrier < 0)
      all.push_back(static_cast<int>(i));
  ASSERT_GE(all.size(), 3u);
  const int third = world().units()[static_cast<std::size_t>(all[2])].strength;
  EXPECT_EQ(cheat({"damage_unit", "0:*:2", "1"}), "");
  // One point of damage takes 125 to 124, but a unit already at 1 stays at 1.
  EXPECT_EQ(world().units()[static_cast<std::size_t>(all[2])].strength, std::max(third - 1, 1));
}

// The refused forms come first, and the count of live E1 must be the same after them. A negative
// ordinal is answered with "no unit", and a selector without a type gets the usage text of its
// verb.
TEST_F(Cheats, WtwoKillTakesTheExactOrdinalAndInfkillTheFirstForNear) {
  int x = 0, y = 0;
  ASSERT_TRUE(free_cell(20, 20, x, y));
  spawn("E1", 0, x, y);
  const std::vector<int> e1 = live(0, "E1");
  ASSERT_FALSE(e1.empty());

  EXPECT_EQ(cheat({"w2", "kill", "0:E1:-1"}), "no unit 0:E1:-1");
  EXPECT_EQ(cheat({"w2", "kill", "0"}), "kill H:TYPE[:n]");
  EXPECT_EQ(cheat({"w2", "damage", "0", "5"}), "damage H:TYPE[:n] DMG");
  EXPECT_EQ(live(0, "E1").size(), e1.size());

  // The last word is the house that gets the kill, checked below as the killer; "near" is no
  // number and picks the first E1.
  EXPECT_EQ(cheat({"infkill", "0:E1:near", "1"}), "");
  const Unit& u = world().units()[static_cast<std::size_t>(e1[0])];
  EXPECT_FALSE(u.alive_not_dying());
  EXPECT_EQ(u.strength, 0);
  EXPECT_EQ(u.vet.killer, 1);
}

// A unit a cheat kills dies like any other: it leaves the living a second later and its cell
// takes the next unit that drives in.
TEST_F(Cheats, ACheatKilledUnitsCellTakesAnotherUnit) {
  const Words kills[] = {{"infkill", "0:HTNK", "-1"}, {"w2", "kill", "0:HTNK"}};
  for (const Words& kill : kills) {
    // Each kill needs a new set-up: the mover of the first round is a live HTNK of house 0 and
    // would stand ahead of the second victim in the table, so the cheat would hit the wrong tank.
    SetUp();
    cheat({"kill_house", "1"});  // no enemy fire while the test drives
    int vx = 0, vy = 0;
    ASSERT_TRUE(free_cell(30, 30, vx, vy));
    // The victim is spawned before the mover because a selector without an ordinal takes the first
    // match in table order.
    const int victim = spawn("HTNK", 0, vx, vy);
    int mx = 0, my = 0;
    ASSERT_TRUE(free_cell(vx + 3, vy, mx, my));
    const int mover = spawn("HTNK", 0, mx, my);
    ASSERT_EQ(live(0, "HTNK").front(), victim) << "the victim is the first HTNK of house 0";

    EXPECT_EQ(cheat(kill), "") << kill[0];
    // A killed unit stops counting as alive_not_dying at once but keeps its alive flag while it
    // dies, so the World has to be stepped until the flag drops. Two seconds leave room for the
    // one second this takes.
    for (int f = 0; f < 30 && world().units()[static_cast<std::size_t>(victim)].alive; ++f) world().step(kFrame);
    EXPECT_FALSE(world().units()[static_cast<std::size_t>(victim)].alive) << kill[0];

    // The order is given only once the victim has left the living, so what is tested is the cell
    // it gave up and not a fight for it.
    world().order_unit_move(mover, vx, vy);
    for (int f = 0; f < 300; ++f) {
      // Looked up afresh each frame, because a reference into the unit table would not survive a
      // step that makes it grow.
      const Unit& m = world().units()[static_cast<std::size_t>(mover)];
      if (m.cell_x == vx && m.cell_y == vy) break;
      world().step(kFrame);
    }
    const Unit& m = world().units()[static_cast<std::size_t>(mover)];
    EXPECT_EQ(m.cell_x, vx) << kill[0];
    EXPECT_EQ(m.cell_y, vy) << kill[0];
  }
}

// With 10000 at the start, the wallet goes to 9500, stays at 9500 for a word that is no number,
// and ends at 5000.5. The word that is no number still gets the empty answer, so the answer alone
// does not show that anything was added.
TEST_F(Cheats, StormBoltOffTheMapAndCreditsAddOrSet) {
  EXPECT_EQ(cheat({"storm_bolt", "-1", "5"}), "storm_bolt off the map");

  const int local = scene_->local_house();
  const double start = world().credits(local);
  EXPECT_EQ(cheat({"credits", "-500"}), "");
  EXPECT_DOUBLE_EQ(world().credits(local), start - 500);
  EXPECT_EQ(cheat({"credits", "lots"}), "");
  EXPECT_DOUBLE_EQ(world().credits(local), start - 500);

  // The scene's own verb sets the wallet.
  EXPECT_TRUE(scene_->cheat({"credits", "5000.5"}));
  EXPECT_DOUBLE_EQ(world().credits(local), 5000.5);
}

// The index runs on through terrain, overlays and smudges in that order, counting objects whose
// key matches and which have a sprite: vk_tree is 0, vk_rock 1, vk_ore 2 and vk_crater 3. The
// object "other" has a sprite but not the key, and vk_bare has the key but no sprite.
TEST_F(Cheats, ViewKeyCountsAcrossTerrainOverlaysAndSmudges) {
  qv7engine::PresMap& map = scene_->map_dressing();
  // Level 1 and frame 3 are the values the expected log lines repeat. An empty ShpFile is enough
  // to count as a sprite and gives the canvas=0x0 there.
  auto obj = [](const std::string& key, int x, int y, bool sprite) {
    qv7engine::PresMap::Obj o;
    o.key = key;
    o.x = x;
    o.y = y;
    o.level = 1;
    o.frame = 3;
    if (sprite) o.shp = std::make_shared<qv7assets::ShpFile>();
    return o;
  };
  map.terrain_ = {obj("vk_tree", 10, 10, true), obj("vk_bare", 11, 10, false), obj("vk_rock", 12, 10, true)};
  map.overlays_ = {obj("other", 1, 1, true), obj("vk_ore", 14, 16, true)};
  map.smudges_ = {obj("vk_crater", 18, 20, true)};

  const struct {
    int n;
    std::string line;
  } cases[] = {
      {0, "[view_key] vk_tree cell=10,10 level=1 canvas=0x0 frame=3"},
      {1, "[view_key] vk_rock cell=12,10 level=1 canvas=0x0 frame=3"},  // no sprite, not counted
      {2, "[view_key] vk_ore cell=14,16 level=1 canvas=0x0 frame=3"},
      {3, "[view_key] vk_crater cell=18,20 level=1 canvas=0x0 frame=3"},
  };
  for (const auto& c : cases) {
    qv7fixtures::capture_log();
    EXPECT_TRUE(scene_->cheat({"view_key", "vk_", std::to_string(c.n)})) << c.n;
    const std::string log = qv7fixtures::captured_log();
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  }
  // Four objects count, so index 4 is the first one past the end; it fails without a log line.
  qv7fixtures::capture_log();
  EXPECT_FALSE(scene_->cheat({"view_key", "vk_", "4"}));
  EXPECT_EQ(qv7fixtures::captured_log().find("[view_key]"), std::string::npos);
}

// Both calls fail for want of a deck, and the log lists what the map has. The unit count is taken
// before the first call and compared after the second, so it covers both refusals.
TEST_F(Cheats, DeckSpawnWithoutADeckToTakeListsTheDecks) {
  qv7engine::PresMap& map = scene_->map_dressing();
  const std::size_t decks = map.decks_.size();
  // The log gives the size of the water grid beside the deck count, so the expected text is built
  // from the World and not fixed for one map.
  const std::string water = " water-grid=" + std::to_string(world().water_passable_.size());
  const std::size_t units = world().units().size();

  // Past the last deck of the folder's map.
  qv7fixtures::capture_log();
  EXPECT_FALSE(scene_->cheat({"deck_spawn", "E1", "0", "100000", "land"}));
  std::string log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[deck_spawn] decks=" + std::to_string(decks) + water), std::string::npos) << log;
  if (decks > 0) {
    EXPECT_NE(log.find("  deck "), std::string::npos) << log;
  }

  // A map without bridges: the folder's map has some, so its deck list goes.
  map.decks_.clear();
  qv7fixtures::capture_log();
  EXPECT_FALSE(scene_->cheat({"deck_spawn", "E1", "0"}));
  log = qv7fixtures::captured_log();
  EXPECT_NE(log.find("[deck_spawn] decks=0" + water), std::string::npos) << log;
  EXPECT_EQ(log.find("  deck "), std::string::npos) << log;
  EXPECT_EQ(world().units().size(), units);
}

// The mouse model's power mode has no control of its own: the script verb enters it, once the
// player has a structure.
TEST_F(Cheats, PowerModeNeedsAnOwnStructureAndThenIsTheBaseMode) {
  // The count is set to 0 by hand so that the verb is refused whatever the house owns at the
  // start. It stays stale after the building is placed, which is why a scene update has to come
  // before the second try.
  qv7engine::Input& input = scene_->input();
  input.own_buildings_ = 0;
  EXPECT_FALSE(scene_->cheat({"power_mode"}));
  EXPECT_NE(input.base_mode_, qv7engine::Input::BaseMode::power);

  int x = 0, y = 0;
  ASSERT_TRUE(free_cell(25, 25, x, y));
  const std::size_t buildings = world().buildings().size();
  EXPECT_TRUE(scene_->cheat({"building", "GAPOWR", std::to_string(x), std::to_string(y)}));
  ASSERT_EQ(world().buildings().size(), buildings + 1);
  const qv7engine::Building& b = world().buildings().back();
  EXPECT_EQ(b.cell_x, x);
  EXPECT_EQ(b.cell_y, y);
  // The verb was given no house, so the building goes to house 0. It counts for the player only
  // because the local house is 0 too, which is asserted before the second try.
  EXPECT_EQ(b.house, 0);
  EXPECT_FALSE(scene_->cheat({"building", "NOSUCH", "1", "1"}));

  qv7fixtures::capture_log();
  scene_->update(kFrame);  // the frame counts the player's structures for the mouse model
  qv7fixtures::captured_log();
  ASSERT_EQ(scene_->local_house(), 0);
  EXPECT_TRUE(scene_->cheat({"power_mode"}));
  EXPECT_EQ(input.base_mode_, qv7engine::Input::BaseMode::power);
}

// A rule of 0 frames still gives 1, and 600 is taken as it is. The second call replaces the 1 with
// 600 and does not add to it.
TEST_F(Cheats, PresIronGivesAtLeastOneFrameOfCurtain) {
  int x = 0, y = 0;
  ASSERT_TRUE(free_cell(20, 20, x, y));
  spawn("E1", 0, x, y);
  // The selector that pres_iron is given below is resolved here first, so the test knows which
  // unit to look at.
  const int first = scene_->cheat_select_unit("0:*");
  ASSERT_GE(first, 0);

  world().an_.params.iron_curtain_duration = 0;
  EXPECT_TRUE(scene_->cheat({"pres_iron", "0:*"}));
  EXPECT_EQ(world().units()[static_cast<std::size_t>(first)].air_naval.curtain_frames, 1);

  world().an_.params.iron_curtain_duration = 600;
  EXPECT_TRUE(scene_->cheat({"pres_iron", "0:*"}));
  EXPECT_EQ(world().units()[static_cast<std::size_t>(first)].air_naval.curtain_frames, 600);

  // A house without a type, an empty selector and a house with no matching unit all make the verb
  // fail.
  EXPECT_FALSE(scene_->cheat({"pres_iron", "0"}));
  EXPECT_FALSE(scene_->cheat({"pres_iron", ""}));
  EXPECT_FALSE(scene_->cheat({"pres_iron", "9:*"}));
}

// The selector answers with an index into the unit table, or -1 when nothing matches. Ordinals
// count from 0, so :3 needs at least four units; :-1 does not count from the end. The spawn makes
// sure that "0:E1" has something to find.
TEST_F(Cheats, UnitSelectorNamesTheNthLiveUnitOfTheHouse) {
  int x = 0, y = 0;
  ASSERT_TRUE(free_cell(20, 20, x, y));
  spawn("E1", 0, x, y);
  std::vector<int> all;
  for (std::size_t i = 0; i < world().units().size(); ++i)
    if (world().units()[i].alive_not_dying() && world().units()[i].house == 0 && world().units()[i].carrier < 0)
      all.push_back(static_cast<int>(i));
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(scene_->cheat_select_unit("0:*:3"), all[3]);
  EXPECT_EQ(scene_->cheat_select_unit("0:E1"), live(0, "E1").front());
  EXPECT_EQ(scene_->cheat_select_unit("0:*:999"), -1);
  EXPECT_EQ(scene_->cheat_select_unit("0:*:-1"), -1);
}

}  // namespace cheats_test
