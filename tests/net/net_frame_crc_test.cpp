#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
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

TEST(NetFrameCrc, AStepOfTheWorldChangesIt) {
  World a = frame_crc_world();
  const std::uint32_t before = net_frame_crc(a);
  a.order_unit_move(0, 10, 2);
  a.step(qv7engine::testing::kFrame);
  EXPECT_NE(net_frame_crc(a), before);
}

}  // namespace net_frame_crc_test
