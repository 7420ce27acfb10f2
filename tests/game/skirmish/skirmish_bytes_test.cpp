/*
 * Pins the byte form of a skirmish set-up and how its reader treats damaged input. One fully
 * populated record and its hand-written bytes serve as the reference: the writer must produce them
 * and the reader must return the record. Most damage tests copy those bytes, cut them or overwrite
 * eight of them at a known offset, and read the result. The offsets follow from the field sizes,
 * so a change to the format means updating the bytes, the offsets and the seed files together.
 */
#include "game/skirmish/skirmish_bytes.h"

#include "engine/save/record_fields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using qv7engine::read_skirmish_config;
using qv7engine::skirmish_config_bytes;
using qv7engine::SkirmishConfig;
using qv7engine::SkirmishSlot;

using Bytes = std::vector<std::uint8_t>;

// Every field set away from its default, with a negative team, game speed and a seed whose top
// bit is set (it must be zero-extended, not sign-extended).
SkirmishConfig populated() {
  SkirmishConfig c;
  c.map_name = "sc";
  c.map_file = "m.map";
  c.use_map_file = true;
  // The slots differ in length: 44 bytes with the two-letter country, 42 with the empty one.
  c.slots = {SkirmishSlot{1, 5, "Ru", -1, true, true, 2}, SkirmishSlot{0, 2, "", 3, false, false, 0}};
  // 2500.5 is exact in binary, so comparing it for equality is sound.
  c.credits = 2500.5;
  c.unit_count = 7;
  c.tech_level = 8;
  c.shroud = false;
  c.crates = true;
  c.superweapons = false;
  c.short_game = true;
  c.campaign_map = "c.map";
  c.campaign_side = "DIZ";
  c.campaign_difficulty = 2;
  c.game_speed = -1;
  c.mcv_repacks = 5;
  c.session_seed = 0xDEADBEEFu;
  c.mode_rules_file = "r.ini";
  c.build_off_ally = true;
  c.game_mode = 3;
  return c;
}

// The byte form of populated(), field by field.
const Bytes kGolden = {
    0x02, 0, 0, 0, 0, 0, 0, 0, 's', 'c',                       // scenario
    0x05, 0, 0, 0, 0, 0, 0, 0, 'm', '.', 'm', 'a', 'p',         // map_file
    0x01,                                                       // has_map_file
    0x02, 0, 0, 0, 0, 0, 0, 0,                                  // slot count
    0x01, 0, 0, 0, 0, 0, 0, 0,                                  // slot 0: side
    0x05, 0, 0, 0, 0, 0, 0, 0,                                  //   color
    0x02, 0, 0, 0, 0, 0, 0, 0, 'R', 'u',                        //   country
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,             //   team -1
    0x01, 0x01,                                                 //   active, ai
    0x02, 0, 0, 0, 0, 0, 0, 0,                                  //   difficulty
    0x00, 0, 0, 0, 0, 0, 0, 0,                                  // slot 1: side
    0x02, 0, 0, 0, 0, 0, 0, 0,                                  //   color
    0x00, 0, 0, 0, 0, 0, 0, 0,                                  //   country (empty)
    0x03, 0, 0, 0, 0, 0, 0, 0,                                  //   team
    0x00, 0x00,                                                 //   active, ai
    0x00, 0, 0, 0, 0, 0, 0, 0,                                  //   difficulty
    0x00, 0x00, 0x00, 0x00, 0x00, 0x89, 0xA3, 0x40,             // credits 2500.5
    0x07, 0, 0, 0, 0, 0, 0, 0,                                  // unit_count
    0x08, 0, 0, 0, 0, 0, 0, 0,                                  // tech_level
    0x00, 0x01, 0x00, 0x01,                                     // shroud, crates, sw, short
    0x05, 0, 0, 0, 0, 0, 0, 0, 'c', '.', 'm', 'a', 'p',         // campaign_map
    0x03, 0, 0, 0, 0, 0, 0, 0, 'D', 'I', 'Z',                   // campaign_side
    0x02, 0, 0, 0, 0, 0, 0, 0,                                  // campaign_difficulty
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,             // game_speed -1
    0x05, 0, 0, 0, 0, 0, 0, 0,                                  // mcv_repacks
    0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0x00, 0x00,             // session_seed
    0x05, 0, 0, 0, 0, 0, 0, 0, 'r', '.', 'i', 'n', 'i',         // mode_rules_file
    0x01,                                                       // build_off_ally
    0x03, 0, 0, 0, 0, 0, 0, 0,                                  // game_mode
};

