// The trigger runtime: instances and their states, polling, timers, variables, the log and the
// hash, raised events and the actions they fire, driven through a table host.
#include "engine/scenario/map_trigger_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/save/trigger_section.h"
#include "tests/engine/scenario/trigger_test_host.h"

namespace map_trigger_system_test {

using qv7engine::MapAction;
using qv7engine::MapTriggerData;
using qv7engine::MapTriggerSystem;
using qv7engine::RaiseContext;
using qv7engine::testing::TableTriggerHost;

const std::vector<std::string> kHouses = {"Americans", "Russians", "Neutral"};

MapTriggerData triggers_of(const char* text) {
  return qv7engine::parse_map_triggers(qv7assets::Ini::parse(text), kHouses, {"GAPOWR"});
}

// House 2, Neutral, is named in the maps but absent from this host; the missing-house checks rely
// on that.
TableTriggerHost two_houses() {
  TableTriggerHost host;
  host.houses[0] = {};
  host.houses[1] = {};
  return host;
}

// Matches any substring, so "fire A" would also count a trigger whose name merely begins with A.
int count_lines(const MapTriggerSystem& t, const std::string& part) {
  return static_cast<int>(std::count_if(t.log_.begin(), t.log_.end(),
                                        [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// A context left as {} has no object, and events that need one, such as being entered, do not
// occur for it.
RaiseContext object_of(int house, int x = 5, int y = 5) {
  RaiseContext ctx;
  ctx.has_object = true;
  ctx.house = house;
  ctx.x = x;
  ctx.y = y;
  return ctx;
}

TEST(MapTriggerRuntime, DifficultyAndSeedAreNormalised) {
  // A difficulty outside 0 to 2 is clamped, so -3 becomes 0 and 7 becomes 2, and seed 0 is
  // replaced by a fixed default.
  const MapTriggerData d;
  const struct {
    int given;
    int level;
  } cases[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 2}, {7, 2}};
  for (const auto& c : cases) EXPECT_EQ((MapTriggerSystem{d, c.given, 1}.difficulty_), c.level) << c.given;
  EXPECT_EQ((MapTriggerSystem{d, 1, 0}.seed_), 625341585u);
}

// Event 51 draws its wait when the instance is created, from half to one and a half times the 40
// seconds given. At 15 frames a second that is 300 to 900 frames, in whole seconds.
TEST(MapTriggerRuntime, SeedZeroDrawsLikeTheDefaultSeed) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,51,0,40\n[Tags]\nG=0,g,A\n");
  MapTriggerSystem zero{d, 1, 0};
  MapTriggerSystem fixed{d, 1, 625341585u};
  MapTriggerSystem other{d, 1, 99};
  for (MapTriggerSystem* t : {&zero, &fixed, &other}) t->get_instance(0);
  EXPECT_EQ(zero.instances_, fixed.instances_);
  EXPECT_EQ(zero.seed_, fixed.seed_);
  EXPECT_NE(zero.seed_, other.seed_);
  const int length = zero.instances_[0].trigs[0].timer_length;
  EXPECT_GE(length, 20 * 15);
  EXPECT_LE(length, 60 * 15);
  EXPECT_EQ(length % 15, 0);
}

// A tag's states cover its trigger and the triggers linked from it, stored in reverse: A links to
// B and B to C, giving "CBA". D and E link to each other, so the walk must end when it meets D
// again or it would never finish.
TEST(MapTriggerRuntime, AChainsStatesPutItsLastTriggerFirstAndStopAtARepeat) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,B,a,0,1,1,1,0\nB=Americans,C,b,0,1,1,1,0\nC=Americans,<none>,c,0,1,1,1,0\n"
      "D=Americans,E,d,0,1,1,1,0\nE=Americans,D,e,1,1,1,1,0\n[Tags]\nG1=0,g,A\nG2=0,g,D\n");
  MapTriggerSystem t{d, 1, 0};
  const auto names = [&](int tag) {
    std::string out;
    for (const auto& s : t.instances_[static_cast<std::size_t>(t.get_instance(tag))].trigs) {
      out += d.triggers[static_cast<std::size_t>(s.trigger)].name;
    }
    return out;
  };
  // These two calls create instances 0 and 1 in that order, which the lookup in instances_[1]
  // below depends on.
  EXPECT_EQ(names(0), "CBA");
  EXPECT_EQ(names(1), "ED");
  // E is disabled in the map: its state exists but may not fire.
  EXPECT_FALSE(t.instances_[1].trigs[0].enabled);
  EXPECT_TRUE(t.tag_has_trigger(0, 2));
  EXPECT_FALSE(t.tag_has_trigger(1, 0));
}

// Event 10 asks that house 2 has no buildings, which holds because house 2 is not in the match.
// Both triggers could therefore fire at any poll, and only the polled list keeps B silent. The
// list also holds 7 and -1, which name no house of this host and must do no harm.
TEST(MapTriggerRuntime, HousePollsRunEveryEighthTickOverTheListedHouses) {
  // Persistent house-class triggers of house 0 and house 1; only house 0 is polled.
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\nB=Russians,<none>,b,0,1,1,1,0\n"
      "[Events]\nA=1,10,0,2\nB=1,10,0,2\n[Actions]\nA=1,0,0,0,0,0,0,0,A\nB=1,0,0,0,0,0,0,0,A\n"
      "[Tags]\nG=2,g,A\nH=2,h,B\n");
  TableTriggerHost host = two_houses();
  host.polled = {0, 7, -1};
  MapTriggerSystem t{d, 1, 0};
  t.start(host);
  std::vector<int> frames;
  for (int i = 0; i < 17; ++i) {
    const int before = t.fires_;
    t.tick(host);
    if (t.fires_ != before) frames.push_back(i);
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 8, 16}));
  EXPECT_EQ(t.house_fires_, 3);
  EXPECT_EQ(count_lines(t, "fire B"), 0);
}

