// A frozen value's fold table gives the plain FNV-1a of its bytes from any state, and a computer
// house's frozen set-up hashes the same before and after the hashers switch to its table, in
// both views, and anew once the set-up is replaced; a long list met unchanged hash after hash
// hashes as its bytes before and after it is folded from its table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/save/record_fields.h"

namespace frozen_fold_test {

using qv7engine::AiHouseConfig;
using qv7engine::HouseAiRec;
using qv7engine::UnitTypeDef;
using qv7engine::save::BasicWriter;
using qv7engine::save::Bytes;
using qv7engine::save::SaveHasher;
using qv7engine::save::SyncHasher;
using qv7engine::save::fnv1a;
using qv7engine::save::io;

std::uint64_t bytewise(const Bytes& bytes, std::uint64_t h) {
  for (const std::uint8_t b : bytes) h = (h ^ b) * qv7engine::save::kFnvPrime;
  return h;
}

TEST(FrozenFold, TheTableGivesTheBytewiseFnvFromEveryLowByteAndPendingZeros) {
  std::mt19937 rng(7);
  // Empty, one byte, runs of zeros and of 0xFF at both ends, and mixed bytes.
  std::vector<Bytes> strings{{}, {0}, {0x5A}, Bytes(70, 0), Bytes(9, 0xFF)};
  Bytes mixed;
  for (int i = 0; i < 3000; ++i) {
    const std::uint32_t r = rng();
    mixed.push_back(r % 3 == 0 ? 0 : static_cast<std::uint8_t>(r >> 8));
  }
  strings.push_back(mixed);
  mixed.insert(mixed.begin(), 100, 0);
  mixed.insert(mixed.end(), 100, 0);
  strings.push_back(mixed);
  for (std::size_t s = 0; s < strings.size(); ++s) {
    std::uint64_t power = 0;
    std::array<std::uint64_t, 256> table{};
    qv7engine::save::fnv_fold_table(strings[s], power, table);
    for (std::uint64_t l = 0; l < 256; ++l) {
      const std::uint64_t start = (static_cast<std::uint64_t>(rng()) << 40) ^ (0xC0FFEE00ull | l);
      // Some bytes before and after, with zero bytes still pending when the table is used.
      const Bytes before{static_cast<std::uint8_t>(l), 0, 0, 0};
      const Bytes after{0, 3};
      SyncHasher h(start);
      h.block(before.data(), before.size());
      h.fixed(power, table);
      h.block(after.data(), after.size());
      Bytes all = before;
      all.insert(all.end(), strings[s].begin(), strings[s].end());
      all.insert(all.end(), after.begin(), after.end());
      ASSERT_EQ(h.value(), bytewise(all, start)) << "string " << s << " low byte " << l;
    }
  }
}

// A house record whose set-up is large enough to be worth a table: a roster of named types.
HouseAiRec house_with_roster(int types) {
  AiHouseConfig config;
  config.difficulty = 2;
  config.team.country = "Lowlands";
  for (int i = 0; i < types; ++i) {
    UnitTypeDef t;
    t.name = "T" + std::to_string(i);
    t.cost = 100 + i;
    config.team.unit_types.push_back(t);
  }
  HouseAiRec rec;
  rec.enabled = true;
  rec.config = config;
  rec.team_timer = 3;
  return rec;
}

template <bool HashView>
std::uint64_t written_hash(const HouseAiRec& rec, std::uint64_t seed) {
  BasicWriter<HashView> w;
  io(w, const_cast<HouseAiRec&>(rec));
  return fnv1a(w.out, seed);
}

template <class Hasher>
std::uint64_t folded_hash(const HouseAiRec& rec, std::uint64_t seed) {
  Hasher h(seed);
  io(h, const_cast<HouseAiRec&>(rec));
  return h.value();
}

TEST(FrozenFold, AHouseSetUpHashesAlikeBeforeAndAfterItsTableInBothViews) {
  HouseAiRec rec = house_with_roster(8);
  const std::uint64_t kSeeds[] = {qv7engine::save::kFnvOffsetBasis, 0x1234567890ABCD00ull, 0xFFull};
  for (std::uint32_t i = 0; i < 3 * qv7engine::save::kFrozenFoldsBeforeTable; ++i) {
    const std::uint64_t seed = kSeeds[i % 3] + i;
    ASSERT_EQ(folded_hash<SaveHasher>(rec, seed), written_hash<false>(rec, seed)) << "fold " << i;
    ASSERT_EQ(folded_hash<SyncHasher>(rec, seed), written_hash<true>(rec, seed)) << "fold " << i;
  }
  // A copy shares the set-up and its table; a change replaces the copy's set-up alone.
  HouseAiRec copy = rec;
  EXPECT_EQ(&copy.config.get(), &rec.config.get());
  copy.config.edit([](AiHouseConfig& c) { c.team.unit_types[7].cost = 5; });
  EXPECT_NE(&copy.config.get(), &rec.config.get());
  EXPECT_EQ(rec.config->team.unit_types[7].cost, 107);
  EXPECT_FALSE(copy == rec);
  for (std::uint32_t i = 0; i < 2 * qv7engine::save::kFrozenFoldsBeforeTable; ++i) {
    ASSERT_EQ(folded_hash<SaveHasher>(copy, i), written_hash<false>(copy, i)) << "fold " << i;
    ASSERT_EQ(folded_hash<SaveHasher>(rec, i), written_hash<false>(rec, i)) << "fold " << i;
  }
  EXPECT_NE(folded_hash<SaveHasher>(copy, 1), folded_hash<SaveHasher>(rec, 1));
}

TEST(FrozenFold, AReadSetUpIsANewValueEqualToTheSaved) {
  HouseAiRec rec = house_with_roster(3);
  for (std::uint32_t i = 0; i <= qv7engine::save::kFrozenFoldsBeforeTable; ++i) folded_hash<SaveHasher>(rec, i);
  HouseAiRec loaded;
  ASSERT_TRUE(qv7engine::save::from_bytes(qv7engine::save::to_bytes(rec), loaded));
  EXPECT_TRUE(loaded == rec);
  EXPECT_NE(&loaded.config.get(), &rec.config.get());
  EXPECT_EQ(folded_hash<SaveHasher>(loaded, 9), folded_hash<SaveHasher>(rec, 9));
}

// A long list met unchanged hash after hash is folded from its table (fold_memo.h), and the
// hash is still the byte-by-byte FNV-1a of its encoding: before the table, once it is used,
// after one element changed, after the list went back, and for another list later in the same
// place.
// The list between two other values, with zero bytes pending before it.
template <class V>
void expect_fnv(V& list, const char* what, int round) {
  const std::uint64_t start = 0x1234567890ABCDEFull;
  std::uint8_t before = 0x3C, zero = 0;
  SyncHasher h(start);
  io(h, before);
  io(h, zero);
  io(h, list);
  io(h, before);
  BasicWriter<true> w;
  io(w, before);
  io(w, zero);
  io(w, list);
  io(w, before);
  ASSERT_EQ(h.value(), bytewise(w.out, start)) << what << " round " << round;
}

template <class V>
void check_list(const char* what, std::mt19937& rng) {
  V list(3000);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::uint32_t r = rng();
    list[i] = r % 4 == 0 ? 0 : static_cast<typename V::value_type>(r >> 3);
  }
  list[7] = static_cast<typename V::value_type>(-1);
  // Unchanged long enough to be folded from its table.
  for (int round = 0; round < 140; ++round) ASSERT_NO_FATAL_FAILURE(expect_fnv(list, what, round));
  const auto kept = list[1234];
  list[1234] = static_cast<typename V::value_type>(kept + 1);
  for (int round = 0; round < 3; ++round) ASSERT_NO_FATAL_FAILURE(expect_fnv(list, what, 1000 + round));
  list[1234] = kept;
  ASSERT_NO_FATAL_FAILURE(expect_fnv(list, what, 2000));
  // Other contents in the same buffer.
  for (auto& e : list) e = static_cast<typename V::value_type>(e ^ 0x55);
  for (int round = 0; round < 140; ++round) ASSERT_NO_FATAL_FAILURE(expect_fnv(list, what, 3000 + round));
}

TEST(FoldMemo, ALongListFoldsAsItsBytesBeforeAndAfterItsTableAndWhenItChanges) {
  std::mt19937 rng(11);
  check_list<std::vector<std::uint8_t>>("bytes", rng);
  check_list<std::vector<std::int32_t>>("32-bit signed", rng);
  check_list<std::vector<std::uint16_t>>("16-bit unsigned", rng);
  check_list<std::vector<std::int64_t>>("64-bit signed", rng);
  check_list<std::vector<std::int16_t>>("16-bit signed", rng);
}

}  // namespace frozen_fold_test
