/*
 * Checks which strings pass as bare entry names, and that a set-up record loses the names that
 * fail.
 */
#include "game/skirmish/skirmish_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qv7engine::is_bare_entry_name;

struct NameCase {
  std::string name;
  bool bare;
};

TEST(SkirmishNames, OnlyBareEntryNamesPass) {
  // Up to 255 characters pass, and so does the empty name. Separators, colons, control characters,
  // a lone dot and two dots in a row fail. The explicit length of 3 keeps the NUL byte inside its
  // name, which would otherwise end at "a" and pass.
  const NameCase cases[] = {
      {"", true},
      {"mapsmd03", true},
      {"arena.map", true},
      {"two words.mpr", true},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {".", false},
      {"..", false},
      {"a..b", false},
      {"../a.map", false},
      {"a/b.map", false},
      {"/a.map", false},
      {"a\\b.map", false},
      {"C:a.map", false},
      {"c:\\a.map", false},
      {"a.map:stream", false},
      {std::string("a\0b", 3), false},
      {"a\tb", false},
      {"a\x7f", false},
      {"a\x1f", false},
  };
  for (const NameCase& c : cases) EXPECT_EQ(is_bare_entry_name(c.name), c.bare) << c.name;
}

// The result is true when nothing had to be cleared. Clearing map_file also clears use_map_file,
// so the flag does not ask for a file without a name.
TEST(SkirmishNames, ClearingKeepsGoodNamesAndDropsTheMapFlag) {
  qv7engine::SkirmishConfig c;
  c.map_file = "a.map";
  c.use_map_file = true;
  c.mode_rules_file = "mode.ini";
  EXPECT_TRUE(qv7engine::clear_unsafe_skirmish_names(c));
  EXPECT_EQ(c.map_file, "a.map");
  EXPECT_TRUE(c.use_map_file);

  c.map_file = "..\\a.map";
  c.campaign_map = "x/y";
  EXPECT_FALSE(qv7engine::clear_unsafe_skirmish_names(c));
  EXPECT_EQ(c.map_file, "");
  EXPECT_FALSE(c.use_map_file);
  EXPECT_EQ(c.campaign_map, "");
  EXPECT_EQ(c.mode_rules_file, "mode.ini");
  EXPECT_EQ(c.map_name, "mapsmd03");
}

}  // namespace