// Offset of the credits field in kGolden: names, flag and count, then the two slots.
constexpr std::size_t kCreditsAt = 10 + 13 + 1 + 8 + 44 + 42;

// Overwrites eight bytes in place, lowest byte first: 0xDEADBEEF becomes EF BE AD DE and four
// zeros. The buffer must already reach to at + 8.
void put_u64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Compared with fixed bytes and not by a round trip, which would miss a change made alike to the
// writer and the reader.
TEST(SkirmishBytes, WritesTheGoldenForm) {
  EXPECT_EQ(skirmish_config_bytes(populated()), kGolden);
}

// The save's own field list is a second way to the same bytes. Both must agree, or a field added
// to one alone would shift everything after it.
TEST(SkirmishBytes, TheSaveFieldListGivesTheGoldenFormAndReadsIt) {
  EXPECT_EQ(qv7engine::save::to_bytes(populated()), kGolden);
  SkirmishConfig back;
  ASSERT_TRUE(qv7engine::save::from_bytes(kGolden, back));
  EXPECT_EQ(back, populated());
}

TEST(SkirmishBytes, GoldenFormReadsBackEveryField) {
  // Starts from the defaults, so a field the reader skipped would keep its default and show in the
  // comparison.
  SkirmishConfig back;
  ASSERT_TRUE(read_skirmish_config(kGolden, back));
  EXPECT_EQ(back, populated());
}

TEST(SkirmishBytes, CreditsOffsetPointsAtTheDouble) {
  // Guards the offset the tests below patch.
  EXPECT_EQ(std::bit_cast<double>(std::uint64_t{0x40A3890000000000ull}), 2500.5);
  Bytes b = kGolden;
  // The names, flag, count and slots come to 118 bytes. Were that wrong, -4.25 would land across
  // another field and not come back. Negative credits are accepted.
  put_u64(b, kCreditsAt, std::bit_cast<std::uint64_t>(-4.25));
  SkirmishConfig back;
  ASSERT_TRUE(read_skirmish_config(b, back));
  EXPECT_EQ(back.credits, -4.25);
}

TEST(SkirmishBytes, NanCreditsReadBackAsTheQuietPattern) {
  // A plain quiet NaN, then a negative and a positive one with other bits set. All must end as one
  // pattern, so that equal set-ups have equal bytes.
  const double nans[] = {std::numeric_limits<double>::quiet_NaN(),
                         std::bit_cast<double>(std::uint64_t{0xFFF0000000000001ull}),
                         std::bit_cast<double>(std::uint64_t{0x7FF00000DEADBEEFull})};
  for (const double nan : nans) {
    SkirmishConfig c = populated();
    c.credits = nan;
    const Bytes b = skirmish_config_bytes(c);
    SkirmishConfig back;
    ASSERT_TRUE(read_skirmish_config(b, back));
    // Compared as bits, because a NaN is not equal even to itself.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.credits), 0x7FF8000000000000ull);
    // For the same reason the NaN is taken out of both records before they are compared whole.
    back.credits = c.credits = 0.0;
    EXPECT_EQ(back, c);  // empty country, negative team, game speed and redeploys unchanged
  }
}

