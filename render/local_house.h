#pragma once
// The house whose view is drawn. The match set-up stores the local slot and the developer modes
// their own choice; the scene puts it back to 0 when it ends. Main thread.

namespace qv7engine {

extern int g_local_house;
// The unit under the cursor, -1 for none; the scene sets it before the world is painted.
extern int g_hover_unit;

}  // namespace qv7engine
