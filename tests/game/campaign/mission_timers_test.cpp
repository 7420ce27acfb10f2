// The countdown lines: their clock texts, a superweapon's seconds and label, and the flash
// colour of a ready weapon.
#include "game/campaign/mission_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/rules_text.h"

namespace mission_timers_test {

using qv7engine::SuperweaponType;
using qv7engine::testing::RulesText;

// The texts start with two spaces. Minutes and seconds have two digits, while hours are not
// padded: 36059 seconds are 10 hours, 0 minutes and 59 seconds. Negative times show as zero.
TEST(CountdownText, HoursAppearFrom3600Seconds) {
  EXPECT_EQ(qv7engine::countdown_text(3600), "  1:00:00");
  EXPECT_EQ(qv7engine::countdown_text(3599), "  59:59");
  EXPECT_EQ(qv7engine::countdown_text(54000 / 15), "  1:00:00");  // a mission timer of 54000 frames
  EXPECT_EQ(qv7engine::countdown_text(0), "  00:00");
  EXPECT_EQ(qv7engine::countdown_text(-5), "  00:00");
  EXPECT_EQ(qv7engine::countdown_text(61), "  01:01");
  EXPECT_EQ(qv7engine::countdown_text(36000 + 59), "  10:00:59");
}

TEST(SwTimerSeconds, ReadyShowsZeroAndAnUnchargedWeaponNoLine) {
  qv7engine::HouseSuperweapon s;
  // The seconds are the recharge minus the charge, rounded down: 360 - 0.5 = 359.5 gives 359, and
  // 0.1 left gives 0. A charge of 400 is past the end and must not turn negative, since -1 means
  // no line.
  s.recharge = 360;
  s.charge = 0;
  EXPECT_EQ(qv7engine::sw_timer_seconds(s), -1);
  s.charge = 0.5;
  EXPECT_EQ(qv7engine::sw_timer_seconds(s), 359);
  s.charge = 359.9;
  EXPECT_EQ(qv7engine::sw_timer_seconds(s), 0);
  s.charge = 400;
  EXPECT_EQ(qv7engine::sw_timer_seconds(s), 0);
  s.charge = 0;
  // Ready is tested before the empty charge, which would otherwise give -1 and hide the line.
  s.ready = true;
  EXPECT_EQ(qv7engine::sw_timer_seconds(s), 0);
}

// Builds a type table with nothing but names. Their order is kept, because the label search stops
// at the first building with the wanted weapon.
std::vector<qv7engine::BuildingTypeDef> mission_timers_types(const std::vector<std::string>& names) {
  std::vector<qv7engine::BuildingTypeDef> out;
  for (const std::string& n : names) {
    qv7engine::BuildingTypeDef t;
    t.name = n;
    out.push_back(t);
  }
  return out;
}

TEST(SwTimerLabel, TheFirstBuildingOfTheTypeDecides) {
  // Both silos lead to a MultiMissile section, written in different case, and both count as Nuke.
  // Only NukeSpecial turns the timer on, so the result tells which silo was used.
  const RulesText t(
      "[SILO]\nSuperWeapon=NukeSpecial\n[SILO2]\nSuperWeapon=QuietNuke\n"
      "[NukeSpecial]\nType=MultiMissile\nShowTimer=yes\nUIName=No:SuchLabel ; comment\n"
      "[QuietNuke]\nType=multimissile\n"
      "[CURTAIN]\nSuperWeapon=CurtainSpecial\n[CurtainSpecial]\nType=IronCurtain\nShowTimer=yes\n"
      "[DROP]\nSuperWeapon=DropSpecial\n[DropSpecial]\nType=ParaDrop\nShowTimer=no\nUIName=X\n");
  const auto types = mission_timers_types({"POWR", "SILO", "SILO2", "CURTAIN", "DROP"});
  // The string table lacks the label: the label itself.
  EXPECT_EQ(qv7engine::sw_timer_label(t.rules, types, SuperweaponType::Nuke, "/nowhere"), "No:SuchLabel");
  // Without UIName: the section's name.
  EXPECT_EQ(qv7engine::sw_timer_label(t.rules, types, SuperweaponType::IronCurtain, "/nowhere"), "CurtainSpecial");
  // Without ShowTimer: no line.
  EXPECT_EQ(qv7engine::sw_timer_label(t.rules, types, SuperweaponType::ParaDrop, "/nowhere"), "");
  // No building in the table leads to this weapon, which also gives an empty label.
  EXPECT_EQ(qv7engine::sw_timer_label(t.rules, types, SuperweaponType::ChronoSphere, "/nowhere"), "");
  // The quiet silo first in the table: its section decides, and it shows no timer.
  const auto quiet_first = mission_timers_types({"SILO2", "SILO"});
  EXPECT_EQ(qv7engine::sw_timer_label(t.rules, quiet_first, SuperweaponType::Nuke, "/nowhere"), "");
}

TEST(TimerFlashHsv, TheFirstColourEntryWithDefaultsForMissingValues) {
  struct Case {
    const char* ini;
    qv7engine::Hsv want;
  };
  // File order decides, so Red is ignored. A missing value becomes 255, but an unreadable first
  // value drops the whole entry for the default 25,255,255. In the fourth case the semicolon
  // starts a comment, which leaves only the 7.
  const Case cases[] = {
      {"[Colors]\nGold=38,230,250\nRed=0,230,220\n", {38, 230, 250}},
      {"[Colors]\nGold=38, 200\n", {38, 200, 255}},
      {"[Colors]\nGold=x,1,2\n", {25, 255, 255}},
      {"[Colors]\nGold=7;,1,2\n", {7, 255, 255}},
      {"[General]\nA=1\n", {25, 255, 255}},
  };
  for (const Case& c : cases) {
    const RulesText t(c.ini);
    EXPECT_EQ(qv7engine::timer_flash_hsv(t.ini), c.want) << c.ini;
  }
}

}  // namespace mission_timers_test