TEST(MapTriggerRuntime, ALongLogLineKeeps511Characters) {
  const MapTriggerData d;
  MapTriggerSystem t{d, 1, 0};
  // logf cuts the formatted line at 511 characters, so the last 89 of these are lost.
  const std::string text(600, 'x');
  t.logf("%s", text.c_str());
  EXPECT_EQ(t.log_.back(), std::string(511, 'x'));
}

// Two runs that differ only in seed_ hash alike, so a comparison of random state has to look at
// seed_ itself. The log is part of the hash, which means that changing the wording of a log line
// changes hashes too.
TEST(MapTriggerRuntime, TheStateHashFollowsTheLogButNotTheSeed) {
  const MapTriggerData d;
  MapTriggerSystem t{d, 1, 0};
  const std::uint64_t h = t.state_hash();
  t.seed_ = 5;
  EXPECT_EQ(t.state_hash(), h);
  t.logf("x");
  EXPECT_NE(t.state_hash(), h);
}

// Only a real change raises vars_changed_. The test clears the flag by hand to show that writing
// the same value again leaves it down. Index 50 is already out of range for globals: writes are
// dropped and reads give false.
TEST(MapTriggerRuntime, VariablesIgnoreRepeatsAndOutOfRangeIndices) {
  const MapTriggerData d;
  MapTriggerSystem t{d, 1, 0};
  t.set_global(3, true);
  EXPECT_TRUE(t.vars_changed_);
  t.vars_changed_ = false;
  t.set_global(3, true);
  EXPECT_FALSE(t.vars_changed_);
  t.set_global(50, true);
  t.set_local(-1, true);
  EXPECT_FALSE(t.vars_changed_);
  EXPECT_TRUE(t.global(3));
  EXPECT_FALSE(t.global(50));
}

