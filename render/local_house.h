#pragma once
// The house whose view is drawn. The match set-up stores the local slot and the developer modes
// their own choice; the scene puts it back to 0 when it ends. Main thread.

namespace qv7engine {

extern int g_local_house;

}  // namespace qv7engine
