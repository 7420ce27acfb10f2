#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "net/net_frame_crc.h"
#include "tests/engine/world_fixture.h"

namespace net_frame_crc_test {

using qv7engine::net_crc_mix;
using qv7engine::net_frame_crc;
using qv7engine::World;

const qv7assets::MapFile& frame_crc_map() {
  static const qv7assets::MapFile map = qv7engine::testing::flat_map(16, 16);
  return map;
}

World frame_crc_world() {
  World w(frame_crc_map());
  qv7engine::testing::add_test_tank(w, 2, 2, 0);
  qv7engine::testing::add_test_tank(w, 5, 5, 1);
  qv7engine::testing::add_test_tank(w, 9, 9, 1);
  return w;
}

TEST(NetFrameCrc, MixStep) {
  EXPECT_EQ(net_crc_mix(0, 1), 1u);
  EXPECT_EQ(net_crc_mix(0x80000000u, 0), 1u);
}

TEST(NetFrameCrc, OneBitOfAPositionChangesIt) {
  World a = frame_crc_world();
  World b = a;
  EXPECT_EQ(net_frame_crc(a), net_frame_crc(b));
  std::uint64_t bits;
  std::memcpy(&bits, &b.units_[1].pos_x, 8);
  bits ^= 1;
  std::memcpy(&b.units_[1].pos_x, &bits, 8);
  EXPECT_NE(net_frame_crc(a), net_frame_crc(b));
}

TEST(NetFrameCrc, EveryNaNHashesAlike) {
  World a = frame_crc_world();
  World b = a;
  a.units_[0].pos_y = std::numeric_limits<double>::quiet_NaN();
  std::uint64_t bits = 0x7FF0000000000123ull;  // a signalling NaN with another payload
  std::memcpy(&b.units_[0].pos_y, &bits, 8);
  EXPECT_EQ(net_frame_crc(a), net_frame_crc(b));
}

TEST(NetFrameCrc, DeadUnitsCountAndIdsFoldIn) {
  World a = frame_crc_world();
  a.units_[2].alive = false;
  World b = a;
  b.units_.pop_back();  // the dead unit's word and the count go
  EXPECT_NE(net_frame_crc(a), net_frame_crc(b));
  const std::vector<std::int32_t> none;
  EXPECT_EQ(net_frame_crc(a, &none), net_frame_crc(a));
  const std::vector<std::int32_t> ids{7};
  EXPECT_EQ(net_frame_crc(a, &ids), net_crc_mix(net_frame_crc(a), 7));
}

// A World whose second house is a computer player with three teams: units 0 and 1 in the first
// (in that order), unit 2 in the second, the third finished and empty; the first two houses'
// economy rules are set.
World frame_crc_team_world() {
  World w = frame_crc_world();
  w.ai_houses_.resize(2);
  World::HouseAiRec& ai = w.ai_houses_[1];
  ai.enabled = true;
  ai.teams.resize(3);
  ai.teams[0].members = {0, 1};
  ai.teams[1].members = {2};
  ai.teams[2].state = qv7engine::kTeamFinished;
  w.econ_rules_set_ = {1, 1};
  w.econ_rules_digest_ = {0x1111, 0x2222};
  return w;
}

// A campaign peer: its World and its map's trigger state, one tag instance with two trigger
// states among two houses' flag words.
struct CrcPeer {
  World world = frame_crc_team_world();
  qv7engine::MapTriggerSystem triggers{trigger_map(), 1, 1234u};