// Two seconds are 30 frames, so the trigger fires at frame 30 and action 28 then sets global 4.
// Persistence 0 makes the tag volatile: one firing ends it, and the ten ticks left must not fire
// it again. The log indices hold only while nothing else is logged between the start and the
// firing.
TEST(MapTriggerRuntime, AnElapsedTimeTriggerFiresOnceAndItsTagGoes) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,13,0,2\n"
      "[Actions]\nA=1,28,0,4,0,0,0,0,A\n[Tags]\nG=0,g,A\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  t.start(host);
  EXPECT_EQ(t.log_[0], "f=0 start tags=1 logic=1 map=0");
  for (int i = 0; i < 40; ++i) t.tick(host);
  EXPECT_EQ(t.fires_, 1);
  EXPECT_EQ(t.logic_fires_, 1);
  EXPECT_TRUE(t.global(4));
  EXPECT_EQ(t.log_[1], "f=30 fire A \"a\" k=13");
  EXPECT_EQ(t.log_[2], "  a28 GlobalSet idx=4");
  EXPECT_FALSE(t.tag_alive(0));
  EXPECT_TRUE(t.logic_tags_.empty());
  EXPECT_TRUE(t.trigger_destroyed(0));
}

// Once a volatile tag has fired, a further raise reports it gone, and after the next tick its
// instance_of_ entry is -1. Attaching it again makes instance 1 instead of reusing 0. The raise
// calls take the tag index, so they still pass 0 although the instance number has changed.
TEST(MapTriggerRuntime, AVolatileTagAttachedAgainAfterFiringFiresAgain) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,7,0,0\n"
      "[Actions]\nA=1,0,0,0,0,0,0,0,A\n[Tags]\nG=0,g,A\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  t.attach_tag(0);
  t.start(host);
  EXPECT_FALSE(t.raise_tag(0, 6, object_of(0), host));
  EXPECT_TRUE(t.raise_tag(0, 7, object_of(0), host));
  EXPECT_TRUE(t.raise_object(0, 7, object_of(0), host).gone);
  t.tick(host);
  EXPECT_EQ(t.instance_of_[0], -1);
  EXPECT_TRUE(t.attach_tag(0));
  EXPECT_EQ(t.instance_of_[0], 1);
  EXPECT_TRUE(t.raise_object(0, 7, object_of(0), host).fired);
  EXPECT_EQ(t.fires_, 2);
}

// Persistence 1 waits for every attached object: with three attached, the first two raises are
// consumed and the third fires. This holds in campaign mode only; otherwise the raises do nothing
// and the object count stays at 3.
TEST(MapTriggerRuntime, ASemiPersistentTagConsumesTwiceThenFires) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,7,0,0\n"
      "[Actions]\nA=1,0,0,0,0,0,0,0,A\n[Tags]\nG=1,g,A\n");
  TableTriggerHost host = two_houses();
  for (const bool campaign : {true, false}) {
    MapTriggerSystem t{d, 1, 0};
    t.campaign_mode_ = campaign;
    for (int i = 0; i < 3; ++i) t.attach_tag(0);
    t.start(host);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
      const qv7engine::RaiseResult r = t.raise_object(0, 7, object_of(0), host);
      seen.push_back(r.fired ? "fired" : r.consumed ? "consumed" : "none");
    }
    if (campaign) {
      EXPECT_EQ(seen, (std::vector<std::string>{"consumed", "consumed", "fired"}));
    } else {
      EXPECT_EQ(seen, (std::vector<std::string>{"none", "none", "none"}));
      EXPECT_EQ(t.instances_[0].objects, 3);
    }
  }
}

// The distance is a true diagonal one with 5 included. From (100,100), (104,103) is 16 + 9 = 25,
// exactly 5 cells, and counts; (105,101) is 25 + 1 = 26 and does not.
TEST(MapTriggerRuntime, NearAWaypointIsWithinFiveCellsExactly) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,34,0,3\n"
      "[Actions]\nA=1,0,0,0,0,0,0,0,A\n[Tags]\nG=2,g,A\n");
  TableTriggerHost host = two_houses();
  host.waypoints[3] = {100, 100};
  const struct {
    int x, y;
    bool near;
  } cases[] = {{104, 103, true}, {105, 101, false}, {100, 100, true}, {95, 100, true}, {300, 100, false}};
  for (const auto& c : cases) {
    MapTriggerSystem t{d, 1, 0};
    t.start(host);
    EXPECT_EQ(t.raise_tag(0, 34, object_of(0, c.x, c.y), host), c.near) << c.x << "," << c.y;
  }
}

