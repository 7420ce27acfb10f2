// A mission built from its map in a small game folder: houses, placed structures and units,
// base plans, the playfield, the started triggers and the summary line.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "game/assets/map_bundle.h"
#include "game/assets/unit_assets.h"
#include "game/campaign/campaign_runtime.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/fixtures/theater_writer.h"

namespace campaign_runtime_build_test {

using qv7engine::CampaignRuntime;
using qv7fixtures::MixMember;

std::vector<std::uint8_t> campaign_build_bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Packed as rules.ini into the game archive. It supplies the countries and the type lists, among
// them [BuildingTypes], which the match rules lack.
const char* kBaseRules =
    "[Countries]\n1=Americans\n2=Russians\n[Americans]\nSide=DIZ\n[Russians]\nSide=Vuv\n"
    "[InfantryTypes]\n1=E1\n[VehicleTypes]\n1=HTNK\n[AircraftTypes]\n1=ORCA\n[BuildingTypes]\n1=GAPOWR\n";

// The match's own rules, handed to the runtime already parsed. Strengths come from here: 100 for
// E1 and 750 for GAPOWR.
const char* kMatchRules =
    "[InfantryTypes]\n1=E1\n[VehicleTypes]\n1=HTNK\n[AircraftTypes]\n1=ORCA\n"
    "[E1]\nImage=E1\nSpeed=4\nStrength=100\nTrainable=yes\n[GAPOWR]\nStrength=750\nImage=GAPOWR\n"
    "[General]\nRevealTriggerRadius=4\n";

// Houses Allied (the player) and Enemy; a tagged power plant and one for a house that does not
// exist; soldiers at three veterancy levels and two facings, one of no known type standing in water; base plan
// lines good and bad; a local area; a trigger on the plant's tag.
const char* kMissionMap =
    "[Basic]\nPlayer=Allied\n"
    "[Map]\nSize=0,0,40,40\nLocalSize=2,3,30,20\n"
    "[Houses]\n0=Allied\n1=Enemy\n"
    "[Allied]\nCountry=Americans\nAllies=Allied\nCredits=10\nNodeCount=1\n000=GAPOWR,1,1\n"
    "[Enemy]\nCountry=Russians\nAllies=Enemy\nCredits=10\nNodeCount=4\n"
    "000=GAPOWR,20,21 ; the west plant\n001=GAPOWR,5\n002=NOSUCH,1,1\n003=gapowr,,7\n"
    "[Structures]\n0=Enemy,GAPOWR,128,20,20,0,plant,0,0,0,0,0,0,0,0,1\n1=Ghosts,GAPOWR,256,5,5,0,None\n"
    "[Infantry]\n"
    "0=Allied,E1,256,10,10,3,Guard,0,None,99\n"
    "1=Allied,E1,256,11,10,2,Guard,64,None,100\n"
    "2=Allied,E1,256,12,10,1,Guard,0,None,200\n"
    "3=Enemy,E1,256,13,10,1,Guard,0,None,0\n"
    "4=Allied,ZZZ,256,14,10,1,Guard,0,None,0\n"
    "[Triggers]\ntrig=Enemy,<none>,plant trigger,0,1,1,1,0\n"
    "[Events]\ntrig=1,13,0,5\n"
    "[Actions]\ntrig=1,0,0,0,0,0,0,0,A\n"
    "[Tags]\nplant=0,plant tag,trig\n";

// Writes a tiny game folder and constructs a real CampaignRuntime on it, so the whole path from
// archive lookup to placed objects runs. SetUp does not construct the runtime: a test calls
// build() when it is ready, and may name another map.
class CampaignRuntimeBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    // The archives are nested: rules.ini lies in local.mix, which lies in qv7.mix.
    const std::vector<std::uint8_t> local = qv7fixtures::write_mix({MixMember("rules.ini", campaign_build_bytes(kBaseRules))});
    qv7fixtures::write_file(data() + "qv7.mix", qv7fixtures::write_mix({MixMember("local.mix", local)}));
    // Stored in lower case while build() asks for ALL01T.MAP; the lookup has to ignore case.
    qv7fixtures::write_file(data() + "Maps01.mix",
                            qv7fixtures::write_mix({MixMember("all01t.map", campaign_build_bytes(kMissionMap))}));
    // Opened from disk, so qv7.mix must have been written by now.
    main_ = std::make_unique<qv7assets::MixFile>(qv7assets::MixFile::open_path(data() + "qv7.mix"));
    unit_assets_.shps["E1"] = qv7assets::ShpFile{};
    // The water cell the fifth soldier stands on.
    world_.passable_[static_cast<std::size_t>(10 * 40 + 14)] = 0;
  }

  std::string data() const { return dir_.path() + "/"; }

  CampaignRuntime& build(const char* map = "ALL01T.MAP") {
    runtime_ = std::make_unique<CampaignRuntime>(qv7engine::camp::Launch{map, "DIZ", 1}, data(), *main_, *main_,
                                                 world_, assets_, unit_assets_, buildings_, rules_, art_, ini_);
    return *runtime_;
  }

  // Declared first and so destroyed last: the scratch folder outlives the archive opened from it
  // and the runtime built on it.
  qv7fixtures::ScratchDir dir_;
  std::unique_ptr<qv7assets::MixFile> main_;
  qv7assets::Ini ini_ = qv7assets::Ini::parse(kMatchRules);
  qv7assets::Ini art_ini_ = qv7assets::Ini::parse("[GAPOWR]\nFoundation=2x2\n");
  qv7assets::Rules rules_ = qv7assets::Rules::load(ini_);
  qv7assets::Art art_ = qv7assets::Art::load(art_ini_);
  qv7engine::UnitAssets unit_assets_;
  qv7engine::BuildingAssets buildings_;
  // The runtime keeps the match's map bundle for later; building it reads nothing of it.
  qv7engine::Assets assets_{.map = {},
                            .iso_palette = {},
                            .theater = qv7engine::Theater(qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({})),
                                                          qv7fixtures::make_theater_ini({}, {}), "tem"),
                            .chain = nullptr,
                            .overlay_land = {},
                            .buildable = qv7engine::kDefaultBuildable};
  qv7assets::MapFile map_ = qv7engine::testing::flat_map(40, 40);
  qv7engine::World world_{map_};
  std::unique_ptr<CampaignRuntime> runtime_;
};

