// Where a record's save order departs from its declaration order, and the encoded sizes other
// saves and tools rely on.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/save/record_fields.h"
#include "engine/save/trigger_section.h"
#include "tests/engine/save/first_changed_byte.h"

namespace save_order_test {

using qv7engine::save::Bytes;
using qv7engine::save::to_bytes;

// Where a changed member starts in the save encoding.
template <class T>
std::size_t offset_of(const std::function<void(T&)>& change) {
  // The result is the first byte that differs, which is the member's start only if the new value
  // changes its lowest byte. Pick values that do so when adding a check.
  return qv7engine::testing::first_changed_byte<T>(change);
}

TEST(SaveOrder, ABuildingStartsWithItsRepairFlagsThenItsType) {
  using qv7engine::Building;
  EXPECT_EQ(offset_of<Building>([](Building& b) { b.ai_repairable = true; }), 0u);
  EXPECT_EQ(offset_of<Building>([](Building& b) { b.captured = true; }), 1u);
  EXPECT_EQ(offset_of<Building>([](Building& b) { b.type = 7; }), 2u);
  // The type sits at byte 2 and the cell at byte 10, so an integer member takes eight bytes in the
  // save, while the two flags before it take one each.
  EXPECT_EQ(offset_of<Building>([](Building& b) { b.cell_x = 7; }), 10u);
}

TEST(SaveOrder, TheAirNavalStateEndsWithThePassCounterTheDropFlagAndTheJumpTimer) {
  using qv7engine::AnUnit;
  // Offsets are counted back from the end, so members added earlier in the record do not disturb
  // them. The tail is 8 bytes of drop_approach, 1 of dropping and 8 of jump_countdown, 17 in all.
  const std::size_t size = to_bytes(AnUnit{}).size();
  EXPECT_EQ(offset_of<AnUnit>([](AnUnit& a) { a.drop_approach = 9; }), size - 17);
  EXPECT_EQ(offset_of<AnUnit>([](AnUnit& a) { a.dropping = true; }), size - 9);
  EXPECT_EQ(offset_of<AnUnit>([](AnUnit& a) { a.jump_countdown = 3; }), size - 8);
  // The chute height is followed directly by the jump-jet speed.
  EXPECT_EQ(offset_of<AnUnit>([](AnUnit& a) { a.jumpjet_speed = 1.5; }) -
                offset_of<AnUnit>([](AnUnit& a) { a.chute_height = 1.5; }),
            8u);
}

TEST(SaveOrder, AUnitKeepsItsCrushFlagsBesideItsSpeedAndItsIdleFrameLast) {
  using qv7engine::Unit;
  const std::size_t speed = offset_of<Unit>([](Unit& u) { u.speed_factor = 3.0; });
  // A double's first byte only moves when its low mantissa bits do.
  const std::size_t speed_start = speed - 6;
  // The double fills bytes 0 to 7 from speed_start, and the four flags follow as bytes 8 to 11.
  EXPECT_EQ(offset_of<Unit>([](Unit& u) { u.auto_crush = true; }), speed_start + 8);
  EXPECT_EQ(offset_of<Unit>([](Unit& u) { u.crushing = true; }), speed_start + 9);
  EXPECT_EQ(offset_of<Unit>([](Unit& u) { u.infantry = true; }), speed_start + 10);
  EXPECT_EQ(offset_of<Unit>([](Unit& u) { u.terrain_speed = true; }), speed_start + 11);
  EXPECT_EQ(offset_of<Unit>([](Unit& u) { u.crushable = true; }),
            offset_of<Unit>([](Unit& u) { u.crusher = true; }) + 1);

  const std::size_t size = to_bytes(Unit{}).size();
  EXPECT_EQ(offset_of<Unit>([](Unit& u) { u.idle_since = 5; }), size - 8);
  const std::size_t deck = offset_of<Unit>([](Unit& u) { u.on_deck = 1; });
  // After the one deck byte come the whole UnitLoco and UnitW7 records, then the eight bytes of
  // idle_since. A member slipped in between would break this sum.
  EXPECT_EQ(deck + 1 + to_bytes(qv7engine::UnitLoco{}).size() + to_bytes(qv7engine::UnitW7{}).size(),
            size - 8);
}

TEST(SaveOrder, AUnitsDeckByteIsRawAndItsMaskZeroExtended) {
  using qv7engine::Unit;
  Unit u;
  // 2 is neither false nor true, so it would come back as 1 if the byte were written or read as a
  // flag.
  u.on_deck = 2;
  u.visible_mask = 0xFFFFFFFFu;
  Unit back;
  ASSERT_TRUE(qv7engine::save::from_bytes(to_bytes(u), back));
  EXPECT_EQ(back.on_deck, 2);
  EXPECT_EQ(back, u);
  const std::size_t mask = offset_of<Unit>([](Unit& v) { v.visible_mask = 0x1234u; });
  const Bytes bytes = to_bytes(u);
  // Sign extension would fill the upper four bytes with ff as well.
  const Bytes expect{0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0};
  EXPECT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(mask),
                  bytes.begin() + static_cast<std::ptrdiff_t>(mask) + 8),
            expect);
}

