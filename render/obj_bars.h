#pragma once
// The small bars over a unit: its health bar, coloured by the rules' condition thresholds, and
// the pips that count the cargo it carries.
#include <SDL.h>

#include "engine/world/iso_project.h"

namespace qv7engine {

struct Unit;

// Health fractions: above yellow the bar is green, above red yellow, else red. They keep the
// last values set (0.5 and 0.25 until then).
extern double g_condition_yellow;
extern double g_condition_red;

void set_health_conditions(double yellow, double red);

// A 3-pixel bar 53 pixels above the unit's anchor, `width` wide (24 below 1), filled in
// proportion to its strength. Nothing for a unit whose maximum strength is below 1.
void draw_hp_bar(SDL_Renderer* r, const Unit& u, const Camera& cam, int view_w, int view_h,
                 int width);

// `capacity` pips 47 pixels above the unit's anchor, the first `used` of them light.
void draw_cargo_pips(SDL_Renderer* r, const Unit& u, int used, int capacity, const Camera& cam,
                     int view_w, int view_h);

}  // namespace qv7engine
