// The event reactions and sound cue passes of the presentation, which the logic tick and the
// per-frame update call in their turn. The unit deaths, building events, superweapon events
// and event cues fill them; until then they show and play nothing.
#include "game/presentation.h"

namespace qv7engine {

void Presentation::unit_fx_tick(const World&) {}

}  // namespace qv7engine
