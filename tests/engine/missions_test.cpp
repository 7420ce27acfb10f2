/*
 * Checks how units react to being shot at: hitting back, stepping aside, calling other units of
 * the house for help, and what attack-move orders and idle time do to their missions. Some tests
 * place soldiers in a fresh world, queue a hit record by hand and run one mission step, which
 * turns the record into targets and paths that the test reads back. Others call a single decision
 * of World directly, with no record. Flags, threats and rules have to be set before the step or
 * call, because the reaction is decided there.
 */
#include <gtest/gtest.h>

#include "engine/world/world.h"
#include "tests/engine/combat_fixture.h"
#include "tests/engine/world_fixture.h"

namespace qv7engine {
namespace {

using testing::add_shooter;
using testing::flat_map;
using testing::unit;

constexpr int kHuman = 0;
constexpr int kComputer = 1;

// Builds a world on a flat 32 by 32 map with the mission rules switched on, since step_missions_w7
// leaves queued hits unread while they are off. Every soldier gets the same sight, so a test can
// vary distance alone.
struct Missions {
  Missions() : map(flat_map(32, 32)), w(map) { w.w7_rules_.enabled = true; }
  // A unit of the owner at (x, y) that can see 5 cells and stands on the given mission.
  int soldier(int x, int y, int owner, int mission = kMissionGuard) {
    const int i = add_shooter(w, x, y, owner);
    unit(w, i).sight = 5;
    unit(w, i).tgt.mission = mission;
    return i;
  }
  // Queues a record and takes no health from the victim; nothing reacts until step_missions_w7
  // runs. The attacker's house and cell are copied here, so the attacker must already stand where
  // the shot comes from.
  void hit(int victim, int attacker, bool incoming = false) {
    HitRec h;
    h.victim = victim;
    h.attacker_unit = attacker;
    h.attacker_house = unit(w, attacker).house;
    h.source_x = unit(w, attacker).cell_x;
    h.source_y = unit(w, attacker).cell_y;
    h.scatter_warning = incoming;
    w.w7_hits_.push_back(h);
  }
  // A route is used up once path_step reaches the path's length, so an empty path at step 0 counts
  // as standing still. The cast keeps the comparison signed.
  bool moving(int i) {
    const Unit& u = unit(w, i);
    return u.path_step < static_cast<std::int64_t>(u.path.size());
  }
  // Must stay declared before w: members are built in declaration order, and w is constructed from
  // this map.
  qv7assets::MapFile map;
  World w;
};

// The five flags of a row follow the field order of MissionControl, so reordering its fields would
// change what the rows mean. The number -1 must be answered too, with the same flags as 2, 11, 25
// and 29.
TEST(MissionControlTable, EveryRowOfTheTable) {
  struct Row {
    int mission;
    MissionControl want;
  };
  const Row rows[] = {
      {0, {false, false, false, false, true}},  {1, {false, false, true, false, false}},
      {4, {false, false, false, true, false}},  {7, {false, false, false, true, false}},
      {9, {false, false, false, true, false}},  {15, {false, false, false, true, false}},
      {6, {false, true, true, false, false}},   {8, {false, false, false, false, false}},
      {10, {false, false, false, false, false}}, {16, {false, false, false, false, false}},
      {18, {false, false, false, false, false}}, {19, {true, false, false, false, false}},
      {23, {true, false, false, true, false}},  {2, {false, false, true, true, false}},
      {11, {false, false, true, true, false}},  {25, {false, false, true, true, false}},
      {29, {false, false, true, true, false}},  {-1, {false, false, true, true, false}},
  };
  for (const Row& r : rows) EXPECT_EQ(World::mission_control(r.mission), r.want) << r.mission;
}

// The attacker stands four cells off, inside the sight of 5, so the mission alone decides the
// outcome. The hit queue must be empty after the step whether or not the unit fired back.
TEST(Retaliation, HumanUnitFiresBackOnGuardDutiesOnly) {
  const struct {
    int mission;
    bool fires_back;
  } cases[] = {{kMissionGuard, true}, {kMissionAreaGuard, true}, {kMissionPatrol, true},
               {kMissionMove, false}};
  for (const auto& c : cases) {
    Missions m;
    const int v = m.soldier(5, 5, kHuman, c.mission);
    const int a = m.soldier(9, 5, kComputer);
    m.hit(v, a);
    m.w.step_missions_w7();
    EXPECT_EQ(unit(m.w, v).target_unit == a, c.fires_back) << c.mission;
    EXPECT_TRUE(m.w.w7_hits_.empty());
    // A human unit does not step aside without the rule or the ability.
    EXPECT_FALSE(m.moving(v)) << c.mission;
  }
}

// With sight 5 the limit is 5.5 cells, so an attacker at 6 is ignored although the unit is on
// guard, a duty that does fire back at four cells.
TEST(Retaliation, HumanUnitIgnoresAttackerBeyondSightAndAHalf) {
  Missions m;
  const int v = m.soldier(5, 5, kHuman);
  const int a = m.soldier(11, 5, kComputer);  // 6 cells > 5.5
  m.hit(v, a);
  m.w.step_missions_w7();
  EXPECT_EQ(unit(m.w, v).target_unit, -1);
}

// Starting a counter-attack stores where the unit was heading, the last cell of its route (8, 5),
// and that it was on area guard, so both can be resumed. The route is then cut from three cells to
// one.
TEST(Retaliation, CounterAttackRemembersReturnAndCutsPath) {
  Missions m;
  const int v = m.soldier(5, 5, kComputer, kMissionNone);
  const int a = m.soldier(5, 9, kHuman);
  Unit& u = unit(m.w, v);
  u.tgt.area_guard = true;
  u.path = {{6, 5}, {7, 5}, {8, 5}};
  u.path_step = 0;
  m.w.w7_override_attack(v, a, -1);
  EXPECT_EQ(u.target_unit, a);
  EXPECT_TRUE(u.attack_ordered);
  EXPECT_TRUE(u.tgt.override_active);
  EXPECT_TRUE(u.tgt.resume_area_guard);
  EXPECT_EQ(u.tgt.resume_cell.x, 8);
  EXPECT_EQ(u.tgt.resume_cell.y, 5);
  EXPECT_EQ(u.path.size(), 1u);
  // A second counter-attack keeps the first return cell.
  m.w.w7_override_attack(v, a, -1);
  // The path now ends at (6, 5), so storing the return cell again would give 6 here and the unit
  // would forget its real destination.
  EXPECT_EQ(u.tgt.resume_cell.x, 8);
}

TEST(Retaliation, NeverFromSuicideSleepingOrAgainstDisguised) {
  {
    Missions m;
    const int v = m.soldier(5, 5, kComputer);
    const int a = m.soldier(7, 5, kHuman);
    // The plain case must be allowed first; only then do the refusals below prove that the one
    // changed flag caused them.
    EXPECT_TRUE(m.w.can_retaliate(v, a, -1));
    unit(m.w, v).tgt.team_no_retaliate = true;
    EXPECT_FALSE(m.w.can_retaliate(v, a, -1));
    // Cleared again so that the disguise is the only thing left that can forbid the answer.
    unit(m.w, v).tgt.team_no_retaliate = false;
    unit(m.w, a).disguised = true;
    EXPECT_FALSE(m.w.can_retaliate(v, a, -1));
  }
  {  // a disguised shooter named in the record provokes nothing, even when seen through now
    Missions m;
    const int v = m.soldier(5, 5, kComputer);
    const int a = m.soldier(7, 5, kHuman);
    m.hit(v, a);
    // The flag is set on the record and not on the attacker, whose own disguised flag is left
    // alone. The decision therefore has to use what was true when the shot was fired.
    m.w.w7_hits_.back().attacker_disguised = true;
    m.w.step_missions_w7();
    EXPECT_NE(unit(m.w, v).target_unit, a);
  }
  {
    Missions m;
    const int v = m.soldier(5, 5, kComputer, kMissionSleep);
    const int a = m.soldier(7, 5, kHuman);
    m.hit(v, a);
    m.w.step_missions_w7();
    EXPECT_EQ(unit(m.w, v).target_unit, -1);
    // A sleeping unit neither fights back nor scatters, unlike the hunting unit in the next test.
    EXPECT_FALSE(m.moving(v));
  }
}

TEST(Retaliation, ComputerUnitOnAttackStepsAsideWhenItCannotHitBack) {
  Missions m;
  const int v = m.soldier(5, 5, kComputer, kMissionHunt);  // Hunt: no fighting back, scatters
  const int a = m.soldier(7, 5, kHuman);
  m.hit(v, a);
  m.w.step_missions_w7();
  EXPECT_EQ(unit(m.w, v).target_unit, -1);
  EXPECT_TRUE(m.moving(v));
  // Away from the attacker: never towards its column.
  EXPECT_LE(unit(m.w, v).path.back().x, 5);
}

// Both units share one cell and only b is ever elite, yet a, the one named in the record, must
// move as well. The run without the elite unit shows that the warning alone moves nobody at this
// house IQ.
TEST(Scatter, IncomingShotAtEliteCellMovesEveryIdleUnitThere) {
  for (bool elite : {false, true}) {
    Missions m;
    m.w.set_house_iq(kComputer, 0);  // below the scatter IQ
    const int a = m.soldier(5, 5, kComputer);
    const int b = m.soldier(5, 5, kComputer);
    const int shooter = m.soldier(10, 5, kHuman);
    unit(m.w, b).vet.vet_armed = true;
    unit(m.w, b).vet.veterancy = elite ? 2.0 : 0.0;
    m.hit(a, shooter, true);
    m.w.step_missions_w7();
    EXPECT_EQ(m.moving(a), elite);
    EXPECT_EQ(m.moving(b), elite);
  }
}

// Pins the number of random draws as well as the resulting cell. The generator is shared state, so
// one draw more or fewer would shift every later result taken from it.
TEST(Scatter, FromOwnCellDrawsOnceFromAwayCellTwice) {
  // Directions run clockwise from 0, which is y - 1; 2 is x + 1, 4 is y + 1 and 6 is x - 1.
  const int dx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
  const int dy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
  {
    Missions m;
    const int v = m.soldier(10, 10, kComputer);
    // A copy taken before the order replays the expected draws; if the two generators are equal
    // afterwards, the order drew the same number of times.
    ProjRng expect = m.w.combat_rng_;
    const int d = expect.random(0, 7);
    m.w.order_scatter_from(v, 10, 10);
    EXPECT_EQ(m.w.combat_rng_, expect);
    ASSERT_FALSE(unit(m.w, v).path.empty());
    EXPECT_EQ(unit(m.w, v).path.back().x, 10 + dx[d]);
    EXPECT_EQ(unit(m.w, v).path.back().y, 10 + dy[d]);
  }
  {
    Missions m;
    const int v = m.soldier(10, 10, kComputer);
    unit(m.w, v).vehicle = true;
    unit(m.w, v).tgt.area_guard = true;
    unit(m.w, v).tgt.guard_cell.x = 3;
    unit(m.w, v).tgt.guard_cell.y = 4;
    ProjRng expect = m.w.combat_rng_;
    // This result is thrown away, but the draw must still happen: the source cell fixes the base
    // direction, and only the second draw, the turn, changes it.
    expect.random(0, 7);
    const int turn = expect.random(-1, 1);
    m.w.order_scatter_from(v, 9, 10);  // away is +x: direction 2
    EXPECT_EQ(m.w.combat_rng_, expect);
    // Direction 2 turned by -1, 0 or 1 gives 1, 2 or 3. A turn of -1 makes (2 - 1 + 8) % 8 = 1, so
    // the goal is (11, 9).
    const int d = (2 + turn + 8) % 8;
    ASSERT_FALSE(unit(m.w, v).path.empty());
    EXPECT_EQ(unit(m.w, v).path.back().x, 10 + dx[d]);
    EXPECT_EQ(unit(m.w, v).path.back().y, 10 + dy[d]);
    // Stepping aside is a short detour: the area guard and its cell (3, 4) must survive it.
    EXPECT_TRUE(unit(m.w, v).tgt.area_guard);
    EXPECT_EQ(unit(m.w, v).tgt.guard_cell.x, 3);
    EXPECT_EQ(unit(m.w, v).tgt.guard_cell.y, 4);
  }
}

// Computer helpers of the given threat on the row y, and the count of them sent at a.
struct HelpCall : Missions {
  // Indices of the units that sent_at counts. Clearing the list only stops the counting; the units
  // stay in the world with their targets.
  std::vector<int> helpers;
  void add_helpers(int count, int threat, int y = 12) {
    for (int k = 0; k < count; ++k) {
      const int i = soldier(2 + k, y, kComputer, kMissionNone);
      unit(w, i).tgt.tgt_type.threat_posed = threat;
      helpers.push_back(i);
    }
  }
  int sent_at(int a) {
    int n = 0;
    for (int i : helpers) n += unit(w, i).target_unit == a;
    return n;
  }
};

// The need is threat 10 times the response factor 3, so 30. Four helpers bring 28, which is not
// enough, and the fifth brings 35 and ends the call; the sixth stays home. The attacker then gets
// a frame before which no further help is sent.
TEST(CallForHelp, SendsUntilThreatExceedsNeedThenRests) {
  HelpCall m;
  m.w.w7_rules_.base_defense_response = 3;
  m.w.w7_rules_.base_defense_delay_frames = 2 * 900;
  const int victim = m.soldier(20, 20, kComputer);
  const int a = m.soldier(22, 20, kHuman);
  unit(m.w, a).tgt.tgt_type.threat_posed = 10;
  m.add_helpers(6, 7);  // 5 * 7 = 35 > 30
  m.w.call_for_help(kComputer, victim, -1, a);
  EXPECT_EQ(m.sent_at(a), 5);
  EXPECT_EQ(unit(m.w, a).tgt.help_frame, 1800);
  // Resting: fresh helpers stay home until the frame comes.
  m.helpers.clear();
  m.add_helpers(3, 7, 14);
  m.w.call_for_help(kComputer, victim, -1, a);
  EXPECT_EQ(m.sent_at(a), 0);
}

// Three units of threat 10 already target the attacker and cancel a need of 30 exactly. They are
// not in helpers, so sent_at would show only newly sent units.
TEST(CallForHelp, UnitsAlreadyAttackingCoverTheNeed) {
  HelpCall m;
  const int victim = m.soldier(20, 20, kComputer);
  const int a = m.soldier(22, 20, kHuman);
  unit(m.w, a).tgt.tgt_type.threat_posed = 10;
  for (int k = 0; k < 3; ++k) {
    const int busy = m.soldier(2 + k, 2, kComputer, kMissionNone);
    unit(m.w, busy).tgt.tgt_type.threat_posed = 10;
    unit(m.w, busy).target_unit = a;
  }
  m.add_helpers(4, 10);
  m.w.call_for_help(kComputer, victim, -1, a);
  EXPECT_EQ(m.sent_at(a), 0);
  EXPECT_EQ(unit(m.w, a).tgt.help_frame, 0);  // need exactly 0: no rest
}

// The single helper has threat 50, enough to meet the need alone, so only its team's type decides
// whether it goes.
TEST(CallForHelp, TeamMembersOutsideBaseDefenceAreNotRecruited) {
  for (bool base_defence : {false, true}) {
    HelpCall m;
    const int victim = m.soldier(20, 20, kComputer);
    unit(m.w, victim).tgt.tgt_type.to_protect = true;
    unit(m.w, victim).tgt.mission = kMissionSleep;  // neither fights back nor moves
    const int a = m.soldier(22, 20, kHuman);
    unit(m.w, a).tgt.tgt_type.threat_posed = 10;
    m.add_helpers(1, 50);
    // The list is indexed by house number, so it needs two entries before house 1 can be used.
    m.w.ai_houses_.resize(2);
    HouseAiRec& rec = m.w.ai_houses_[kComputer];
    rec.enabled = true;
    TeamType type;
    type.base_defense = base_defence;
    rec.config.edit([&](qv7engine::AiHouseConfig& c) { c.team.aimd.team_types = {type}; });
    TeamInstance team;
    team.type = 0;
    team.members = {m.helpers[0]};
    team.member_types = {0};
    rec.teams = {team};
    m.hit(victim, a);
    m.w.step_missions_w7();
    EXPECT_EQ(m.sent_at(a), base_defence ? 1 : 0) << base_defence;
    // Bit 1 marks a team member and bit 2 a team of base defence type, hence 1 or 3; help_value
    // takes the same bits as team_bits.
    EXPECT_EQ(m.w.help_marks_[static_cast<std::size_t>(m.helpers[0])], base_defence ? 3 : 1);
  }
}

// The value is threat times 1024, divided by the frames needed to close the gap to firing range.
// For x 10 that is 1280 / 51 = 25 frames and 10240 / 25 = 409 in whole numbers. At x 16 the
// attacker is four cells away, within range, and nothing is divided. A unit already on the
// attacker returns its own threat negated.
TEST(CallForHelp, HelpValueByGapAndSpeed) {
  struct Case {
    int helper_x;
    int team_bits;
    bool targets_attacker;
    int want;
  };
  // Range 5 cells, speed 3 cells a second (51 leptons a frame), threat 10, attacker at x 20.
  const Case cases[] = {
      {10, 0, false, 10 * 1024 / ((2560 - 1280) / 51)},  // 10 cells off: gap 1280 leptons
      {16, 0, false, 10240},                           // within reach
      {10, 0, true, -10},                              // already on it
      {10, 1, false, 0},                               // held by its team
      {10, 3, false, 10 * 1024 / ((2560 - 1280) / 51)},  // base defence helps
  };
  for (const Case& c : cases) {
    HelpCall m;
    const int a = m.soldier(20, 5, kHuman);
    const int h = m.soldier(c.helper_x, 5, kComputer, kMissionNone);
    unit(m.w, h).tgt.tgt_type.threat_posed = 10;
    unit(m.w, h).speed = 3.0;
    if (c.targets_attacker) unit(m.w, h).target_unit = a;
    EXPECT_EQ(m.w.help_value(h, a, c.team_bits), c.want) << c.helper_x << " " << c.team_bits;
  }
}

// Helpers stand at x 2, 5, up to 23 and the attacker at x 30, so the distances fall from 28 to 7
// cells. Only six can be sent, which leaves out k 0 and 1. Their threat of 1 each adds up to 6,
// far below the need.
TEST(CallForHelp, SixNearestOfManyAreSentAndTheCallStaysOpen) {
  HelpCall m;
  const int victim = m.soldier(30, 30, kComputer);
  const int a = m.soldier(30, 2, kHuman);
  unit(m.w, a).tgt.tgt_type.threat_posed = 100;
  // Index order runs from the farthest to the nearest: every late one replaces a far one.
  for (int k = 0; k < 8; ++k) {
    const int i = m.soldier(2 + k * 3, 2, kComputer, kMissionNone);
    unit(m.w, i).tgt.tgt_type.threat_posed = 1;
    m.helpers.push_back(i);
  }
  m.w.call_for_help(kComputer, victim, -1, a);
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(unit(m.w, m.helpers[static_cast<std::size_t>(k)]).target_unit == a, k >= 2) << k;
  EXPECT_EQ(unit(m.w, a).tgt.help_frame, 0);  // not enough came: ask again next time
}

TEST(CallForHelp, HitStructureCallsUnlessDestroyed) {
  for (bool destroyed : {false, true}) {
    HelpCall m;
    m.w.refresh_building_types({BuildingTypeDef{}});
    const int b = m.w.add_building(0, 20, 20, 2, 2, kComputer, 100, 0, 0, true, 0, false);
    // Destroyed before the step runs, while the record still names the building, so the step has
    // to check its state and not just the index.
    if (destroyed) kill_building(m.w.buildings_[static_cast<std::size_t>(b)]);
    const int a = m.soldier(23, 20, kHuman);
    unit(m.w, a).tgt.tgt_type.threat_posed = 5;
    m.add_helpers(2, 10);
    HitRec h;
    h.victim = b;
    // Tells the step to look the victim index up among buildings; the same number could also be a
    // unit's index.
    h.victim_is_building = true;
    h.attacker_unit = a;
    m.w.w7_hits_.push_back(h);
    m.w.step_missions_w7();
    EXPECT_EQ(m.sent_at(a), destroyed ? 0 : 2) << destroyed;  // 10 is not above 15: both go
  }
}

TEST(CallForHelp, HumanHouseNeverCalls) {
  HelpCall m;
  const int victim = m.soldier(20, 20, kComputer);
  const int a = m.soldier(22, 20, kHuman);
  unit(m.w, a).tgt.tgt_type.threat_posed = 10;
  m.add_helpers(2, 50);
  m.w.call_for_help(kHuman, victim, -1, a);
  EXPECT_EQ(m.sent_at(a), 0);
}

// The unarmed unit, with damage 0, and the unit of the other house must keep their old mission
// even though the order names them.
TEST(AttackMove, ArmedUnitsGetTheMissionAndTheirPathEnd) {
  Missions m;
  const int armed = m.soldier(5, 5, kHuman, kMissionNone);
  const int unarmed = m.soldier(6, 5, kHuman, kMissionNone);
  unit(m.w, unarmed).damage = 0;
  const int foreign = m.soldier(7, 5, kComputer, kMissionNone);
  m.w.group_attack_move(kHuman, {armed, unarmed, foreign}, 20, 5);
  const Unit& u = unit(m.w, armed);
  EXPECT_EQ(u.tgt.mission, kMissionAttackMove);
  ASSERT_FALSE(u.path.empty());
  // Compared with the end of the unit's own path and not with the ordered (20, 5), because the
  // goal a unit gets in a group can differ from the cell ordered.
  EXPECT_EQ(u.tgt.attack_move_cell.x, u.path.back().x);
  EXPECT_EQ(u.tgt.attack_move_cell.y, u.path.back().y);
  EXPECT_EQ(unit(m.w, unarmed).tgt.mission, kMissionNone);
  EXPECT_EQ(unit(m.w, foreign).tgt.mission, kMissionNone);
}

// While the rules are off, the step does not even consume the hit, and waking a unit gives it no
// new duty. Once they are on, one step puts the idle unit on area guard at its own cell.
TEST(IdleDuty, OffSwitchLeavesUnitsAloneAndWakeOnlyClearsMission) {
  Missions m;
  m.w.set_house_iq(kComputer, 5);
  const int i = m.soldier(5, 5, kComputer, kMissionSleep);
  m.w.w7_rules_.enabled = false;
  m.hit(i, m.soldier(7, 5, kHuman));
  m.w.step_missions_w7();
  EXPECT_EQ(m.w.w7_hits_.size(), 1u);
  m.w.wake_unit(i);
  EXPECT_EQ(unit(m.w, i).tgt.mission, kMissionNone);
  EXPECT_FALSE(unit(m.w, i).tgt.area_guard);
  m.w.w7_rules_.enabled = true;
  // The record kept from the first step would otherwise be handled now and mix a reaction to the
  // hit into the idle check.
  m.w.w7_hits_.clear();
  m.w.step_missions_w7();
  EXPECT_TRUE(unit(m.w, i).tgt.area_guard);
  EXPECT_EQ(unit(m.w, i).tgt.guard_cell.x, 5);
}

}  // namespace
}  // namespace qv7engine