// Both events must have occurred, but not in the same raise. The destruction is remembered while
// global 5 is clear, so the later raise of 27, which carries no object, completes the pair. The
// second raise of 27 fires as well: firing does not clear what a persistent tag remembers.
TEST(MapTriggerRuntime, APersistentTagKeepsADestructionUntilTheVariableIsSet) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=2,7,0,0,27,0,5\n"
      "[Actions]\nA=1,0,0,0,0,0,0,0,A\n[Tags]\nG=2,g,A\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  t.start(host);
  EXPECT_FALSE(t.raise_tag(0, 7, object_of(0), host));
  t.set_global(5, true);
  EXPECT_TRUE(t.raise_tag(0, 27, {}, host));
  EXPECT_TRUE(t.raise_tag(0, 27, {}, host));
}

TEST(MapTriggerRuntime, StateEventsOfAMissingHouseCountAsOccurred) {
  // The trigger's house (Neutral, 2) is not in the match.
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Neutral,<none>,a,0,1,1,1,0\n"
      "[Events]\nA=9,12,0,500,15,0,3,16,0,3,17,0,0,32,0,0,52,0,0,57,0,0,19,0,4,9,0,2\n"
      "[Actions]\nA=1,0,0,0,0,0,0,0,A\n[Tags]\nG=2,g,A\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  t.start(host);
  // Id 8 is none of the nine listed events, so each must pass on its state check alone. One that
  // did not count as occurred would hold the whole trigger back.
  EXPECT_TRUE(t.raise_tag(0, 8, {}, host));
}

// A start of -1 marks a stopped timer, whose length then holds the time left: 300 - (100 - 40) =
// 240. Starting at frame 500 runs those 240 frames from there. Taking off 20 seconds, 300 frames,
// stops at 0 instead of going negative.
TEST(MapTriggerActions, TimerStopKeepsTheTimeLeftAndTimerStartResumesIt) {
  const MapTriggerData d;
  MapTriggerSystem t{d, 1, 0};
  TableTriggerHost host = two_houses();
  t.timer_start_ = 40;
  t.timer_length_ = 300;
  t.frame_ = 100;
  MapAction stop;
  stop.id = 24;
  t.execute(stop, {}, host);
  EXPECT_EQ(t.timer_start_, -1);
  EXPECT_EQ(t.timer_length_, 240);
  EXPECT_EQ(t.log_.back(), "  a24 TimerStop v=0 -> timer start=-1 left=240");
  t.frame_ = 500;
  MapAction go;
  go.id = 23;
  t.execute(go, {}, host);
  EXPECT_EQ(t.timer_start_, 500);
  EXPECT_EQ(t.timer_length_, 240);
  MapAction shorten;
  shorten.id = 26;
  shorten.value = 20;
  t.execute(shorten, {}, host);
  EXPECT_EQ(t.timer_length_, 0);
}

// Seconds from map text are held within 32 bits as frames instead of wrapping.
TEST(MapTriggerActions, HugeTimesSaturate) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,13,0,2147483647\n[Tags]\nG=2,g,A\n");
  MapTriggerSystem t{d, 1, 0};
  TableTriggerHost host = two_houses();
  t.get_instance(0);
  EXPECT_EQ(t.instances_[0].trigs[0].timer_length, INT32_MAX);
  MapAction a;
  a.id = 27;
  a.value = 2147483647;
  t.execute(a, {}, host);
  EXPECT_EQ(t.timer_length_, INT32_MAX);
  a.id = 25;
  t.execute(a, {}, host);
  EXPECT_EQ(t.timer_length_, INT32_MAX);
  // Taking away the lowest value would add to a length already at its maximum, so the difference
  // must saturate as well as the conversion to frames. The value is written as a subtraction
  // because 2147483648 does not fit in an int.
  a.id = 26;
  a.value = -2147483647 - 1;
  t.execute(a, {}, host);
  EXPECT_EQ(t.timer_length_, INT32_MAX);
  EXPECT_EQ(qv7engine::trigger_frames(-1000000000), INT32_MIN);
}

