// The building animations of the synthetic game folder read from its art and rules and drawn
// around buildings as a match draws them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "assets/asset_fs.h"
#include "assets/theater_name.h"
#include "game/assets/building_assets.h"
#include "game/assets/game_data_access.h"
#include "render/pres_bld_events.h"
#include "render/pres_building_overlay.h"
#include "render/pres_fx.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/fixtures/scratch_dir.h"
#include "tests/gamedata/fx_building_lookup.h"
#include "tests/gamedata/game_folder.h"
#include "tests/gamedata/palettes.h"

namespace building_overlay_folder_test {

using namespace qv7engine;
using qv7gamedata::shade;
using qv7test::Rgb;

constexpr Rgb kGround{1, 2, 3};
// The screen point handed to the overlay as the building's anchor. The pixel checks below are
// offsets from it.
constexpr int kAx = 100, kAy = 100;

// Compares the text of the ids, not their pointers. An unknown id gives -1, which place() would
// store as the type unchecked, so tests must use ids from the roster.
int roster_index(const char* id) {
  for (size_t i = 0; i < kRoster.size(); ++i)
    if (std::string_view(kRoster[i]) == id) return int(i);
  return -1;
}

class BuildingOverlayFolder : public ::testing::Test {
 protected:
  // Writes a whole game folder for each test, and must do so before the file system is opened and
  // the ini files are read. The globals are set last, once everything fx_ points at is filled in.
  BuildingOverlayFolder() : canvas_(200, 200), cache_(canvas_.renderer()) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    qv7gamedata::write_game_folder(dir_.path());
    fs_ = qv7assets::AssetFS(dir_.path(), *qv7assets::theater_chain("TEMPERATE"));
    art_ = load_ini_from_qv7md(dir_.path(), "artmd.ini");
    rules_ = load_ini_from_qv7md(dir_.path(), "rulesmd.ini");
    std::vector<uint8_t> pal;
    // A failed read is reported but does not stop the constructor, so the palette would then be
    // loaded from whatever bytes are there.
    EXPECT_TRUE(fs_.read("unittem.pal", pal));
    palette_ = qv7assets::Palette::load(pal);
    fx_.art_ = &art_;
    fx_.rules_ = &rules_;
    fx_.fs_ = &fs_;
    fx_.palette_ = &palette_;
    qv7gamedata::use_building_lookup(fx_, fs_, qv7assets::theater_chain("TEMPERATE")->letter);
    g_fx = &fx_;
    g_pres_tick = 0;
    g_bld_events.clear();
    reset_bld_fire_names();
  }
  // The globals point at members of this fixture, so they are cleared before those members are
  // destroyed. The tick goes back to 0 for the next test.
  ~BuildingOverlayFolder() override {
    g_fx = nullptr;
    g_overlay_bld = nullptr;
    g_bld_events.clear();
    g_pres_tick = 0;
    reset_bld_fire_names();
  }

  // Publishes a building of the roster id and returns its animation state.
  BldEventState& place(const char* id) {
    // There is one building object, so placing another replaces the one being published. Event
    // states are kept by cell and type, so each id placed on this same cell has its own.
    bld_.type = roster_index(id);
    bld_.cell_x = 4;
    bld_.cell_y = 7;
    g_overlay_bld = &bld_;
    return g_bld_events[bld_event_key(bld_.cell_x, bld_.cell_y, bld_.type)];
  }
  void draw(const char* name, int pass, bool damaged) {
    pres_building_overlay(canvas_.renderer(), cache_, name, kAx, kAy, damaged, true, palette_, 0,
                          200, 200, pass);
  }
  // Expected colours go through the same palette the overlay draws with, so a check compares
  // palette entries rather than fixed RGB values.
  Rgb colour(uint8_t index) const {
    const auto& c = palette_[index];
    return {c.r, c.g, c.b};
  }

  // Declared first and so destroyed last, after the file system opened on it. In the same way
  // canvas_ comes before cache_, which is built on its renderer.
  qv7fixtures::ScratchDir dir_;
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::AssetFS fs_;
  qv7assets::Ini art_, rules_;
  qv7assets::Palette palette_;
  PresFx fx_;
  Building bld_;
};

