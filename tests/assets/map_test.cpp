/*
 * Checks how map text becomes a MapFile: its size, cell list, overlay, waypoints and errors. Most
 * tests fill a MapContent, change the few entries that matter, turn it into text with the fixture
 * writer and compare what MapFile::parse makes of it; the error cases are mostly written as raw
 * text. Cells are looked up both by position in the list and through at(), because the list may
 * hold duplicates and cells outside the map shape, while at() has to settle on one record.
 */
#include "assets/map.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fixtures/map_writer.h"

namespace {

using qv7assets::MapCell;
using qv7assets::MapFile;
using qv7assets::MapWaypoint;
using qv7fixtures::MapContent;

// One overlay byte for each grid cell, at index y * 512 + x.
constexpr size_t kGrid = 512 * 512;

MapContent small_map(int32_t w = 12, int32_t h = 9) {
  MapContent content;
  content.width = w;
  content.height = h;
  content.cells = qv7fixtures::diamond_cells(w, h);
  return content;
}

// Only std::runtime_error becomes a string; an exception of another type escapes and fails the
// test.
std::string parse_error(const std::string& text) {
  try {
    MapFile::parse(text);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

bool same(const MapCell& a, const MapCell& b) {
  return a.x == b.x && a.y == b.y && a.tile == b.tile && a.sub_tile == b.sub_tile && a.level == b.level;
}

TEST(MapFile, ReadsWhatTheWriterWrote) {
  MapContent content = small_map(30, 20);
  content.theater = "SNOW";
  content.overlay.assign(kGrid, 255);
  content.overlay_data.assign(kGrid, 0);
  // Index 20 * 512 + 15 = 10255 is x 15, y 20. Its neighbour (16, 20) keeps 255, which reads back
  // as -1.
  content.overlay[20 * 512 + 15] = 7;
  content.overlay_data[20 * 512 + 15] = 11;
  // A waypoint's value is y * 1000 + x, so 20015 is cell (15, 20).
  content.waypoints = {{"0", "20015"}, {"98", "5010"}};
  const MapFile map = MapFile::parse(qv7fixtures::write_map(content));

  EXPECT_EQ(map.width, 30);
  EXPECT_EQ(map.height, 20);
  EXPECT_EQ(map.theater, "SNOW");
  ASSERT_EQ(map.cells.size(), content.cells.size());
  for (size_t i = 0; i < content.cells.size(); ++i) {
    ASSERT_TRUE(same(map.cells[i], content.cells[i])) << i;
    const MapCell* c = map.at(content.cells[i].x, content.cells[i].y);
    ASSERT_NE(c, nullptr);
    // Compares addresses, not fields: at() must point into `cells` itself, and `cells` must keep
    // the order of the pack.
    EXPECT_EQ(c, &map.cells[i]);
  }
  EXPECT_EQ(map.overlay_at(15, 20), 7);
  EXPECT_EQ(map.overlay_data_at(15, 20), 11);
  EXPECT_EQ(map.overlay_at(16, 20), -1);
  ASSERT_EQ(map.waypoints.size(), 2u);
  EXPECT_EQ(map.waypoints[1].number, 98);
  EXPECT_EQ(map.ini.get("Basic", "Name"), "Test map");
}

TEST(MapFile, DiamondHoldsTheCellsOfTheMapShape) {
  // Without a cell pack every cell of the diamond is a clear cell.
  struct Case {
    int32_t w, h, x, y;
    bool inside;
  };
  // For 2 by 2 the sums x + y run from 3 to 6 with x and y at most 1 apart, which leaves exactly
  // the six cells marked true.
  const Case cases[] = {
      {2, 2, 1, 2, true},  {2, 2, 2, 1, true},  {2, 2, 2, 2, true},  {2, 2, 3, 2, true},
      {2, 2, 2, 3, true},  {2, 2, 3, 3, true},  {2, 2, 1, 1, false}, {2, 2, 1, 3, false},
      {2, 2, 4, 3, false}, {2, 2, 3, 4, false}, {2, 2, 0, 0, false},
      // Top corner at x + y = w + 1, bottom at x + y = w + 2h, sides at |x - y| = w - 1.
      {10, 6, 1, 10, true}, {10, 6, 10, 1, true}, {10, 6, 0, 11, false}, {10, 6, 11, 1, false},
      {10, 6, 11, 11, true}, {10, 6, 11, 12, false}, {10, 6, 15, 6, true}, {10, 6, 16, 6, false},
      {10, 6, 6, 15, true}, {10, 6, 6, 16, false}, {10, 6, 5, 5, false}, {10, 6, 6, 5, true},
      {1, 1, 1, 1, true}, {1, 1, 1, 2, false}, {1, 1, 2, 1, false},
      {256, 256, 1, 256, true}, {256, 256, 256, 511, true}, {256, 256, 511, 256, true},
  };
  for (const auto& c : cases) {
    MapContent content;
    content.width = c.w;
    content.height = c.h;
    content.write_cells = false;
    const MapFile map = MapFile::parse(qv7fixtures::write_map(content));
    EXPECT_EQ(map.at(c.x, c.y) != nullptr, c.inside) << c.w << "x" << c.h << " (" << c.x << "," << c.y << ")";
  }
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {10, 6}, {7, 13}, {200, 200}}) {
    MapContent content;
    content.width = w;
    content.height = h;
    content.write_cells = false;
    const MapFile map = MapFile::parse(qv7fixtures::write_map(content));
    // The 2h sums from w + 1 to w + 2h hold w and w - 1 cells in turn, hence (2w - 1) * h: 19 * 6
    // = 114 for 10 by 6. Together with the bounds and duplicate checks below, the right count
    // proves that no cell is missing.
    EXPECT_EQ(map.cells.size(), size_t(2 * w - 1) * size_t(h)) << w << "x" << h;
    std::set<std::pair<int, int>> seen;
    for (const MapCell& c : map.cells) {
      EXPECT_TRUE(std::abs(c.x - c.y) <= w - 1 && c.x + c.y >= w + 1 && c.x + c.y <= w + 2 * h);
      EXPECT_TRUE(seen.insert({c.x, c.y}).second) << "duplicate cell";
      EXPECT_EQ(c.tile, 0u);
      EXPECT_EQ(c.level, 0);
    }
  }
}

// At 6 by 4 the diamond has 11 * 4 = 44 cells. The pack keeps the 15 whose index divides by 3 and
// adds (40, 40), so 16 records come first and 29 filled cells follow, 45 in all.
TEST(MapFile, FillsTheGapsOfThePackAfterItsRecords) {
  MapContent content = small_map(6, 4);
  const std::vector<MapCell> full = content.cells;
  // Keep every third record, in reverse order, plus one record off the diamond.
  std::vector<MapCell> packed;
  for (size_t i = full.size(); i-- > 0;)
    if (i % 3 == 0) packed.push_back(full[i]);
  // The sum 80 is far past this map's last one, 6 + 2 * 4 = 14, but the cell is on the 512 grid,
  // so its record is kept.
  packed.push_back({40, 40, 9, 1, 2});
  content.cells = packed;
  const MapFile map = MapFile::parse(qv7fixtures::write_map(content));

  ASSERT_EQ(map.cells.size(), full.size() + 1);
  for (size_t i = 0; i < packed.size(); ++i) EXPECT_TRUE(same(map.cells[i], packed[i])) << i;
  // The filled cells follow, in diamond order, clear and flat.
  size_t next = packed.size();
  for (size_t i = 0; i < full.size(); ++i) {
    if (i % 3 == 0) continue;
    ASSERT_LT(next, map.cells.size());
    const MapCell& c = map.cells[next++];
    EXPECT_TRUE(same(c, MapCell{full[i].x, full[i].y, 0, 0, 0})) << i;
  }
  EXPECT_EQ(map.at(40, 40)->tile, 9u);
}

TEST(MapFile, CellRecordRules) {
  MapContent content = small_map(4, 3);
  // Taken as a copy, since the push_back calls below may move the vector's storage.
  const MapCell first = content.cells[0];
  content.cells.push_back({first.x, first.y, 33, 0, 0});   // a second record of the same cell
  content.cells.push_back({600, 3, 1, 0, 0});               // off the grid: dropped
  content.cells.push_back({5, 512, 1, 0, 0});               // off the grid: dropped
  content.cells[1].tile = 0xFFFFFFFF;                       // "no tile" spellings mean tile 0
  content.cells[2].tile = 0xFFFF;
  content.cells[3].tile = 0x10000;
  const MapFile map = MapFile::parse(qv7fixtures::write_map(content));
  // 21 cells of the diamond and 3 added records make 24; the two off the grid go, while the
  // duplicate stays in the list.
  EXPECT_EQ(map.cells.size(), content.cells.size() - 2);
  EXPECT_EQ(map.at(first.x, first.y), &map.cells[0]);
  EXPECT_EQ(map.cells[1].tile, 0u);
  EXPECT_EQ(map.cells[2].tile, 0u);
  // Only the two exact spellings turn into 0. This value is one above 0xFFFF, so cutting tiles to
  // 16 bits would show up here.
  EXPECT_EQ(map.cells[3].tile, 0x10000u);
  for (const MapCell& c : map.cells) EXPECT_TRUE(c.x < 512 && c.y < 512);
  EXPECT_EQ(map.at(-1, 0), nullptr);
  EXPECT_EQ(map.at(0, 512), nullptr);
  EXPECT_EQ(map.at(100, 100), nullptr);
}

// With cells filled in by hand, at() goes through the list until build_index() is called. Both
// ways must give the first of the two records for (3, 4), the one with tile 1.
TEST(MapFile, AtSearchesTheListWithoutAnIndex) {
  MapFile map;
  map.cells = {{3, 4, 1, 0, 2}, {700, 2, 5, 0, 1}, {3, 4, 9, 0, 0}};
  ASSERT_NE(map.at(3, 4), nullptr);
  EXPECT_EQ(map.at(3, 4)->tile, 1u);
  ASSERT_NE(map.at(700, 2), nullptr);  // beyond the grid, found by the search
  EXPECT_EQ(map.at(700, 2)->level, 1);
  EXPECT_EQ(map.at(4, 3), nullptr);
  map.build_index();
  EXPECT_EQ(map.at(3, 4), &map.cells[0]);
  EXPECT_EQ(map.at(700, 2), nullptr);  // with an index, coordinates above 511 give none
}

TEST(MapFile, OverlayRules) {
  MapContent content = small_map();
  content.overlay.assign(kGrid, 255);
  content.overlay_data.assign(kGrid, 0);
  content.overlay[0] = 0;                      // overlay id 0 is an overlay
  content.overlay_data[0] = 3;
  content.overlay[5 * 512 + 9] = 254;
  content.overlay_data[5 * 512 + 9] = 200;
  content.overlay_data[5 * 512 + 10] = 9;      // data under no overlay
  content.overlay[511 * 512 + 511] = 1;
  content.overlay_data[511 * 512 + 511] = 255;
  const MapFile with_data = MapFile::parse(qv7fixtures::write_map(content));
  MapContent no_data = content;
  no_data.overlay_data.clear();
  const MapFile without_data = MapFile::parse(qv7fixtures::write_map(no_data));
  MapContent none = content;
  // The data bytes stay in `none`, with a 3 for (0, 0), yet the lookup must give -1: data counts
  // only where there is an overlay.
  none.overlay.clear();
  const MapFile no_overlay = MapFile::parse(qv7fixtures::write_map(none));

  struct Case {
    const MapFile* map;
    int x, y, overlay, data;
  };
  const Case cases[] = {
      {&with_data, 0, 0, 0, 3},          {&with_data, 9, 5, 254, 200},   {&with_data, 10, 5, -1, -1},
      {&with_data, 511, 511, 1, 255},    {&with_data, 1, 1, -1, -1},     {&with_data, -1, 0, -1, -1},
      {&with_data, 0, 512, -1, -1},      {&with_data, 512, 0, -1, -1},   {&without_data, 0, 0, 0, -1},
      {&without_data, 9, 5, 254, -1},    {&no_overlay, 0, 0, -1, -1},    {&no_overlay, 10, 5, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.map->overlay_at(c.x, c.y), c.overlay) << c.x << "," << c.y;
    EXPECT_EQ(c.map->overlay_data_at(c.x, c.y), c.data) << c.x << "," << c.y;
  }
  EXPECT_TRUE(no_overlay.overlay.empty());
}

TEST(MapFile, ShortOverlayPackMeansNoOverlayOnTheRest) {
  MapContent content = small_map();
  // The map written here has no overlay of its own, so the appended section supplies it. Its 600
  // bytes fill row 0 and the first 600 - 512 = 88 cells of row 1.
  const std::string text = qv7fixtures::write_map(content) +
                           qv7fixtures::packed_section("OverlayPack",
                               qv7fixtures::pack_chunks(std::vector<uint8_t>(600, 4), qv7assets::MapPackCodec::Lcw));
  const MapFile map = MapFile::parse(text);
  // x must be checked against the grid before indexing: plain y * 512 + x would land on byte 599,
  // which holds 4.
  EXPECT_EQ(map.overlay_at(599, 0), -1);
  EXPECT_EQ(map.overlay_at(87, 1), 4);  // byte 599
  EXPECT_EQ(map.overlay_at(88, 1), -1);
}

TEST(MapFile, WaypointRules) {
  MapContent content = small_map();
  content.waypoints = {
      {"3", "12034"},   // cell (34, 12)
      {"0", "7"},       // (7, 0)
      {"98", "45010"},  // not a start position
      {"-1", "1001"},   // negative number: skipped
      {"4", "-5"},      // negative value: skipped
      {"X", "1001"},    // not a number: skipped
      {"5", "12a"},     // not a number: skipped
      {"7", "999"},     // (999 % 1000, 0)
      {"8", "2002"},    // first number past the start positions
      {"3", "2002"},    // a repeated number is kept, in file order
      {"1", "3000999"}, // (999, 3000)
  };
  const MapFile map = MapFile::parse(qv7fixtures::write_map(content));
  // Four of the eleven entries are skipped and the rest keep file order. x is the value modulo
  // 1000 and y the value divided by 1000, so 3000999 gives (999, 3000): waypoints are not held to
  // the 512 grid.
  const std::vector<std::array<int, 3>> expected = {
      {3, 34, 12}, {0, 7, 0}, {98, 10, 45}, {7, 999, 0}, {8, 2, 2}, {3, 2, 2}, {1, 999, 3000},
  };
  ASSERT_EQ(map.waypoints.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(map.waypoints[i].number, expected[i][0]) << i;
    EXPECT_EQ(map.waypoints[i].x, expected[i][1]) << i;
    EXPECT_EQ(map.waypoints[i].y, expected[i][2]) << i;
  }
  const auto starts = map.start_waypoints();
  std::vector<int> numbers;
  for (const MapWaypoint& w : starts) numbers.push_back(w.number);
  // Start positions are the numbers 0 to 7: 8 and 98 drop out, while file order and the repeated 3
  // stay.
  EXPECT_EQ(numbers, (std::vector<int>{3, 0, 7, 3, 1}));
  EXPECT_TRUE(MapFile::parse(qv7fixtures::write_map(small_map())).start_waypoints().empty());
}

TEST(MapFile, RejectsMapsItCannotPlace) {
  const std::string minimal_pack = qv7fixtures::packed_section(
      "IsoMapPack5", qv7fixtures::pack_chunks(qv7fixtures::cell_records(qv7fixtures::diamond_cells(4, 3)),
                                              qv7assets::MapPackCodec::Lzo1x));
  std::string cut_pack = minimal_pack;
  // Searching from 20 steps over the section header to the end of the first data line. Eight
  // characters are two whole base64 groups, or 6 bytes, so the text still decodes and the error
  // comes from the chunk layer, as its "format5: " prefix shows.
  cut_pack.erase(cut_pack.find("\n", 20) - 8, 8);  // the first line loses 8 characters
  struct Case {
    const char* name;
    std::string text;
    std::string error_prefix;
  };
  // Width plus height may be at most 512, so 300 by 213 fails by one. The last case likewise
  // unpacks to a single byte more than the 262144 of the grid.
  const Case cases[] = {
      {"no map section", "[Basic]\nName=x\n", "MapFile::parse: input has no [Map] section"},
      {"empty text", "", "MapFile::parse: input has no [Map] section"},
      {"no size", "[Map]\nTheater=SNOW\n", "MapFile::parse: [Map] Size is not four integers"},
      {"three numbers", "[Map]\nSize=0,0,10\n", "MapFile::parse: [Map] Size is not four integers"},
      {"five numbers", "[Map]\nSize=0,0,10,10,1\n", "MapFile::parse: [Map] Size is not four integers"},
      {"text", "[Map]\nSize=0,0,ten,10\n", "MapFile::parse: [Map] Size is not four integers"},
      {"zero width", "[Map]\nSize=0,0,0,10\n", "MapFile::parse: map size out of range: 0 by 10"},
      {"negative height", "[Map]\nSize=0,0,10,-4\n", "MapFile::parse: map size out of range"},
      {"too large", "[Map]\nSize=0,0,300,213\n", "MapFile::parse: map size out of range: 300 by 213"},
      {"huge", "[Map]\nSize=0,0,999999999,1\n", "MapFile::parse: map size out of range"},
      {"cut cell pack", "[Map]\nSize=0,0,4,3\n" + cut_pack, "format5: "},
      {"bad base64", "[Map]\nSize=0,0,4,3\n[IsoMapPack5]\n1=AAAA*AAA\n", "base64_decode: invalid character"},
      {"chunk larger than the grid",
       "[Map]\nSize=0,0,4,3\n" + qv7fixtures::packed_section("OverlayPack",
           qv7fixtures::pack_chunks(std::vector<uint8_t>(kGrid + 1, 255), qv7assets::MapPackCodec::Lcw, 65535)),
       "format5: output larger than 262144"},
  };
  for (const auto& c : cases) {
    const std::string error = parse_error(c.text);
    // Only the start is compared, as some messages go on with details; substr also copes with a
    // message shorter than the prefix.
    EXPECT_EQ(error.substr(0, c.error_prefix.size()), c.error_prefix) << c.name << ": " << error;
  }
  // The largest map that fits: width + height = 512.
  EXPECT_EQ(MapFile::parse("[Map]\nSize=0,0,300,212\n").cells.size(), size_t(599) * 212);
}

}  // namespace
