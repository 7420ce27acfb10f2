// The depth tools' own rules: the dump's grid text, the rectangle it accepts, and the survey's
// counters, flag reading, structure list and report line.
#include "game/tools/depth_tools.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "assets/ini.h"
#include "assets/map.h"
#include "tests/fixtures/map_writer.h"

namespace depth_tools_test {

using namespace qv7engine;

// A map of `size` by `size` cells (diamond coordinates up to 2 * size - 1) with the overlays
// given as (x, y, id).
struct DepthOverlay {
  int x, y, id;
};
qv7assets::MapFile depth_map(int size, std::initializer_list<DepthOverlay> overlays) {
  qv7fixtures::MapContent m;
  m.width = size;
  m.height = size;
  m.cells = qv7fixtures::diamond_cells(size, size);
  m.overlay.assign(qv7assets::MapFile::kGridSize * qv7assets::MapFile::kGridSize, qv7assets::MapFile::kNoOverlay);
  m.overlay_data.assign(m.overlay.size(), 0);
  for (const DepthOverlay& o : overlays)
    m.overlay[static_cast<std::size_t>(o.y) * qv7assets::MapFile::kGridSize + static_cast<std::size_t>(o.x)] =
        static_cast<uint8_t>(o.id);
  return qv7assets::MapFile::parse(qv7fixtures::write_map(m));
}

TEST(DepthDump, FieldsAreThreeWideBelowTenAndFourFromTenAndRowLabelsPadOnlyUpToRow99) {
  // The diamond of a 70-cell map holds (66..68, 5) and (60..62, 120).
  const qv7assets::MapFile map = depth_map(70, {{66, 5, 7}, {67, 5, 74}, {60, 120, 210}, {61, 120, 0}});
  ASSERT_NE(map.at(68, 5), nullptr);
  ASSERT_NE(map.at(62, 120), nullptr);
  EXPECT_EQ(depth_dump_text(map, 66, 5, 68, 5), " 5:   7  74  ..\n");
  EXPECT_EQ(depth_dump_text(map, 60, 120, 62, 120), "120:  210  0  ..\n");
  // Row 99 still takes the space, row 100 does not; cells outside the map are four blanks.
  EXPECT_EQ(depth_dump_text(map, 600, 99, 600, 100), " 99:     \n100:     \n");
  EXPECT_EQ(depth_dump_text(map, -3, -1, -3, -1), " -1:     \n");
}

TEST(DepthDump, AnEmptyColumnRangePrintsTheLabelsAloneAndAnEmptyRowRangeNothing) {
  const qv7assets::MapFile map = depth_map(20, {});
  EXPECT_EQ(depth_dump_text(map, 5, 9, 4, 11), " 9: \n 10: \n 11: \n");
  EXPECT_EQ(depth_dump_text(map, 5, 9, 6, 8), "");
}

TEST(DepthDump, TheRectangleFitsWhileNoSideSpansMoreThanTheGrid) {
  struct Case {
    int x0, y0, x1, y1;
    bool fits;
  };
  const Case cases[] = {
      {0, 0, 511, 511, true},     {0, 0, 512, 0, false},          {-256, 0, 255, 0, true},
      {0, 100, 0, 612, false},    {INT_MIN, 0, INT_MAX, 0, false}, {INT_MAX, INT_MIN, INT_MIN, INT_MAX, false},
      {INT_MAX, 3, INT_MIN, 2, true},  // both ranges empty
      {INT_MAX - 511, 0, INT_MAX, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(depth_dump_rect_fits(c.x0, c.y0, c.x1, c.y1), c.fits) << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1;
  // A refused rectangle gives no text at all.
  EXPECT_EQ(depth_dump_text(depth_map(20, {}), 0, 0, 600, 0), "");
}

TEST(DepthDump, FewerThanFiveWordsDoNotRunTheTool) {
  EXPECT_EQ(run_depth_dump_words({"a.map", "1", "2", "3"}), 2);
  // A side over the grid is refused before any file is opened.
  EXPECT_EQ(run_depth_dump_words({"a.map", "0", "0", "999999999999", "0"}), 2);
}

TEST(DepthSurvey, FlagsCountWhenTheyBeginWithYTOrOneInAnyCase) {
  struct Case {
    const char* value;
    bool counts;
  };
  const Case cases[] = {{"yes", true},  {"Yes", true},  {"true", true},  {"1", true},    {"TRUE", true},
                        {"y", true},    {"no", false},  {"false", false}, {"0", false},  {"", false},
                        {" yes", false}, {"on", false}};
  for (const Case& c : cases) EXPECT_EQ(depth_survey_true(c.value), c.counts) << '"' << c.value << '"';
}

TEST(DepthSurvey, CellsCountByBridgeClass) {
  const qv7assets::MapFile map = depth_map(
      30, {{20, 20, 74}, {21, 20, 101}, {22, 20, 205}, {23, 20, 232}, {24, 20, 233}, {25, 20, 24},
           {26, 20, 25}, {27, 20, 237}, {28, 20, 238}, {29, 20, 26}, {30, 20, 73}, {31, 20, 102}});
  DepthSurveyTally t;
  depth_survey_cells(map, t);
  EXPECT_EQ(t.low_bridge, 2);
  EXPECT_EQ(t.low_concrete, 2);
  EXPECT_EQ(t.high_head, 4);
  EXPECT_EQ(t.total(), 8);
}

const char* const kDepthRules =
    "[CABHUT]\nBridgeRepairHut=yes\n"
    "[CVGRANGE]\nCanBeOccupied=Yes\n"
    "[CVBARN]\nCanBeOccupied=true\nBridgeRepairHut=1\n"
    "[CVSHED]\nCanBeOccupied=no\nBridgeRepairHut=false\n"
    "[CVEMPTY]\nCanBeOccupied=\n";

DepthSurveyTally depth_structures(const std::string& lines) {
  DepthSurveyTally t;
  depth_survey_structures(qv7assets::Ini::parse("[Structures]\n" + lines), qv7assets::Ini::parse(kDepthRules), t);
  return t;
}

TEST(DepthSurvey, StructureLinesNeedFiveFieldsAndTheirTypeIsLookedUpUpperCased) {
  const DepthSurveyTally t = depth_structures(
      "0=Neutral,cvgrange,256,10,11,0,None\n"
      "1=Neutral,CABHUT,256,12\n"       // four fields: passed over
      "2=Neutral,CVBARN,256, 7 ,8\n"    // fields kept as written
      "3=Neutral,CVSHED,256,1,1\n"
      "4=Neutral,CVEMPTY,256,1,1\n"
      "5=Neutral,NOSUCH,256,1,1\n"
      "6=Civilian,CABHUT,256,3,4\n"
      "7=garbage\n");
  EXPECT_EQ(t.huts, 2);  // the hut and the barn
  EXPECT_EQ(t.garrisonable, 2);
  EXPECT_EQ(t.list, "CVGRANGE@10,11 CVBARN@ 7 ,8 ");
}

TEST(DepthSurvey, TheListStopsGrowingOnceItReachesSixtyCharactersButTheCounterGoesOn) {
  // "CVGRANGE@10,10 " is 15 characters: the fourth entry brings the list to exactly 60.
  std::string lines;
  for (int i = 0; i < 6; ++i) lines += std::to_string(i) + "=Neutral,CVGRANGE,256,10,10\n";
  EXPECT_EQ(depth_structures(lines).list.size(), 60u);
  EXPECT_EQ(depth_structures(lines).garrisonable, 6);
  // An entry that starts below 60 and crosses it is still appended.
  lines = "0=Neutral,CVGRANGE,256,100000,100000\n1=Neutral,CVGRANGE,256,100000,100000\n"
          "2=Neutral,CVGRANGE,256,100000,100000\n3=Neutral,CVGRANGE,256,1,1\n";
  const DepthSurveyTally t = depth_structures(lines);
  EXPECT_EQ(t.list, "CVGRANGE@100000,100000 CVGRANGE@100000,100000 CVGRANGE@100000,100000 ");
  EXPECT_EQ(t.garrisonable, 4);
}

TEST(DepthSurvey, TheLineIsLeftOutForNothingAndKeepsItsSpacesOtherwise) {
  DepthSurveyTally t;
  EXPECT_EQ(depth_survey_line("empty.map", "Empty", t), "");
  t.low_bridge = 15;
  t.huts = 1;
  EXPECT_EQ(depth_survey_line("xmp31s2.map", "Winterford", t),
            "depth-survey xmp31s2.map \"Winterford\" lowbridge=15 lowconcrete=0 highhead=0 huts=1 garrisonable=0 \n");
  t.garrisonable = 1;
  t.list = "CVGRANGE@36,69 ";
  EXPECT_EQ(depth_survey_line("ridge.map", "Ridge (4)", t),
            "depth-survey ridge.map \"Ridge (4)\" lowbridge=15 lowconcrete=0 highhead=0 huts=1 garrisonable=1 "
            "CVGRANGE@36,69 \n");
}

}  // namespace depth_tools_test
