// Crushability of a victim under a crusher.
#include "engine/world/crush.h"

namespace qv7engine {

bool can_crush(const Unit& c, const Unit& v) {
  if (v.flies || v.is_naval || v.an.iron_curtain_frames > 0) return false;
  if (c.w6.omni_crusher) return &c != &v && !v.w6.omni_crush_resistant;
  if (v.deployed && !v.w6.deployed_crushable) return false;
  if (!v.crushable) return false;
  return !v.is_vehicle;
}

}  // namespace qv7engine