// A's only action forces A again, so nothing but the depth limit ends the recursion. The outer
// firing and nine nested ones make ten; the tenth still logs its action but fires nothing further.
// The result is 1, not 10, since nested firings are not counted, and the depth must be back at 0
// for the next call.
TEST(MapTriggerActions, ForceTriggerNestingStopsAfterNineLevels) {
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,0,0,0\n"
      "[Actions]\nA=1,22,2,A,0,0,0,0,A\n[Tags]\nG=2,g,A\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  t.start(host);
  t.get_instance(0);
  EXPECT_EQ(t.force_fire("a", host), 1);
  EXPECT_EQ(count_lines(t, "fire A"), 10);
  EXPECT_EQ(count_lines(t, "  a22 ForceTrigger A"), 10);
  EXPECT_EQ(t.force_depth_, 0);
  EXPECT_EQ(t.force_fire("nothing", host), 0);
}

// Outcome 1 is a win for the player and 2 a loss. Action 1 names the winning house and action 2
// the losing one, so action 1 with house 1 is a loss. In four of the cases the second action alone
// would give the opposite result, which shows that the first decision stands.
TEST(MapTriggerActions, WinAndLoseDecideOnceAgainstThePlayer) {
  const MapTriggerData d;
  TableTriggerHost host = two_houses();
  const struct {
    int first, first_value, second, outcome;
  } cases[] = {{1, 0, 2, 1}, {1, 1, 2, 2}, {2, 0, 1, 2}, {67, 0, 68, 1}, {68, 0, 1, 2}};
  for (const auto& c : cases) {
    MapTriggerSystem t{d, 1, 0};
    MapAction a;
    a.id = c.first;
    a.value = c.first_value;
    t.execute(a, {}, host);
    a.id = c.second;
    a.value = 0;
    t.execute(a, {}, host);
    EXPECT_EQ(t.outcome_, c.outcome) << c.first << " " << c.second;
  }
}

