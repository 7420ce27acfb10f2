#include "engine/scenario/ini_list_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ini_list_values_test {

using qv7engine::ini_list_values;
using Strings = std::vector<std::string>;

TEST(IniListValues, ValuesInFileOrderTrimmedAndCutAtTheComment) {
  const qv7assets::Ini ini = qv7assets::Ini::parse(
      "[infantrytypes]\n1=E1\n2=  E2 ; the second\n3=;only a note\n4=E3\t\n1=E1\n"
      "[Other]\n1=X\n[InfantryTypes]\n9=E4\n");
  // Every entry counts, a repeated key too, and a later header of the same name continues it.
  EXPECT_EQ(ini_list_values(ini, "InfantryTypes"), (Strings{"E1", "E2", "E3", "E1", "E4"}));
  EXPECT_EQ(ini_list_values(ini, "OTHER"), Strings{"X"});
  EXPECT_TRUE(ini_list_values(ini, "VehicleTypes").empty());
  EXPECT_TRUE(ini_list_values(qv7assets::Ini::parse(""), "InfantryTypes").empty());
}

// Only characters up to and including the space are trimmed: a DEL stays part of the name.
TEST(IniListValues, DelIsNotTrimmed) {
  const qv7assets::Ini ini = qv7assets::Ini::parse("[Countries]\n1=Ostland\x7f\n");
  EXPECT_EQ(ini_list_values(ini, "Countries"), Strings{"Ostland\x7f"});
}

}  // namespace ini_list_values_test
