// Stand-in for the save/load demo's trigger leg until the leg itself is in the tree: it runs
// nothing and passes, so that the driver and the other two legs link and run.
#include "play/demo/demo_saveload_legs.h"

namespace qv7engine {

std::optional<SlTriggerResult> sl_trigger_leg(const SlTriggerInputs&) {
  SlTriggerResult r;
  r.ok = true;
  r.line = "[saveload] triggers (stand-in)";
  return r;
}

}  // namespace qv7engine
