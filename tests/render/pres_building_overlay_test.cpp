/*
 * Draws the overlays of one building on a small software canvas and reads back pixels and texture
 * cache keys. A test fills fx_ with a bib, slots, fires or doors through set(), puts start ticks
 * into g_bld_events through state(), sets g_pres_tick and calls draw for the pass below or above
 * the body. A pixel's colour then gives the frame and the palette, and a cache key the animation's
 * name. The first two tests check the choice of frame and variant without drawing.
 */
#include "render/pres_building_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/ini.h"
#include "render/pres_bld_events.h"
#include "render/pres_state.h"
#include "tests/app/soft_canvas.h"
#include "tests/render/sprite_fixture.h"

namespace pres_building_overlay_test {

using namespace qv7engine;
using qv7rendertest::SolidFrame;
using qv7rendertest::solid_sprite;
using qv7test::Rgb;

constexpr Rgb kGround{7, 7, 7};
constexpr int kW = 240, kH = 200;
constexpr int kAx = 100, kAy = 100;  // the building's anchor
constexpr int kHouseKey = 3;

// Frame f of every test sprite is filled with palette index f + 1, so a pixel tells the frame.
// The house palette and the presentation's own palette give the index different colours.
Rgb house_colour(int index) { return {uint8_t(index * 12), 200, uint8_t(250 - index * 12)}; }
Rgb own_colour(int index) { return {uint8_t(index * 12), 60, 30}; }

// Indices 1 to 19 get distinct colours and the rest stay black; the largest red is 19 * 12 = 228,
// which still fits a byte. frame_at searches the same range, so a test sprite can have at most 19
// frames.
qv7assets::Palette palette_by(Rgb (*colour)(int)) {
  qv7assets::Palette p{};
  for (auto& c : p.colors) c = {0, 0, 0, 255};
  for (int i = 1; i < 20; ++i) {
    const Rgb c = colour(i);
    p[size_t(i)] = {c.r, c.g, c.b, 255};
  }
  return p;
}

// A sprite of `n` frames on a 10 by 10 canvas, each frame filling it.
std::shared_ptr<const qv7assets::ShpFile> frames_sprite(int n) {
  std::vector<SolidFrame> frames;
  for (int f = 0; f < n; ++f) frames.push_back({0, 0, 10, 10, uint8_t(f + 1)});
  return std::make_shared<const qv7assets::ShpFile>(solid_sprite(10, 10, frames));
}

// Makes an endless loop over the whole sprite: End and LoopEnd are exclusive, rate is ticks per
// frame, and a loop_count of 255 does not run out as the smaller counts do. Tests then change
// single fields.
FxAnimType anim(std::string name, int frames, int rate = 1) {
  FxAnimType t;
  t.name = std::move(name);
  t.sprite = frames_sprite(frames);
  t.rate = rate;
  t.start = 0;
  t.end = frames;
  t.loop_start = 0;
  t.loop_end = frames;
  t.loop_count = 255;
  return t;
}

// Publishes one building, type 1 at cell (5, 6), and one PresFx through the globals the overlay
// reads. The destructor clears them, since they would point into a dead fixture, and drops the
// fire names, which are kept for the whole process.
class BuildingOverlay : public ::testing::Test {
 protected:
  BuildingOverlay() : canvas_(kW, kH), cache_(canvas_.renderer()) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    fx_.palette_ = &own_pal_;
    fx_.rules_ = &rules_;
    g_fx = &fx_;
    g_pres_tick = 0;
    g_bld_events.clear();
    reset_bld_fire_names();
    bld_.type = 1;
    bld_.cell_x = 5;
    bld_.cell_y = 6;
    g_overlay_bld = &bld_;
  }
  ~BuildingOverlay() override {
    g_fx = nullptr;
    g_overlay_bld = nullptr;
    g_bld_events.clear();
    g_pres_tick = 0;
    reset_bld_fire_names();
  }

  // The entry is keyed in upper case while draw passes gapowr, so the overlay has to fold the case
  // to find it. Cache keys keep the name as passed.
  PresFx::BldAnims& set() { return fx_.bld_anims_["GAPOWR"]; }
  // Merely calling this creates an entry, under the key bld_ has at that moment. A test that needs
  // a building without a state must not call it first.
  BldEventState& state() {
    return g_bld_events[bld_event_key(bld_.cell_x, bld_.cell_y, bld_.type)];
  }