TEST_F(BuildingOverlayFolder, TheRosterBuildingsCarryTheirAnimations) {
  const PresFx::BldAnims& power = fx_.building("GAPOWR");
  ASSERT_NE(power.slots[3].anim, nullptr);
  const FxAnimType& spin = *power.slots[3].anim;
  EXPECT_EQ(spin.name, "DYNAMOSPIN");
  EXPECT_EQ(spin.rate, 2);
  EXPECT_EQ(spin.loop_start, 2);
  EXPECT_EQ(spin.loop_end, 8);
  EXPECT_EQ(spin.loop_count, 255);
  // The drawing test below looks for the wheel at this offset from the anchor, and for the fires
  // at the offsets checked here.
  EXPECT_EQ(power.slots[3].x, -10);
  EXPECT_EQ(power.slots[3].y, -20);
  ASSERT_NE(power.bib, nullptr) << "the bib's generic theater variant, found as building art";
  EXPECT_EQ(power.bib->frame_count(), 2);
  EXPECT_EQ(power.fire_offsets, (std::vector<std::pair<int32_t, int32_t>>{{-14, -10}, {12, -4}}));

  const PresFx::BldAnims& barracks = fx_.building("GAPILE");
  ASSERT_NE(barracks.slots[18].anim, nullptr);
  EXPECT_TRUE(barracks.slots[18].powered_light);
  const PresFx::BldAnims& factory = fx_.building("GAWEAP");
  ASSERT_NE(factory.deploying.anim, nullptr);
  ASSERT_NE(factory.under_door.anim, nullptr);
  EXPECT_EQ(factory.bib, nullptr);
  const PresFx::BldAnims& curtain = fx_.building("NAIRON");
  // Four separate slots, all of which must be filled for this building.
  for (int slot : {14, 15, 16, 17}) EXPECT_NE(curtain.slots[size_t(slot)].anim, nullptr) << slot;
  EXPECT_EQ(PresFx::split(PresFx::rget(&rules_, "General", "DamageFireTypes")),
            (std::vector<std::string>{"EMBERS", "FLICKER"}));
  for (const char* fire : {"EMBERS", "FLICKER"}) EXPECT_NE(fx_.type(fire), nullptr) << fire;
}

TEST_F(BuildingOverlayFolder, BuildingsDrawnAroundTheirBodies) {
  // The power plant: its bib scorched below, the wheel turning above and two fires.
  BldEventState& power = place("GAPOWR");
  // The animation starts at tick 0. At tick 5, with a rate of 2 ticks per frame, it shows frame 5
  // / 2 = 2, which is the 2 in the expected shade and in the cache key.
  power.slots[3] = {0, true};
  g_pres_tick = 5;
  // The damaged flag picks the second of the bib's two frames, cached as frame 1.
  draw("GAPOWR", kOverlayBelow, true);
  EXPECT_EQ(canvas_.at(kAx, kAy), colour(shade(qv7gamedata::kDirt, 3)));
  EXPECT_EQ(canvas_.at(kAx + 40, kAy), colour(shade(qv7gamedata::kDirt, 3)));
  draw("GAPOWR", kOverlayAbove, true);
  // The anchor plus the slot's offset of -10, -20. The next check does the same with the first
  // fire offset, -14, -10.
  EXPECT_EQ(canvas_.at(kAx - 10, kAy - 20), colour(shade(qv7gamedata::kCyan, 4 + 2)));
  EXPECT_EQ(canvas_.at(kAx - 14, kAy - 10), colour(shade(qv7gamedata::kFire, 6 + 2)));
  // Four pixels above the second fire offset of 12, -4. It only has to differ from the scorched
  // bib drawn there earlier, which shows that a fire covers it.
  EXPECT_NE(canvas_.at(kAx + 12, kAy - 8), colour(shade(qv7gamedata::kDirt, 3)));  // the flicker
  EXPECT_NE(cache_.peek("bib:GAPOWR:c0:1"), nullptr);
  EXPECT_NE(cache_.peek("banim:DYNAMOSPIN:c0:2"), nullptr);
  EXPECT_NE(cache_.peek("fx:EMBERS:2"), nullptr);
  EXPECT_NE(cache_.peek("fx:FLICKER:0"), nullptr);  // 12 ticks of a 6-frame loop

  // The factory 4 ticks into opening its door: the bay behind it below, the door above.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  // The tick is still 5, so a door that began at tick 1 has been opening for 4.
  place("GAWEAP").door_tick = 1;
  draw("GAWEAP", kOverlayBelow, false);
  EXPECT_EQ(canvas_.at(kAx, kAy - 6), colour(shade(qv7gamedata::kLight, 6 + 1)));
  draw("GAWEAP", kOverlayAbove, false);
  EXPECT_EQ(canvas_.at(kAx, kAy - 6), colour(shade(qv7gamedata::kSteel, 6 + 2)));

  // The curtain engine charging, then humming once the charge has played.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  BldEventState& curtain = place("NAIRON");
  curtain.super_phase = 0;
  // Begun at tick 2 and drawn at tick 5, the charge is 3 ticks old, matching the 3 added to its
  // base shade.
  curtain.super_tick = 2;
  draw("NAIRON", kOverlayAbove, false);
  EXPECT_EQ(canvas_.at(kAx, kAy - 18), colour(shade(qv7gamedata::kViolet, 3 + 3)));
  // 18 ticks after the charge began. The canvas is not cleared in between, so the hum must paint
  // over the same pixel; its shades start at 9 instead of 3, which tells the two animations apart.
  g_pres_tick = 20;
  draw("NAIRON", kOverlayAbove, false);
  EXPECT_EQ(canvas_.at(kAx, kAy - 18), colour(shade(qv7gamedata::kViolet, 9 + 4)));
}

}  // namespace building_overlay_folder_test
