#pragma once
// Flat marks drawn with the renderer's own lines and fills: the shadow under a vehicle, the
// selection diamond, a unit's remaining path and the drag box.
#include <SDL.h>

#include "engine/world/iso_project.h"

namespace qv7engine {

struct Unit;

// A dark diamond `width` pixels across and half as high centred on the anchor of (x, y, level);
// a width of 0 or less draws the cell's size (60).
void draw_ground_shadow(SDL_Renderer* r, double x, double y, int level, int width,
                        const Camera& cam, int view_w, int view_h);

// The green diamond around a selected unit, `size` pixels across (60 below 1).
void draw_selection(SDL_Renderer* r, const Unit& u, const Camera& cam, int view_w, int view_h,
                    int size);

// The unit's path from the point it last left: lines between the points and a dot on each.
void draw_path(SDL_Renderer* r, const Unit& u, const Camera& cam);

// The outline of the drag rectangle between two screen points given in any order.
void draw_selection_box(SDL_Renderer* r, int x0, int y0, int x1, int y1);

}  // namespace qv7engine
