#pragma once
// What the world painter and its overlays read of the player's input: the selected units and
// their team numbers, the drag box, the selected structure and the structure being placed with
// its footprint cell. The in-game scene fills it from its mouse model (engine/input/input.h)
// each frame; it carries a name of its own so that no program holds two different Input types.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/world/cellxy.h"

namespace qv7engine {

struct PainterInput {
  std::vector<std::uint8_t> selected;  // by unit index, non-zero when selected
  std::vector<std::int32_t> team;      // by unit index, the team number (0: none)
  int selected_building = -1;  // -1: none
  int placing_type = -1;       // roster index; -1 when not placing
  Cellxy cursor_cell;          // top-left cell of the footprint centred on the cursor
  bool sw_armed = false;       // a superweapon waits for its target
  int sw_type = 0;             // the armed superweapon's type; 0 for the house's own
  bool pick_by_art = false;    // buildings are picked by their art rather than their foundation
  // The building under a screen point, -1 for none; unset picks nothing.
  std::function<int(int x, int y, bool by_art)> pick_building;
  // The drag box's corners in screen pixels while `dragging`.
  bool dragging = false;
  int drag_x0 = 0, drag_y0 = 0, drag_x1 = 0, drag_y1 = 0;

  Cellxy placement_cell() const { return cursor_cell; }
  // True, with the corners filled, while a drag selection is active.
  bool selection_box(int& x0, int& y0, int& x1, int& y1) const {
    if (!dragging) return false;
    x0 = drag_x0, y0 = drag_y0, x1 = drag_x1, y1 = drag_y1;
    return true;
  }
};

// The selection flags the developer modes set when they draw without a PainterInput.
extern std::vector<std::uint8_t> g_demo_selection;

}  // namespace qv7engine