  static const qv7engine::MapTriggerData& trigger_map() {
    static const qv7engine::MapTriggerData d = [] {
      qv7engine::MapTriggerData m;
      m.house_types = {"Americans", "Russians"};
      m.triggers.resize(2);
      m.tags = {{"g0", 0, 0}};
      return m;
    }();
    return d;
  }
  CrcPeer() {
    triggers.frame_ = 300;
    triggers.timer_length_ = 900;
    triggers.house_flags_ = {1, 0};
    qv7engine::MapTriggerSystem::Tag tag;
    tag.type = 0;
    tag.objects = 2;
    tag.trigs.resize(2);
    tag.trigs[0].trigger = 1;
    tag.trigs[1].trigger = 0;
    tag.trigs[1].latched = 1;
    triggers.instances_ = {tag};
  }
  std::uint32_t crc() const { return net_frame_crc(world, nullptr, &triggers); }
};

// One peer differs from the other in a single field; the checksum must tell them apart.
struct CrcFieldCase {
  std::string field;
  std::function<void(CrcPeer&)> change;
};

TEST(NetFrameCrc, EachTeamEconomyRulesAndTriggerFieldChangesIt) {
  using Trig = qv7engine::MapTriggerSystem::Trig;
  auto trig = [](CrcPeer& p) -> Trig& { return p.triggers.instances_[0].trigs[1]; };
  const CrcFieldCase cases[] = {
      // Unit 2 moves to the third team, which the second team's finish leaves as the only other
      // live one: its team id alone changes (its slot stays 0, the live team count stays 2).
      {"team id",
       [](CrcPeer& p) {
         std::vector<qv7engine::TeamInstance>& teams = p.world.ai_houses_[1].teams;
         teams[1].members.clear();
         teams[1].state = qv7engine::kTeamFinished;
         teams[2].members = {2};
         teams[2].state = qv7engine::kTeamForming;
       }},
      // Units 0 and 1 trade places within their team.
      {"team slot", [](CrcPeer& p) { p.world.ai_houses_[1].teams[0].members = {1, 0}; }},
      // A house's rules flag, with the digests alike.
      {"economy rules text byte", [](CrcPeer& p) { p.world.econ_rules_set_[1] = 0; }},
      // One more house in the flag list, with the digests alike.
      {"economy rules text length", [](CrcPeer& p) { p.world.econ_rules_set_.push_back(0); }},
      // The trigger state of a campaign match.
      {"trigger random state", [](CrcPeer& p) { p.triggers.seed_ ^= 1; }},
      {"trigger frame", [](CrcPeer& p) { ++p.triggers.frame_; }},
      {"global variable", [](CrcPeer& p) { p.triggers.globals_[7] = 1; }},
      {"global variable count", [](CrcPeer& p) { p.triggers.globals_.push_back(0); }},
      {"local variable", [](CrcPeer& p) { p.triggers.locals_[99] = 1; }},
      {"local variable count", [](CrcPeer& p) { p.triggers.locals_.push_back(0); }},
      {"mission timer start", [](CrcPeer& p) { p.triggers.timer_start_ = 450; }},
      {"mission timer length", [](CrcPeer& p) { --p.triggers.timer_length_; }},
      {"outcome", [](CrcPeer& p) { p.triggers.outcome_ = 2; }},
      {"house flag word", [](CrcPeer& p) { p.triggers.house_flags_[1] = 4; }},
      {"trigger firings", [](CrcPeer& p) { ++p.triggers.fires_; }},
      {"firings in logic checks", [](CrcPeer& p) { ++p.triggers.logic_fires_; }},
      {"firings in house checks", [](CrcPeer& p) { ++p.triggers.house_fires_; }},
      {"firings by variables", [](CrcPeer& p) { ++p.triggers.variable_fires_; }},
      {"tag instance count", [](CrcPeer& p) { p.triggers.instances_.emplace_back(); }},
      {"tag type", [](CrcPeer& p) { p.triggers.instances_[0].type = 1; }},
      {"tag destroyed", [](CrcPeer& p) { p.triggers.instances_[0].destroyed = true; }},
      {"tag attach count", [](CrcPeer& p) { --p.triggers.instances_[0].objects; }},
      {"trigger state trigger", [&trig](CrcPeer& p) { trig(p).trigger = 1; }},
      {"trigger state enabled", [&trig](CrcPeer& p) { trig(p).enabled = false; }},
      {"trigger state fired", [&trig](CrcPeer& p) { trig(p).done = true; }},
      {"trigger state occurred events", [&trig](CrcPeer& p) { trig(p).latched = 3; }},
      {"trigger state timer start", [&trig](CrcPeer& p) { trig(p).timer_start = 60; }},
      {"trigger state timer length", [&trig](CrcPeer& p) { trig(p).timer_length = 90; }},
      {"trigger state event value", [&trig](CrcPeer& p) { trig(p).house = 1; }},
  };
  const CrcPeer base;
  for (const CrcFieldCase& c : cases) {
    CrcPeer peer = base;
    c.change(peer);
    EXPECT_NE(peer.crc(), base.crc()) << c.field;
  }
}

TEST(NetFrameCrc, ATriggerStateChangesItButItsLogAndNamesDoNot) {
  const CrcPeer p;
  EXPECT_NE(p.crc(), net_frame_crc(p.world));
  // What is not in the checksum's list leaves it alone.
  CrcPeer other = p;
  other.triggers.log_.push_back("trigger t0 fired");
  other.triggers.current_trigger_ = "t0";
  EXPECT_EQ(other.crc(), p.crc());
  const std::vector<std::int32_t> ids{4};
  EXPECT_NE(net_frame_crc(p.world, &ids, &p.triggers), p.crc());
}

TEST(NetFrameCrc, AStepOfTheWorldChangesIt) {
  World a = frame_crc_world();
  const std::uint32_t before = net_frame_crc(a);
  a.order_unit_move(0, 10, 2);
  a.step(qv7engine::testing::kFrame);
  EXPECT_NE(net_frame_crc(a), before);
}

}  // namespace net_frame_crc_test
