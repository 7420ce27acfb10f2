/*
 * Turns small INI texts into one flat list of placed objects and checks each record. The list is
 * grouped by kind, 0 for structures, 1 for units, 2 for infantry and 3 for aircraft, whatever
 * order the sections have in the file. Fields are read by their place in the comma list, and that
 * layout differs by section.
 */
#include "engine/scenario/map_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace map_objects_test {

using qv7engine::MapObjectRec;

std::vector<MapObjectRec> objects(const std::string& text) {
  return qv7engine::parse_map_objects(qv7assets::Ini::parse(std::string_view(text)));
}

TEST(MapObjects, NoSectionsNoObjects) { EXPECT_TRUE(objects("[Basic]\nName=x\n").empty()); }

TEST(MapObjects, SeparateCellFieldsAndShortLines) {
  // The second line ends before its Y field, so it is dropped, while the first has just enough
  // fields and takes defaults for the rest.
  const std::vector<MapObjectRec> r = objects("[Structures]\n0=Americans,GAPOWR,256,40,50\n1=Americans,GAPOWR,256,40\n");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].id, "0");
  EXPECT_EQ(r[0].x, 40);
  EXPECT_EQ(r[0].y, 50);
  EXPECT_EQ(r[0].facing, 0);
  EXPECT_TRUE(r[0].tag.empty());
  EXPECT_FALSE(r[0].extra_flag_1 || r[0].extra_flag_2 || r[0].ai_repairable);
  EXPECT_EQ(r[0].extra_number, -1);
}

TEST(MapObjects, PackedCellInTheOldFormat) {
  // Here one number holds both coordinates as y * 128 + x: 12345 = 96 * 128 + 57.
  const std::vector<MapObjectRec> r = objects("[Basic]\nNewINIFormat=3\n[Units]\n0=Russians,HTNK,200,12345\n");
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].x, 57);
  EXPECT_EQ(r[0].y, 96);
  EXPECT_EQ(r[0].strength, 200);
  EXPECT_EQ(r[0].kind, 1);
}

TEST(MapObjects, FieldLayoutPerSection) {
  const std::vector<MapObjectRec> r = objects(
      "[Aircraft]\n0=Americans,ORCA,256,1,2,64,Guard,none,150,7\n"
      "[Infantry]\n0=Americans,E1,256,3,4,2,Hunt,96,NONE,200,5\n"
      "[Units]\n0=Russians,HTNK,128,5,6,32\n1=Russians,HTNK,128,5,6,32,None,Tag1,120,0\n"
      "[Structures]\n0=Neutral,CAOILD,256,7,8,0,Tag2,1,1,0,0,0,0,0,0,1\n"
      "1=Neutral,CAOILD,256,7,8,0,Tag2,1,1,0,0,0,0,0,0\n");
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].kind, 0);  // structures come first whatever the file order
  EXPECT_EQ(r[0].tag, "Tag2");
  EXPECT_TRUE(r[0].extra_flag_1 && r[0].extra_flag_2 && r[0].ai_repairable);
  EXPECT_FALSE(r[1].ai_repairable);  // 15 fields
  // This unit line stops after the facing, so the later fields keep their defaults.
  EXPECT_EQ(r[2].facing, 32);
  EXPECT_TRUE(r[2].mission.empty());
  EXPECT_EQ(r[2].veterancy, 0);
  EXPECT_EQ(r[2].extra_number, -1);
  // "None" is kept as text in the mission field, but in the tag field it means no tag.
  EXPECT_EQ(r[3].mission, "None");
  EXPECT_EQ(r[3].tag, "Tag1");
  EXPECT_EQ(r[3].veterancy, 120);
  EXPECT_EQ(r[4].kind, 2);
  EXPECT_EQ(r[4].subcell, 2);
  // Infantry have the subcell where units have the facing; their facing follows the mission.
  EXPECT_EQ(r[4].facing, 96);
  EXPECT_TRUE(r[4].tag.empty());
  EXPECT_EQ(r[4].veterancy, 200);
  EXPECT_EQ(r[4].extra_number, 5);
  EXPECT_EQ(r[5].kind, 3);
  EXPECT_EQ(r[5].facing, 64);
  EXPECT_EQ(r[5].mission, "Guard");
  EXPECT_TRUE(r[5].tag.empty());
  EXPECT_EQ(r[5].veterancy, 150);
  EXPECT_EQ(r[5].extra_number, 7);
}

}  // namespace map_objects_test
