/*
 * Checks how a texture key gets a style prefix: keys starting with "sb:" or "sw:gclk" take S1 or
 * S2 according to the archive name in g_sidebar_mix, and other keys pass through unchanged. That
 * pointer is global, so the fixture restores the first style after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/sidebar_mix.h"

namespace side_tex_key_test {

using namespace qv7engine;

class SideTexKey : public ::testing::Test {
 protected:
  ~SideTexKey() override { g_sidebar_mix = kSidebarMix1; }
};

TEST_F(SideTexKey, SidebarKeysTakeThePrefixOfTheChromeInUse) {
  struct Case {
    const char* key;
    const char* style1;
    const char* style2;
  };
  const Case cases[] = {
      {"sb:x", "S1sb:x", "S2sb:x"},
      {"sb:", "S1sb:", "S2sb:"},
      {"sw:gclk", "S1sw:gclk", "S2sw:gclk"},
      {"sw:gclk2", "S1sw:gclk2", "S2sw:gclk2"},
      // Exact, case-sensitive prefixes only; shorter keys never match.
      {"sw:gcl", "sw:gcl", "sw:gcl"},
      {"SB:x", "SB:x", "SB:x"},
      {"tb:x", "tb:x", "tb:x"},
      {"sb", "sb", "sb"},
      {"xsb:x", "xsb:x", "xsb:x"},
      {"sw:x", "sw:x", "sw:x"},
      {"", "", ""},
  };
  // Both styles run for each key, so an unmatched key must come out the same twice.
  for (const Case& c : cases) {
    g_sidebar_mix = kSidebarMix1;
    EXPECT_EQ(side_tex_key(c.key), c.style1) << c.key;
    g_sidebar_mix = kSidebarMix2;
    EXPECT_EQ(side_tex_key(c.key), c.style2) << c.key;
  }
}

TEST_F(SideTexKey, OnlyTheSecondArchiveNameGivesS2) {
  // Compared by text, not by pointer; anything else, even no name at all, is the first style.
  const std::string copy = "sidec02.mix";
  // The pointer borrows the string's buffer, so copy has to outlive its use here.
  g_sidebar_mix = copy.c_str();
  EXPECT_EQ(side_tex_key("sb:x"), "S2sb:x");
  for (const char* other : {"SIDEC02.MIX", "sidec02.mix ", "sidec03.mix", ""}) {
    g_sidebar_mix = other;
    EXPECT_EQ(side_tex_key("sb:x"), "S1sb:x") << other;
  }
  // A null name must be caught before any text comparison.
  g_sidebar_mix = nullptr;
  EXPECT_EQ(side_tex_key("sb:x"), "S1sb:x");
}

}  // namespace side_tex_key_test
