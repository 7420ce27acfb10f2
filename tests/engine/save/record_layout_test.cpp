// The member order of the World's shot, strike, radiation, house, economy, ore and crate
// records in the save encoding: each member found where the members before it end, and the
// whole record as long as all of them together. Other saves and tools rely on these offsets.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/save/record_fields.h"

namespace record_layout_test {

using qv7engine::save::Bytes;
using qv7engine::save::to_bytes;

// A double whose first encoded byte differs from 0.0's.
constexpr double kLowBit = std::bit_cast<double>(std::uint64_t{1});

// One row of a layout table. Rows carry no offset of their own: expect_layout derives it from the
// widths of the rows above, so moving a row or changing its width shifts the place expected of the
// rows after it.
template <class T>
struct Member {
  // Printed when the row's offset does not match, so that a failure points at a member rather than
  // at a bare number.
  const char* name;
  // The new value has to differ from the default in its lowest byte, because words are written low
  // byte first. Going from 0 to 1 changes byte 0 of the word, while going from 0 to 256 would
  // change byte 1 and report an offset one too high.
  std::function<void(T&)> change;  // moves the member's first encoded byte
  // For a list or string that is empty by default this is just the eight bytes of its count;
  // elements added by the change do not belong in it.
  std::size_t width;               // encoded bytes of the member in a default record
};

// Where a change to a default record first moves a byte; lists may change the length.
template <class T>
std::size_t layout_first_diff(const std::function<void(T&)>& change) {
  // The change starts from a default record, so the first difference in the bytes comes from this
  // member alone and rows cannot influence one another.
  T changed{};
  change(changed);
  const Bytes a = to_bytes(T{});
  const Bytes b = to_bytes(changed);
  // Both lengths bound the scan, since a list that gained an element makes the second encoding
  // longer. In such a list the count differs first, 0 against 1, so the scan stops at the start of
  // the member before it reaches the elements.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // If the change had no effect the scan runs off the end and this is the record's full length,
  // which matches no row's expected offset. A row that sets a member to the value it already has
  // therefore fails instead of passing unnoticed.
  return i;
}

// Every member starts where the ones listed before it end, and they fill the record.
template <class T>
void expect_layout(const std::vector<Member<T>>& members) {
  // Running sum of the widths seen so far, which is also the offset expected of the next row.
  std::size_t at = 0;
  for (const Member<T>& m : members) {
    // A mismatch does not stop the loop, so one wrong width or one left-out member makes the rows
    // after it fail too. The first name reported is the place to look.
    EXPECT_EQ(layout_first_diff<T>(m.change), at) << m.name;
    at += m.width;
  }
  // Catches what the loop cannot: a member encoded after the last listed one moves no earlier
  // offset and shows up only in the total length.
  EXPECT_EQ(to_bytes(T{}).size(), at);
}

// The repair flags lead; the weapon state's four slots sit at their own places.
TEST(RecordLayout, ABuildingWithEmptyListsIs391Bytes) {
  using B = qv7engine::Building;
  using qv7engine::kBuildingComplete;
  // Rows that set 0 or false depend on a default that is something else. Doubles with a nonzero
  // default step to a neighbouring value: from -1.0 towards 0.0 the lowest byte goes from 0x00 to
  // 0xFF, whereas writing 0.0 would first differ at the seventh byte. The members reached through
  // calls are spread out: last weapon at 239, prism supporters at 312, prism support target at 320
  // and burst count at 339.
  expect_layout<B>({
      {"ai repairable", [](B& b) { b.ai_repairable = true; }, 1},
      {"captured", [](B& b) { b.captured = true; }, 1},
      {"type", [](B& b) { b.type = 0; }, 8},
      {"cell x", [](B& b) { b.cell_x = 1; }, 8},
      {"cell y", [](B& b) { b.cell_y = 1; }, 8},
      {"width", [](B& b) { b.width = 2; }, 8},
      {"height", [](B& b) { b.height = 2; }, 8},
      {"house", [](B& b) { b.house = 1; }, 8},
      {"strength", [](B& b) { b.strength = 1; }, 8},
      {"max strength", [](B& b) { b.max_strength = 1; }, 8},
      {"armor", [](B& b) { b.armor = 1; }, 8},
      {"sight", [](B& b) { b.sight = 1; }, 8},
      {"reveals map", [](B& b) { b.reveals_map = true; }, 1},
      {"state", [](B& b) { b.state = kBuildingComplete; }, 8},
      {"buildup elapsed", [](B& b) { b.buildup_elapsed = kLowBit; }, 8},
      {"buildup duration", [](B& b) { b.buildup_duration = kLowBit; }, 8},
      {"death timer", [](B& b) { b.death_timer = std::nextafter(-1.0, 0.0); }, 8},
      {"alive", [](B& b) { b.alive = false; }, 1},
      {"footprint released", [](B& b) { b.footprint_released = true; }, 1},
      {"primary", [](B& b) { b.primary = true; }, 1},
      {"rally x", [](B& b) { b.rally_x = 1; }, 8},
      {"rally y", [](B& b) { b.rally_y = 1; }, 8},
      {"has rally", [](B& b) { b.has_rally = true; }, 1},
      {"grants superweapon", [](B& b) { b.grants_superweapon = true; }, 1},
      {"repairing", [](B& b) { b.repairing = true; }, 1},
      {"selling", [](B& b) { b.selling = true; }, 1},
      {"sell elapsed", [](B& b) { b.sell_elapsed = kLowBit; }, 8},
      {"erased", [](B& b) { b.erased = true; }, 1},
      {"veterancy tracked", [](B& b) { b.veterancy_tracked = true; }, 1},
      {"armor factor", [](B& b) { b.armor_factor = std::nextafter(1.0, 2.0); }, 8},
      {"killer", [](B& b) { b.killer = 0; }, 8},
      {"kill credited", [](B& b) { b.kill_credited = true; }, 1},
      {"delayed kill", [](B& b) { b.delayed_kill = true; }, 1},
      {"delayed kill frame", [](B& b) { b.delayed_kill_frame = 0; }, 8},
      {"c4 planter", [](B& b) { b.c4_planter = 0; }, 8},
      {"bomb frame", [](B& b) { b.bomb_frame = 0; }, 8},
      {"bomb planter", [](B& b) { b.bomb_planter = 0; }, 8},
      {"bomb house", [](B& b) { b.bomb_house = 0; }, 8},
      {"warp remaining", [](B& b) { b.warp_remaining = 1; }, 8},
      {"death processed", [](B& b) { b.death_processed = true; }, 1},
      {"target unit", [](B& b) { b.target_unit = 0; }, 8},
      {"rearm frames", [](B& b) { b.rearm_frames = 1; }, 8},
      {"turret facing", [](B& b) { b.turret_facing = std::nextafter(32768.0, 0.0); }, 8},
      {"last weapon", [](B& b) { b.last_weapon() = 1; }, 8},
      {"fire cooldown", [](B& b) { b.fire_cooldown = kLowBit; }, 8},
      {"offline", [](B& b) { b.offline = true; }, 1},
      {"occupants", [](B& b) { b.occupants = {4}; }, 8},
      {"next occupant", [](B& b) { b.next_occupant = 1; }, 8},
      {"garrison rearm frames", [](B& b) { b.garrison_rearm_frames = 1; }, 8},
      {"garrison target unit", [](B& b) { b.garrison_target_unit = 0; }, 8},
      {"invulnerable frames", [](B& b) { b.invulnerable_frames = 1; }, 8},
      {"prism state", [](B& b) { b.prism_state = 1; }, 8},
      {"prism charge frames", [](B& b) { b.prism_charge_frames = 1; }, 8},
      {"prism supporters", [](B& b) { b.prism_supporters() = 1; }, 8},
      {"prism support target", [](B& b) { b.prism_support_target() = 0; }, 8},
      {"chargers", [](B& b) { b.chargers = {4}; }, 8},
      {"charged", [](B& b) { b.charged = true; }, 1},
      {"gap active", [](B& b) { b.gap_active = true; }, 1},
      {"powered down", [](B& b) { b.powered_down = true; }, 1},
      {"burst count", [](B& b) { b.burst_count() = 1; }, 8},
      {"wall stage", [](B& b) { b.wall_stage = 1; }, 8},
      {"target building", [](B& b) { b.target_building = 0; }, 8},
      {"in playfield", [](B& b) { b.in_playfield = false; }, 1},
      {"insignificant", [](B& b) { b.insignificant = true; }, 1},
      {"legal target", [](B& b) { b.legal_target = false; }, 1},
      {"next service frame", [](B& b) { b.next_service_frame = 0; }, 8},
      {"service client", [](B& b) { b.service_client = 0; }, 8},
      {"warping", [](B& b) { b.warping = true; }, 1},
      {"garrison target building", [](B& b) { b.garrison_target_building = 0; }, 8},
  });
  // 46 members of eight bytes and 23 of one byte: 368 + 23 = 391. The literal is separate from the
  // table on purpose of effect: a new member added to both the record and the table would satisfy
  // expect_layout but still change this number.
  EXPECT_EQ(to_bytes(B{}).size(), 391u);
}

TEST(RecordLayout, ABuildingsListsAndWideFramesReadBack) {
  qv7engine::Building b;
  b.killer = -1;
  // Two to the 40th does not fit in 32 bits; cut to its low half it would read back as 0. The bomb
  // frame below does the same with a negative value, whose top three bytes are 0xFF.
  b.delayed_kill_frame = std::int64_t{1} << 40;
  b.bomb_frame = -(std::int64_t{1} << 40);
  b.occupants = {3, 5};
  b.chargers = {7};
  const Bytes bytes = to_bytes(b);
  // Two occupants and one charger add eight bytes each. The counts of both lists are already part
  // of the 391.
  EXPECT_EQ(bytes.size(), 391u + 3 * 8);
  qv7engine::Building back;
  ASSERT_TRUE(qv7engine::save::from_bytes(bytes, back));
  EXPECT_EQ(back, b);
}

// Bools are normalised on the way through: a nonzero byte loads as true, and saving again writes
// 1, so the bytes of a re-saved record can differ from the bytes that were loaded.
TEST(RecordLayout, ABuildingsBoolByteOfTwoReadsTrueAndSavesAsOne) {
  Bytes bytes = to_bytes(qv7engine::Building{});
  // Offset 1, because the one-byte repairable flag comes first. Adding a member ahead of it would
  // make this line alter a different one.
  bytes[1] = 2;  // captured
  qv7engine::Building back;
  ASSERT_TRUE(qv7engine::save::from_bytes(bytes, back));
  EXPECT_TRUE(back.captured);
  EXPECT_EQ(to_bytes(back)[1], 1);
}

TEST(RecordLayout, AProjectile) {
  using qv7engine::Projectile;
  using P = Projectile;
  // Members are packed without padding. The sixteen words up to the detonation altitude end at
  // 128, the three flags take 128 to 130, and the launch frame starts at 131.
  expect_layout<P>({
      {"kind", [](P& p) { p.kind = 3; }, 8},
      {"shooter", [](P& p) { p.shooter = 0; }, 8},
      {"target unit", [](P& p) { p.target_unit = 0; }, 8},
      {"target building", [](P& p) { p.target_building = 0; }, 8},
      {"x", [](P& p) { p.x = 1; }, 8},
      {"y", [](P& p) { p.y = 1; }, 8},
      {"z", [](P& p) { p.z = 1; }, 8},
      {"vx", [](P& p) { p.vx = kLowBit; }, 8},
      {"vy", [](P& p) { p.vy = kLowBit; }, 8},
      {"vz", [](P& p) { p.vz = kLowBit; }, 8},
      {"target x", [](P& p) { p.target_x = 1; }, 8},
      {"target y", [](P& p) { p.target_y = 1; }, 8},
      {"target z", [](P& p) { p.target_z = 1; }, 8},
      {"max speed", [](P& p) { p.max_speed = 1; }, 8},
      {"acceleration", [](P& p) { p.acceleration = 1; }, 8},
      {"detonation altitude", [](P& p) { p.detonation_altitude = 1; }, 8},
      {"inaccurate", [](P& p) { p.inaccurate = true; }, 1},
      {"floater", [](P& p) { p.floater = true; }, 1},
      {"slow", [](P& p) { p.slow = true; }, 1},
      {"launch frame", [](P& p) { p.launch_frame = 1; }, 8},
      {"launch speed", [](P& p) { p.launch_speed = 1; }, 8},
      {"apex", [](P& p) { p.apex = 1; }, 8},
      {"weapon slot", [](P& p) { p.weapon_slot = 1; }, 8},
      {"firing building", [](P& p) { p.firing_building = 0; }, 8},
      {"homing id", [](P& p) { p.homing_id = 1; }, 8},
      {"rot", [](P& p) { p.rot = 1; }, 8},
      {"speed", [](P& p) { p.speed = kLowBit; }, 8},
      {"level", [](P& p) { p.level = true; }, 1},
      {"airburst", [](P& p) { p.airburst = true; }, 1},
      {"very high", [](P& p) { p.very_high = true; }, 1},
      {"course lock duration", [](P& p) { p.course_lock_duration = 1; }, 8},
      {"course lock frames", [](P& p) { p.course_lock_frames = 1; }, 8},
      {"course locked", [](P& p) { p.course_locked = false; }, 1},
      {"closing samples", [](P& p) { p.closing_samples = 1; }, 8},
      {"closing average", [](P& p) { p.closing_avg = kLowBit; }, 8},
      {"last distance", [](P& p) { p.last_distance = 0; }, 8},
      {"target lost", [](P& p) { p.target_lost = true; }, 1},
      {"target airborne", [](P& p) { p.target_airborne = true; }, 1},
  });
  // 29 members of eight bytes and nine flags: 232 + 9 = 241.
  EXPECT_EQ(to_bytes(P{}).size(), 241u);
}

// A shot's kind is one byte in a word: the byte reads back, a word above 255 is refused rather
// than cut to its low byte (0x0103 is not kind 3).
TEST(RecordLayout, AShotsKindIsItsWordAndAWordAbove255IsRefused) {
  // The kind is the first member, so its word is bytes 0 to 7, lowest byte first, and the edits
  // below can address it directly.
  Bytes shot = to_bytes(qv7engine::Projectile{});
  shot[0] = 0x03;
  qv7engine::Projectile p;
  ASSERT_TRUE(qv7engine::save::from_bytes(shot, p));
  EXPECT_EQ(p.kind, 3);
  // Together with the 3 already in byte 0 the word is now 0x0103, or 259. Keeping just the low
  // byte would load it as kind 3.
  shot[1] = 0x01;
  EXPECT_FALSE(qv7engine::save::from_bytes(shot, p));
  Bytes event = to_bytes(qv7engine::ProjectileEvent{});
  // 255 is the largest value accepted, and it has to come back as 255 rather than as -1.
  event[0] = 0xFF;
  qv7engine::ProjectileEvent e;
  ASSERT_TRUE(qv7engine::save::from_bytes(event, e));
  EXPECT_EQ(e.kind, 0xFF);
  // Sets the top bit of the word, which makes it negative when read as signed. A range check that
  // looked only for values above 255 in a signed word would let it through.
  event[7] = 0x80;
  EXPECT_FALSE(qv7engine::save::from_bytes(event, e));
}

TEST(RecordLayout, AProjectileEvent) {
  using E = qv7engine::ProjectileEvent;
  expect_layout<E>({
      {"kind", [](E& e) { e.kind = 2; }, 8},
      {"frame", [](E& e) { e.frame = 1; }, 8},
      {"shooter", [](E& e) { e.shooter = 1; }, 8},
      {"x", [](E& e) { e.x = 1; }, 8},
      {"y", [](E& e) { e.y = 1; }, 8},
      {"z", [](E& e) { e.z = 1; }, 8},
      {"launch speed", [](E& e) { e.launch_speed = 1; }, 8},
      {"scatter x", [](E& e) { e.scatter_x = 1; }, 8},
      {"scatter y", [](E& e) { e.scatter_y = 1; }, 8},
      {"victim", [](E& e) { e.victim = 0; }, 8},
      {"victim building", [](E& e) { e.victim_building = 0; }, 8},
      {"damage", [](E& e) { e.damage = 1; }, 8},
      {"flight frames", [](E& e) { e.flight_frames = 1; }, 8},
      {"apex", [](E& e) { e.apex = 1; }, 8},
  });
  // Fourteen members of eight bytes each, the one-byte kind included, since it is widened to a
  // word.
  EXPECT_EQ(to_bytes(E{}).size(), 112u);
}

TEST(RecordLayout, ASuperweaponStrike) {
  using S = qv7engine::SwStrike;
  expect_layout<S>({
      {"kind", [](S& s) { s.kind = 2; }, 8},
      {"house", [](S& s) { s.house = 0; }, 8},
      {"target x", [](S& s) { s.target_x = 1; }, 8},
      {"target y", [](S& s) { s.target_y = 1; }, 8},
      {"launch x", [](S& s) { s.launch_x = 1; }, 8},
      {"launch y", [](S& s) { s.launch_y = 1; }, 8},
      {"age", [](S& s) { s.age = 1; }, 8},
      {"centre bolt frames", [](S& s) { s.centre_bolt_frames = 1; }, 8},
      {"scatter bolt frames", [](S& s) { s.scatter_bolt_frames = 1; }, 8},
      {"rng", [](S& s) { s.rng = 2; }, 8},
      {"recent bolts", [](S& s) { s.recent_bolts = {1, 2}; }, 8},
      {"done", [](S& s) { s.done = true; }, 1},
  });
  // Eleven members of eight bytes, counting the empty bolt list as its count, and one flag: 88 + 1
  // = 89.
  EXPECT_EQ(to_bytes(S{}).size(), 89u);
}

TEST(RecordLayout, AStormsRandomStateIsZeroExtended) {
  qv7engine::SwStrike s;
  // The top bit of the 32-bit state is set, because only then do the two ways of widening differ:
  // sign extension would fill the upper four bytes with 0xFF instead of 0.
  s.rng = 0x80000001u;
  const Bytes bytes = to_bytes(s);
  const Bytes expect{0x01, 0, 0, 0x80, 0, 0, 0, 0};
  // Nine eight-byte members come before the random state, so its word occupies bytes 72 to 79.
  // This range has to move with any change to the members ahead of it.
  EXPECT_EQ(Bytes(bytes.begin() + 72, bytes.begin() + 80), expect);
}

TEST(RecordLayout, ASonicWave) {
  using W = qv7engine::SonicWave;
  // The firing flag is inverted instead of set, so the row works whichever value is the default.
  // The two flags sit at 72 and 73, which puts the damage at 74.
  expect_layout<W>({
      {"shooter", [](W& w) { w.shooter = 0; }, 8},
      {"target unit", [](W& w) { w.target_unit = 0; }, 8},
      {"target building", [](W& w) { w.target_building = 0; }, 8},
      {"source x", [](W& w) { w.source_x = kLowBit; }, 8},
      {"source y", [](W& w) { w.source_y = kLowBit; }, 8},
      {"target x", [](W& w) { w.target_x = kLowBit; }, 8},
      {"target y", [](W& w) { w.target_y = kLowBit; }, 8},
      {"head", [](W& w) { w.head = kLowBit; }, 8},
      {"tail", [](W& w) { w.tail = kLowBit; }, 8},
      {"firing", [](W& w) { w.firing = !w.firing; }, 1},
      {"released", [](W& w) { w.released = true; }, 1},
      {"damage", [](W& w) { w.damage = 1; }, 8},
      {"verses", [](W& w) { w.verses = {100}; }, 8},
      {"parasite hitter", [](W& w) { w.parasite_hitter = true; }, 1},
  });
  EXPECT_EQ(to_bytes(W{}).size(), 91u);
}

TEST(RecordLayout, ARadiationSite) {
  using R = qv7engine::RadSite;
  expect_layout<R>({
      {"cell x", [](R& r) { r.cell_x = 1; }, 8},
      {"cell y", [](R& r) { r.cell_y = 1; }, 8},
      {"radius", [](R& r) { r.radius = 1; }, 8},
      {"radius leptons", [](R& r) { r.radius_leptons = 1; }, 8},
      {"level", [](R& r) { r.level = 1; }, 8},
      {"decay steps", [](R& r) { r.decay_steps = 1; }, 8},
      {"duration frames", [](R& r) { r.duration_frames = 1; }, 8},
      {"frames left", [](R& r) { r.frames_left = 1; }, 8},
      {"last decay frame", [](R& r) { r.last_decay_frame = 1; }, 8},
      {"decay interval", [](R& r) { r.decay_interval = 1; }, 8},
      {"active", [](R& r) { r.active = !r.active; }, 1},
  });
  // Ten words and the active flag: 80 + 1 = 81.
  EXPECT_EQ(to_bytes(R{}).size(), 81u);
}

TEST(RecordLayout, AHouse) {
  using H = qv7engine::HouseRec;
  // The country is a string, so its row covers the count of an empty one. Setting a name changes
  // that count first, at offset 16, before the characters that follow it.
  expect_layout<H>({
      {"side", [](H& h) { h.side = 1; }, 8},
      {"color", [](H& h) { h.color = 1; }, 8},
      {"country", [](H& h) { h.country = "Russians"; }, 8},
      {"team", [](H& h) { h.team = 0; }, 8},
      {"combatant", [](H& h) { h.combatant = false; }, 1},
      {"human", [](H& h) { h.human = true; }, 1},
  });
  EXPECT_EQ(to_bytes(H{}).size(), 34u);
}

// The first queue is listed field by field and the other five as whole blocks, which is enough to
// show where each block begins and how long it is.
TEST(RecordLayout, AHouseEconomyHoldsSixQueuesThenSixWaitingListsThenTheHoldByte) {
  using E = qv7engine::HouseEcon;
  // A named vector rather than an inline list, because the loops below append the repeated rows.
  std::vector<Member<E>> members = {
      {"active", [](E& e) { e.active = true; }, 1},
      {"wallet", [](E& e) { e.wallet = kLowBit; }, 8},
      {"wallet copy", [](E& e) { e.queues.q[0].credits = kLowBit; }, 8},
      {"type", [](E& e) { e.queues.q[0].item = 0; }, 8},
      {"step", [](E& e) { e.queues.q[0].step = 1; }, 8},
      {"frames per step", [](E& e) { e.queues.q[0].frames_per_step = 2; }, 8},
      {"frame accumulator", [](E& e) { e.queues.q[0].accum = kLowBit; }, 8},
      {"total frames", [](E& e) { e.queues.q[0].total_frames = 2; }, 8},
      {"paid", [](E& e) { e.queues.q[0].paid = kLowBit; }, 8},
      {"ready", [](E& e) { e.queues.q[0].ready = true; }, 1},
      {"price", [](E& e) { e.queues.q[0].price = 1; }, 8},
  };
  // Starts at 1 since queue 0 is spelled out above. One queue is eight words and the ready byte,
  // 65 bytes, so queue k begins at 9 + 65k: queue 1 at 74, queue 5 at 334. The index is captured
  // by value because the functions run after the loop has ended.
  for (std::size_t k = 1; k < 6; ++k)
    members.push_back({"queue", [k](E& e) { e.queues.q[k].credits = kLowBit; }, 65});
  // The queues end at 9 + 6 * 65 = 399, so waiting list k has its count at 399 + 8k. All six
  // counts come in a row when the lists are empty; elements in one list push the later ones back.
  for (std::size_t k = 0; k < 6; ++k)
    members.push_back({"waiting", [k](E& e) { e.waiting[k] = {3}; }, 8});
  members.push_back({"held", [](E& e) { e.held = 0x24; }, 1});
  expect_layout<E>(members);
  // 1 + 8 for the active flag and wallet, 390 for the queues, 48 for the waiting counts and 1 for
  // the held byte.
  EXPECT_EQ(to_bytes(E{}).size(), 448u);
}

TEST(RecordLayout, AHouseSuperweapon) {
  using S = qv7engine::HouseSuperweapon;
  // The verses are eleven words with no count ahead of them: changing the first entry moves the
  // first byte of the member itself. With a count in front, the difference would appear eight
  // bytes later.
  expect_layout<S>({
      {"granted", [](S& s) { s.granted = 1; }, 1},
      {"type", [](S& s) { s.type = qv7engine::SuperweaponType::Nuke; }, 8},
      {"recharge", [](S& s) { s.recharge = kLowBit; }, 8},
      {"charge", [](S& s) { s.charge = kLowBit; }, 8},
      {"ready", [](S& s) { s.ready = true; }, 1},
      {"damage", [](S& s) { s.damage = 1; }, 8},
      {"cell spread", [](S& s) { s.cell_spread = kLowBit; }, 8},
      {"percent at max", [](S& s) { s.percent_at_max = std::nextafter(1.0, 2.0); }, 8},
      {"verses", [](S& s) { s.verses[0] = 1; }, 88},
      {"needs power", [](S& s) { s.needs_power = true; }, 1},
  });
  // Six words, the 88 bytes of verses and three single bytes: 48 + 88 + 3 = 139.
  EXPECT_EQ(to_bytes(S{}).size(), 139u);
}

// These three records have no literal size here; the last check in expect_layout still holds them
// to the sum of their rows, which is 32, 72 and 40 bytes.
TEST(RecordLayout, TechIncomeOreMineAndCrate) {
  using T = qv7engine::TechIncome;
  expect_layout<T>({
      {"building", [](T& t) { t.building = 0; }, 8},
      {"amount", [](T& t) { t.amount = 1; }, 8},
      {"interval frames", [](T& t) { t.interval_frames = 1; }, 8},
      {"elapsed frames", [](T& t) { t.elapsed_frames = 1; }, 8},
  });
  using M = qv7engine::OreMine;
  expect_layout<M>({
      {"cell x", [](M& m) { m.cell_x = 1; }, 8},
      {"cell y", [](M& m) { m.cell_y = 1; }, 8},
      {"pulses per spawn", [](M& m) { m.pulses_per_spawn = 2; }, 8},
      {"pulse frames", [](M& m) { m.pulse_frames = 2; }, 8},
      {"activate chance", [](M& m) { m.activate_chance = kLowBit; }, 8},
      {"pulses", [](M& m) { m.pulses = 1; }, 8},
      {"active period", [](M& m) { m.active_period = 1; }, 8},
      {"countdown", [](M& m) { m.countdown = 1; }, 8},
      {"spawned", [](M& m) { m.spawned = 1; }, 8},
  });
  using C = qv7engine::Crate;
  // A crate's cell and powerup are changed to 0, so the rows rely on defaults other than 0; if one
  // became 0, its row would report 40, the record's length.
  expect_layout<C>({
      {"cell x", [](C& c) { c.cell_x = 0; }, 8},
      {"cell y", [](C& c) { c.cell_y = 0; }, 8},
      {"powerup", [](C& c) { c.powerup = 0; }, 8},
      {"placed frame", [](C& c) { c.placed_frame = 1; }, 8},
      {"lifetime frames", [](C& c) { c.lifetime_frames = 1; }, 8},
  });
}

}  // namespace record_layout_test