  void draw(int pass, bool damaged = false, bool powered = true, const std::string& name = "gapowr") {
    pres_building_overlay(canvas_.renderer(), cache_, name, kAx, kAy, damaged, powered, house_pal_,
                          kHouseKey, kW, kH, pass);
  }

  // The frame drawn in the house palette at (x, y); -1 for the ground, -2 for anything else.
  int frame_at(int x, int y) const {
    const Rgb c = canvas_.at(x, y);
    if (c == kGround) return -1;
    for (int i = 1; i < 20; ++i)
      if (c == house_colour(i)) return i - 1;
    return -2;
  }
  int own_frame_at(int x, int y) const {
    const Rgb c = canvas_.at(x, y);
    for (int i = 1; i < 20; ++i)
      if (c == own_colour(i)) return i - 1;
    return -1;
  }
  bool untouched() const { return canvas_.count({0, 0, kW, kH}, kGround) == kW * kH; }

  // canvas_ has to stay declared before cache_: the cache is built on its renderer, and
  // destruction in reverse order ends the cache before the renderer it uses.
  qv7test::SoftCanvas canvas_;
  TextureCache cache_;
  qv7assets::Palette house_pal_ = palette_by(house_colour);
  qv7assets::Palette own_pal_ = palette_by(own_colour);
  qv7assets::Ini rules_ = qv7assets::Ini::parse("[General]\nDamageFireTypes=FIRE1, FIRE2\n");
  PresFx fx_;
  Building bld_;
};

TEST(BuildingOverlayFrames, LoopingFrameOnTheClock) {
  struct Case {
    int rate, start, loop_start, loop_end, t, want;
  };
  // The frame counts up from start, one for each rate ticks; from loop_end on it becomes
  // loop_start + (frame - loop_end) mod (loop_end - loop_start). For t = 22 at rate 2 that is
  // frame 11, 3 past the end, so 4 + 3 = 7.
  const Case cases[] = {
      {2, 0, 4, 8, 10, 5},   // still in the first run up to the loop's end
      {2, 0, 4, 8, 24, 4},   // 4 + (12 - 8) mod 4
      {2, 0, 4, 8, 16, 4},   // the first frame after the run
      {2, 0, 4, 8, 22, 7},
      {1, 3, 3, 6, 2, 5},
      {1, 3, 3, 6, 3, 3},    // wraps after LoopEnd - Start frames
      {3, 2, 2, 2, 30, 2},   // an empty loop holds its start
      {0, 6, 0, 9, 500, 6},  // no rate: the start frame
      {-4, 6, 0, 9, 500, 6},
  };
  for (const Case& c : cases) {
    FxAnimType t;
    t.rate = c.rate, t.start = c.start, t.loop_start = c.loop_start, t.loop_end = c.loop_end;
    EXPECT_EQ(bld_loop_frame(t, c.t), c.want)
        << c.rate << " " << c.loop_start << ".." << c.loop_end << " t=" << c.t;
  }
}

// Damage is asked first, then occupants, then the plain animation is left, and a missing variant
// passes the choice on. With both conditions true but no damaged variant, the garrisoned one is
// taken.
TEST(BuildingOverlayFrames, VariantByCondition) {
  FxAnimType plain, hurt, manned;
  struct Case {
    bool has_damaged, has_garrisoned, damaged, occupied;
    const FxAnimType* want;
  };
  const Case cases[] = {
      {true, true, false, false, &plain},  {true, true, true, false, &hurt},
      {true, true, true, true, &hurt},     {true, true, false, true, &manned},
      {false, true, true, true, &manned},  {false, false, true, true, &plain},
      {true, false, false, true, &plain},
  };
  for (const Case& c : cases) {
    PresFx::BldSlot slot;
    slot.anim = &plain;
    slot.damaged = c.has_damaged ? &hurt : nullptr;
    slot.garrisoned = c.has_garrisoned ? &manned : nullptr;
    EXPECT_EQ(bld_anim_variant(slot, c.damaged, c.occupied), c.want)
        << c.has_damaged << c.has_garrisoned << c.damaged << c.occupied;
  }
  EXPECT_EQ(bld_anim_variant(PresFx::BldSlot{}, true, true), nullptr);
}

