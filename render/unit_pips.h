#pragma once
// The marks drawn from the pip sprites over units and buildings, after every object of the frame:
// the health bar of a selected or hovered unit with its bracket, the rows of small pips for
// passengers, docked craft, harvested cargo and ammunition, the self-heal mark, the team label
// and the bomb countdown icons. Each returns at once while the art it needs is not loaded.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/texture_cache.h"
#include "engine/world/iso_project.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;

// A unit drawn with the infantry-sized bar: not flying and infantry, or made without threat
// settings.
bool pip_small_bar(const Unit& u);
// The name the unit's pip settings are read under: its threat type name, else its image name.
const std::string& pip_type_name(const Unit& u);

// The health bar over the anchor (x, y): a row of pips in the condition's colour, with the
// selection bracket when `selected`.
void draw_unit_pips(SDL_Renderer* r, TextureCache& cache, const Unit& u, int x, int y,
                    double yellow, double red, bool selected);

// Small pip `kind` centred on (x, y); nothing for a kind outside the sprite.
void pip2(SDL_Renderer* r, TextureCache& cache, int kind, int x, int y);

// The rows of docked craft, passengers, harvested cargo or ammunition, the self-heal mark and
// the team label over the anchor (x, y). `units` holds the passengers named by index; `colour`
// is the owner's colour, red in the low byte, then green, then blue; the sites are the
// player's buildings that heal infantry and vehicles; the periods are the blink periods of the
// self-heal mark in logic frames.
void draw_unit_overlays(SDL_Renderer* r, TextureCache& cache, const World& world,
                        const std::vector<Unit>& units, const Unit& u, int x, int y, int team,
                        std::uint32_t colour, int inf_heal_sites, int veh_heal_sites,
                        int inf_heal_period, int veh_heal_period);

// The countdown icons over the units of `units` and the World's buildings that carry a bomb,
// as house 0 sees them.
void draw_bomb_icons(SDL_Renderer* r, TextureCache& cache, const World& world,
                     const std::vector<Unit>& units, const Camera& cam);

}  // namespace qv7engine
