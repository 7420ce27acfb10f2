// The map dressing read from a map, rules and art: where objects land, which overlays count,
// wall connections, civilian structures and the craters and scorch marks of play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "assets/map.h"
#include "assets/mix.h"
#include "render/pres_map.h"
#include "tests/engine/world_fixture.h"
#include "tests/render/sprite_fixture.h"

namespace pres_map_load_test {

using qv7engine::PresMap;

// Every name has art except those beginning with "NOART"; asked names are recorded.
class ArtDressing : public PresMap {
 public:
  // Stands in for the archive lookup, which lets the tests run with an empty MixFile.
  std::shared_ptr<const qv7assets::ShpFile> art_shp(const std::string& name) override {
    asked.push_back(name);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (name.rfind("NOART", 0) == 0) return nullptr;
    return std::make_shared<const qv7assets::ShpFile>(
        qv7rendertest::solid_sprite(4, 4, {{0, 0, 4, 4, 1}}));
  }
  std::vector<std::string> asked;
};

// The numbers in [OverlayTypes] are the ids that the overlay tests put on the map. Id 9 is used
// there as one past the end of this list.
constexpr const char* kRules =
    "[OverlayTypes]\n0=GAWALL\n1=NAWALL\n2=ORE1\n3=DUMMYX\n4=BRIDGE1\n5=NOARTOVL\n"
    "[GAWALL]\nWall=yes\nCrushable=Yes\n[NAWALL]\nWall=yes\n[ORE1]\nVeviziri=yes\n"
    "[TREE1]\nIsAnimated=yes\nAnimationRate=3\nAnimationProbability=0.25\n"
    "[VTREE]\nSpawnsVeviziri=yes\n"
    "[LAMP]\nLightIntensity=0.5\nImage=LAMPPOST\n[HUT]\nLightIntensity=0.8\n"
    "[GHOST]\nInvisibleInGame=yes\n"
    "[SmudgeTypes]\n1=CR1\n2=BIGCR\n3=SC1\n4=SC2\n"
    "[CR1]\nCrater=yes\n[BIGCR]\nCrater=yes\nWidth=2\n[SC1]\nBurn=yes\n[SC2]\nBurn=yes\n";

// The foundations cover a normal size, a width without a height, and texts too short to be read as
// a size.
constexpr const char* kArt =
    "[LAMPPOST]\nFoundation=3x2\n[WIDE]\nFoundation=100\n[SHORT]\nFoundation=4X\n[TWO]\nFoundation=2\n";

// Holds the inputs of PresMap::load as members so that a test can alter the map or rules first.
// Overlays and extra cells have to be in place before load is called, because the dressing is
// built from them there.
class PresMapLoad : public ::testing::Test {
 protected:
  PresMapLoad() : map_(qv7engine::testing::flat_map(80, 80)) {
    rules_ = qv7assets::Ini::parse(kRules);
    art_ = qv7assets::Ini::parse(kArt);
  }
  void overlay(int x, int y, int id, int data = 0) {
    // The overlay grids are made on first use, filled with the marker for no overlay, so a map
    // without overlays keeps them empty.
    if (map_.overlay.empty()) {
      map_.overlay.assign(std::size_t(qv7assets::MapFile::kGridSize) * qv7assets::MapFile::kGridSize,
                          qv7assets::MapFile::kNoOverlay);
      map_.overlay_data.assign(map_.overlay.size(), 0);
    }
    // Rows are kGridSize cells long whatever the size of the map, so the map's own width must not
    // be used here.
    const std::size_t i = std::size_t(y) * qv7assets::MapFile::kGridSize + std::size_t(x);
    map_.overlay[i] = std::uint8_t(id);
    map_.overlay_data[i] = std::uint8_t(data);
  }
  void load(const std::string& map_text) {
    map_ini_ = qv7assets::Ini::parse(map_text);
    dressing_.load(mix_, map_ini_, rules_, art_, map_);
  }
  // Returns the first overlay at the cell, or null if that cell was left out of the dressing.
  const PresMap::Obj* overlay_at(int x, int y) const {
    for (const PresMap::Obj& o : dressing_.overlays_)
      if (o.x == x && o.y == y) return &o;
    return nullptr;
  }

