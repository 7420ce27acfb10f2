#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/save/host_section.h"

namespace host_section_test {

using qv7engine::CampaignHostSave;
using qv7engine::save::Bytes;

std::uint64_t host_section_word(const Bytes& b, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Thirty-five columns of a count each, then seven scalars of eight bytes.
TEST(HostSection, AnEmptyRecordIsItsCountsAndScalars) {
  const Bytes bytes = qv7engine::save::save_host(CampaignHostSave{});
  ASSERT_EQ(bytes.size(), 35u * 8u + 7u * 8u);
  // The outcome frame, seven columns of the objectives and outcome in: -1 widened with its sign.
  EXPECT_EQ(host_section_word(bytes, 30u * 8u + 8u), 0xFFFFFFFFFFFFFFFFull);
}

TEST(HostSection, IntegersWidenWithTheirSignAndFlagColumnsAreRawBytes) {
  CampaignHostSave s;
  s.unit_tags = {-1};
  s.unit_flags = {0xBF, 0x02};
  const Bytes bytes = qv7engine::save::save_host(s);
  EXPECT_EQ(host_section_word(bytes, 0), 1u);
  EXPECT_EQ(host_section_word(bytes, 8), 0xFFFFFFFFFFFFFFFFull);
  // Unit x, y, strengths and teams are empty, the types list too; then the flags' length and bytes.
  const std::size_t flags = 16 + 5 * 8;
  EXPECT_EQ(host_section_word(bytes, flags), 2u);
  EXPECT_EQ(bytes[flags + 8], 0xBF);
  EXPECT_EQ(bytes[flags + 9], 0x02);
}

// A NaN frame time is written as the canonical NaN but never read back: a record holding one
// never equals itself, nor would the runtime restored from it.
TEST(HostSection, NanFrameTimeIsWrittenCanonicalButRefusedAndCutBytesAreRefused) {
  CampaignHostSave s;
  s.frame_time = -std::numeric_limits<double>::quiet_NaN();
  s.team_members = {{1, 2}, {}};
  s.objective_texts = {"Hold"};
  const Bytes nan_bytes = qv7engine::save::save_host(s);
  // The frame time; after it three scalars and five empty columns.
  EXPECT_EQ(host_section_word(nan_bytes, nan_bytes.size() - 9u * 8u), 0x7FF8000000000000ull);
  CampaignHostSave back;
  back.outcome = 5;
  EXPECT_FALSE(qv7engine::save::load_host(nan_bytes, back));
  EXPECT_EQ(back.outcome, 5);  // left as it was
  s.frame_time = 2.5;
  const Bytes bytes = qv7engine::save::save_host(s);
  ASSERT_TRUE(qv7engine::save::load_host(bytes, back));
  EXPECT_EQ(back, s);
  EXPECT_EQ(back.team_members, s.team_members);
  EXPECT_EQ(back.objective_texts, s.objective_texts);
  Bytes longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(qv7engine::save::load_host(longer, back));
  EXPECT_FALSE(qv7engine::save::load_host(Bytes(bytes.begin(), bytes.begin() + 100), back));
}

}  // namespace host_section_test
