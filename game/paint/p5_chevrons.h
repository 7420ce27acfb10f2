#pragma once
// The veterancy chevron over every veteran or elite unit the local house can see.
#include <SDL.h>

#include "app/texture_cache.h"
#include "assets/pal.h"
#include "engine/world/iso_project.h"
#include "engine/world/world.h"

namespace qv7engine {

inline constexpr int kChevronVeteranFrame = 14;
inline constexpr int kChevronEliteFrame = 15;

// The pips frame of a unit's chevron, or -1 for a unit without rank.
int chevron_frame(const World& world, const Unit& u);

// The chevron's top-left corner for a frame at (fx, fy) of a pips canvas cw by ch.
SDL_Point chevron_position(const World& world, const Unit& u, Camera camera, int cw, int ch, int fx, int fy);

// Nothing unless g_p5_art holds the pips; `unit_palette` is used when it has no palette.
void draw_p5_chevrons(SDL_Renderer* r, TextureCache& cache, const World& world,
                      const qv7assets::Palette& unit_palette, Camera camera, int w, int h);

}  // namespace qv7engine