TEST(SkirmishBytes, NanPayloadInTheBytesReadsAsTheQuietPattern) {
  // Patched straight into the bytes, past the writer, which shows that the reader turns any NaN
  // into the one pattern by itself.
  Bytes b = kGolden;
  put_u64(b, kCreditsAt, 0xFFF8000000001234ull);
  SkirmishConfig back;
  ASSERT_TRUE(read_skirmish_config(b, back));
  EXPECT_EQ(std::bit_cast<std::uint64_t>(back.credits), 0x7FF8000000000000ull);
}

TEST(SkirmishBytes, DefaultRecordRoundTrips) {
  SkirmishConfig back;
  // Leftover slots must be replaced by what the record holds, not added to.
  back.slots.resize(3);
  ASSERT_TRUE(read_skirmish_config(skirmish_config_bytes(SkirmishConfig{}), back));
  EXPECT_EQ(back, SkirmishConfig{});
}

TEST(SkirmishBytes, EveryTruncationFailsAndLeavesTheRestEmpty) {
  for (std::size_t n = 0; n < kGolden.size(); ++n) {
    const Bytes cut(kGolden.begin(), kGolden.begin() + static_cast<std::ptrdiff_t>(n));
    // Starts from the populated record, so a zero afterwards proves that the reader cleared the
    // field.
    SkirmishConfig back = populated();
    EXPECT_FALSE(read_skirmish_config(cut, back)) << n;
    // The last field is never reached, so it reads zero rather than keeping the old value.
    EXPECT_EQ(back.game_mode, 0) << n;
    // The last nine bytes are the flag and the eight of game_mode. With only the final eight
    // missing, the flag has already been read as true, so that cut is left out here.
    if (n < kGolden.size() - 8) {
      EXPECT_FALSE(back.build_off_ally) << n;
    }
  }
}

TEST(SkirmishBytes, CutAfterTheSlotsZeroesTheFieldsThatFollow) {
  // Leaves three of the eight bytes of the credits. Such a part is not made into a value: the
  // credits read as zero, while the names and slots before the cut stay.
  const Bytes cut(kGolden.begin(), kGolden.begin() + static_cast<std::ptrdiff_t>(kCreditsAt + 3));
  SkirmishConfig back;
  EXPECT_FALSE(read_skirmish_config(cut, back));
  EXPECT_EQ(back.map_name, "sc");
  EXPECT_EQ(back.slots, populated().slots);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(back.credits), 0u);
  EXPECT_EQ(back.unit_count, 0);
  EXPECT_EQ(back.tech_level, 0);
  // Shroud and superweapons are on by default, so false here means cleared and not merely
  // untouched.
  EXPECT_FALSE(back.shroud);
  EXPECT_FALSE(back.superweapons);
  EXPECT_FALSE(back.short_game);
  EXPECT_EQ(back.campaign_side, "");
  EXPECT_EQ(back.campaign_difficulty, 0);
  EXPECT_EQ(back.game_speed, 0);
  EXPECT_EQ(back.mcv_repacks, 0);
  EXPECT_EQ(back.session_seed, 0u);
}

// Eight bytes written over the reference record at one offset; what labels a failure.
struct Patch {
  const char* what;
  std::size_t at;
  std::uint64_t value;
};

