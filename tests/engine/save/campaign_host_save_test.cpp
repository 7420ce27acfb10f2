// The campaign runtime's HOST record: its column order, its encoding its encoding and the bounds of
// what a save may claim.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/save/host_section.h"

namespace campaign_host_save_test {

using qv7engine::CampaignHostSave;
using qv7engine::save::Bytes;
using qv7engine::save::from_bytes;
using qv7engine::save::to_bytes;

// Two units, one building, one team of both units, two houses, one objective, a playfield.
CampaignHostSave two_unit_host() {
  // The unit columns run in parallel: entry i of each describes the same unit, so all ten hold two
  // entries here. Both units have team 0, and that team's member list names units 0 and 1 in
  // return.
  CampaignHostSave h;
  h.unit_tags = {3, -1};
  h.unit_cell_x = {10, 11};
  h.unit_cell_y = {20, 21};
  h.unit_strength = {300, 150};
  h.unit_team = {0, 0};
  h.unit_types = {"HTNK", "E1"};
  // 5u << 5 is 160, or 0xA0, so the second unit's byte has only bits from its top three set.
  h.unit_flags = {qv7engine::kHostTrackDiscovered, static_cast<std::uint8_t>(5u << 5)};
  h.unit_controlled = {1, -1};
  h.unit_prior_owner = {-1, 2};
  h.unit_hold = {0, 2};
  h.building_tags = {-1};
  h.building_strength = {1000};
  h.building_types = {"GAPOWR"};
  h.building_flags = {qv7engine::kHostTrackGone};
  h.team_types = {4};
  h.team_scripts = {2};
  h.team_houses = {1};
  h.team_steps = {3};
  h.team_dest_x = {-1};
  h.team_dest_y = {-1};
  h.team_members = {{0, 1}};
  h.team_wait_until = {-1};
  h.team_order_frame = {90};
  h.team_recruit_frame = {45};
  h.team_flags = {qv7engine::kHostTeamStarted | qv7engine::kHostTeamDropping};
  h.destroyed_units = {1, 0};
  h.destroyed_buildings = {0, 2};
  h.last_built = {1, 2, 3, 4, -1, -1, -1, -1};
  h.objective_frames = {600};
  h.objective_texts = {"Destroy the bridge"};
  h.outcome = 1;
  h.outcome_frame = 1200;
  h.runtime_frame = 1210;
  // 0.04 has no exact binary form, so it compares equal after a load only if all 64 bits of the
  // double survive.
  h.frame_time = 0.04;
  h.log_read = 17;
  h.teams_created = 1;
  h.object_events = 9;
  h.building_power_off = {1};
  h.preferred_target = {1, 1};
  h.fire_sale = {0, 1};
  h.left_map_teams = {"TEAM03"};
  h.local_size = {1, 2, 3, 40, 30};
  return h;
}

// That makes 42 words, 336 bytes, with no room for a header or tag; a new column or scalar moves
// this total and the offsets checked below.
TEST(CampaignHostSave, AnEmptyRecordIsThirtyFiveCountsAndSevenScalars) {
  // 35 columns of a u64 count each, six 8-byte scalars and the double.
  EXPECT_EQ(to_bytes(CampaignHostSave{}).size(), 35u * 8 + 7u * 8);
}

// The sample fills all 35 columns, so one that the encoding left out would come back empty and
// fail the comparison. Encoding the loaded record again also checks that a second save gives the
// same bytes.
TEST(CampaignHostSave, ARecordReadsBackWhole) {
  const CampaignHostSave h = two_unit_host();
  CampaignHostSave back;
  ASSERT_TRUE(from_bytes(to_bytes(h), back));
  EXPECT_EQ(back, h);
  EXPECT_EQ(to_bytes(back), to_bytes(h));
}

// The first byte where a changed record's bytes part from an empty record's.
std::size_t host_first_diff(const std::function<void(CampaignHostSave&)>& change) {
  // The change works on a default record, so the bytes in front of the changed member stay equal
  // in both encodings. The changed one may be longer, hence both bounds in the loop.
  CampaignHostSave changed;
  change(changed);
  const Bytes a = to_bytes(CampaignHostSave{});
  const Bytes b = to_bytes(changed);
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // A change that moved nothing would give 336, the full length, which is no offset in the table
  // below.
  return i;
}

// The columns' order is the section's format: where each starts in an empty record.
TEST(CampaignHostSave, TheColumnsKeepTheirOrder) {
  using Change = std::function<void(CampaignHostSave&)>;
  // An empty column is just its eight-byte count, so an offset is 8 times the number of columns
  // and scalars in front. Five unit columns precede the types, which puts them at 40.
  const struct {
    const char* column;
    Change change;
    // The offset holds only if the change alters the member's lowest byte, which is written first.
    // A new element does so by raising the count from 0 to 1. The frame clock uses the bit pattern
    // 1, since 1.0 has six zero bytes first and would part at byte 6 of its word.
    std::size_t offset;
  } cases[] = {
      {"unit tags", [](CampaignHostSave& h) { h.unit_tags = {1}; }, 0},
      {"unit types", [](CampaignHostSave& h) { h.unit_types = {"A"}; }, 5 * 8},
      {"unit controlled", [](CampaignHostSave& h) { h.unit_controlled = {1}; }, 7 * 8},
      {"unit holds", [](CampaignHostSave& h) { h.unit_hold = {1}; }, 9 * 8},
      {"building tags", [](CampaignHostSave& h) { h.building_tags = {1}; }, 10 * 8},
      {"building flags", [](CampaignHostSave& h) { h.building_flags = {1}; }, 13 * 8},
      {"team types", [](CampaignHostSave& h) { h.team_types = {1}; }, 14 * 8},
      {"team members", [](CampaignHostSave& h) { h.team_members = {{}}; }, 20 * 8},
      {"team flags", [](CampaignHostSave& h) { h.team_flags = {1}; }, 24 * 8},
      {"last built", [](CampaignHostSave& h) { h.last_built = {1}; }, 27 * 8},
      {"objective texts", [](CampaignHostSave& h) { h.objective_texts = {""}; }, 29 * 8},
      {"outcome", [](CampaignHostSave& h) { h.outcome = 2; }, 30 * 8},
      {"outcome frame", [](CampaignHostSave& h) { h.outcome_frame = 2; }, 31 * 8},
      {"frame", [](CampaignHostSave& h) { h.runtime_frame = 2; }, 32 * 8},
      {"frame clock", [](CampaignHostSave& h) { h.frame_time = std::bit_cast<double>(std::uint64_t{1}); }, 33 * 8},
      {"log lines read", [](CampaignHostSave& h) { h.log_read = 2; }, 34 * 8},
      {"teams created", [](CampaignHostSave& h) { h.teams_created = 2; }, 35 * 8},
      {"events raised", [](CampaignHostSave& h) { h.object_events = 2; }, 36 * 8},
      {"building power off", [](CampaignHostSave& h) { h.building_power_off = {1}; }, 37 * 8},
      {"playfield", [](CampaignHostSave& h) { h.local_size = {1}; }, 41 * 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host_first_diff(c.change), c.offset) << c.column;
}

TEST(CampaignHostSave, WideFramesKeepSixtyFourBitsAndNarrowOnesTheirSign) {
  CampaignHostSave h;
  h.outcome = -1;
  // The low 32 bits of this value are all zero, so a cut to 32 bits would load as 0.
  h.log_read = std::int64_t{1} << 40;
  h.team_wait_until = {-1};
  h.team_types = {0};
  const Bytes bytes = to_bytes(h);
  // The offset is 240 in an empty record; the two one-element columns add eight bytes each, giving
  // 256. The log position follows the outcome and does not shift it.
  const std::size_t outcome = 30 * 8 + 16;  // a team type and a wait frame come before it
  EXPECT_EQ(Bytes(bytes.begin() + outcome, bytes.begin() + outcome + 8), Bytes(8, 0xFF));
  CampaignHostSave back;
  ASSERT_TRUE(from_bytes(bytes, back));
  EXPECT_EQ(back.log_read, std::int64_t{1} << 40);
  EXPECT_EQ(back.team_wait_until, std::vector<std::int64_t>{-1});
}

TEST(CampaignHostSave, AShortOrPaddedSectionIsRefused) {
  const Bytes good = to_bytes(two_unit_host());
  CampaignHostSave back;
  // Without its last byte the playfield's final entry is incomplete.
  EXPECT_FALSE(from_bytes(Bytes(good.begin(), good.end() - 1), back));
  Bytes padded = good;
  // Here all members can be read, but one byte is left over, and a load must use up its input
  // exactly.
  padded.push_back(0);
  EXPECT_FALSE(from_bytes(padded, back));
}

// A count no section could hold is refused before anything is allocated for it.
TEST(CampaignHostSave, AHugeCountIsRefusedWithoutAllocating) {
  Bytes bytes = to_bytes(CampaignHostSave{});
  // The team members column: a count of 2^40 lists.
  const std::size_t at = 20 * 8;
  // The count is stored low byte first, so 2^40 puts a 1 in byte 5 and zeros elsewhere. Only 168
  // bytes follow it, room for at most 21 lists of eight bytes each.
  for (int i = 0; i < 8; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((std::uint64_t{1} << 40) >> (8 * i));
  CampaignHostSave back;
  EXPECT_FALSE(from_bytes(bytes, back));
  EXPECT_TRUE(back.team_members.empty());
}

}  // namespace campaign_host_save_test