TEST_F(CampaignRuntimeBuild, PlacesTheMapsObjectsAndSumsThemUp) {
  CampaignRuntime& r = build();
  EXPECT_EQ(r.house_names_, (std::vector<std::string>{"Allied", "Enemy"}));
  ASSERT_FALSE(r.log_.empty());
  // The 7 objects are 2 structures and 5 soldiers. Skipped are the plant of the unknown house
  // Ghosts and the soldier of the unknown type ZZZ, which leaves 1 building and 4 units.
  EXPECT_EQ(r.log_.back(),
            "[camp] ALL01T.MAP houses=2 player=Allied objects=7 placed_b=1 placed_u=4 skipped=2 triggers=1 tags=1 "
            "teams=0");
  EXPECT_EQ(r.reveal_radius_, 4);
  EXPECT_EQ(r.end_.borrowed_frames, 90);
  EXPECT_EQ(r.end_.frame, -1);

  ASSERT_EQ(world_.buildings_.size(), 1u);
  const qv7engine::Building& plant = world_.buildings_[0];
  EXPECT_EQ(plant.house, 1);
  // Half of the type's strength: 750 * 128 / 256 = 375. The track below starts from the same
  // value, so the two agree before the first frame.
  EXPECT_EQ(plant.strength, 375);
  EXPECT_TRUE(plant.ai_repairable);
  ASSERT_EQ(r.building_tracks_.size(), 1u);
  EXPECT_EQ(r.building_tracks_[0].tag, 0);
  EXPECT_EQ(r.building_tracks_[0].strength, 375);
  EXPECT_EQ(world_.lookup_types_.size(), buildings_.types.size());

  ASSERT_EQ(world_.units_.size(), 4u);
  ASSERT_EQ(r.unit_tracks_.size(), 4u);
  // Units keep the order of the map's lines, so index 3 is the one enemy soldier.
  EXPECT_EQ(world_.units_[3].house, 1);
}