// Counts, lengths and values that no writer produces: each is refused before anything is
// allocated for it, and nothing after it is read.
TEST(SkirmishBytes, RefusesOutOfRangeCountsLengthsAndValues) {
  // The slot count follows the two names and the flag, at 24. The seed is counted from the end,
  // past game_mode, the flag, the 13 bytes of the rules file name and its own 8: 224 - 30 = 194.
  const std::size_t slots_at = 10 + 13 + 1;
  const std::size_t seed_at = kGolden.size() - 8 - 1 - 13 - 8;
  // The limits are 255 bytes for a string and 64 slots. The record's size, 224, is below the
  // string limit, so only the check against the bytes left can refuse it. With a count of 3 the
  // credits are taken for the third slot's side, and 0x40A3890000000000 is far beyond 32 bits. The
  // two side values lie one step outside int32 at either end.
  const Patch patches[] = {
      {"scenario length huge", 0, 0x7FFFFFFFFFFFFFFFull},
      {"scenario length all ones", 0, ~0ull},
      {"scenario length past the end", 0, kGolden.size()},
      {"scenario length over the cap", 0, 256},
      {"slot count huge", slots_at, 1ull << 62},
      {"slot count over the cap", slots_at, 65},
      {"slot count one more than written", slots_at, 3},
      {"side above int32", slots_at + 8, 0x0000000080000000ull},
      {"side below int32", slots_at + 8, 0xFFFFFFFF7FFFFFFFull},
      {"seed above 32 bits", seed_at, 0x00000001DEADBEEFull},
      {"seed sign-extended", seed_at, 0xFFFFFFFFDEADBEEFull},
  };
  for (const Patch& p : patches) {
    Bytes b = kGolden;
    put_u64(b, p.at, p.value);
    SkirmishConfig back;
    EXPECT_FALSE(read_skirmish_config(b, back)) << p.what;
    // The third slot may have been started when its side is refused; a count of 2^62 must not have
    // sized the list.
    EXPECT_LE(back.slots.size(), 3u) << p.what;
    // The written value is 3, so zero shows that reading stopped at the bad value.
    EXPECT_EQ(back.game_mode, 0) << p.what;
  }
}

// The other side of the limits above: 255 bytes and 64 slots still read.
TEST(SkirmishBytes, LongestStringsAreAccepted) {
  SkirmishConfig c = populated();
  c.map_name.assign(255, 'a');
  c.slots[0].country.assign(255, 'b');
  // Adds 62 copies of the first slot, each with the longest country.
  c.slots.resize(64, c.slots[0]);
  SkirmishConfig back;
  ASSERT_TRUE(read_skirmish_config(skirmish_config_bytes(c), back));
  EXPECT_EQ(back, c);
}

TEST(SkirmishBytes, ReadsFromAPositionAndStopsAtTheRecordsEnd) {
  // Three foreign bytes before the record and one after it: neither may be read as part of it.
  Bytes b = {0xAA, 0xBB, 0xCC};
  b.insert(b.end(), kGolden.begin(), kGolden.end());
  b.push_back(0x99);
  std::size_t pos = 3;
  SkirmishConfig back;
  ASSERT_TRUE(read_skirmish_config(b, pos, back));
  // The position moves on by the record's length, from 3 to 227, ready for whatever follows in the
  // same buffer.
  EXPECT_EQ(pos, 3 + kGolden.size());
  EXPECT_EQ(back, populated());

  // A start beyond the end fails and leaves the position where it was.
  pos = b.size() + 1;
  EXPECT_FALSE(read_skirmish_config(b, pos, back));
  EXPECT_EQ(pos, b.size() + 1);
}

TEST(SkirmishBytes, AnyNonZeroFlagByteIsTrue) {
  Bytes b = kGolden;
  // 0x80 has its lowest bit clear, so testing that bit alone would read it as false.
  b[10 + 13] = 0x80;  // has_map_file
  SkirmishConfig back;
  ASSERT_TRUE(read_skirmish_config(b, back));
  EXPECT_TRUE(back.use_map_file);
}

struct NameField {
  const char* what;
  // A pointer to the member lets one loop set and check each of the four name fields.
  std::string SkirmishConfig::*field;
};

