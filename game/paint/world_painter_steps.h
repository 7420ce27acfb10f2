#pragma once
// The world painter's steps, each bound to the frame's arguments. Internal to the painter.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "game/paint/world_painter.h"

namespace qv7engine {

struct PaintFrame {
  SDL_Renderer* r = nullptr;
  TextureCache* cache = nullptr;
  Assets* assets = nullptr;
  UnitAssets* units = nullptr;
  const World* world = nullptr;
  Camera cam{};
  int w = 0, h = 0;
  const PainterInput* input = nullptr;
  const std::vector<VehicleAssets>* vehicles = nullptr;
  const BuildingAssets* buildings = nullptr;
  const OreArt* ore = nullptr;

  // The selection flag byte of unit `index`: from the input, else g_demo_selection; an index
  // past the flags is not selected.
  bool selected(std::size_t index) const;
};

// The ore pass, the ground dressing with its radiation, ground animations and ore twinkles,
// the crates and the ground effects.
void paint_ground_layers(const PaintFrame& f);
// The paths and selection marks under the objects.
void paint_under_marks(const PaintFrame& f);
// Health bars, cargo pips or pips and overlays, over everything else.
void paint_unit_marks(const PaintFrame& f);

// The self-heal mark's blink periods in logic frames, -1 until a rules INI has been seen; read
// from g_walk_rules once, then kept.
struct HealPeriods {
  int infantry = -1;
  int vehicle = -1;
};
const HealPeriods& unit_mark_heal_periods();

// Forgets the self-heal blink periods read from the rules (tests).
void reset_unit_mark_periods();

}  // namespace qv7engine