TEST_F(CampaignRuntimeBuild, VeterancyAndFacingFollowTheLine) {
  build();
  // Veterancy 99, 100 and 200.
  EXPECT_EQ(world_.units_[0].rank, 0);
  // The rank changes exactly at 100 and at 200: 99 still gives 0. E1 is marked Trainable in the
  // match rules.
  EXPECT_EQ(world_.units_[1].rank, 1);
  EXPECT_EQ(world_.units_[2].rank, 2);
  // Facing 0 looks along (0, -1), 64 along (1, 0).
  EXPECT_EQ(world_.units_[0].facing,
            qv7engine::facing_from_delta(qv7engine::om::sin(0), -qv7engine::om::cos(0)));
  // The map's facing runs from 0 to 255. Times 256 it becomes a 16-bit angle, and the factor is 2
  // pi / 65536, so 64 gives 16384, a quarter turn, or about 1.5708 radians.
  const double east = 64 * 256 * 9.587379924285257e-05;
  EXPECT_EQ(world_.units_[1].facing,
            qv7engine::facing_from_delta(qv7engine::om::sin(east), -qv7engine::om::cos(east)));
  // Keeps the two checks above from passing with one and the same facing for both soldiers.
  EXPECT_NE(world_.units_[0].facing, world_.units_[1].facing);
}

TEST_F(CampaignRuntimeBuild, BasePlansComeFromTheComputerHousesOnly) {
  CampaignRuntime& r = build();
  ASSERT_EQ(r.base_nodes_.size(), 2u);
  // Allied has a valid node line of its own, but it is the player's house, so the plan stays
  // empty.
  EXPECT_TRUE(r.base_nodes_[0].empty());
  // Two of the four lines survive. 001 has only one coordinate and 002 names an unknown type; 000
  // is read without its trailing comment, and 003 matches GAPOWR in spite of its lower case.
  ASSERT_EQ(r.base_nodes_[1].size(), 2u);
  EXPECT_EQ(r.base_nodes_[1][0], (qv7engine::PlannedNode{-1, 0, 20, 21, -1, false}));
  // An empty cell piece still counts as a piece and reads as 0.
  EXPECT_EQ(r.base_nodes_[1][1], (qv7engine::PlannedNode{-1, 0, 0, 7, -1, false}));
}

TEST_F(CampaignRuntimeBuild, StartsTheTriggersWithTheFallbackSeedAndSetsThePlayfield) {
  CampaignRuntime& r = build();
  ASSERT_NE(r.triggers_, nullptr);
  EXPECT_EQ(r.triggers_->seed_, 24301u);
  EXPECT_TRUE(r.triggers_->campaign_mode_);
  EXPECT_TRUE(world_.playfield_.campaign_threats);
  EXPECT_TRUE(world_.playfield_.restricted);
  EXPECT_EQ(world_.playfield_.map_width, 40);
  // From LocalSize=2,3,30,20, whose first number is the left edge and whose last is the height.
  // The width of 40 comes from Size.
  EXPECT_EQ(world_.playfield_.local_x, 2);
  EXPECT_EQ(world_.playfield_.local_h, 20);
}

TEST_F(CampaignRuntimeBuild, AMissingMapThrowsAndLeavesTheWorldAlone) {
  // The folder's map archive holds only all01t.map. The constructor throws before it places
  // anything, so runtime_ stays empty and the world has no half-built mission in it.
  EXPECT_THROW(build("ALL09T.MAP"), std::runtime_error);
  EXPECT_TRUE(world_.units_.empty());
  EXPECT_TRUE(world_.buildings_.empty());
}

}  // namespace campaign_runtime_build_test
