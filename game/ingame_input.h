#pragma once
// What the world overlays read of the player's input: the selected structure and the structure
// being placed with its footprint cell. The input model fills it each frame.
#include "engine/world/cellxy.h"

namespace qv7engine {

struct Input {
  int selected_building = -1;  // -1: none
  int placing_type = -1;       // roster index; -1 when not placing
  Cellxy cursor_cell;          // top-left cell of the footprint centred on the cursor

  Cellxy placement_cell() const { return cursor_cell; }
};

}  // namespace qv7engine