// The value 8997 stands for the house stored in the firing state. That is not the house of the
// state's trigger: with state.house still -1 the action finds no house, although trigger 0 belongs
// to Americans.
TEST(MapTriggerActions, HouseFlagsTakeTheFiringStatesHouseFor8997) {
  const MapTriggerData d = triggers_of("[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  MapTriggerSystem::Trig state;
  state.trigger = 0;
  MapAction a;
  a.id = 3;
  a.value = 8997;
  t.execute(a, state, host);
  EXPECT_EQ(t.log_.back(), "  a3 ProductionBegins house=-1 -> no-house");
  state.house = 1;
  t.execute(a, state, host);
  a.id = 74;
  t.execute(a, state, host);
  // Action 3 set the bit worth 1 and action 74 the bit worth 4; action 75 clears only the latter,
  // which leaves 1.
  EXPECT_EQ(t.house_flags(1), 5u);
  a.id = 75;
  t.execute(a, state, host);
  EXPECT_EQ(t.house_flags(1), 1u);
  EXPECT_EQ(t.log_.back(), "  a75 AITriggersStop house=1 -> ok");
}

// An action that lacks a team it needs is logged but never reaches the host. Otherwise the host
// receives the team name, the house of the trigger and the waypoint, and its answer and note end
// the log line.
TEST(MapTriggerActions, EffectsCarryTheirHousesWaypointsAndNotes) {
  const MapTriggerData d = triggers_of(
      "[TeamTypes]\n0=Team1\n[Triggers]\nA=Russians,<none>,a,0,1,1,1,0\n");
  TableTriggerHost host = two_houses();
  host.player = 0;
  MapTriggerSystem t{d, 1, 0};
  MapTriggerSystem::Trig state;
  state.trigger = 0;
  MapAction a;
  a.id = 4;
  t.execute(a, state, host);
  EXPECT_TRUE(host.applied.empty());
  EXPECT_EQ(t.log_.back(), "  a4 CreateTeam -> no-team/waypoint");
  a.team = 0;
  host.note = "[made=3]";
  t.execute(a, state, host);
  ASSERT_EQ(host.applied.size(), 1u);
  EXPECT_EQ(host.applied[0].team, "Team1");
  EXPECT_EQ(host.applied[0].trigger_house, 1);
  EXPECT_EQ(t.log_.back(), "  a4 CreateTeam team=Team1 wp=-1 v=0 - -> ok [made=3]");
  // Action 17 takes its waypoint from the value, so 12 replaces 4, and acts for the player's
  // house. Action 80 below has the same two numbers and keeps waypoint 4. A refusal by the host
  // shows up only as "skipped" in the log.
  MapAction reveal;
  reveal.id = 17;
  reveal.value = 12;
  reveal.waypoint = 4;
  host.apply_result = false;
  t.execute(reveal, state, host);
  EXPECT_EQ(host.applied.back().waypoint, 12);
  EXPECT_EQ(host.applied.back().house, 0);
  EXPECT_EQ(t.log_.back(), "  a17 RevealAroundWaypoint team=- wp=12 v=12 - -> skipped");
  MapAction at;
  at.id = 80;
  at.team = 0;
  at.waypoint = 4;
  at.value = 12;
  t.execute(at, state, host);
  EXPECT_EQ(host.applied.back().waypoint, 4);
}

// Campaign mode adds a call to the host but leaves the log line as it is, so logs from both modes
// can be compared. Even action 88, which the engine logs as unimplemented, is handed over for
// presentation.
TEST(MapTriggerActions, CampaignModePresentsBeforeRecording) {
  const MapTriggerData d;
  TableTriggerHost host = two_houses();
  for (const bool campaign : {false, true}) {
    MapTriggerSystem t{d, 1, 0};
    t.campaign_mode_ = campaign;
    host.presented.clear();
    MapAction a;
    a.id = 112;
    a.waypoint = 2;
    t.execute(a, {}, host);
    EXPECT_EQ(host.presented.size(), campaign ? 1u : 0u);
    EXPECT_EQ(t.log_.back(), "  a112 CenterCamera v=0 wp=2 - (recorded)");
    a.id = 88;
    t.execute(a, {}, host);
    EXPECT_EQ(host.presented.size(), campaign ? 2u : 0u);
    EXPECT_EQ(t.log_.back(), "  a88 unimplemented v=0");
    a.id = 103;
    a.text = "Txt:Timer";
    t.execute(a, {}, host);
    EXPECT_EQ(t.timer_text_, "Txt:Timer");
  }
}

TEST(MapTriggerActions, EnableDisableAndDestroyCountTheirStates) {
  // Each tag has its own state for its trigger, so disabling A through G1, G2 and G3 reports 3.
  // B's flags 1,0,1 switch it off at difficulty 1, so enabling it finds no state and reports 0.
  // Tag H still has an instance, which is why destroying it reports 1.
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\nB=Americans,<none>,b,0,1,0,1,0\n"
      "[Tags]\nG1=2,g,A\nG2=2,g,A\nG3=0,g,A\nH=0,h,B\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  for (int g = 0; g < 4; ++g) t.get_instance(g);
  MapAction a;
  a.id = 54;
  a.trigger = 0;
  t.execute(a, {}, host);
  EXPECT_EQ(t.log_.back(), "  a54 DisableTrigger A n=3");
  EXPECT_FALSE(t.trigger_enabled(0));
  a.id = 53;
  a.trigger = 1;
  t.execute(a, {}, host);
  EXPECT_EQ(t.log_.back(), "  a53 EnableTrigger B n=0");
  a.id = 12;
  a.trigger = 0;
  t.execute(a, {}, host);
  EXPECT_TRUE(t.trigger_destroyed(0));
  a.id = 70;
  a.tag = 3;
  t.execute(a, {}, host);
  EXPECT_EQ(t.log_.back(), "  a70 DestroyTag n=1");
  EXPECT_FALSE(t.tag_alive(3));
}

// A state saved mid-run and loaded into a fresh engine for the same map goes on exactly as the
// engine it was saved from.
TEST(MapTriggerRuntime, ASavedStateRunsOnLikeTheOriginal) {
  // The map mixes what a save has to carry: a random wait (51), an elapsed time (13), a linked
  // chain, the mission timer and a variable. C waits for global 2, which A sets, and for house 0
  // to lose its buildings.
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,B,a,0,1,1,1,0\nB=Americans,<none>,b,0,1,1,1,0\nC=Russians,<none>,c,0,1,1,1,0\n"
      "[Events]\nA=1,51,0,6\nB=1,13,0,3\nC=2,10,0,0,27,0,2\n"
      "[Actions]\nA=2,28,0,2,0,0,0,0,A,23,0,0,0,0,0,0,A\nB=1,27,0,8,0,0,0,0,A\nC=1,1,0,1,0,0,0,0,A\n"
      "[Tags]\nG=2,g,A\nH=2,h,C\n");
  TableTriggerHost host = two_houses();
  MapTriggerSystem t{d, 1, 0};
  t.start(host);
  for (int i = 0; i < 60; ++i) t.tick(host);
  // Difficulty and seed differ on purpose; loading must replace them, or the later draws for event
  // 51 would part the two runs.
  MapTriggerSystem back{d, 0, 3};
  ASSERT_TRUE(qv7engine::save::load_triggers(back, qv7engine::save::save_triggers(t)));
  // Changed only after loading, so that C's condition is met in the resumed part of both runs.
  host.houses[0].buildings = 0;
  for (int i = 0; i < 200; ++i) {
    t.tick(host);
    back.tick(host);
  }
  EXPECT_EQ(back.state_hash(), t.state_hash());
  EXPECT_EQ(back, t);
  // Guards against a pass in which hardly anything fired and equality would prove little.
  EXPECT_GT(t.fires_, 3);
}

