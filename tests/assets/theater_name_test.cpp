/*
 * Checks the fixed table of theaters and the functions that turn an image name into the file names
 * to look for. A theater's record supplies the letter, archives and extension, and the letter is
 * put into the image name to form its variants.
 */
#include "assets/theater_name.h"

#include <gtest/gtest.h>

namespace theater_name_test {

using namespace qv7assets;

TEST(TheaterName, ChainsInOrderAndLookupIgnoresCase) {
  const char* names[] = {"TEMPERATE", "SNOW", "URBAN", "NEWURBAN", "DESERT", "LUNAR"};
  auto chains = theater_chains();
  ASSERT_EQ(chains.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(chains[i].name, names[i]);
  // Comparing addresses shows that theater_chain points into the same table that theater_chains
  // returns.
  EXPECT_EQ(theater_chain("snow"), &chains[1]);
  EXPECT_EQ(theater_chain("NewUrban"), &chains[3]);
  EXPECT_EQ(theater_chain("JUNGLE"), nullptr);
  EXPECT_EQ(theater_chain(""), nullptr);
}

TEST(TheaterName, ChainRecords) {
  const TheaterChain* t = theater_chain("TEMPERATE");
  EXPECT_EQ(t->letter, 'T');
  EXPECT_EQ(t->iso_mix, "isotemp.mix");
  EXPECT_EQ(t->theater_mix, "temperat.mix");
  EXPECT_EQ(t->theater_ini, "temperat.ini");
  EXPECT_EQ(t->iso_pal, "isotem.pal");
  EXPECT_EQ(t->theater_pal, "temperat.pal");
  EXPECT_EQ(t->unit_pal, "unittem.pal");
  EXPECT_EQ(t->extension, "tem");
  const TheaterChain* s = theater_chain("SNOW");
  // The letter need not be the first of the name: SNOW uses A.
  EXPECT_EQ(s->letter, 'A');
  EXPECT_EQ(s->theater_ini, "snowmd.ini");
  for (const auto& c : theater_chains()) {
    const bool expansion = c.name == "NEWURBAN" || c.name == "DESERT" || c.name == "LUNAR";
    EXPECT_EQ(c.expansion_only, expansion) << c.name;
    // The two flags are independent: NEWURBAN and DESERT are for the expansion only, yet are
    // multiplayer theaters.
    EXPECT_EQ(c.multiplayer, c.name != "LUNAR") << c.name;
  }
  EXPECT_EQ(theater_chain("NEWURBAN")->iso_mix, "isoubn.mix");
  EXPECT_EQ(theater_chain("LUNAR")->unit_pal, "unitlun.pal");
}

TEST(TheaterName, CandidatesFormVariantsByTheFirstTwoLetters) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The second letter becomes the theater's letter, then g. Both archives are tried for one
  // variant before the next, so the order of pairs is the order of preference.
  EXPECT_EQ(theater_candidates("CTPOWR", 'A', "isosnow.mix", "snow.mix", ".sno"),
            (Pairs{{"isosnow.mix", "capowr.sno"},
                   {"snow.mix", "capowr.sno"},
                   {"isosnow.mix", "cgpowr.sno"},
                   {"snow.mix", "cgpowr.sno"}}));
  EXPECT_EQ(theater_candidates("tib01", 'T', "isotemp.mix", "temperat.mix", ".tem"),
            (Pairs{{"isotemp.mix", "tib01.tem"}, {"temperat.mix", "tib01.tem"}}));
}

// A name is varied only if it starts with c, g, n or y and continues with t or a. Others give a
// single lower-cased name.
TEST(TheaterName, ArtBaseNames) {
  struct Case {
    const char* image;
    char letter;
    std::vector<std::string> names;
  } cases[] = {
      {"GAPOWR", 'T', {"gtpowr", "ggpowr"}},
      {"NTRADR", 'U', {"nuradr", "ngradr"}},
      {"yaclon", 'D', {"ydclon", "ygclon"}},
      {"CAOILD", 'N', {"cnoild", "cgoild"}},
      {"GBPOWR", 'T', {"gbpowr"}},   // second letter neither t nor a
      {"TANK", 'T', {"tank"}},       // first letter not c, g, n or y
      {"G", 'T', {"g"}},             // too short
  };
  for (const auto& c : cases) EXPECT_EQ(art_base_names(c.image, c.letter), c.names) << c.image;
}

}  // namespace theater_name_test
