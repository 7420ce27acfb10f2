// The pip art of the synthetic game folder, loaded as a match loads it, drawn on a software
// canvas, and with single archives taken out of the folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/paths.h"
#include "assets/mix.h"
#include "engine/world/world.h"
#include "render/pip_art.h"
#include "render/unit_pips.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/mix_writer.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/ore_pip_art.h"
#include "tests/gamedata/palettes.h"
#include "tests/gamedata/unit_pip_art.h"

namespace unit_pips_folder_test {

using namespace qv7engine;

// Gives each test its own freshly written game folder and an empty pip state. The install
// directory and g_pips are shared by the whole process, so both are put back afterwards.
class UnitPipsFolder : public ::testing::Test {
 protected:
  // The old install directory is read in the initialiser list, before the body replaces it. The
  // reset comes last, so art loaded by an earlier test cannot pass for this folder's.
  UnitPipsFolder() : old_dir_(env_install_dir()) {
    qv7gamedata::write_game_folder(dir_.path());
    set_install_dir(dir_.path());
    pips_reset();
  }
  // This body runs before the members are destroyed, so the pips are dropped and the old directory
  // is back in force while the scratch folder still exists.
  ~UnitPipsFolder() override {
    pips_reset();
    set_install_dir(old_dir_);
  }
  // Joins without adding a separator, so the scratch path has to end in one.
  std::string path(const char* name) const { return dir_.path() + name; }
  // Returns only what pips_load writes to the log, since capturing starts after the archive is
  // open. An empty string therefore means a load without a complaint.
  std::string load() const {
    const qv7assets::MixFile main = qv7assets::MixFile::open_path(path("qv7.mix"));
    qv7fixtures::capture_log();
    pips_load(main);
    return qv7fixtures::captured_log();
  }
  // The palette colour of entry `index` of the loaded art.
  static qv7test::Rgb colour(std::uint8_t index) {
    // Reads through g_pips, so a test must have checked that it is not null first.
    const auto& c = g_pips->pal[index];
    return {c.r, c.g, c.b};
  }

  qv7fixtures::ScratchDir dir_;
  std::string old_dir_;
};

TEST_F(UnitPipsFolder, EverySpriteLoadsFromTheFolder) {
  EXPECT_EQ(load(), "");
  ASSERT_NE(g_pips, nullptr);
  EXPECT_EQ(g_pips->pipbrd.frame_count(), 2);
  EXPECT_EQ(g_pips->pips.frame_count(), 20);
  EXPECT_TRUE(g_pips->bomb_ok);
  EXPECT_TRUE(g_pips->pips2_ok);
  EXPECT_EQ(g_pips->pips2.frame_count(), qv7gamedata::kSmallPipFrames);
  EXPECT_TRUE(g_pips->pips_df_ok);
  EXPECT_EQ(g_pips->pips_df.frame_count(), qv7gamedata::kExpansionPipFrames);
}

TEST_F(UnitPipsFolder, TheFoldersPipsOnACanvas) {
  ASSERT_EQ(load(), "");
  ASSERT_NE(g_pips, nullptr);
  qv7test::SoftCanvas canvas(120, 90);
  TextureCache cache(canvas.renderer());
  qv7assets::MapFile map;
  const World world(map);
  std::vector<Unit> units(1);
  units[0].infantry = true;
  units[0].type_name = "E1";
  Unit transport;
  transport.type_name = transport.tgt.tgt_type.name = "TRNS";
  // Three passengers but a single cargo entry: the expected row has one green pip and two empty
  // ones, so its filled pips follow the cargo list and not this count.
  transport.passengers = 3;
  transport.cargo = {0};
  transport.strength = transport.max_strength = 100;
  draw_unit_overlays(canvas.renderer(), cache, world, units, transport, 60, 50, 0, 0, 0, 2, 0, 0);
  // The row from (45, 60): a green pip (the passenger's kind), then two empty ones.
  using qv7gamedata::shade;
  EXPECT_EQ(canvas.at(45, 60), colour(shade(qv7gamedata::kGrass, 12)));
  // A 3 by 3 rim leaves just its middle pixel clear, so x = 49 is the hole of the second pip and
  // shows the black canvas, while x = 50 is that pip's right edge.
  EXPECT_EQ(canvas.at(49, 60), (qv7test::Rgb{0, 0, 0}));  // an empty pip is its rim only
  EXPECT_EQ(canvas.at(50, 60), colour(shade(qv7gamedata::kGrey, 9)));
  // The vehicle self-heal mark, a plus centred on (88, 28).
  EXPECT_EQ(canvas.at(88, 28), colour(shade(qv7gamedata::kCyan, 13)));
  // The texture cache is asked by key whether the draw call really went through the expansion art.
  EXPECT_NE(cache.peek("pipdf:20"), nullptr);

  draw_unit_pips(canvas.renderer(), cache, transport, 60, 50, 0.5, 0.25, true);
  EXPECT_NE(cache.peek("pip:15"), nullptr);
  EXPECT_NE(cache.peek("pip:brd0"), nullptr);
}

TEST_F(UnitPipsFolder, WithoutTheExpansionTheBaseGamesSmallPipsServe) {
  std::filesystem::remove(path("qv7md.mix"));
  EXPECT_EQ(load(), "");
  ASSERT_NE(g_pips, nullptr);
  // Eight frames here against twenty from the expansion shows which archive the small pips came
  // from.
  EXPECT_EQ(g_pips->pips2.frame_count(), 8);
  EXPECT_FALSE(g_pips->pips_df_ok);
}

TEST_F(UnitPipsFolder, WithoutTheUnitArchiveOneLine) {
  std::ifstream in(path("qv7.mix"), std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const qv7assets::MixFile mix = qv7assets::MixFile::open_bytes(bytes);
  // Rebuilds the archive from all its entries but one. Members are passed on by id with an empty
  // name, because the entries read back carry ids and the id alone is enough to write them again.
  std::vector<qv7fixtures::MixMember> kept;
  for (const qv7assets::MixEntry& e : mix.entries())
    if (e.id != qv7assets::mix_id("tarrock.mix")) kept.emplace_back("", mix.read(e), e.id);
  qv7fixtures::write_file(path("qv7.mix"), qv7fixtures::write_mix(kept));
  // The whole captured log is compared, so a second line of complaint would fail the test as well.
  EXPECT_EQ(load(), "[pips] unavailable: mix: nested entry not found: tarrock.mix\n");
  EXPECT_EQ(g_pips, nullptr);
}

}  // namespace unit_pips_folder_test
