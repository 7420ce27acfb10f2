// Loading building turrets from "local.mix" and the expansion's "localmd.mix", and drawing them
// only over standing buildings, one facing set per house colouring.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "assets/mix.h"
#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "render/pres_turrets.h"
#include "tests/app/soft_canvas.h"
#include "tests/engine/world_fixture.h"
#include "tests/fixtures/hva_writer.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/vpl_writer.h"
#include "tests/fixtures/vxl_writer.h"
#include "tests/render/voxel_models.h"

namespace pres_turrets_load_test {

using qv7engine::PresTurrets;
using qv7fixtures::MixMember;

// The smallest model that will do: a single voxel, written out as the bytes of a file. The tests
// look at what gets loaded, not at its shape.
std::vector<std::uint8_t> turret_vxl() {
  return qv7fixtures::write_vxl(qv7test::model_of({qv7test::one_voxel(0)}));
}
std::vector<std::uint8_t> turret_hva() {
  qv7assets::HvaModel h = qv7test::still();
  h.section_names = {"Box"};
  return qv7fixtures::write_hva(h);
}

// Builds archives in memory and, where a test needs the expansion, on disk in a private folder.
// The rules and the list of building types are shared by the tests, so what differs between them
// is which members the archives hold.
class PresTurretsLoad : public ::testing::Test {
 protected:
  PresTurretsLoad() {
    // The process id keeps test processes that run side by side out of each other's folder. The
    // destructor removes the folder with everything in it.
    dir_ = std::filesystem::temp_directory_path() / ("qv7turrets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // Four cases: a full entry with offsets, one whose files the tests never supply together in
    // one archive, one that says "yes" instead of "true", and one with no turret at all.
    rules_ = qv7assets::Ini::parse(
        "[GTGCAN]\nTurretAnim=GTTUR\nTurretAnimIsVoxel=true\nTurretAnimX=3\nTurretAnimY=-4\n"
        "[OHSPL]\nTurretAnim=ohtur\nTurretAnimIsVoxel=true\n"
        "[YESV]\nTurretAnim=gttur\nTurretAnimIsVoxel=yes\n"
        "[PLAIN]\n");
    // The names must match the rules sections above, since a turret is found by the name of its
    // building type.
    for (const char* name : {"GTGCAN", "OHSPL", "YESV", "PLAIN"}) {
      qv7engine::BuildingTypeDef t;
      t.name = name;
      assets_.types.push_back(t);
    }
  }
  ~PresTurretsLoad() override { std::filesystem::remove_all(dir_); }
  // The trailing slash matters because file names are appended directly, as in data_dir() +
  // "qv7md.mix".
  std::string data_dir() const { return dir_.string() + "/"; }
  qv7assets::MixFile main_with(std::vector<MixMember> local) {
    // Nests one archive in another: the given members go into "local.mix", which is the single
    // member of the main archive.
    return qv7assets::MixFile::open_bytes(qv7fixtures::write_mix({MixMember{"local.mix", qv7fixtures::write_mix(local)}}));
  }
  std::string load(const qv7assets::MixFile& main) {
    // Capturing must begin before the load, so that the text returned holds the lines this load
    // wrote.
    qv7fixtures::capture_log();
    turrets_.load(main, data_dir(), rules_, assets_, qv7test::index_palette());
    return qv7fixtures::captured_log();
  }

  std::filesystem::path dir_;
  qv7assets::Ini rules_;
  qv7engine::BuildingAssets assets_;
  PresTurrets turrets_;
};

TEST_F(PresTurretsLoad, TurretsLoadFromTheLocalArchives) {
  // GTGCAN gets its turret and barrel, each as a model with its animation. For ohtur there is only
  // the model here.
  const qv7assets::MixFile main = main_with({{"voxels.vpl", qv7fixtures::write_vpl(qv7fixtures::test_vpl(32))},
                                             {"gttur.vxl", turret_vxl()},
                                             {"gttur.hva", turret_hva()},
                                             {"gtturbarl.vxl", turret_vxl()},
                                             {"gtturbarl.hva", turret_hva()},
                                             {"ohtur.vxl", turret_vxl()}});
  // Puts the missing ohtur animation in the expansion. A model in one archive and its animation in
  // the other do not make a turret, so OHSPL is still reported as missing below.
  qv7fixtures::write_file(data_dir() + "qv7md.mix",
                          qv7fixtures::write_mix({MixMember{"localmd.mix", qv7fixtures::write_mix({{"ohtur.hva", turret_hva()}})}}));
  const std::string log = load(main);
  // YESV names the same gttur files as GTGCAN but is neither loaded nor reported, because "yes"
  // does not count as a voxel turret here. That leaves a total of one.
  EXPECT_EQ(log, "[turret] OHSPL TurretAnim=ohtur voxel missing\n[turret] voxel turrets=1\n");
  ASSERT_EQ(turrets_.types_.size(), 1u);
  const PresTurrets::Type& t = turrets_.types_.at("GTGCAN");
  // The barrel comes from the pair of files with "barl" after the turret's name, and the offsets
  // come from the rules.
  EXPECT_TRUE(t.has_barrel);
  EXPECT_EQ(t.anim_x, 3);
  EXPECT_EQ(t.anim_y, -4);
}

TEST_F(PresTurretsLoad, NoExpansionArchiveStillLoadsLocalTurrets) {
  const qv7assets::MixFile main = main_with({{"voxels.vpl", qv7fixtures::write_vpl(qv7fixtures::test_vpl(32))},
                                             {"gttur.vxl", turret_vxl()},
                                             {"gttur.hva", turret_hva()}});
  // The folder holds no "qv7md.mix" in this test. The load must go on with the main archive alone,
  // and a turret without barrel files is still a turret.
  load(main);
  ASSERT_EQ(turrets_.types_.count("GTGCAN"), 1u);
  EXPECT_FALSE(turrets_.types_.at("GTGCAN").has_barrel);
}

TEST_F(PresTurretsLoad, NoLightingTableNoTurrets) {
  const qv7assets::MixFile main = main_with({{"gttur.vxl", turret_vxl()}, {"gttur.hva", turret_hva()}});
  // Without "voxels.vpl" the load ends before it looks at any type, so even the closing line with
  // the count is absent although both gttur files are there.
  EXPECT_EQ(load(main), "");
  EXPECT_TRUE(turrets_.types_.empty());
}

TEST_F(PresTurretsLoad, OnlyStandingBuildingsShowTurretsInTheirHouseColours) {
  const qv7assets::MixFile main = main_with({{"voxels.vpl", qv7fixtures::write_vpl(qv7fixtures::test_vpl(32))},
                                             {"gttur.vxl", turret_vxl()},
                                             {"gttur.hva", turret_hva()}});
  load(main);
  qv7assets::MapFile map = qv7engine::testing::flat_map(10, 10);
  qv7engine::World world(map);
  qv7test::SoftCanvas canvas(300, 300);
  qv7engine::TextureCache cache(canvas.renderer());
  // The building is made by hand and never added to the world, as draw takes it as an argument.
  // Its state and house can then be changed between calls.
  qv7engine::Building b;
  b.cell_x = b.cell_y = 2;
  b.state = qv7engine::kBuildingUp;
  turrets_.draw(canvas.renderer(), cache, world, b, "GTGCAN", 0, qv7engine::Camera{100, 50}, 300, 300);
  // Facing sets are made by draw, not by load, so an empty list shows that the call drew nothing
  // for this state.
  EXPECT_TRUE(turrets_.types_.at("GTGCAN").sets.empty()) << "still building up";
  b.state = qv7engine::kBuildingComplete;
  turrets_.draw(canvas.renderer(), cache, world, b, "GTGCAN", 0, qv7engine::Camera{100, 50}, 300, 300);
  // The second owner needs its own colouring, so the same turret type gets a second set beside the
  // first.
  b.house = 1;
  turrets_.draw(canvas.renderer(), cache, world, b, "GTGCAN", 0, qv7engine::Camera{100, 50}, 300, 300);
  EXPECT_EQ(turrets_.types_.at("GTGCAN").sets.size(), 2u);
  // PLAIN has no entry among the loaded types. Nothing is checked afterwards: the call just has to
  // return without failing on the unknown name.
  turrets_.draw(canvas.renderer(), cache, world, b, "PLAIN", 0, qv7engine::Camera{100, 50}, 300, 300);
}

}  // namespace pres_turrets_load_test
