#pragma once
// The art animations of a complete building drawn around its body: the bib and the animation
// under an opening door below it, the door, superweapon, active, production, special, idle and
// low-power animations and the fires of a damaged building above it. What runs and since when
// is the presentation's state; this chooses the variant and the frame and draws it.
#include <SDL.h>

#include <string>

#include "app/texture_cache.h"
#include "assets/pal.h"
#include "engine/world/building.h"
#include "render/pres_fx.h"

namespace qv7engine {

// The building being drawn, published by the building drawing before it draws anything; null
// when none is. Main thread.
extern const Building* g_overlay_bld;

inline constexpr int kOverlayBelow = 0;  // pass drawn before the body
inline constexpr int kOverlayAbove = 1;  // pass drawn after it

// The animation a slot shows: its damaged variant when damaged, else its garrisoned one when
// occupied, else its plain one; each only when present. Null when none is.
const FxAnimType* bld_anim_variant(const PresFx::BldSlot& slot, bool damaged, bool occupied);

// The frame of an endlessly looping animation `t` ticks into it: from Start up to LoopEnd once,
// then round LoopStart .. LoopEnd - 1; Start for a rate of 0 or less.
int bld_loop_frame(const FxAnimType& type, int t);

// Draws the pass (kOverlayBelow or kOverlayAbove) of the animations of the building whose image
// is `name`, anchored at (x, y), culled against a w by h area; animations in the house palette
// with keys ending ":c" + house_key. Nothing without a live effects layer (g_fx).
void pres_building_overlay(SDL_Renderer* r, TextureCache& cache, const std::string& name, int x,
                           int y, bool damaged, bool powered, const qv7assets::Palette& house_palette,
                           int house_key, int w, int h, int pass);

// Forgets the fire animation names read from the rules, so that the next damaged building reads
// them again. For tests.
void reset_bld_fire_names();

}  // namespace qv7engine