// A bib, a running slot and a fire are all set up, so the null g_fx alone accounts for the bare
// canvas and the empty cache.
TEST_F(BuildingOverlay, NothingWithoutAPresentation) {
  set().bib = frames_sprite(2);
  FxAnimType idle = anim("IDLE", 4);
  set().slots[18].anim = &idle;
  state().slots[18] = {0, true};
  set().fire_offsets = {{0, 0}};
  fx_.types_["FIRE1"] = anim("FIRE1", 4);
  g_fx = nullptr;
  draw(kOverlayBelow, true);
  draw(kOverlayAbove, true);
  EXPECT_TRUE(untouched());
  EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(BuildingOverlay, BibFrameFromDamage) {
  struct Case {
    int frames;
    bool damaged;
    int want;
  };
  // Frame 1 is drawn when the building is damaged and the bib has a second frame, else frame 0.
  // With 5 frames it is still 1, not the last.
  const Case cases[] = {{2, true, 1}, {2, false, 0}, {1, true, 0}, {1, false, 0}, {5, true, 1}};
  for (const Case& c : cases) {
    fx_.bld_anims_.clear();
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    set().bib = frames_sprite(c.frames);
    draw(kOverlayBelow, c.damaged);
    EXPECT_EQ(frame_at(kAx, kAy), c.want) << c.frames << " " << c.damaged;
    EXPECT_EQ(canvas_.bounds(house_colour(c.want + 1)).w, 10);
  }
  EXPECT_NE(cache_.peek("bib:gapowr:c3:1"), nullptr);
  EXPECT_NE(cache_.peek("bib:gapowr:c3:0"), nullptr);
}

TEST_F(BuildingOverlay, BibOnlyBelowTheBody) {
  set().bib = frames_sprite(2);
  draw(kOverlayAbove, false);
  EXPECT_TRUE(untouched());
  draw(kOverlayBelow, false);
  EXPECT_EQ(frame_at(kAx, kAy), 0);
  set().bib = std::make_shared<const qv7assets::ShpFile>(solid_sprite(10, 10, {}));
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw(kOverlayBelow, true);  // a bib without frames is no bib
  EXPECT_TRUE(untouched());
}

// Slots need a stored state for the published building, while fires need only damage. The two are
// drawn 60 pixels apart so that each can be checked alone.
TEST_F(BuildingOverlay, WithoutAStateOnlyTheFiresOfADamagedBuilding) {
  FxAnimType idle = anim("IDLE", 4);
  set().slots[18].anim = &idle;
  set().slots[18].x = -40;
  set().fire_offsets = {{20, 0}};
  fx_.types_["FIRE1"] = anim("FIRE1", 4);
  draw(kOverlayAbove, false);
  EXPECT_TRUE(untouched());
  draw(kOverlayAbove, true);
  EXPECT_EQ(frame_at(kAx - 40, kAy), -1);
  EXPECT_EQ(own_frame_at(kAx + 20, kAy), 0);
  // No building published counts as no state.
  state().slots[18] = {0, true};
  g_overlay_bld = nullptr;
  draw(kOverlayAbove, false);
  EXPECT_EQ(frame_at(kAx - 40, kAy), -1);
  g_overlay_bld = &bld_;
  draw(kOverlayAbove, false);
  EXPECT_EQ(frame_at(kAx - 40, kAy), 0);
}

TEST_F(BuildingOverlay, StateBelongsToTheBuildingsOriginAndType) {
  FxAnimType idle = anim("IDLE", 4);
  set().slots[18].anim = &idle;
  // Near misses of the key for cell (5, 6) and type 1: another type, then the coordinates swapped.
  // Neither may start the slot.
  g_bld_events[bld_event_key(5, 6, 2)].slots[18] = {0, true};
  g_bld_events[bld_event_key(6, 5, 1)].slots[18] = {0, true};
  draw(kOverlayAbove);
  EXPECT_TRUE(untouched());
  EXPECT_EQ(bld_event_key(5, 6, 1), (int64_t(5) << 32) ^ (int64_t(6) << 16) ^ 1);
  EXPECT_EQ(bld_event_key(0, 1, 1), 65537);
}

TEST_F(BuildingOverlay, FiresRunSevenTicksApartInTheirOwnPalette) {
  set().fire_offsets = {{-30, 0}, {0, 20}, {30, 0}};
  FxAnimType f1 = anim("FIRE1", 16);
  f1.y_draw_offset = -5;
  fx_.types_["FIRE1"] = f1;
  fx_.types_["FIRE2"] = anim("FIRE2", 16);
  // Fire i runs on g_pres_tick + 7 * i and takes name i modulo the number of names. At tick 2 the
  // three clocks are 2, 9 and 16.
  g_pres_tick = 2;
  draw(kOverlayAbove, true);
  EXPECT_EQ(own_frame_at(kAx - 30, kAy - 5), 2);  // FIRE1, lifted by its offset
  EXPECT_EQ(own_frame_at(kAx - 30, kAy + 4), -1);
  EXPECT_EQ(own_frame_at(kAx, kAy + 20), 9);      // FIRE2, 7 ahead
  EXPECT_EQ(own_frame_at(kAx + 30, kAy - 5), 0);  // FIRE1 again: 2 + 14 = 16 wraps to 0
  EXPECT_NE(cache_.peek("fx:FIRE1:2"), nullptr);
  EXPECT_NE(cache_.peek("fx:FIRE2:9"), nullptr);
  EXPECT_EQ(frame_at(kAx, kAy + 20), -2);  // not the house colours
}

TEST_F(BuildingOverlay, FireNamesAreReadOncePerProcess) {
  set().fire_offsets = {{0, 0}};
  fx_.types_["FIRE1"] = anim("FIRE1", 4);
  fx_.types_["SMOKE"] = anim("SMOKE", 4);
  fx_.types_["SMOKE"]->start = 3;
  draw(kOverlayAbove, true);
  EXPECT_NE(cache_.peek("fx:FIRE1:0"), nullptr);
  // Assigning to rules_ keeps the address that fx_ points to, so only the kept names hide the new
  // text until reset_bld_fire_names is called.
  rules_ = qv7assets::Ini::parse("[General]\nDamageFireTypes=SMOKE\n");
  draw(kOverlayAbove, true);
  EXPECT_EQ(cache_.peek("fx:SMOKE:3"), nullptr);
  reset_bld_fire_names();
  draw(kOverlayAbove, true);
  EXPECT_NE(cache_.peek("fx:SMOKE:3"), nullptr);
}

TEST_F(BuildingOverlay, NoFiresWithoutNamesOrTypes) {
  set().fire_offsets = {{0, 0}, {20, 0}};
  rules_ = qv7assets::Ini::parse("[General]\nDamageFireTypes= , ;\n");
  draw(kOverlayAbove, true);
  EXPECT_TRUE(untouched());
  reset_bld_fire_names();
  rules_ = qv7assets::Ini::parse("[General]\nDamageFireTypes=NOSUCH,FIRE2\n");
  // A name without a type draws nothing but keeps its place: FIRE2 still serves the second fire
  // with its lead of 7 ticks.
  fx_.types_["NOSUCH"] = std::nullopt;
  fx_.types_["FIRE2"] = anim("FIRE2", 4);
  draw(kOverlayAbove, true);
  EXPECT_EQ(own_frame_at(kAx, kAy), -1);
  EXPECT_EQ(own_frame_at(kAx + 20, kAy), 3);  // the second fire: 7 ticks of 4 frames
}

TEST_F(BuildingOverlay, SlotFrameFromItsStartTick) {
  // Slots hold bare pointers, so this local has to outlive the draws that use it.
  FxAnimType active = anim("ACTIVE", 12, 2);
  active.loop_start = 4;
  active.loop_end = 8;
  set().slots[3].anim = &active;
  set().slots[3].x = 10;
  set().slots[3].y = -20;
  state().slots[3] = {100, true};
  struct Case {
    int clock, want;
  };
  // Ticks count from the slot's start at 100: clock 110 gives 10 / 2 = frame 5, and 124 gives
  // frame 12, which wraps to 4 + (12 - 8) mod 4 = 4. At 99 the slot has not begun, so nothing is
  // drawn.
  for (const Case& c : {Case{110, 5}, Case{124, 4}, Case{100, 0}, Case{99, -1}}) {
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    g_pres_tick = c.clock;
    draw(kOverlayAbove);
    EXPECT_EQ(frame_at(kAx + 10, kAy - 20), c.want) << c.clock;
  }
  EXPECT_NE(cache_.peek("banim:ACTIVE:c3:5"), nullptr);
}

TEST_F(BuildingOverlay, SlotsThatDoNotRun) {
  FxAnimType active = anim("ACTIVE", 4);
  set().slots[3].anim = &active;
  g_pres_tick = 50;
  // A slot's state is its start tick and its on flag; it is drawn only with the flag set and a
  // start of 0 or later.
  state().slots[3] = {10, false};  // off
  draw(kOverlayAbove);
  state().slots[3] = {-1, true};  // on without a start
  draw(kOverlayAbove);
  EXPECT_TRUE(untouched());
  // The slots without keys and the superweapon slots are not drawn as running slots.
  for (int i : {9, 14, 15, 16, 17}) {
    set().slots[size_t(i)].anim = &active;
    state().slots[size_t(i)] = {0, true};
  }
  state().slots[3] = {0, false};
  draw(kOverlayAbove);
  EXPECT_TRUE(untouched());
}

TEST_F(BuildingOverlay, FiniteSlotAnimationsEnd) {
  FxAnimType once = anim("ONCE", 6, 2);
  once.loop_count = 1;
  set().slots[8].anim = &once;
  state().slots[8] = {20, true};
  g_pres_tick = 29;  // 9 ticks: frame 4
  draw(kOverlayAbove);
  EXPECT_EQ(frame_at(kAx, kAy), 4);
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  g_pres_tick = 32;  // 12 ticks: past its 6 frames
  draw(kOverlayAbove);
  EXPECT_TRUE(untouched());
  // Two passes are still counted ones: 6 frames, then 2 to 5, then nothing, where an endless
  // loop would show frame 2 again.
  once.loop_count = 2;
  once.loop_start = 2;
  // The run lasts 6 + (6 - 2) = 10 frames, or 20 ticks at rate 2. After 18 ticks it is at step 9,
  // which shows 2 + (9 - 6) = 5, and after 20 it is over.
  g_pres_tick = 20 + 2 * 9;
  draw(kOverlayAbove);
  EXPECT_EQ(frame_at(kAx, kAy), 5);
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  g_pres_tick = 20 + 2 * 10;
  draw(kOverlayAbove);
  EXPECT_TRUE(untouched());
}

// Without power a slot does one of three things: a powered one stops on its Start frame, a
// powered_light one vanishes even with powered off, and one with powered off alone runs on.
TEST_F(BuildingOverlay, PowerFreezesOrHidesSlots) {
  FxAnimType idle = anim("IDLE", 8), light = anim("LIGHT", 8), free_run = anim("FREE", 8);
  idle.start = 2;
  set().slots[18].anim = &idle;  // Powered by default
  set().slots[18].x = -40;
  set().slots[4].anim = &light;
  set().slots[4].powered_light = true;
  set().slots[4].powered = false;
  set().slots[5].anim = &free_run;
  set().slots[5].powered = false;  // key + "Powered" is no
  set().slots[5].x = 40;
  for (int i : {4, 5, 18}) state().slots[size_t(i)] = {10, true};
  g_pres_tick = 15;
  draw(kOverlayAbove, false, false);
  EXPECT_EQ(frame_at(kAx - 40, kAy), 2);  // frozen on Start
  EXPECT_EQ(frame_at(kAx, kAy), -1);      // hidden
  EXPECT_EQ(frame_at(kAx + 40, kAy), 5);  // keeps running
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  draw(kOverlayAbove, false, true);
  EXPECT_EQ(frame_at(kAx - 40, kAy), 7);  // Start 2 + 5
  EXPECT_EQ(frame_at(kAx, kAy), 5);
  EXPECT_EQ(frame_at(kAx + 40, kAy), 5);
  // Without power a frozen slot shows even before its start tick.
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  // Tick 5 lies before the start at 10. The frozen slot does not depend on the clock, while the
  // free one has no frame yet.
  g_pres_tick = 5;
  draw(kOverlayAbove, false, false);
  EXPECT_EQ(frame_at(kAx - 40, kAy), 2);
  EXPECT_EQ(frame_at(kAx + 40, kAy), -1);
}

TEST_F(BuildingOverlay, SlotVariantsFollowDamageAndOccupants) {
  FxAnimType plain = anim("PLAIN", 4), hurt = anim("HURT", 4), manned = anim("MANNED", 4);
  set().slots[3] = {&plain, &hurt, &manned, 0, 0, true, false};
  state().slots[3] = {0, true};
  draw(kOverlayAbove, true);
  // The three variants look alike on frame 0, so the cache keys, which carry the animation's name,
  // tell which one was drawn.
  EXPECT_NE(cache_.peek("banim:HURT:c3:0"), nullptr);
  bld_.occupants = {4};
  draw(kOverlayAbove, false);
  EXPECT_NE(cache_.peek("banim:MANNED:c3:0"), nullptr);
  bld_.occupants.clear();
  draw(kOverlayAbove, false);
  EXPECT_NE(cache_.peek("banim:PLAIN:c3:0"), nullptr);
}

TEST_F(BuildingOverlay, SuperweaponStagePlaysThenLoops) {
  FxAnimType charge = anim("CHARGE", 12), ready = anim("READY", 8, 2);
  charge.end = 10;
  ready.loop_start = 2;
  set().slots[14].anim = &charge;
  set().slots[14].x = -30;
  set().slots[15].anim = &ready;
  set().slots[15].x = 30;
  // Phase 0 uses slots 14 and 15: the first plays from super_tick up to its End, whatever its
  // loop_count, and then the second takes over. Their own slot states are not switched on here;
  // super_phase runs them.
  state().super_phase = 0;
  state().super_tick = 40;
  g_pres_tick = 43;
  draw(kOverlayAbove);
  EXPECT_EQ(frame_at(kAx - 30, kAy), 3);
  EXPECT_EQ(frame_at(kAx + 30, kAy), -1);
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  g_pres_tick = 50;  // frame 10 reaches End
  draw(kOverlayAbove);
  EXPECT_EQ(frame_at(kAx - 30, kAy), -1);
  // The loop runs on the clock itself: 25 frames in, 2 + (25 - 8) mod 6 = 7.
  EXPECT_EQ(frame_at(kAx + 30, kAy), 7);
  canvas_.clear(kGround.r, kGround.g, kGround.b);
  state().super_tick = -1;  // no start: straight to the loop
  g_pres_tick = 43;
  draw(kOverlayAbove);
  EXPECT_EQ(frame_at(kAx - 30, kAy), -1);
  EXPECT_EQ(frame_at(kAx + 30, kAy), bld_loop_frame(ready, 43));
}

TEST_F(BuildingOverlay, SuperweaponStageTwoUsesTheLaterPair) {
  FxAnimType a = anim("SA", 4), b = anim("SB", 4), c = anim("SC", 4), d = anim("SD", 4);
  set().slots[14].anim = &a;
  set().slots[15].anim = &b;
  set().slots[16].anim = &c;
  set().slots[17].anim = &d;
  state().super_tick = 0;
  g_pres_tick = 1;
  // Phase 2 takes slots 16 and 17. At tick 1 only SC is made; by tick 6 its 4 frames are over and
  // SD is on frame 6 mod 4 = 2.
  state().super_phase = 2;
  draw(kOverlayAbove);
  EXPECT_NE(cache_.peek("banim:SC:c3:1"), nullptr);
  EXPECT_EQ(cache_.size(), 1u);
  g_pres_tick = 6;
  draw(kOverlayAbove);
  EXPECT_NE(cache_.peek("banim:SD:c3:2"), nullptr);
  EXPECT_EQ(cache_.size(), 2u);
  // No stage, or one past the slots, draws none of them.
  for (int k : {-1, 6, 40}) {
    state().super_phase = k;
    draw(kOverlayAbove);
  }
  EXPECT_EQ(cache_.size(), 2u);
}

// The door belongs to the pass above the body and the animation under it to the pass below, so
// each pass gets a cleared canvas and both places are checked.
TEST_F(BuildingOverlay, DoorAboveAndTheAnimationUnderIt) {
  FxAnimType door = anim("DOOR", 8, 2), under = anim("UNDER", 3), roof = anim("ROOF", 8, 1),
             under_roof = anim("UROOF", 3);
  door.start = 1;
  door.end = 6;
  set().deploying = {&door, nullptr, nullptr, 20, 0, true, false};
  set().under_door = {&under, nullptr, nullptr, -20, 0, true, false};
  set().roof_deploying.anim = &roof;
  set().under_roof_door.anim = &under_roof;
  state().door_tick = 10;
  struct Case {
    int clock, door_frame, under_frame;
  };
  // The door runs from Start at 2 ticks a frame up to End 6; the animation under it loops on
  // the same clock while the door runs.
  const Case cases[] = {{10, 1, 0}, {13, 2, 0}, {17, 4, 1}, {19, 5, 0}, {20, -1, -1}, {40, -1, -1}};
  for (const Case& c : cases) {
    g_pres_tick = c.clock;
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    draw(kOverlayAbove);
    EXPECT_EQ(frame_at(kAx + 20, kAy), c.door_frame) << c.clock;
    EXPECT_EQ(frame_at(kAx - 20, kAy), -1) << c.clock;
    canvas_.clear(kGround.r, kGround.g, kGround.b);
    draw(kOverlayBelow);
    EXPECT_EQ(frame_at(kAx - 20, kAy), c.under_frame) << c.clock;
    EXPECT_EQ(frame_at(kAx + 20, kAy), -1) << c.clock;
  }
  state().door_roof = true;
  g_pres_tick = 12;
  draw(kOverlayAbove);
  draw(kOverlayBelow);
  EXPECT_NE(cache_.peek("banim:ROOF:c3:2"), nullptr);
  EXPECT_NE(cache_.peek("banim:UROOF:c3:2"), nullptr);
  state().door_tick = -1;
  cache_.clear();
  draw(kOverlayAbove);
  draw(kOverlayBelow);
  EXPECT_EQ(cache_.size(), 0u);
}

TEST_F(BuildingOverlay, ShadowAlphaAndDrawOffset) {
  // The shadow of frame f is frame f + 4 / 2, so 0 goes with 2. end and loop_end are cut to 2 to
  // keep the shadows out of the animation itself.
  FxAnimType glow = anim("GLOW", 4);  // frames 0, 1 and their shadows 2, 3
  glow.shadow = true;
  glow.end = 2;
  glow.loop_end = 2;
  glow.translucency = 50;  // alpha 128
  glow.y_draw_offset = 12;
  set().slots[3].anim = &glow;
  set().slots[3].x = 30;
  state().slots[3] = {0, true};
  draw(kOverlayAbove);
  EXPECT_NE(cache_.peek("bsh:GLOW:2"), nullptr);
  EXPECT_NE(cache_.peek("banim:GLOW:c3:0"), nullptr);
  // The frame at half strength over the shadow's half-dark ground.
  const Rgb c = canvas_.at(kAx + 30, kAy + 12);
  const Rgb f = house_colour(1);
  // The shadow has to be drawn first. For green, the ground's 7 is darkened to 3, then (200 + 3) /
  // 2 = 101; a shadow laid over the finished frame would give about 51. The margin of 2 leaves
  // room for rounding.
  EXPECT_NEAR(c.r, (f.r + 3) / 2, 2);
  EXPECT_NEAR(c.g, (f.g + 3) / 2, 2);
  EXPECT_NEAR(c.b, (f.b + 3) / 2, 2);
  EXPECT_EQ(canvas_.at(kAx + 30, kAy + 12 - 6), kGround);
  EXPECT_NE(canvas_.at(kAx + 30, kAy + 12 - 5), kGround);
}

TEST_F(BuildingOverlay, AnimationsOutsideTheAreaAreNotMade) {
  FxAnimType idle = anim("IDLE", 4);
  set().slots[18].anim = &idle;
  set().slots[18].x = kW;  // left edge at the width
  state().slots[18] = {0, true};
  set().fire_offsets = {{0, -kAy - 5}};  // bottom edge at 0
  fx_.types_["FIRE1"] = anim("FIRE1", 4);
  set().bib = frames_sprite(1);
  // An anchor at x = -6 puts the bib in columns -11 to -2, left of the canvas, and the fire at y =
  // -5 covers rows -10 to -1. The empty cache shows that the area is tested before a texture is
  // made.
  pres_building_overlay(canvas_.renderer(), cache_, "gapowr", -5 - 1, kAy, true, true, house_pal_,
                        kHouseKey, kW, kH, kOverlayBelow);
  draw(kOverlayAbove, true);
  EXPECT_EQ(cache_.size(), 0u);
  EXPECT_TRUE(untouched());
}

}  // namespace pres_building_overlay_test
