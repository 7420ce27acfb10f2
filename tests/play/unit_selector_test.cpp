// The H:TYPE[:n] selector with which scripts name units and buildings.
#include <gtest/gtest.h>

#include <string>

#include "play/unit_selector.h"

namespace unit_selector_test {

struct SelectorCase {
  const char* text;
  bool ok;
  int house;
  const char* type;
  int index;
};

TEST(PlayUnitSelector, SplitsHouseTypeAndIndex) {
  const SelectorCase cases[] = {
      {"0:AMCV", true, 0, "AMCV", 0},
      {"1:GAPOWR:2", true, 1, "GAPOWR", 2},
      {"-1:E1:-1", true, -1, "E1", -1},
      {"+2:HTNK", true, 2, "HTNK", 0},
      {"x:AMCV", false, 7, "", 9},
      {":AMCV", false, 7, "", 9},
      {"0:", false, 7, "", 9},
      {"0::1", false, 7, "", 9},
      {"0:AMCV:", false, 7, "AMCV", 9},
      {"0:AMCV:x", false, 7, "AMCV", 9},
      {"0:AMCV:1:2", false, 7, "AMCV", 9},
      {"AMCV", false, 7, "", 9},
      {"", false, 7, "", 9},
  };
  for (const SelectorCase& c : cases) {
    // The preset values show what a failure touches: house and index keep 7 and 9, but type may
    // already be written, as 0:AMCV:x leaves AMCV in it. A caller must not rely on type after
    // false. Without a third part the index is 0. Negative numbers are accepted, so range checks
    // are left to the caller.
    int house = 7, index = 9;
    std::string type;
    EXPECT_EQ(qv7engine::play::parse_unit_selector(c.text, house, type, index), c.ok) << c.text;
    EXPECT_EQ(house, c.house) << c.text;
    EXPECT_EQ(type, c.type) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
  }
}

}  // namespace unit_selector_test
