// The economy rules digests, folded in the sync hash's encoding.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/save/archive.h"
#include "engine/world/econ_rules_digest.h"
#include "tests/engine/econ_world.h"

namespace econ_digest_test {

using qv7engine::PlayerEconRules;
using qv7engine::save::econ_rules_digest;
using qv7engine::save::econ_rules_field_digests;

TEST(EconRulesDigest, AnEmptyRecordIsTheHashOf186ZeroBytes) {
  PlayerEconRules r;
  // These members are zeroed by hand because the expected input is nothing but zero bytes.
  r.build_speed = r.low_power_mod = r.multiple_factory = r.wall_coefficient = 0;
  r.max_queued = 0;
  r.wall_rules = false;
  // XOR with a zero byte changes nothing, so this hash is the basis times the prime to the 186th
  // power. It pins the encoded length, not the order of the fields.
  EXPECT_EQ(econ_rules_digest(r), 0x85B5194BDD8ACB4Dull);
  EXPECT_EQ(econ_rules_digest(r),
            qv7engine::save::fnv1a(qv7engine::save::Bytes(186, 0), qv7engine::save::kFnvOffsetBasis));
}

TEST(EconRulesDigest, ChangingOneUnitTypeChangesItsEntriesOnly) {
  const PlayerEconRules a = qv7engine::testing::econ_rules();
  PlayerEconRules b = a;
  // The name stays as it is, so the labels of both lists still match entry by entry.
  b.units[1].cost += 1;
  const auto da = econ_rules_field_digests(a);
  const auto db = econ_rules_field_digests(b);
  // Twenty field entries come first, then one for each unit type, so index 20 is the first unit.
  ASSERT_EQ(da.size(), 20u + a.units.size());
  EXPECT_EQ(da[20].first, "unit " + a.units[0].name);
  for (std::size_t i = 0; i < da.size(); ++i) {
    EXPECT_EQ(da[i].first, db[i].first);
    // A unit's cost counts twice, in the digest of the whole list and in its own entry. The
    // comparison by name needs unit names that differ.
    const bool changes = da[i].first == "units" || da[i].first == "unit " + a.units[1].name;
    EXPECT_EQ(da[i].second != db[i].second, changes) << da[i].first;
  }
  EXPECT_NE(econ_rules_digest(a), econ_rules_digest(b));
}

TEST(EconRulesDigest, NanPayloadsDigestAlikeAndGroupOrderCounts) {
  PlayerEconRules a = qv7engine::testing::econ_rules();
  PlayerEconRules b = a;
  a.build_speed = std::bit_cast<double>(0x7FF8000000000000ull);
  // Both patterns are NaNs, this one with its sign set and another payload; they fold as the same
  // canonical bytes.
  b.build_speed = std::bit_cast<double>(0xFFF0000000000123ull);
  EXPECT_EQ(econ_rules_digest(a), econ_rules_digest(b));
  a.groups = {{"POWER", {"PLANT"}}, {"PROC", {"REF"}}};
  b.groups = {{"PROC", {"REF"}}, {"POWER", {"PLANT"}}};
  // The build speeds already digest alike, so only the swapped groups can make entry 4 differ.
  EXPECT_NE(econ_rules_field_digests(a)[4].second, econ_rules_field_digests(b)[4].second);
}

}  // namespace econ_digest_test
