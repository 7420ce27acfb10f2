/*
 * Feeds a small map list to PktFile::parse and checks the entries it yields. The text in kList
 * serves the first two tests: [MultiMaps] gives the names and their order, and a section named
 * after a map gives its details. The last test covers text that lists no maps.
 */
#include "assets/pkt.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kList =
    "[MultiMaps]\n"
    "1= Canyon \n"
    "2=Island Run\n"
    "3=Nowhere\n"
    "\n"
    "[Canyon]\n"
    "Description= NAME:Canyon \n"
    "GameMode= Standard, Teams ,,MegaWealth\n"
    "MinPlayers=2\n"
    "MaxPlayers=4\n"
    "\n"
    "[island run]\n"
    "Description=NAME:Island\n"
    "GameMode=standard\n"
    "MinPlayers=2\n"
    "MaxPlayers=8\n";

TEST(Pkt, ReadsEntriesInListOrder) {
  const auto pkt = qv7assets::PktFile::parse(kList);
  ASSERT_EQ(pkt.entries.size(), 3u);
  const auto& a = pkt.entries[0];
  EXPECT_EQ(a.name, "Canyon");
  EXPECT_EQ(a.file, "canyon.map");
  EXPECT_EQ(a.description, "NAME:Canyon");
  // Modes are trimmed and lower-cased, and the empty item between the two commas is dropped, so
  // four written items give three.
  EXPECT_EQ(a.modes, (std::vector<std::string>{"standard", "teams", "megawealth"}));
  EXPECT_EQ(a.min_players, 2);
  EXPECT_EQ(a.max_players, 4);
  const auto& b = pkt.entries[1];
  EXPECT_EQ(b.name, "Island Run");
  // The file name is the lower-cased map name plus .map, inner space kept. Its section is written
  // [island run], so the section lookup ignores case.
  EXPECT_EQ(b.file, "island run.map");
  EXPECT_EQ(b.max_players, 8);
  // A listed map without a section of its own.
  const auto& c = pkt.entries[2];
  EXPECT_EQ(c.file, "nowhere.map");
  EXPECT_TRUE(c.modes.empty());
  EXPECT_EQ(c.description, "");
  EXPECT_EQ(c.min_players, 0);
}

TEST(Pkt, HasModeComparesTrimmedLowerCase) {
  const auto pkt = qv7assets::PktFile::parse(kList);
  const auto& e = pkt.entries[0];
  const std::pair<const char*, bool> cases[] = {
      {"standard", true}, {"STANDARD", true}, {"  Teams ", true}, {"megawealth", true},
      {"", false},        {"stand", false},   {"free for all", false},
  };
  for (const auto& [mode, expected] : cases) EXPECT_EQ(e.has_mode(mode), expected) << mode;
}

TEST(Pkt, ListWithoutMapsHasNoEntries) {
  EXPECT_TRUE(qv7assets::PktFile::parse("").entries.empty());
  EXPECT_TRUE(qv7assets::PktFile::parse("[Other]\n1=Canyon\n").entries.empty());
}

}  // namespace
