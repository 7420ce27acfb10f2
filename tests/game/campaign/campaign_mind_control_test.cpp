/*
 * Plays captures through CampaignRuntime::poll_objects and checks ownership, the links between
 * controller and captive, and what a computer house then does with its captive. A test adds units,
 * marks a target through psionic_target and polls; the poll completes or refuses the capture, and
 * later polls end holds that no longer stand. State is spread over the world's units and the
 * runtime's tracks, which share one index, so tests that start over clear both together. The fate
 * of a captive is read back from the runtime's log.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "engine/world/mind_control.h"
#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace campaign_mind_control_test {

using qv7engine::CampaignRuntime;
using qv7engine::mind_controller_of;
using qv7engine::Unit;
using qv7engine::World;

// MIND reaches a warhead with MindControl=yes through its primary weapon. MTNK's warhead AP has no
// section, so MTNK controls nobody.
constexpr const char* kRules =
    "[MIND]\nPrimary=MindBlast\n[MindBlast]\nWarhead=MindWarhead\n[MindWarhead]\nMindControl=yes\n"
    "[MTNK]\nPrimary=Cannon\n[Cannon]\nWarhead=AP\n";

// One parsed fate line: the captive's index, its roll, the decision the roll led to, and the word
// logged for what was done.
struct Fate {
  int unit = -1, roll = 0, decision = -1;
  std::string word;
};

// The fate lines of the runtime's log, in order.
std::vector<Fate> campaign_mind_control_fates(const std::vector<std::string>& log) {
  std::vector<Fate> fates;
  for (const std::string& line : log) {
    Fate f;
    long frame = 0;
    char word[16] = {};
    // Demanding all five fields skips other lines: "[camp] f0 mind control ..." matches the frame
    // and then stops, giving 1. The width 15 leaves room for the terminator in word[16].
    if (std::sscanf(line.c_str(), "[camp] f%ld capture fate unit=%d roll=%d decision=%d -> %15s", &frame, &f.unit,
                    &f.roll, &f.decision, word) == 5) {
      f.word = word;
      fates.push_back(f);
    }
  }
  return fates;
}

class CampaignMindControl : public ::testing::Test {
 protected:
  void SetUp() override {
    r_.world_ = &world_;
    r_.rules_ini_ = &rules_;
    r_.house_names_ = {"Player", "Enemy", "Third"};
    // The per-house lists below need one entry for each of the three houses. House 0 acts as the
    // player's and the others as computer houses.
    r_.house_type_of_ = {0, 1, 2};
    r_.destroyed_units_ = {0, 0, 0};
    r_.destroyed_buildings_ = {0, 0, 0};
    r_.last_built_.resize(3);
    // High enough that the low-money weights stay out of play unless a test lowers it.
    world_.house_credits_ = {5000, 5000, 5000};
    r_.teams_data_.teams.resize(1);
    // The id doubles as the name of the map section from which a team's MindControlDecision is
    // read.
    r_.teams_data_.teams[0].id = "Psychics";
  }

  int add_unit(const char* type, int owner, int capacity = 1) {
    Unit u;
    u.type_name = type;
    u.house = owner;
    u.strength = u.max_strength = 100;
    // Gives each unit a cell of its own, since the index grows with every unit added.
    u.cell_x = 10 + static_cast<int>(world_.units_.size());
    u.cell_y = 10;
    u.w7.type_w7.mind_control_capacity = capacity;
    world_.units_.push_back(u);
    return static_cast<int>(world_.units_.size()) - 1;
  }

  // The reference is good only until the next add_unit, which may move the units. Tests therefore
  // keep indices and call this afresh.
  Unit& unit(int k) { return world_.units_[static_cast<std::size_t>(k)]; }
  // Valid only once the unit has a track, that is after sync_tracks or a poll that followed its
  // creation.
  CampaignRuntime::Track& track(int k) { return r_.unit_tracks_[static_cast<std::size_t>(k)]; }

  // The controller's shot marks the target; the next poll completes the capture.
  void hit(int controller, int target) {
    unit(controller).w7.psionic_target = target;
    r_.poll_objects();
  }

  // The controller stands in a map team of its own house.
  void in_team(int controller) {
    // Must come first: the new controller may have no track yet, and the last step writes to it.
    r_.sync_tracks();
    CampaignRuntime::Team team;
    team.house = unit(controller).house;
    team.members = {controller};
    r_.teams_.push_back(team);
    // Membership is held on both sides, in the team's member list and in the unit's track, so both
    // are set.
    track(controller).team = static_cast<int>(r_.teams_.size()) - 1;
  }

  qv7assets::MapFile map_;
  World world_{map_};
  qv7assets::Ini rules_ = qv7assets::Ini::parse(kRules);
  CampaignRuntime r_;
};

TEST_F(CampaignMindControl, ACaptureChangesTheOwnerAndRemembersTheFirstOwner) {
  const int mind = add_unit("MIND", 0);
  const int tank = add_unit("MTNK", 1);
  // Aims the controller at its victim so that the test can see the capture clear the target.
  unit(mind).target_unit = tank;
  hit(mind, tank);
  EXPECT_EQ(unit(tank).house, 0);
  EXPECT_EQ(mind_controller_of(unit(tank)), mind);
  EXPECT_EQ(unit(mind).w7.controlled, (std::vector<std::int32_t>{tank}));
  EXPECT_EQ(track(mind).controlled, tank);
  EXPECT_EQ(track(tank).prior_owner, 1);
  EXPECT_EQ(unit(mind).target_unit, -1);
  EXPECT_EQ(unit(mind).w7.psionic_target, -1);
  ASSERT_FALSE(r_.log_.empty());
  EXPECT_EQ(r_.log_[0], "[camp] f0 mind control unit=1 MTNK house 1 -> 0");
  // The player's house decides nothing for its captives.
  EXPECT_TRUE(campaign_mind_control_fates(r_.log_).empty());
}

// Only the rules know a controller: the pass tells the World's combat which units' primary
// shots are captures rather than damage.
TEST_F(CampaignMindControl, ThePassMarksTheControllersWeaponForTheWorldsCombat) {
  const int mind = add_unit("MIND", 0);
  const int tank = add_unit("MTNK", 1);
  // Starts with the wrong value to show that the pass also clears the flag on units that are no
  // controllers.
  unit(tank).mind_control = true;
  r_.sync_tracks();
  r_.poll_objects();
  EXPECT_TRUE(unit(mind).mind_control);
  EXPECT_FALSE(unit(tank).mind_control);
}

TEST_F(CampaignMindControl, ATargetThatCannotBeTakenIsNotCaptured) {
  const struct {
    const char* why;
    // Each entry breaks a single condition on an otherwise capturable tank, so a failure points to
    // that condition. The lambdas capture nothing and so convert to plain function pointers.
    void (*spoil)(Unit&);
  } cases[] = {
      {"airborne", [](Unit& u) { u.flier = true; }},
      {"immune", [](Unit& u) { u.tgt.tgt_type.immune_to_psionics = true; }},
      {"iron curtain", [](Unit& u) { u.air_naval.curtain_frames = 10; }},
      {"in a transport", [](Unit& u) { u.carrier = 5; }},
      {"held by another", [](Unit& u) { mind_controller_of(u) = 7; }},
      {"dying", [](Unit& u) { u.death_clock = 0; }},
  };
  for (const auto& c : cases) {
    world_.units_.clear();
    // Tracks are matched to units by index, so leftovers from the previous case would attach to
    // the new units.
    r_.unit_tracks_.clear();
    const int mind = add_unit("MIND", 0);
    const int tank = add_unit("MTNK", 1);
    c.spoil(unit(tank));
    hit(mind, tank);
    EXPECT_EQ(unit(tank).house, 1) << c.why;
    EXPECT_TRUE(unit(mind).w7.controlled.empty()) << c.why;
  }
}

TEST_F(CampaignMindControl, CapacityOneTradesTheHeldUnitForTheNewOne) {
  const int mind = add_unit("MIND", 0);
  const int first = add_unit("MTNK", 1);
  const int second = add_unit("MTNK", 2);
  hit(mind, first);
  // With room for one, the second capture first frees the first tank, which goes back to house 1
  // with its controller link and prior owner reset to -1.
  hit(mind, second);
  EXPECT_EQ(unit(first).house, 1);
  EXPECT_EQ(mind_controller_of(unit(first)), -1);
  EXPECT_EQ(track(first).prior_owner, -1);
  EXPECT_EQ(unit(second).house, 0);
  EXPECT_EQ(unit(mind).w7.controlled, (std::vector<std::int32_t>{second}));
}

TEST_F(CampaignMindControl, AFullControllerIgnoresHitsAndDropsUncommittedTargets) {
  const int mind = add_unit("MIND", 0, 3);
  // Three hits fill the capacity of 3. Unlike a controller with capacity 1, this one frees nobody
  // to make room.
  for (int i = 0; i < 3; ++i) hit(mind, add_unit("MTNK", 1));
  const int extra = add_unit("MTNK", 1);
  unit(mind).target_unit = extra;
  hit(mind, extra);
  EXPECT_EQ(unit(extra).house, 1);
  EXPECT_EQ(unit(mind).w7.controlled.size(), 3u);
  EXPECT_EQ(unit(mind).target_unit, -1);
  unit(mind).target_unit = extra;
  // The order is what makes the difference: the same target was dropped by the previous poll
  // without it.
  unit(mind).attack_ordered = true;
  r_.poll_objects();
  EXPECT_EQ(unit(mind).target_unit, extra);  // a committed target stays
}

TEST_F(CampaignMindControl, ATwiceCapturedUnitReturnsToItsFirstOwner) {
  const int mind = add_unit("MIND", 0);
  const int other = add_unit("MIND", 2);
  const int tank = add_unit("MTNK", 1);
  hit(mind, tank);
  unit(mind).alive = false;  // the first controller falls: the tank goes home
  r_.poll_objects();
  EXPECT_EQ(unit(tank).house, 1);
  // The tank now belongs to house 1 while its remembered owner is 0. The next capture must not
  // overwrite that 0 with 1, and the release must go to house 0.
  track(tank).prior_owner = 0;  // as if it had been the player's before
  hit(other, tank);
  EXPECT_EQ(track(tank).prior_owner, 0);
  unit(other).alive = false;
  r_.poll_objects();
  EXPECT_EQ(unit(tank).house, 0);
  EXPECT_EQ(track(tank).prior_owner, -1);
  EXPECT_TRUE(unit(other).w7.controlled.empty());
  EXPECT_EQ(track(other).controlled, -1);
}

TEST_F(CampaignMindControl, ACaptiveThatBoardsATransportIsReleasedAtOnce) {
  const int mind = add_unit("MIND", 0);
  const int rifle = add_unit("E1", 1);
  hit(mind, rifle);
  unit(rifle).carrier = 9;
  r_.poll_objects();
  EXPECT_EQ(unit(rifle).house, 1);
  EXPECT_TRUE(unit(mind).w7.controlled.empty());
  // Under a parachute it stays held.
  unit(rifle).carrier = -1;
  hit(mind, rifle);
  // This special carrier value is not a transport, so it must not end the hold.
  unit(rifle).carrier = World::kParachuteCarrier;
  r_.poll_objects();
  EXPECT_EQ(unit(rifle).house, 0);
}

TEST_F(CampaignMindControl, ADeadCaptiveIsForgotten) {
  const int mind = add_unit("MIND", 0);
  const int tank = add_unit("MTNK", 1);
  hit(mind, tank);
  unit(tank).alive = false;
  r_.poll_objects();
  // Both ends of the link go, in the units and in the tracks, so no stale index is left pointing
  // at the dead tank.
  EXPECT_TRUE(unit(mind).w7.controlled.empty());
  EXPECT_EQ(mind_controller_of(unit(tank)), -1);
  EXPECT_EQ(track(tank).prior_owner, -1);
  EXPECT_EQ(track(mind).controlled, -1);
}

TEST_F(CampaignMindControl, DefaultWeightsJoinTheTeamOnRollsUpTo75AndHuntOtherwise) {
  // Owned by house 1, because the player's house would log no fate.
  const int mind = add_unit("MIND", 1, 1);
  in_team(mind);
  // Lets a controller of capacity 1 keep all 24 captives; otherwise each new hit would release the
  // one before.
  unit(mind).w7.type_w7.infinite_mind_control = true;
  bool joined = false, hunted = false;
  for (int i = 0; i < 24; ++i) {
    // The roll depends on frame and unit index, so changing both spreads the rolls over the range.
    r_.frame_ = 7 * i;
    hit(mind, add_unit("MTNK", 0));
  }
  const std::vector<Fate> fates = campaign_mind_control_fates(r_.log_);
  ASSERT_EQ(fates.size(), 24u);
  for (const Fate& f : fates) {
    const CampaignRuntime::Track& t = track(f.unit);
    if (f.roll <= 75) {
      EXPECT_EQ(f.decision, 1) << f.roll;
      EXPECT_EQ(f.word, "team");
      EXPECT_EQ(t.team, 0);
      joined = true;
    } else {
      EXPECT_GE(f.decision, 2) << f.roll;
      EXPECT_EQ(f.word, "hunt");
      EXPECT_TRUE(t.hunting);
      hunted = true;
    }
  }
  // Makes sure that the rolls fell on both sides of 75, so neither branch above went unchecked.
  EXPECT_TRUE(joined && hunted);
}

TEST_F(CampaignMindControl, TheRollHangsOnlyOnFrameAndUnit) {
  std::vector<Fate> runs[2];
  for (int run = 0; run < 2; ++run) {
    // Starting from empty lists gives the captives indices 1 to 5 in both runs, at frames 100 to
    // 104, so equal rolls are expected.
    world_.units_.clear();
    r_.unit_tracks_.clear();
    r_.log_.clear();
    const int mind = add_unit("MIND", 1);
    unit(mind).w7.type_w7.infinite_mind_control = true;
    for (int i = 0; i < 5; ++i) {
      r_.frame_ = 100 + i;
      hit(mind, add_unit("MTNK", 0));
    }
    runs[run] = campaign_mind_control_fates(r_.log_);
  }
  ASSERT_EQ(runs[0].size(), 5u);
  for (std::size_t i = 0; i < runs[0].size(); ++i) EXPECT_EQ(runs[0][i].roll, runs[1][i].roll);
}

TEST_F(CampaignMindControl, TheHouseStateChoosesTheWeights) {
  // Low money puts decision 2 in 16..90; wounded puts 1 in 1..15 and 2 in 16..55.
  const struct {
    const char* why;
    double credits;
    int health;
    // Maps a roll to the decision expected under the case's weights. A roll of 60 gives 2 with low
    // money, 3 when wounded and 1 normally.
    int (*want)(int roll);
  } cases[] = {
      {"low money", 100, 100, [](int roll) { return roll <= 15 ? 1 : roll <= 90 ? 2 : roll <= 95 ? 3 : 4; }},
      {"wounded", 5000, 20, [](int roll) { return roll <= 15 ? 1 : roll <= 55 ? 2 : roll <= 95 ? 3 : 4; }},
      {"normal", 5000, 100, [](int roll) { return roll <= 75 ? 1 : roll <= 80 ? 2 : roll <= 85 ? 3 : 4; }},
  };
  for (const auto& c : cases) {
    world_.units_.clear();
    r_.unit_tracks_.clear();
    r_.log_.clear();
    // Sets the credits of the capturing house, not those of the house that loses the tank.
    world_.house_credits_[1] = c.credits;
    const int mind = add_unit("MIND", 1);
    unit(mind).w7.type_w7.infinite_mind_control = true;
    for (int i = 0; i < 30; ++i) {
      r_.frame_ = 13 * i;
      const int tank = add_unit("MTNK", 0);
      // Health 20 out of a maximum of 100 makes the captive count as wounded.
      unit(tank).strength = c.health;
      hit(mind, tank);
    }
    const std::vector<Fate> fates = campaign_mind_control_fates(r_.log_);
    ASSERT_EQ(fates.size(), 30u) << c.why;
    for (const Fate& f : fates) EXPECT_EQ(f.decision, c.want(f.roll)) << c.why << " roll " << f.roll;
  }
}

TEST_F(CampaignMindControl, ATeamDecisionOfFiveLeavesCaptivesIdle) {
  // A decision fixed by the team's section replaces the weighted choice, so all six captives get 5
  // whatever they roll.
  r_.map_ini_ = qv7assets::Ini::parse("[Psychics]\nMindControlDecision=5\n");
  const int mind = add_unit("MIND", 1);
  in_team(mind);
  unit(mind).w7.type_w7.infinite_mind_control = true;
  for (int i = 0; i < 6; ++i) {
    r_.frame_ = 11 * i;
    hit(mind, add_unit("MTNK", 0));
  }
  const std::vector<Fate> fates = campaign_mind_control_fates(r_.log_);
  ASSERT_EQ(fates.size(), 6u);
  for (const Fate& f : fates) {
    EXPECT_EQ(f.decision, 5);
    EXPECT_EQ(f.word, "none");
    EXPECT_FALSE(track(f.unit).hunting);
    EXPECT_EQ(track(f.unit).team, -1);
  }
}

TEST_F(CampaignMindControl, AUnitReleasedToAComputerHouseNeverJoinsATeam) {
  bool saw_team_roll = false;
  // Tries successive frames until a roll gives decision 1, the one that would normally mean
  // joining a team.
  for (int i = 0; i < 12 && !saw_team_roll; ++i) {
    world_.units_.clear();
    r_.unit_tracks_.clear();
    r_.teams_.clear();
    r_.log_.clear();
    r_.frame_ = 5 * i;
    // The player's house captures, which logs no fate, so the single fate line comes from the
    // release to house 1.
    const int mind = add_unit("MIND", 0);
    in_team(mind);
    const int tank = add_unit("MTNK", 1);
    hit(mind, tank);
    unit(mind).alive = false;  // the hold ends: the tank goes back to its computer house
    r_.poll_objects();
    const std::vector<Fate> fates = campaign_mind_control_fates(r_.log_);
    ASSERT_EQ(fates.size(), 1u);
    EXPECT_EQ(unit(tank).house, 1);
    // Even decision 1 ends in a hunt here, although the controller was in a team; only 5 leaves
    // the unit idle.
    EXPECT_EQ(fates[0].word, fates[0].decision == 5 ? "none" : "hunt");
    EXPECT_EQ(track(tank).team, -1);
    saw_team_roll = saw_team_roll || fates[0].decision == 1;
  }
  // Without a roll for the team, the loop would have proved nothing about the rule.
  EXPECT_TRUE(saw_team_roll);
}

TEST_F(CampaignMindControl, ACaptiveLeavesItsMapTeamAndAControllerThatBoardsLetsGo) {
  const int mind = add_unit("MIND", 0);
  const int tank = add_unit("MTNK", 1);
  // The tank joins a team of house 1, its owner before the capture, and must not stay on that list
  // under a new owner.
  in_team(tank);
  track(tank).hunting = true;
  hit(mind, tank);
  EXPECT_TRUE(r_.teams_[0].members.empty());
  EXPECT_EQ(track(tank).team, -1);
  EXPECT_FALSE(track(tank).hunting);
  unit(mind).carrier = 5;  // the controller went into a transport: its hold ends
  r_.poll_objects();
  EXPECT_EQ(unit(tank).house, 1);
  EXPECT_TRUE(unit(mind).w7.controlled.empty());
  // The capture by the player's house added no line, so this one belongs to the tank's return.
  ASSERT_EQ(campaign_mind_control_fates(r_.log_).size(), 1u);  // back with a computer house
  EXPECT_NE(campaign_mind_control_fates(r_.log_)[0].word, "team");
}

}  // namespace campaign_mind_control_test
