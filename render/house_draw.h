#pragma once
// The house colours object drawing uses: those of the match's World while the painter has set
// one, else each house's fixed scheme, so that modes without a World still draw in colour.
#include "assets/pal.h"

namespace qv7engine {

class World;

// The World whose house colours drawing uses, or null. Borrowed; the painter sets it each frame.
extern const World* g_color_world;

void set_color_world(const World* world);

// `palette` with its remap range in the house's colours.
qv7assets::Palette house_draw_palette(const qv7assets::Palette& palette, int house);

// The colour part of a texture key: two houses drawn in different colours never share one.
int house_draw_key(int house);

}  // namespace qv7engine
