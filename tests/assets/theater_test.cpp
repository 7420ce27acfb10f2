/*
 * Builds theaters from a generated INI text and small archives in memory. The INI alone fixes the
 * numbering, names, land types and animations of the tiles, so those tests pass an empty archive.
 * Template files are read from the archives only when tmp_for_tile asks for them.
 */
#include "assets/theater.h"

#include <gtest/gtest.h>

#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/theater_writer.h"
#include "tests/fixtures/tmp_writer.h"

namespace {

using qv7assets::LandType;
using qv7assets::MixFile;
using qv7engine::Theater;
using qv7fixtures::MixMember;

// Tile numbers are running sums of the tile counts: 1, 3, 2, 0 and 12 make 18. The set without
// tiles takes no number, yet still counts as set 3, which is why RoughTile names set 4.
std::string sample_ini() {
  return qv7fixtures::make_theater_ini(
      {
          {"Clear", "clear", 1, {}},                                      // tile 0
          {"Water", "water", 3, {}},                                      // tiles 1-3
          {"Cliffs", "cliff", 2, {{2, "WATERFALL", 3, -12, 7}}},          // tiles 4-5
          {"Empty", "none", 0, {}},                                       // no tiles
          {"Rough", "rough", 12, {}},                                     // tiles 6-17
      },
      {{"WaterSet", 1}, {"CliffSet", 2}, {"RoughTile", 4}});
}

std::vector<uint8_t> tmp_bytes(int cols, int rows, uint8_t seed) {
  return qv7fixtures::make_tmp(qv7fixtures::sample_tmp(cols, rows, seed));
}

MixFile archive(const std::vector<MixMember>& members) {
  return MixFile::open_bytes(qv7fixtures::write_mix(members));
}

TEST(Theater, TileNumbersRunThroughTheTilesetsInOrder) {
  Theater t(MixFile{}, sample_ini(), "tem");
  EXPECT_EQ(t.templates().size(), 18u);
  EXPECT_EQ(t.extension(), "tem");
  const std::pair<unsigned, const char*> names[] = {
      {0, "clear01.tem"}, {1, "water01.tem"}, {3, "water03.tem"}, {4, "cliff01.tem"},
      {5, "cliff02.tem"}, {6, "rough01.tem"}, {17, "rough12.tem"}, {18, ""}, {0xFFFFFFFFu, ""},
  };
  // File numbers restart at 01 in each set and have two digits. Numbers past the table give an
  // empty name.
  for (const auto& [tile, name] : names) EXPECT_EQ(t.filename_for_tile(tile), name) << tile;
  EXPECT_EQ(t.templates()[5].tileset, 2);
  // The index within a set counts from 1, while the set number counts from 0.
  EXPECT_EQ(t.templates()[5].index, 2);
}

TEST(Theater, LandTypeOfTheTilesetsClass) {
  Theater t(MixFile{}, sample_ini(), "tem");
  const std::pair<unsigned, LandType> cases[] = {
      {0, LandType::Clear}, {1, LandType::Water}, {3, LandType::Water}, {4, LandType::Rock},
      {6, LandType::Rough}, {17, LandType::Rough}, {18, LandType::Clear}, {100000, LandType::Clear},
  };
  // Cliffs read as Rock, and a number outside the table reads as Clear rather than failing.
  for (const auto& [tile, land] : cases) EXPECT_EQ(t.land_type_of_cell(tile), land) << tile;
}

TEST(Theater, TileAnimationTable) {
  Theater t(MixFile{}, sample_ini(), "tem");
  EXPECT_EQ(t.tile_anim(4), nullptr);
  EXPECT_EQ(t.tile_anim(18), nullptr);
  // The animation is given for the second tile of the Cliffs set, which starts at 4, so it belongs
  // to tile 5.
  const qv7engine::TileAnim* a = t.tile_anim(5);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "WATERFALL");
  EXPECT_EQ(a->attaches_to, 3);
  EXPECT_EQ(a->x_offset, -12);
  EXPECT_EQ(a->y_offset, 7);
}

TEST(Theater, TemplatesLoadOnFirstUseFromTheIsoArchiveThenTheExtras) {
  auto damaged = tmp_bytes(1, 1, 9);
  // Cut short so that the member is found but cannot be read as a template.
  damaged.resize(40);
  Theater t(archive({{"clear01.tem", tmp_bytes(1, 1, 1)}, {"WATER02.TEM", tmp_bytes(2, 2, 2)},
                     {"cliff01.tem", damaged}}),
            sample_ini(), "tem");
  // This water02.tem is 3 by 3 and the one in the iso archive 2 by 2, so the column count below
  // tells which was used.
  t.extra_archives().push_back(archive({{"water02.tem", tmp_bytes(3, 3, 3)}, {"water03.tem", tmp_bytes(1, 2, 4)}}));

  const qv7assets::TmpFile* clear = t.tmp_for_tile(0);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->cell_count(), 1);
  EXPECT_EQ(t.tmp_for_tile(0), clear);  // kept, not read again

  const qv7assets::TmpFile* water2 = t.tmp_for_tile(2);
  ASSERT_NE(water2, nullptr);
  EXPECT_EQ(water2->block_cols(), 2);  // the iso archive wins over the extra one
  ASSERT_NE(t.tmp_for_tile(3), nullptr);
  EXPECT_EQ(t.tmp_for_tile(3)->block_rows(), 2);  // only in the extra archive

  // A missing file, a damaged one and a number outside the table all give null, so callers must
  // check the pointer.
  EXPECT_EQ(t.tmp_for_tile(1), nullptr);   // in no archive
  EXPECT_EQ(t.tmp_for_tile(4), nullptr);   // damaged
  EXPECT_EQ(t.tmp_for_tile(18), nullptr);  // outside the table
  EXPECT_EQ(t.tmp_for_tile(0xFFFFFFFFu), nullptr);

  const auto* h = t.tmp_for_tile(2)->image_header(3);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->ramp_type, 3);
}

TEST(Theater, EmptyOrOddIniGivesAnEmptyTable) {
  EXPECT_TRUE(Theater(MixFile{}, "", "sno").templates().empty());
  // Tilesets are counted from 0 up to the first missing number.
  EXPECT_TRUE(Theater(MixFile{}, "[TileSet0001]\nFileName=a\nTilesInSet=4\n", "sno").templates().empty());
  EXPECT_TRUE(Theater(MixFile{}, "[TileSet0000]\nFileName=a\nTilesInSet=-4\n", "sno").templates().empty());
}

TEST(Theater, ImplausibleTileCountIsAnError) {
  // The constructor itself throws, before a table of two thousand million entries is built.
  EXPECT_THROW(Theater(MixFile{}, "[TileSet0000]\nFileName=a\nTilesInSet=2000000000\n", "tem"), std::runtime_error);
}

}  // namespace