// One event on a persistent tag of house 0's trigger, raised once: does it count as occurred?
TEST(MapTriggerEvents, EachEventByItsRule) {
  struct Case {
    const char* what;
    const char* event;  // id, kind, value[, text]
    // Most state checks are raised with 8, which is not the id of the event under test, so the
    // outcome comes from the host and the variables alone.
    int raised;
    RaiseContext ctx;
    bool occurs;
  };
  // Despite the variable's name, the object is the one attacked: it belongs to house 0, and
  // other_house is the attacker that event 44 compares.
  RaiseContext attacker = object_of(0);
  attacker.other_house = 1;
  // Event 53 compares the house the spy is disguised as, 1, and not its owner, 0.
  RaiseContext spy = object_of(0);
  spy.disguise_house = 1;
  const Case cases[] = {
      {"destroyed raised", "7,0,0", 7, {}, true},
      {"destroyed by another id", "7,0,0", 6, {}, false},
      {"entered by the house", "1,0,0", 1, object_of(0), true},
      {"entered by another house", "1,0,1", 1, object_of(0), false},
      {"entered by anyone", "1,0,-1", 1, object_of(1), true},
      {"entered without an object", "1,0,-1", 1, {}, false},
      {"global 60 clear is always", "28,0,60", 8, {}, true},
      {"global 60 set is never", "27,0,60", 8, {}, false},
      {"no buildings of house 1", "10,0,1", 8, {}, false},
      {"no buildings of a missing house", "10,0,2", 8, {}, true},
      {"credits of at least 500", "12,0,500", 8, {}, false},
      {"credits of at most 500", "52,0,500", 8, {}, true},
      {"attacked by house 1", "44,0,1", 44, attacker, true},
      {"attacked by house 1, no attacker", "44,0,1", 44, object_of(0), false},
      {"spied as house 1", "53,0,1", 53, spy, true},
      {"ten seconds at frame 0", "47,0,10", 8, {}, false},
      {"zero seconds at frame 0", "47,0,0", 8, {}, true},
      {"tanks alive", "60,2,1,HTNK", 8, {}, true},
      {"no tanks alive", "61,2,0,HTNK", 8, {}, false},
      {"unknown type never none", "61,2,0,NOPE", 8, {}, false},
      {"low power of house 1", "30,0,1", 8, {}, false},
      {"never", "0,0,0", 0, object_of(0), false},
      {"an id past the table", "70,0,0", 3, {}, true},
  };
  for (const Case& c : cases) {
    // The tag is persistent and has a single event, so whether the raise fires tells directly
    // whether that event counts as occurred.
    const std::string text = std::string("[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\n[Events]\nA=1,") + c.event +
                             "\n[Actions]\nA=1,0,0,0,0,0,0,0,A\n[Tags]\nG=2,g,A\n";
    const MapTriggerData d = triggers_of(text.c_str());
    TableTriggerHost host = two_houses();
    host.houses[0].credits = 300;
    host.technos["HTNK"] = 2;
    MapTriggerSystem t{d, 1, 0};
    t.start(host);
    EXPECT_EQ(t.raise_tag(0, c.raised, c.ctx, host), c.occurs) << c.what;
  }
}