// A name that could reach the file system as a path is cleared, and the record is reported as
// not read intact; the other fields still read.
TEST(SkirmishBytes, PathLikeNamesAreClearedAndReported) {
  const NameField fields[] = {{"scenario", &SkirmishConfig::map_name},
                              {"map_file", &SkirmishConfig::map_file},
                              {"mode_rules_file", &SkirmishConfig::mode_rules_file},
                              {"campaign_map", &SkirmishConfig::campaign_map}};
  for (const NameField& f : fields) {
    // A step to the parent, a slash, a drive colon, a backslash and a control character. The
    // writer lets them through; the reader does the checking.
    for (const char* bad : {"../../etc/passwd", "maps/a.map", "C:a.map", "a\\b.map", "a\nb"}) {
      SkirmishConfig c = populated();
      c.*f.field = bad;
      SkirmishConfig back;
      EXPECT_FALSE(read_skirmish_config(skirmish_config_bytes(c), back)) << f.what << " " << bad;
      EXPECT_EQ(back.*f.field, "") << f.what;
      c.*f.field = "";
      // Clearing the map file also drops its flag, since no file is left to use.
      if (f.field == &SkirmishConfig::map_file) c.use_map_file = false;
      EXPECT_EQ(back, c) << f.what;
    }
  }
}

// These two are plain labels, so slashes and colons are kept and the record counts as intact.
TEST(SkirmishBytes, CountryAndSideAreNotFileNames) {
  SkirmishConfig c = populated();
  c.slots[0].country = "a/b";
  c.campaign_side = "x:y";
  SkirmishConfig back;
  ASSERT_TRUE(read_skirmish_config(skirmish_config_bytes(c), back));
  EXPECT_EQ(back, c);
}

}  // namespace

namespace {

// The fuzz target's seeds: a few valid records and a few damaged or hostile ones. Run with
// QV7_WRITE_SKIRMISH_CORPUS=1 to write them after the encoding changed.
std::vector<std::pair<std::string, Bytes>> corpus_seeds() {
  SkirmishConfig three;
  three.slots = {{0, 0, "Americans", 0, true, false, 1},
                 {1, 1, "Russians", 1, true, true, 1},
                 {3, 2, "Civilian", 2, false, false, 1}};
  SkirmishConfig path = populated();
  path.map_file = "../x.map";
  // The count sits at offset 24, behind the two names and the flag; the string length patched
  // below is the first field of all.
  Bytes many_slots = kGolden;
  put_u64(many_slots, 10 + 13 + 1, 1ull << 62);
  Bytes long_name = kGolden;
  put_u64(long_name, 0, ~0ull);
  // The names matter: the test below expects a record to read just when its name starts with
  // "valid". The cut at 60 bytes falls inside the team of the first slot, which begins at 58.
  return {
      {"valid_empty", skirmish_config_bytes(SkirmishConfig{})},
      {"valid_three_slots", skirmish_config_bytes(three)},
      {"valid_populated", kGolden},
      {"cut_in_slots", Bytes(kGolden.begin(), kGolden.begin() + 60)},
      {"hostile_slot_count", many_slots},
      {"hostile_string_length", long_name},
      {"hostile_path_name", skirmish_config_bytes(path)},
  };
}

// Keeps the files in the source tree equal to what the code makes now, and checks that each seed
// is still good or bad as its name says.
TEST(SkirmishBytes, FuzzSeedsAreCurrent) {
  const std::filesystem::path dir =
      std::filesystem::path(QV7_SOURCE_DIR) / "fuzz" / "corpus" / "skirmish_config";
  const char* write = std::getenv("QV7_WRITE_SKIRMISH_CORPUS");
  for (const auto& [name, bytes] : corpus_seeds()) {
    // Writing comes before the comparison, so a run that rewrites the files then checks what it
    // wrote.
    if (write != nullptr && write[0] == '1') {
      std::filesystem::create_directories(dir);
      // The temporary stream closes at the end of the statement, so the file is complete before it
      // is opened for reading.
      std::ofstream(dir / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A missing file isn't a separate case: it reads as no bytes and fails the comparison.
    std::ifstream in(dir / name, std::ios::binary);
    // The extra brackets around the first iterator keep this from being taken for a function
    // declaration.
    const Bytes on_disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(on_disk, bytes) << name;
    SkirmishConfig back;
    // rfind from position 0 tests for the prefix alone.
    EXPECT_EQ(read_skirmish_config(bytes, back), name.rfind("valid", 0) == 0) << name;
  }
}

}  // namespace
