// The FNV-1a fold that demo runs compare, and the World hash built on it.
#include <gtest/gtest.h>

#include <cstdint>

#include "assets/map.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"

namespace world_hash_test {

using qv7engine::fnv_mix;
using qv7engine::kFnvOffsetBasis;
using qv7engine::kFnvPrime;

// An independent fold to hold fnv_mix against. The array reference binds to exactly eight bytes,
// so a case cannot fold fewer.
std::uint64_t fold_bytes(std::uint64_t h, const std::uint8_t (&bytes)[8]) {
  // FNV-1a order: xor the byte in first, then multiply. Swapping the two gives FNV-1 and other
  // values.
  for (std::uint8_t b : bytes) h = (h ^ b) * kFnvPrime;
  return h;
}

TEST(WorldHashFnv, FoldsEightBytesLeastSignificantFirst) {
  struct Case {
    std::uint64_t folded;
    std::uint8_t bytes[8];
  };
  // Signed values are widened with their sign before the fold: -256 becomes 0xffffffffffffff00, so
  // its low byte 0 goes in first and seven 0xff follow. Non-negative values and bools fill up with
  // zero bytes.
  const Case cases[] = {
      {fnv_mix(kFnvOffsetBasis, std::int32_t{-1}), {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
      {fnv_mix(kFnvOffsetBasis, true), {1, 0, 0, 0, 0, 0, 0, 0}},
      {fnv_mix(kFnvOffsetBasis, false), {0, 0, 0, 0, 0, 0, 0, 0}},
      {fnv_mix(kFnvOffsetBasis, std::uint64_t{0x0102030405060708ull}), {8, 7, 6, 5, 4, 3, 2, 1}},
      {fnv_mix(kFnvOffsetBasis, std::int32_t{0x12345678}), {0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0}},
      {fnv_mix(kFnvOffsetBasis, std::int32_t{7}), {7, 0, 0, 0, 0, 0, 0, 0}},
      {fnv_mix(kFnvOffsetBasis, std::int32_t{0x10000}), {0, 0, 1, 0, 0, 0, 0, 0}},
      {fnv_mix(kFnvOffsetBasis, std::uint64_t{0x8000000000000000ull}), {0, 0, 0, 0, 0, 0, 0, 0x80}},
      {fnv_mix(kFnvOffsetBasis, std::int32_t{-256}), {0, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.folded, fold_bytes(kFnvOffsetBasis, c.bytes));
}

TEST(WorldHashFnv, MinusOneFoldsFourMoreFfBytesThanItsLowWord) {
  // A 32-bit -1 folded as unsigned would stop at four 0xff bytes and four zeros.
  const std::uint64_t wide = fnv_mix(kFnvOffsetBasis, std::int32_t{-1});
  const std::uint64_t narrow = fnv_mix(kFnvOffsetBasis, std::uint64_t{0xffffffffu});
  EXPECT_NE(wide, narrow);
}

// With no units and no buildings nothing is folded, not even a count, so the start value comes
// back unchanged.
TEST(WorldHash, EmptyWorldIsTheOffsetBasis) {
  const qv7assets::MapFile map;
  qv7engine::World w(map);
  EXPECT_EQ(qv7engine::world_hash(w), kFnvOffsetBasis);
}

TEST(WorldHash, FoldsUnitsThenBuildingsIncludingTheDead) {
  const qv7assets::MapFile map;
  qv7engine::World w(map);
  qv7engine::Unit u;
  u.cell_x = 3;
  u.cell_y = -1;
  u.strength = 40;
  u.alive = false;
  w.units_.push_back(u);
  qv7engine::Building b;
  b.type = 2;
  b.cell_x = 5;
  b.cell_y = 6;
  b.strength = 700;
  b.state = qv7engine::kBuildingComplete;
  w.buildings_.push_back(b);

  // Built by hand in the order the hash must keep: x, y, strength and alive flag of the unit, then
  // type, x, y, strength and state of the building. The closing 1 is the complete state, so
  // renumbering that constant changes the hash.
  std::uint64_t h = kFnvOffsetBasis;
  for (std::int32_t v : {3, -1, 40}) h = fnv_mix(h, v);
  h = fnv_mix(h, false);
  for (std::int32_t v : {2, 5, 6, 700, 1}) h = fnv_mix(h, v);
  EXPECT_EQ(qv7engine::world_hash(w), h);

  // The hash sees a change in any folded field.
  w.buildings_[0].state = qv7engine::kBuildingDestroyed;
  EXPECT_NE(qv7engine::world_hash(w), h);
}

}  // namespace world_hash_test