// The kinds of the entered and garrison events keep their 32-bit pattern; other kinds are signed.
TEST(SaveOrder, EnteredAndGarrisonKindsAreZeroExtendedAndADeployKindSignExtended) {
  // Both patterns are -2 in 32 bits, fe ff ff ff, widened to 64. The kind is the first member
  // written in all three events, so the first eight bytes are enough to tell them apart.
  const Bytes zero_extended{0xfe, 0xff, 0xff, 0xff, 0, 0, 0, 0};
  const Bytes sign_extended{0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  auto first_word = [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 8); };

  qv7engine::GarrisonEvent garrison;
  garrison.kind = static_cast<std::int32_t>(0xfffffffeu);
  EXPECT_EQ(first_word(to_bytes(garrison)), zero_extended);
  qv7engine::GarrisonEvent garrison_back;
  ASSERT_TRUE(qv7engine::save::from_bytes(to_bytes(garrison), garrison_back));
  EXPECT_EQ(garrison_back, garrison);

  qv7engine::EnteredEvent entered;
  entered.kind = -2;
  EXPECT_EQ(first_word(to_bytes(entered)), zero_extended);
  qv7engine::EnteredEvent entered_back;
  ASSERT_TRUE(qv7engine::save::from_bytes(to_bytes(entered), entered_back));
  // Reading narrows the word to 32 bits again, so the sign returns although the saved upper half
  // is zero.
  EXPECT_EQ(entered_back.kind, -2);

  qv7engine::DeployEvent deploy;
  deploy.kind = -2;
  EXPECT_EQ(first_word(to_bytes(deploy)), sign_extended);
}

struct SizeCase {
  const char* record;
  std::size_t bytes;
  std::size_t expected;
};

// A member added, dropped or resized moves these totals and so changes the save format. Sizes such
// as 157 and 241 are not multiples of eight because one-byte members are packed without padding.
TEST(SaveOrder, RecordsWithEmptyListsHaveTheirFixedSizes) {
  const SizeCase cases[] = {
      {"UnitLoco", to_bytes(qv7engine::UnitLoco{}).size(), 157},
      {"RocketFlight", to_bytes(qv7engine::RocketFlight{}).size(), 104},
      {"Projectile", to_bytes(qv7engine::Projectile{}).size(), 241},
      {"ProjectileEvent", to_bytes(qv7engine::ProjectileEvent{}).size(), 112},
      {"RadSite", to_bytes(qv7engine::RadSite{}).size(), 81},
      {"SwStrike", to_bytes(qv7engine::SwStrike{}).size(), 89},
      {"SonicWave", to_bytes(qv7engine::SonicWave{}).size(), 91},
      {"PlayfieldW6", to_bytes(qv7engine::PlayfieldW6{}).size(), 42},
      {"HouseEcon", to_bytes(qv7engine::HouseEcon{}).size(), 448},
  };
  for (const SizeCase& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.record;
}

TEST(SaveOrder, AnEmptySetUpAndTheTriggerStatesHaveTheirFixedSizes) {
  // The strings and slots are emptied first, so that what a new set-up starts with does not count
  // towards the 118 bytes.
  qv7engine::SkirmishConfig setup;
  setup.map_name.clear();
  setup.map_file.clear();
  setup.slots.clear();
  EXPECT_EQ(to_bytes(setup).size(), 118u);

  using Triggers = qv7engine::MapTriggerSystem;
  EXPECT_EQ(to_bytes(Triggers::Trig{}).size(), 42u);
  Triggers::Tag tag;
  EXPECT_EQ(to_bytes(tag).size(), 27u);
  tag.trigs.resize(3);
  // Three triggers give 27 + 126 = 153 bytes; the list's count is already part of the 27.
  EXPECT_EQ(to_bytes(tag).size(), 27u + 3 * 42u);
}

// The event bits are unsigned: bit 31 alone is zero-extended and reads back unchanged.
TEST(SaveOrder, ATriggersEventBitsAreZeroExtended) {
  using Trig = qv7engine::MapTriggerSystem::Trig;
  Trig t;
  t.latched = 0x80000000u;
  const Bytes bytes = to_bytes(t);
  // The bits start at byte 33: 8 for the trigger, 8 for the house, 1 for done and 8 for each timer
  // value. One more byte follows them, which makes the 42.
  const Bytes expect{0, 0, 0, 0x80, 0, 0, 0, 0};
  // trigger, house, done, timer start, timer length, then the bits.
  EXPECT_EQ(Bytes(bytes.begin() + 33, bytes.begin() + 41), expect);
  Trig back;
  ASSERT_TRUE(qv7engine::save::from_bytes(bytes, back));
  EXPECT_EQ(back, t);
}

}  // namespace save_order_test
