// Packing a construction yard back into its vehicle on sale. Until the vehicle deploy
// mechanics register which types pack up (nothing fills `undeploy_types_` yet), no structure
// can, so every sale is paid for as usual.
#include "engine/world/world.h"

namespace qv7engine {

bool World::try_undeploy(int) { return false; }

}  // namespace qv7engine