  qv7assets::MixFile mix_;
  qv7assets::MapFile map_;
  qv7assets::Ini rules_, art_, map_ini_;
  ArtDressing dressing_;
};

TEST_F(PresMapLoad, TerrainKeyIsYTimesThousandPlusX) {
  map_.cells.push_back({62, 61, 0, 0, 3});
  // The cell was added by hand, so the index has to be rebuilt before load looks cells up.
  map_.build_index();
  // 61062 is 61 × 1000 + 62, which puts the tree at x 62, y 61. Its name is cut at the semicolon
  // and put in upper case before the rules are searched.
  load("[Terrain]\n61062=tree1 ; a tree\n2003=VTREE\n5005=NOARTTREE\n");
  ASSERT_EQ(dressing_.terrain_.size(), 2u);
  const PresMap::Obj& tree = dressing_.terrain_[0];
  EXPECT_EQ(tree.x, 62);
  EXPECT_EQ(tree.y, 61);
  EXPECT_EQ(tree.key, "terr:TREE1");
  EXPECT_TRUE(tree.shadow);
  EXPECT_TRUE(tree.animated);
  EXPECT_EQ(tree.anim_rate, 3);
  EXPECT_DOUBLE_EQ(tree.anim_prob, 0.25);
  // The seed depends on the position key alone, so the same map gives a tree the same seed on each
  // load.
  EXPECT_EQ(tree.seed, (61062u * 0x9E3779B1u) ^ 0x9E3779B9u);
  EXPECT_EQ(tree.pal, 0);
  const PresMap::Obj& vtree = dressing_.terrain_[1];
  EXPECT_EQ(vtree.x, 3);
  EXPECT_EQ(vtree.y, 2);
  // SpawnsVeviziri gives the tree another palette and lifts it by 16, while TREE1 keeps palette 0.
  EXPECT_EQ(vtree.pal, 2);
  EXPECT_EQ(vtree.lift, 16);
  EXPECT_FALSE(vtree.animated);
  EXPECT_EQ(dressing_.missing_art_, 1);
  const std::vector<std::pair<int, int>> blocked = {{62, 61}, {3, 2}};
  // The entry without art is counted as missing but blocks no cell.
  EXPECT_EQ(dressing_.blocked_, blocked);
}

TEST_F(PresMapLoad, SmudgesNeedThreeFields) {
  // Entries with too few fields are dropped silently, so the count of missing art covers NOARTSM
  // alone.
  load("[Smudge]\n0=cr1,4,5,0\n1=SC1,7\n2=NOARTSM,1,1\n3=\n");
  ASSERT_EQ(dressing_.smudges_.size(), 1u);
  EXPECT_EQ(dressing_.smudges_[0].key, "smudge:CR1");
  EXPECT_EQ(dressing_.smudges_[0].x, 4);
  EXPECT_EQ(dressing_.smudges_[0].y, 5);
  EXPECT_EQ(dressing_.smudges_[0].kind, 1);
  EXPECT_EQ(dressing_.missing_art_, 1);
}

TEST_F(PresMapLoad, OverlaysSkipOreDummiesAndUnknownIds) {
  overlay(1, 1, 2);     // ore: the world painter draws it
  overlay(2, 1, 3);     // DUMMY
  overlay(3, 1, 9);     // past the list
  overlay(4, 1, 4, 7);  // a bridge span
  overlay(5, 1, 5);     // no art
  overlay(6, 1, 4, 2);
  load("");
  ASSERT_EQ(dressing_.overlays_.size(), 2u);
  // Ore, dummies and unknown ids are skipped on purpose and do not count as missing art. Only the
  // listed type without a sprite does.
  EXPECT_EQ(dressing_.missing_art_, 1);
  const PresMap::Obj* bridge = overlay_at(4, 1);
  ASSERT_NE(bridge, nullptr);
  EXPECT_TRUE(bridge->bridge);
  // For an overlay that is not a wall, the map's data byte is the frame.
  EXPECT_EQ(bridge->frame, 7);
  EXPECT_EQ(bridge->kind, 2);
  EXPECT_EQ(bridge->key, "ovl:BRIDGE1");
  // These are indices into overlays_, so both remaining spans are listed as decks.
  EXPECT_EQ(dressing_.decks_, (std::vector<std::int32_t>{0, 1}));
  EXPECT_TRUE(dressing_.walls_.empty());
}

TEST_F(PresMapLoad, WallsConnectOnlyToTheirOwnType) {
  overlay(10, 10, 0);
  overlay(11, 10, 0);
  overlay(12, 10, 0);
  overlay(11, 11, 1);  // a different wall below the middle one
  overlay(20, 20, 0);  // alone
  load("");
  // A wall's frame is a sum of bits for neighbours of the same type: 2 for east and 8 for west.
  // The middle wall has both, hence 10. The other type below it adds nothing.
  EXPECT_EQ(overlay_at(11, 10)->frame, 10);  // east and west
  EXPECT_EQ(overlay_at(10, 10)->frame, 2);
  EXPECT_EQ(overlay_at(12, 10)->frame, 8);
  EXPECT_EQ(overlay_at(11, 11)->frame, 0);
  EXPECT_EQ(overlay_at(20, 20)->frame, 0);
  EXPECT_EQ(overlay_at(11, 10)->pal, 2);
  EXPECT_EQ(dressing_.walls_.size(), 5u);
  // The value is the overlay id, so 1 is NAWALL. Its section has no Crushable key, which is why
  // this cell is absent from crushable_.
  EXPECT_EQ(dressing_.walls_.at(11 * 1000 + 11), 1);
  EXPECT_EQ(dressing_.crushable_.count(10 * 1000 + 10), 1u);
  EXPECT_EQ(dressing_.crushable_.count(11 * 1000 + 11), 0u);
  EXPECT_EQ(dressing_.blocked_.size(), 5u);
}

TEST_F(PresMapLoad, StructuresBecomeWorldBuildingsOrDressing) {
  // Loading first gives the dressing the rules and art that place_structures consults below.
  load("");
  map_ini_ = qv7assets::Ini::parse(
      "[Structures]\n0=Neutral,LAMP,256,10,12,64,None\n1=Neutral,HUT,256,20,20\n"
      "2=Neutral,GHOST,256,30,30\n3=Neutral,WIDE,256,1,1\n4=Neutral,SHORT,256,2,2\n"
      "5=Neutral,TWO,256,3,3\n6=Neutral,NOARTCIV,256,4,4\n7=Neutral,LAMP\n");
  std::vector<std::string> asked;
  // The callback offers each structure to the world. Returning true means the world took it as a
  // building, so the dressing must not draw, light or block it as well.
  dressing_.place_structures(map_ini_, [&](const std::string& type, int, int, int) {
    asked.push_back(type);
    return type == "HUT";
  });
  // The last entry has too few fields and is dropped before the callback is asked. GHOST is still
  // offered although it is invisible.
  EXPECT_EQ(asked, (std::vector<std::string>{"LAMP", "HUT", "GHOST", "WIDE", "SHORT", "TWO",
                                             "NOARTCIV"}));
  EXPECT_EQ(dressing_.neutral_world_, 1);
  EXPECT_EQ(dressing_.invisible_, 1);
  // LAMP, WIDE, SHORT and TWO remain: HUT went to the world, GHOST is invisible and NOARTCIV has
  // no sprite.
  EXPECT_EQ(dressing_.civilian_dressing_, 4);
  EXPECT_EQ(dressing_.missing_art_, 1);
  // The accepted lit hut is in neither list; the lamp lights with its image's foundation.
  ASSERT_EQ(dressing_.lights_.size(), 1u);
  EXPECT_EQ(dressing_.lights_[0].type, "LAMP");
  EXPECT_EQ(dressing_.lights_[0].w, 3);
  EXPECT_EQ(dressing_.lights_[0].h, 2);
  ASSERT_EQ(dressing_.terrain_.size(), 4u);
  const PresMap::Obj& lamp = dressing_.terrain_[0];
  // The key comes from the Image name, so types sharing an image share textures, while the light
  // above keeps the type's own name.
  EXPECT_EQ(lamp.key, "civ:LAMPPOST");
  EXPECT_EQ(lamp.bld, "LAMPPOST");
  EXPECT_EQ(lamp.pal, 2);
  EXPECT_EQ(lamp.kind, 1);
  // The text gives a width of 100 and no height, which then counts as 1.
  EXPECT_EQ(dressing_.terrain_[1].w, 100);
  EXPECT_EQ(dressing_.terrain_[1].h, 1);
  EXPECT_EQ(dressing_.terrain_[2].w, 1);  // "4X" is too short to read
  EXPECT_EQ(dressing_.terrain_[3].w, 1);
  // Lamp 3 × 2, ghost 1, wide 100, short and two 1 each.
  EXPECT_EQ(dressing_.blocked_.size(), 6u + 1u + 100u + 1u + 1u);
}

TEST_F(PresMapLoad, OneCraterOrScorchPerCell) {
  load("");
  // Positions are rounded to the nearest cell, so 5.4 and 5.6 land on x 5, y 6.
  dressing_.add_smudge(true, 5.4, 5.6);
  dressing_.add_smudge(false, 5.0, 6.0);  // the same cell
  dressing_.add_smudge(true, -3, 2);      // not on the map
  ASSERT_EQ(dressing_.smudges_.size(), 1u);
  EXPECT_EQ(dressing_.smudges_[0].key, "smudge:CR1");  // the wide crater is not a candidate
  EXPECT_EQ(dressing_.smudges_[0].x, 5);
  EXPECT_EQ(dressing_.smudges_[0].y, 6);
  EXPECT_EQ(dressing_.craters_, std::vector<std::string>{"CR1"});
  EXPECT_EQ(dressing_.burns_, (std::vector<std::string>{"SC1", "SC2"}));
  // The two refused calls did not advance the picker: the first crater moved it to 12345 and this
  // call makes only the second step.
  dressing_.add_smudge(false, 8, 8);
  ASSERT_EQ(dressing_.smudges_.size(), 2u);
  // The picker's state goes 0, 12345, 3554416254: (3554416254 >> 8) mod 2 = 0.
  EXPECT_EQ(dressing_.smudges_[1].key, "smudge:SC1");
}

TEST_F(PresMapLoad, WithoutCraterTypesOnlyScorchMarksAppear) {
  // The rules must be replaced before load, which collects the crater and scorch candidates from
  // them.
  rules_ = qv7assets::Ini::parse("[SmudgeTypes]\n1=SC1\n[SC1]\nBurn=yes\n");
  load("");
  // A crater request with no crater types adds nothing and does not fall back to a scorch mark.
  dressing_.add_smudge(true, 3, 3);
  EXPECT_TRUE(dressing_.smudges_.empty());
  dressing_.add_smudge(false, 4, 4);
  EXPECT_EQ(dressing_.smudges_.size(), 1u);
}

}  // namespace pres_map_load_test
