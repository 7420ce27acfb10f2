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

// One peer's World differs from the other's in a single field; the checksum must tell them apart.
struct CrcFieldCase {
  std::string field;
  std::function<void(World&)> change;
};

TEST(NetFrameCrc, EachTeamAndEconomyRulesFieldChangesIt) {
  const CrcFieldCase cases[] = {
      // Unit 2 moves to the third team, which the second team's finish leaves as the only other
      // live one: its team id alone changes (its slot stays 0, the live team count stays 2).
      {"team id",
       [](World& w) {
         std::vector<qv7engine::TeamInstance>& teams = w.ai_houses_[1].teams;
         teams[1].members.clear();
         teams[1].state = qv7engine::kTeamFinished;
         teams[2].members = {2};
         teams[2].state = qv7engine::kTeamForming;
       }},
      // Units 0 and 1 trade places within their team.
      {"team slot", [](World& w) { w.ai_houses_[1].teams[0].members = {1, 0}; }},
      // A house's rules flag, with the digests alike.
      {"economy rules text byte", [](World& w) { w.econ_rules_set_[1] = 0; }},
      // One more house in the flag list, with the digests alike.
      {"economy rules text length", [](World& w) { w.econ_rules_set_.push_back(0); }},
  };
  const World base = frame_crc_team_world();
  for (const CrcFieldCase& c : cases) {
    World peer = base;
    c.change(peer);
    EXPECT_NE(net_frame_crc(peer), net_frame_crc(base)) << c.field;
  }
}

TEST(NetFrameCrc, AStepOfTheWorldChangesIt) {
  World a = frame_crc_world();
  const std::uint32_t before = net_frame_crc(a);
  a.order_unit_move(0, 10, 2);
  a.step(qv7engine::testing::kFrame);
  EXPECT_NE(net_frame_crc(a), before);
}

}  // namespace net_frame_crc_test