TEST(MapTriggerEvents, LogicAndCellRaisesReachOnlyTheirListeners) {
  // GC is the third tag but gets instance 0, because cell tags are set up before the others. It
  // hears raise_cell only on its own cell and only when an object comes with the raise.
  const MapTriggerData d = triggers_of(
      "[Triggers]\nA=Americans,<none>,a,0,1,1,1,0\nB=Americans,<none>,b,0,1,1,1,0\nC=Americans,<none>,c,0,1,1,1,0\n"
      "[Events]\nA=2,23,2,0,Team1,13,0,100\nB=1,13,0,100\nC=1,24,0,-1\n"
      "[Actions]\nA=1,0,0,0,0,0,0,0,A\nB=1,0,0,0,0,0,0,0,A\nC=1,0,0,0,0,0,0,0,A\n"
      "[Tags]\nGA=2,g,A\nGB=2,g,B\nGC=0,g,C\n[CellTags]\n12345=GC\n");
  struct LeftHost : TableTriggerHost {
    bool team_left_map(const std::string& team) const override { return team == "Team1"; }
  } host;
  host.houses[0] = {};
  MapTriggerSystem t{d, 1, 0};
  t.start(host);
  // The cell-tag instance comes first.
  EXPECT_EQ(t.instances_[0].type, 2);
  EXPECT_EQ(d.cell_tags[0].x, 345);
  EXPECT_EQ(d.cell_tags[0].y, 12);
  EXPECT_TRUE(t.cell_waits_on(345, 12, 24));
  EXPECT_FALSE(t.raise_cell(345, 12, 24, {}, host));
  EXPECT_FALSE(t.raise_cell(1, 1, 24, object_of(0), host));
  EXPECT_TRUE(t.raise_cell(345, 12, 24, object_of(0), host));
  // Team1 left, but the trigger also waits for its timer.
  EXPECT_FALSE(t.raise_logic(23, {}, host));
  EXPECT_EQ(t.fires_, 1);
  // The 1500 ticks run frames 0 to 1499, so the 100 seconds are up just as the loop ends and
  // polling has fired neither timer. The raise of 23 then fires A alone, since B has no event 23
  // although its time has passed too.
  for (int i = 0; i < 100 * 15; ++i) t.tick(host);
  EXPECT_TRUE(t.raise_logic(23, {}, host));
  EXPECT_EQ(count_lines(t, "fire A"), 1);
  EXPECT_EQ(count_lines(t, "fire B"), 0);
}

}  // namespace map_trigger_system_test
