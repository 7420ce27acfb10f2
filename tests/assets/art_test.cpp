/*
 * Checks how Art reads an art INI and what it answers when a section, key or number is missing or
 * malformed. sample_art builds one INI text, which ArtTest parses and loads afresh for each test;
 * cases that need other values parse a short text of their own. Two kinds of accessor appear: some
 * return a value with a default, others write to output arguments and may leave them alone, so
 * those tests preset the outputs to recognisable numbers.
 */
#include "assets/art.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/fixtures/ini_writer.h"

namespace qv7assets {
namespace {

// The text uses CRLF line ends, so a stray carriage return in a value would show up in the string
// tests. The malformed values are deliberate inputs for the cases below; correcting one removes
// its case.
Ini sample_art() {
  qv7fixtures::IniWriter w("\r\n");
  w.section("Soldier").key("Sequence", "SoldierSeq").key("Cameo", "SOLDICON").key("Voxel", "no");
  w.section("SoldierSeq")
      .key("Ready", "0,1,1")
      .key("Walk", " 8 , 6 , 6 ")
      .key("FireUp", "164,6")
      .key("Die1", "134,0,0")
      .key("Die2", "-3,-4,x")
      .key("Idle1", "abc");
  w.section("Plant")
      .key("Foundation", "3x2")
      .key("Buildup", "PLANTMK")
      .key("Cameo", "PLANTICON")
      .key("DamageLevels", "3")
      .key("Palette", "  anim ")
      .key("PrimaryFireFLH", "150, -20,  90")
      .key("DockingOffset0", "0,-128,0")
      .key("DockingOffset1", "64,64")
      .key("DockingOffset2", "1,2,3,4")
      .key("DockingOffset3", "1,two,3");
  w.section("Tank").key("Voxel", "yes").key("PrimaryFireFLH", "100").key("DamageLevels", "0");
  w.section("Nothing").key("Unrelated", "1");
  return Ini::parse(w.text());
}

class ArtTest : public testing::Test {
 protected:
  // ini_ has to stay above art_: members are initialised in declaration order, and art_ is loaded
  // from ini_. It is also destroyed after art_.
  Ini ini_ = sample_art();
  Art art_ = Art::load(ini_);
};

struct EntryCase {
  const char* image;
  const char* key;
  int start, count, stride;
};

class ArtEntry : public ArtTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(ArtEntry, ReadsSequenceFields) {
  const EntryCase& c = GetParam();
  const ArtSequence s = art_.entry(c.image, c.key);
  EXPECT_EQ(s.start, c.start) << c.key;
  EXPECT_EQ(s.count, c.count) << c.key;
  EXPECT_EQ(s.stride, c.stride) << c.key;
}

// Start is taken as written, even when negative, while count is raised to at least 1 and an
// unreadable or missing stride is 0. "-3,-4,x" thus reads as -3, 1, 0. A missing key or section
// reads as 0, 1, 0, and lower-case names find the same entry.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ArtEntry,
    testing::Values(EntryCase{"Soldier", "Ready", 0, 1, 1}, EntryCase{"soldier", "walk", 8, 6, 6},
                    EntryCase{"Soldier", "FireUp", 164, 6, 0}, EntryCase{"Soldier", "Die1", 134, 1, 0},
                    EntryCase{"Soldier", "Die2", -3, 1, 0}, EntryCase{"Soldier", "Idle1", 0, 1, 0},
                    EntryCase{"Soldier", "Missing", 0, 1, 0}, EntryCase{"Plant", "Ready", 0, 1, 0},
                    EntryCase{"NoSuch", "Ready", 0, 1, 0}));

struct FoundationCase {
  const char* value;
  int width, height;  // -1, -1: left unchanged
};

class ArtFoundation : public testing::TestWithParam<FoundationCase> {};

// Both sides start at -1, so a value that cannot be read shows as untouched outputs. The section
// is written "B" and asked for as "b".
TEST_P(ArtFoundation, ReadsWidthByHeight) {
  const Ini ini = Ini::parse(std::string("[B]\nFoundation=") + GetParam().value + "\n");
  int w = -1;
  int h = -1;
  Art::load(ini).foundation("b", w, h);
  EXPECT_EQ(w, GetParam().width) << GetParam().value;
  EXPECT_EQ(h, GetParam().height) << GetParam().value;
}

// Both numbers must be readable before either output changes: "2x" leaves the width at -1 too. The
// separator may be either case with blanks around it, and what follows the second number is
// ignored, so "3x2x1" gives 3 by 2.
INSTANTIATE_TEST_SUITE_P(
    Values, ArtFoundation,
    testing::Values(FoundationCase{"2x3", 2, 3}, FoundationCase{"4X4", 4, 4}, FoundationCase{" 1 x 2 ", 1, 2},
                    FoundationCase{"Custom", -1, -1}, FoundationCase{"23", -1, -1},
                    FoundationCase{"2x", -1, -1}, FoundationCase{"x2", -1, -1}, FoundationCase{"axb", -1, -1},
                    FoundationCase{"3x2x1", 3, 2}));

// The same w and h pass through all three calls: a section without the key and an absent section
// keep 7 and 8, then a present value replaces both.
TEST_F(ArtTest, FoundationAbsentLeavesOutputs) {
  int w = 7;
  int h = 8;
  art_.foundation("Soldier", w, h);
  art_.foundation("NoSuch", w, h);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 8);
  art_.foundation("plant", w, h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
}

TEST_F(ArtTest, StringsAndDefaults) {
  EXPECT_EQ(art_.cameo("Plant"), "PLANTICON");
  EXPECT_EQ(art_.cameo("Nothing"), "");
  EXPECT_EQ(art_.buildup("PLANT"), "PLANTMK");
  EXPECT_EQ(art_.buildup("Soldier"), "");
  // The sample writes this value with blanks on both sides; they are trimmed.
  EXPECT_EQ(art_.palette("Plant"), "anim");
  EXPECT_EQ(art_.palette("Nothing"), "");
}

TEST_F(ArtTest, PaletteDropsComment) {
  const Ini ini = Ini::parse("[A]\nPalette=temperat ; theater palette\n");
  EXPECT_EQ(Art::load(ini).palette("A"), "temperat");
}

TEST_F(ArtTest, DamageLevelsAtLeastOne) {
  EXPECT_EQ(art_.damage_levels("Plant"), 3);
  EXPECT_EQ(art_.damage_levels("Tank"), 1);     // 0
  EXPECT_EQ(art_.damage_levels("Nothing"), 1);  // absent
  // Negative and non-numeric values end at the same floor of 1 as 0 and an absent key.
  const Ini ini = Ini::parse("[A]\nDamageLevels=-4\n[B]\nDamageLevels=many\n");
  EXPECT_EQ(Art::load(ini).damage_levels("A"), 1);
  EXPECT_EQ(Art::load(ini).damage_levels("B"), 1);
}

TEST_F(ArtTest, Voxel) {
  EXPECT_TRUE(art_.voxel("tank"));
  EXPECT_FALSE(art_.voxel("Soldier"));
  EXPECT_FALSE(art_.voxel("Nothing"));
}

TEST_F(ArtTest, FireFlh) {
  std::array<int, 3> flh = {9, 9, 9};
  art_.fire_flh("Nothing", flh);
  EXPECT_EQ(flh, (std::array<int, 3>{9, 9, 9}));
  art_.fire_flh("Plant", flh);
  EXPECT_EQ(flh, (std::array<int, 3>{150, -20, 90}));
  // The array still holds 150, -20, 90 from the call before, so the zeros show that a present key
  // overwrites all three fields, even when it lists just one number.
  art_.fire_flh("Tank", flh);  // fields that are not written read 0
  EXPECT_EQ(flh, (std::array<int, 3>{100, 0, 0}));
}

// Unlike fire_flh, a short list is not filled up with zeros: two numbers, four numbers or a word
// among them leave the output as it was, as do an index without a key and a negative index.
TEST_F(ArtTest, DockingOffsetNeedsExactlyThreeNumbers) {
  const std::array<int, 3> untouched = {5, 5, 5};
  struct Case {
    int k;
    std::array<int, 3> expected;
  };
  for (const Case& c : {Case{0, {0, -128, 0}}, Case{1, untouched}, Case{2, untouched}, Case{3, untouched},
                        Case{4, untouched}, Case{-1, untouched}}) {
    std::array<int, 3> out = untouched;
    art_.docking_offset("Plant", c.k, out);
    EXPECT_EQ(out, c.expected) << c.k;
  }
}

TEST_F(ArtTest, EmptyViewGivesDefaults) {
  // A default-constructed Art has no INI loaded, yet gives the same defaults as a missing section.
  const Art art;
  EXPECT_EQ(art.damage_levels("X"), 1);
  EXPECT_EQ(art.entry("X", "Ready").count, 1);
  EXPECT_EQ(art.cameo("X"), "");
}

}  // namespace
}  // namespace qv7assets
