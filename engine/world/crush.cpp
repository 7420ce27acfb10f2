// Crushability of a victim under a crusher.
#include "engine/world/crush.h"

namespace qv7engine {

bool can_crush(const Unit& c, const Unit& v) {
  if (v.flier || v.naval || v.air_naval.curtain_frames > 0) return false;
  if (c.w6.type_w6.omni_crusher) return &c != &v && !v.w6.type_w6.omni_crush_resistant;
  if (v.deployed && !v.w6.type_w6.deployed_crushable) return false;
  if (!v.crushable) return false;
  return !v.vehicle;
}

}  // namespace qv7engine
