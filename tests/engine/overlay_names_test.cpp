/*
 * Parses a small ini text and checks the overlay list built from it, where a name's place follows
 * the lines of the file and not the numbers in the keys.
 */
#include "engine/world/overlay_names.h"

#include <gtest/gtest.h>

#include "assets/ini.h"

namespace {

TEST(OverlayNamesInOrder, FileOrderUpperCasedWithEmptyValuesLeftOut) {
  // Entry 2 holds nothing but a comment, so BRIDGE1 comes third.
  const qv7assets::Ini ini = qv7assets::Ini::parse(
      "[OverlayTypes]\n"
      "0=gawall\n"
      "1= Tib01 ; ore\n"
      "2=;\n"
      "3=bridge1\n"
      "0=GAWALL\n");  // a repeated key is one more overlay, in its place
  const std::vector<std::string> names = qv7engine::overlay_names_in_order(ini.section("OverlayTypes"));
  EXPECT_EQ(names, (std::vector<std::string>{"GAWALL", "TIB01", "BRIDGE1", "GAWALL"}));
  EXPECT_TRUE(qv7engine::overlay_names_in_order(ini.section("None")).empty());
}

}  // namespace
