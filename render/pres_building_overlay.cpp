/*
 * Draws a building's animations in two passes. The below pass draws the bib and what shows behind
 * an opening door; the above pass draws the door, the superweapon stage, the running slots and, on
 * a damaged building, the fires. The caller points g_overlay_bld at the building first; without
 * it, or without an event record, only bib and fires appear. Frames are computed from the
 * presentation clock and recorded start ticks, not counted here, so repainting within a tick does
 * not advance them.
 */
#include "render/pres_building_overlay.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "assets/ini_text.h"
#include "render/pres_bld_events.h"
#include "render/pres_state.h"

namespace qv7engine {

const Building* g_overlay_bld = nullptr;

namespace {

// Read once per process, on the first damaged building that has fire offsets.
std::optional<std::vector<std::string>> g_fire_names;

// What every animation of one call is drawn with.
struct Overlay {
  SDL_Renderer* r;
  TextureCache& cache;
  const std::string& name;
  int x, y;
  const qv7assets::Palette& palette;
  // Ends the keys of images drawn in house colours, ":c3" for house key 3, so that two colours do
  // not share a key.
  std::string suffix;
  int w, h;
};

// A negative frame draws nothing, so callers can hand on the -1 of one_shot_frame. The shadow goes
// first to lie under the image. Its frames are the second half of the sprite: with 40 frames,
// frame 5 has its shadow at 25.
void draw(const Overlay& o, const FxAnimType* a, int frame, int ox, int oy) {
  if (!a || !a->sprite || frame < 0) return;
  const qv7assets::ShpFile& shp = *a->sprite;
  const int cx = o.x + ox;
  const int cy = o.y + oy + a->y_draw_offset;
  if (a->shadow)
    g_fx->blit_shadow(o.r, o.cache, shp, "bsh:" + a->name, frame + shp.frame_count() / 2, cx, cy,
                      o.w, o.h);
  g_fx->blit(o.r, o.cache, shp, "banim:" + a->name + o.suffix, frame, cx, cy,
             PresFx::alpha_for(*a, frame), o.w, o.h, &o.palette);
}

// A play that runs once through its window: -1 before the window and from End on.
int one_shot_frame(const FxAnimType& a, int elapsed) {
  // With start 10, end 15 and rate 2, tick 9 shows frame 14 and tick 10 gives -1. A rate of 0 or
  // less stays on the start frame and never runs out.
  const int frame = a.start + (a.rate <= 0 ? 0 : elapsed / a.rate);
  return frame >= 0 && frame < a.end ? frame : -1;
}

const std::vector<std::string>& fire_names() {
  if (!g_fire_names) g_fire_names = PresFx::split(PresFx::rget(g_fx->rules_, "General", "DamageFireTypes"));
  return *g_fire_names;
}

void draw_fires(const Overlay& o, const PresFx::BldAnims& set, int clock) {
  if (set.fire_offsets.empty()) return;
  const std::vector<std::string>& names = fire_names();
  if (names.empty()) return;
  for (size_t i = 0; i < set.fire_offsets.size(); ++i) {
    // Names are reused in turn: with three names the fourth fire takes the first again.
    const FxAnimType* fire = g_fx->type(names[i % names.size()]);
    if (!fire || !fire->sprite) continue;
    // Each fire runs 7 ticks ahead of the one before, so that neighbours do not flicker alike.
    const int frame = bld_loop_frame(*fire, clock + 7 * static_cast<int>(i));
    if (frame < 0) continue;
    const auto [fx, fy] = set.fire_offsets[i];
    // Fires are drawn without the house palette, so their key has no colour suffix.
    g_fx->blit(o.r, o.cache, *fire->sprite, "fx:" + fire->name, frame, o.x + fx,
               o.y + fy + fire->y_draw_offset, PresFx::alpha_for(*fire, frame), o.w, o.h, nullptr);
  }
}

void draw_below(const Overlay& o, const PresFx::BldAnims& set, const BldEventState* st,
                bool damaged, bool occupied, int clock) {
  if (set.bib && set.bib->frame_count() > 0) {
    // A bib with a single frame keeps it when damaged.
    const int frame = damaged && set.bib->frame_count() > 1 ? 1 : 0;
    g_fx->blit(o.r, o.cache, *set.bib, "bib:" + o.name + o.suffix, frame, o.x, o.y, 255, o.w, o.h,
               &o.palette);
  }
  if (!st || st->door_tick < 0) return;
  const int elapsed = clock - st->door_tick;
  const PresFx::BldSlot& door = st->door_roof ? set.roof_deploying : set.deploying;
  const FxAnimType* opening = bld_anim_variant(door, damaged, occupied);
  // The above pass uses the same variant and elapsed time, so the door and what lies behind it
  // vanish on the same tick.
  if (!opening || one_shot_frame(*opening, elapsed) < 0) return;
  const PresFx::BldSlot& under = st->door_roof ? set.under_roof_door : set.under_door;
  const FxAnimType* inside = bld_anim_variant(under, damaged, occupied);
  if (inside) draw(o, inside, bld_loop_frame(*inside, elapsed), under.x, under.y);
}

// The superweapon's stage k plays slot 14 + k once from the stage's start, then loops slot 15 + k.
void draw_super(const Overlay& o, const PresFx::BldAnims& set, const BldEventState& st, bool damaged,
                bool occupied, int clock) {
  const int k = st.super_phase;
  // Stage 0 uses slots 14 and 15, stage 2 slots 16 and 17; the test keeps the higher of the pair
  // inside the array.
  if (k < 0 || 15 + k >= PresFx::kBldSlots) return;
  const PresFx::BldSlot& shift = set.slots[size_t(14 + k)];
  const FxAnimType* a = bld_anim_variant(shift, damaged, occupied);
  if (a && st.super_tick >= 0) {
    const int frame = one_shot_frame(*a, clock - st.super_tick);
    // Once the one-shot has run out, its -1 lets control fall through to the loop.
    if (frame >= 0) return draw(o, a, frame, shift.x, shift.y);
  }
  const PresFx::BldSlot& loop = set.slots[size_t(15 + k)];
  if (const FxAnimType* l = bld_anim_variant(loop, damaged, occupied))
    draw(o, l, bld_loop_frame(*l, clock), loop.x, loop.y);
}

void draw_slots(const Overlay& o, const PresFx::BldAnims& set, const BldEventState& st, bool damaged,
                bool powered, bool occupied, int clock) {
  for (int i = 0; i < PresFx::kBldSlots; ++i) {
    // Slots 14 to 17 belong to draw_super and would otherwise be drawn twice.
    if (i == 9 || (i >= 14 && i <= 17)) continue;
    const BldEventState::Slot& run = st.slots[size_t(i)];
    const PresFx::BldSlot& slot = set.slots[size_t(i)];
    const FxAnimType* a = run.on ? bld_anim_variant(slot, damaged, occupied) : nullptr;
    if (!a) continue;
    // Tested before the next case, so without power a slot with both flags disappears instead of
    // freezing on its start frame.
    if (!powered && slot.powered_light) continue;
    if (!powered && slot.powered) {
      draw(o, a, a->start, slot.x, slot.y);
      continue;
    }
    // A start tick may lie ahead of the clock; the slot stays hidden until then, which also keeps
    // t from going negative.
    if (run.tick < 0 || clock < run.tick) continue;
    const int t = clock - run.tick;
    // A loop count of 255 or more repeats without end; smaller counts are left to frame_at.
    draw(o, a, a->loop_count < 255 ? a->frame_at(t, a->rate) : bld_loop_frame(*a, t), slot.x, slot.y);
  }
}

}  // namespace

// Damage outranks a garrison, but a damaged, occupied building with no damaged variant still shows
// the garrisoned one. The result may be null, so callers test it.
const FxAnimType* bld_anim_variant(const PresFx::BldSlot& slot, bool damaged, bool occupied) {
  if (damaged && slot.damaged) return slot.damaged;
  if (occupied && slot.garrisoned) return slot.garrisoned;
  return slot.anim;
}

// Plays from start to loop_end once, then repeats from loop_start to loop_end. With start 0,
// loop_start 4, loop_end 10 and rate 2, tick 19 shows frame 9, tick 20 goes back to frame 4 and
// tick 32 does so again.
int bld_loop_frame(const FxAnimType& type, int t) {
  if (type.rate <= 0) return type.start;
  const int d = t / type.rate;
  const int first = type.loop_end - type.start;
  if (d < first) return type.start + d;
  // At least 1, as an empty loop would make the remainder divide by zero.
  const int span = std::max(1, type.loop_end - type.loop_start);
  return type.loop_start + (d - first) % span;
}

void pres_building_overlay(SDL_Renderer* r, TextureCache& cache, const std::string& name, int x,
                           int y, bool damaged, bool powered, const qv7assets::Palette& house_palette,
                           int house_key, int w, int h, int pass) {
  if (!g_fx) return;
  const PresFx::BldAnims& set = g_fx->building(qv7assets::to_upper(name));
  const Overlay o{r, cache, name, x, y, house_palette, ":c" + std::to_string(house_key), w, h};
  const int clock = g_pres_tick;
  const BldEventState* st = nullptr;
  bool occupied = false;
  if (const Building* b = g_overlay_bld) {
    occupied = !b->occupants.empty();
    // The key has to be built from the same origin cell and type as when the record was made, or
    // the building shows no running animations.
    auto it = g_bld_events.find(bld_event_key(b->cell_x, b->cell_y, b->type));
    if (it != g_bld_events.end()) st = &it->second;
  }
  if (pass == kOverlayBelow) return draw_below(o, set, st, damaged, occupied, clock);
  if (pass != kOverlayAbove) return;
  if (st) {
    if (st->door_tick >= 0) {
      const PresFx::BldSlot& door = st->door_roof ? set.roof_deploying : set.deploying;
      const FxAnimType* a = bld_anim_variant(door, damaged, occupied);
      if (a) draw(o, a, one_shot_frame(*a, clock - st->door_tick), door.x, door.y);
    }
    draw_super(o, set, *st, damaged, occupied, clock);
    draw_slots(o, set, *st, damaged, powered, occupied, clock);
  }
  // Drawn last, over the other animations, and needs no event record.
  if (damaged) draw_fires(o, set, clock);
}

// The next damaged building with fire offsets reads the names from the rules again.
void reset_bld_fire_names() { g_fire_names.reset(); }

}  // namespace qv7engine
