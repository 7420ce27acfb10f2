#pragma once
// Questions about the selected units that the cursor rules and the orders share. The selected
// units are walked in ascending index, stopping at the first index past the unit list.
#include "engine/input/selection.h"

namespace qv7engine {

class World;

// The first selected spy (or, with `spy` false, engineer) that is usable, free and commandable
// by the local house; -1 when none.
int first_selected_role(const World& world, const Selection& selection, bool spy);
// Whether some usable selected unit commandable by the local house may board `transport`.
bool can_board(const World& world, int transport, const Selection& selection);

}  // namespace qv7engine
