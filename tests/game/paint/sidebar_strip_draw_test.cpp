// The sidebar's cameo strip, power bar and superweapon cameos on a software canvas: plain,
// clocked, dimmed and flashing cameos, the bar's segments and blink, and the charge clocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/superweapon.h"
#include "game/paint/sidebar_parts.h"
#include "tests/game/paint/sidebar_fixture.h"

namespace qv7gametest {
namespace sidebar_strip_draw_test {

using qv7engine::SuperweaponType;

// Slot corners on the 400 by 360 canvas.
constexpr int kSlotX[] = {254, 317, 254, 317};
// One corner per slot, paired with kSlotX by index: two columns 63 pixels apart and two rows 50
// apart, so slot 3 starts at (317, 278).
constexpr int kSlotY[] = {228, 228, 278, 278};

Rgb building_cameo(int type) { return cameo_rgb(kBuildingCameo + type); }
// Integer division cuts the fraction off, so a channel of 200 becomes 25600 / 255 = 100.
Rgb dimmed(Rgb c) {
  auto m = [](int v) { return std::uint8_t(v * 128 / 255); };
  return {m(c.r), m(c.g), m(c.b)};
}
Rgb clock(int frame) { return sidebar_rgb(kClock + frame); }

class SidebarStripDraw : public SidebarCanvas {
 protected:
  // Samples the middle of a 60 by 48 cameo: slot 0 is read at (284, 252). One pixel stands for the
  // whole slot, so a test that cares about the edges has to read the corners itself.
  Rgb slot(int i) const { return at(kSlotX[i] + 30, kSlotY[i] + 24); }
  void expect_slot(int i, Rgb want, const std::string& what) const {
    EXPECT_TRUE(near(slot(i), want)) << what << " slot " << i << ": " << int(slot(i).r) << ","
                                     << int(slot(i).g) << "," << int(slot(i).b);
  }
};

// Type 2 needs a plant of type 1. The same three items are drawn before and after that plant is
// added, so the change in slot 2 comes from the prerequisite alone.
TEST_F(SidebarStripDraw, AvailableItemsPlainAndTheOthersDimmed) {
  add(0, 0);  // house 0's construction yard
  draw({0, 1, 2});
  expect_slot(0, building_cameo(0), "yard");
  expect_slot(1, building_cameo(1), "plant");
  expect_slot(2, dimmed(building_cameo(2)), "tech without a plant");
  // The whole slot is dimmed: corner to corner.
  EXPECT_TRUE(near(at(254, 278), dimmed(building_cameo(2))));
  // The last pixel of slot 2: 254 + 59 and 278 + 47.
  EXPECT_TRUE(near(at(313, 325), dimmed(building_cameo(2))));
  add(1, 0, 3, 3);
  draw({0, 1, 2});
  expect_slot(2, building_cameo(2), "tech with a plant");
}

// Two yards stand in the world and neither counts for house 0: one belongs to house 1, the other
// has not finished building up.
TEST_F(SidebarStripDraw, WithoutAConstructionYardEveryBuildingIsDimmed) {
  add(0, 1);  // another house's yard
  add(0, 0);
  world_.buildings_.back().state = qv7engine::kBuildingUp;  // still building up
  draw({0, 1});
  expect_slot(0, dimmed(building_cameo(0)), "yard");
  expect_slot(1, dimmed(building_cameo(1)), "plant");
}

// The fallback keeps 127 parts of 255 where the darken piece keeps 128, hence a separate helper: a
// channel of 200 gives 99 here and 100 in dimmed().
TEST_F(SidebarStripDraw, WithoutDarkenASlotIsHalfBlack) {
  add(0, 0);
  assets_.has_darken = false;
  draw({2});
  const Rgb c = building_cameo(2);
  auto h = [](int v) { return std::uint8_t(v * 127 / 255); };
  expect_slot(0, Rgb{h(c.r), h(c.g), h(c.b)}, "no darken");
}

// The clock frame is the step plus one, held to the last frame of the art: step 26 shows 27, step
// 54 of 55 frames stays at 54, and step 26 with 10 frames shows 9. A finished item drops the
// clock.
TEST_F(SidebarStripDraw, TheItemInProductionShowsItsClock) {
  add(0, 0);
  const struct {
    int step, frames;
    bool ready;
    int frame;  // -1: plain
  } cases[] = {{26, 55, false, 27}, {0, 55, false, 1}, {54, 55, false, 54},
               {26, 10, false, 9},  {26, 55, true, -1}};
  for (const auto& c : cases) {
    assets_.sb_clock = piece(60, 48, kClock, c.frames);
    // The clock art differs from case to case, so textures made for the previous one must not be
    // reused.
    cache_.clear();
    queue_.item = 1;
    queue_.step = c.step;
    queue_.ready = c.ready;
    draw({0, 1, 2});
    const std::string what = "step " + std::to_string(c.step);
    expect_slot(1, c.frame < 0 ? building_cameo(1) : half_over(clock(c.frame), building_cameo(1)),
                what);
    // A busy queue starts nothing else.
    expect_slot(0, dimmed(building_cameo(0)), what);
    expect_slot(2, dimmed(building_cameo(2)), what);
  }
}

// House 1 owns a yard and a plant, house 0 a yard alone. Drawing the same world for both shows
// that the local house selects whose buildings are looked at.
TEST_F(SidebarStripDraw, PrerequisitesAreTheLocalHouses) {
  qv7engine::g_local_house = 1;
  add(0, 1);
  add(1, 1, 3, 3);
  add(0, 0, 5, 5);
  draw({0, 2});
  expect_slot(0, building_cameo(0), "yard of house 1");
  expect_slot(1, building_cameo(2), "tech over house 1's plant");
  qv7engine::g_local_house = 0;
  draw({0, 2});
  expect_slot(1, dimmed(building_cameo(2)), "house 0 has no plant");
}

// A skipped item still uses up its slot: item 1 stays in slot 1 and does not move up into the
// place of item 9.
TEST_F(SidebarStripDraw, ItemsOutsideTheTablesAreSkipped) {
  add(0, 0);
  draw({9, 1, -1});
  expect_slot(0, sidebar_rgb(kSide2), "item 9");
  expect_slot(1, building_cameo(1), "item 1");
  expect_slot(2, sidebar_rgb(kSide2), "empty slot");
}

// The lit ticks are in the upper part of a 16-tick round: 9 and 15 flash, 8 and 16 do not. The
// entry of 50 ends the flashing: 41 and 57 are both 9 ticks into a round, but 57 is past it.
TEST_F(SidebarStripDraw, FlashingCameoEverySixteenTicks) {
  add(0, 0);
  qv7engine::g_cameo_flash["POWR"] = 50;
  const struct {
    int tick;
    bool flash;
  } cases[] = {{9, true}, {8, false}, {15, true}, {16, false}, {25, true}, {41, true},
               {57, false}};
  for (const auto& c : cases) {
    qv7engine::g_pres_tick = c.tick;
    draw({0, 1});
    const Rgb plain = building_cameo(1);
    // A flash lays the darken piece half transparent over the cameo. Slot 0 has no entry in the
    // flash table and must stay plain at the same tick.
    expect_slot(1, c.flash ? half_over(cameo_rgb(kDarken), plain) : plain,
                "tick " + std::to_string(c.tick));
    expect_slot(0, building_cameo(0), "tick " + std::to_string(c.tick));
  }
}

// The roster's types, cameos and has_cameo lists run in parallel, so the loop pushes one entry to
// all three per unit. Items on a unit tab are indices into them.
TEST_F(SidebarStripDraw, UnitTabsReadTheRoster) {
  qv7engine::UnitRoster roster;
  for (const char* id : {"E1", "E2", "E3"}) {
    qv7engine::UnitTypeDef t;
    t.name = id;
    t.tech_level = 1;
    roster.types.push_back(t);
    // The size is read before the push, so the units get the cameo colours kUnitCameo + 0, + 1 and
    // + 2.
    roster.cameos.push_back(piece(60, 48, kUnitCameo + int(roster.cameos.size())));
    roster.has_cameo.push_back(1);
  }
  roster.types[1].prerequisites = {"TECH"};
  roster.has_cameo[2] = 0;
  roster_ = &roster;
  factory_ = true;
  add(0, 0);
  // Item 7 lies beyond the three roster entries and leaves its slot empty, as does E3, whose cameo
  // flag was cleared.
  draw({0, 1, 2, 7}, 2);
  expect_slot(0, cameo_rgb(kUnitCameo), "E1");
  expect_slot(1, dimmed(cameo_rgb(kUnitCameo + 1)), "E2 without TECH");
  expect_slot(2, sidebar_rgb(kSide2), "E3 without a cameo");
  expect_slot(3, sidebar_rgb(kSide2), "item 7");
  factory_ = false;
  draw({0}, 3);
  expect_slot(0, dimmed(cameo_rgb(kUnitCameo)), "no factory");
  // Without a roster the unit tabs list buildings.
  roster_ = nullptr;
  draw({1}, 2);
  expect_slot(0, building_cameo(1), "building list");
}

// The lit part is segs * total / (total + 400) rounded up, where total is output plus drain: 34 *
// 600 / 1000 = 20.4 lights 21, and 34 * 150 / 550 = 9.3 lights 10. The drain's share sits at the
// bottom: 21 * 100 / 600 = 3.5 takes 4 segments. When drain exceeds output, the whole lit part
// takes frame 3 or 4 with the blink.
TEST(SidebarPowerFrames, SegmentsForTheTotals) {
  const struct {
    int segs, out, drain;
    double time;
    std::vector<std::pair<int, int>> runs;  // (frame, count) from the bottom
  } cases[] = {
      {151, 0, 0, 0, {{1, 1}, {0, 150}}},         // total 0: one lit segment
      {34, 400, 0, 0, {{2, 4}, {1, 13}, {0, 17}}},  // total 400: half the bar
      {34, 500, 100, 0, {{3, 4}, {2, 4}, {1, 13}, {0, 13}}},
      {34, 50, 100, 0.3, {{3, 10}, {0, 24}}},     // short of power, blink off
      {34, 50, 100, 0.1, {{4, 10}, {0, 24}}},     // blink on
      {34, 50, 100, 0.45, {{4, 10}, {0, 24}}},
      {0, 0, 0, 0, {{1, 1}}},                     // never fewer than one segment
      {3, 100000, 100000, 0, {{3, 3}}},
  };
  for (const auto& c : cases) {
    std::vector<int> want;
    // Expands the runs to one frame per segment, bottom first; the counts of a case have to add up
    // to its segs, except with 0 segs, where one is still expected.
    for (const auto& [frame, n] : c.runs) want.insert(want.end(), std::size_t(n), frame);
    EXPECT_EQ(qv7engine::power_bar_frames(c.segs, c.out, c.drain, c.time), want)
        << c.segs << " " << c.out << " " << c.drain << " " << c.time;
  }
}

class SidebarPowerDraw : public SidebarCanvas {};

TEST_F(SidebarPowerDraw, LowPowerBlinksAndABlackoutCutsTheOutput) {
  add(1, 0);
  add(3, 0, 3, 3);  // 50 out, 100 drain: 10 lit segments of 34
  const int x = 238;
  // The top row of the lowest segment. A bar of 102 pixels holds 34 segments of 3, so segment n
  // from the bottom starts 3 * (n - 1) higher, and the + 1 in the checks reads its middle row.
  const int bottom = 227 + 102 - 3;
  draw({}, 0, 0, 0.3);
  EXPECT_EQ(at(x, bottom + 1), sidebar_rgb(kPower + 3));
  EXPECT_EQ(at(x, bottom - 27 + 1), sidebar_rgb(kPower + 3));  // the tenth segment
  EXPECT_EQ(at(x, bottom - 30 + 1), sidebar_rgb(kPower));
  draw({}, 0, 0, 0.1);
  EXPECT_EQ(at(x, bottom + 1), sidebar_rgb(kPower + 4));
  // Another house's buildings count for nothing.
  qv7engine::g_local_house = 1;
  draw({}, 0, 0, 0.1);
  // With a total of 0 one segment remains lit, in frame 1; the next check reads the middle of the
  // second segment, which is dark.
  EXPECT_EQ(at(x, bottom + 1), sidebar_rgb(kPower + 1));
  EXPECT_EQ(at(x, bottom - 2), sidebar_rgb(kPower));
  // House 0 in blackout: out 0, drain 100, total 100: 7 segments all drained.
  qv7engine::g_local_house = 0;
  // The list is indexed by house. The blackout takes away the output but leaves the drain, so 34 *
  // 100 / 500 = 6.8 lights 7 segments: the seventh starts 18 pixels up, the eighth 21.
  world_.blackout_frames_.assign(3, 0);
  world_.blackout_frames_[0] = 20;
  draw({}, 0, 0, 0.3);
  EXPECT_EQ(at(x, bottom - 18 + 1), sidebar_rgb(kPower + 3));
  EXPECT_EQ(at(x, bottom - 21 + 1), sidebar_rgb(kPower));
}

// The charge is spread over frames - 1 and rounded: 50 of 100 gives 0.5 * 54 = 27, and 1 of 100
// gives 0.54, so frame 1. Charges outside the range are held to the first or last frame, a total
// of 0 or less gives frame 0, and art without frames gives -1.
TEST(SidebarSwClock, FrameOfTheCharge) {
  const struct {
    double elapsed, total;
    int frames, frame;
  } cases[] = {{50, 100, 55, 27}, {0, 100, 55, 0}, {100, 100, 55, 54}, {300, 100, 55, 54},
               {-5, 100, 55, 0},  {5, 0, 55, 0},   {5, -1, 55, 0},    {100, 100, 10, 9},
               {1, 100, 55, 1},   {50, 100, 0, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(qv7engine::sw_clock_frame(c.elapsed, c.total, c.frames), c.frame)
        << c.elapsed << "/" << c.total << " of " << c.frames;
}

class SidebarSuperweaponDraw : public SidebarCanvas {
 protected:
  // Grants the weapon to house 0 with a full charge of 100, then overwrites the record, so a test
  // can set any charge without running the world.
  void grant(SuperweaponType t, double charged, bool ready = false) {
    world_.grant_superweapon(0, t, 100, 0, 0, 1.0, {});
    qv7engine::HouseSuperweapon* r = world_.sw_rec(0, t);
    ASSERT_NE(r, nullptr);
    r->charge = charged;
    r->ready = ready;
  }
};

// The cameos fill a row before starting the next, in the order Nuke, LightningStorm, IronCurtain.
// A full charge that is not marked ready still shows the last clock frame, 54.
TEST_F(SidebarSuperweaponDraw, CameosAndChargeClocksOverTheRadar) {
  grant(SuperweaponType::Nuke, 50);
  grant(SuperweaponType::LightningStorm, 0);
  grant(SuperweaponType::IronCurtain, 100);
  draw();
  // Two columns from (254, 50), 60 by 48 apiece.
  EXPECT_TRUE(near(at(260, 60), half_over(clock(27), cameo_rgb(kSwCameo))));
  EXPECT_TRUE(near(at(320, 60), half_over(clock(0), cameo_rgb(kNukeCameo))));
  EXPECT_TRUE(near(at(260, 110), half_over(clock(54), cameo_rgb(kNukeCameo))));
  // One pixel left of the first column the radar is untouched.
  EXPECT_EQ(at(253, 60), sidebar_rgb(kRadar));
  // Without the nuke cameo the others are dark boxes.
  assets_.has_nuke_cameo = false;
  draw();
  const Rgb radar = sidebar_rgb(kRadar);
  // Black with alpha 140 leaves 255 - 140 = 115 parts of what lies below.
  auto dark = [](int v) { return std::uint8_t(v * 115 / 255); };
  const Rgb boxed{dark(radar.r), dark(radar.g), dark(radar.b)};  // (0, 0, 0, 140) over the radar
  EXPECT_TRUE(near(at(320, 60), half_over(clock(0), boxed)));
  EXPECT_TRUE(near(at(260, 60), half_over(clock(27), cameo_rgb(kSwCameo))));
}

TEST_F(SidebarSuperweaponDraw, AChargedOneShowsTheReadyText) {
  grant(SuperweaponType::Nuke, 100, true);
  draw();
  // No text: the cameo alone.
  EXPECT_EQ(canvas_.count({254, 50, 60, 48}, cameo_rgb(kSwCameo)), 60 * 48);
  qv7engine::g_txt_ready = "Ready";
  draw();
  const int plain = canvas_.count({254, 50, 60, 48}, cameo_rgb(kSwCameo));
  EXPECT_LT(plain, 60 * 48);
  // The text sits on the cameo's top lines, centred 30 pixels in; the lower half stays plain.
  EXPECT_EQ(canvas_.count({254, 74, 60, 24}, cameo_rgb(kSwCameo)), 60 * 24);
  // Starts from an inverted range and widens it over the pixels that differ from the cameo, giving
  // the text's horizontal extent.
  int left = 400, right = -1;
  for (int y = 50; y < 74; ++y)
    for (int x = 254; x < 314; ++x)
      if (!(at(x, y) == cameo_rgb(kSwCameo))) left = std::min(left, x), right = std::max(right, x);
  // 284 is 254 + 30; one pixel of slack covers the halving of an odd width.
  EXPECT_LE(std::abs((left + right) / 2 - 284), 1) << left << ".." << right;
}

}  // namespace sidebar_strip_draw_test
}  // namespace qv7gametest
