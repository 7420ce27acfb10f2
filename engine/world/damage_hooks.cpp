// Storage of the two damage hooks.
#include "engine/world/damage_hooks.h"

namespace qv7engine {

DamageFeed& damage_feed() {
  static DamageFeed feed;
  return feed;
}

std::vector<HitRec>*& hit_log() {
  static std::vector<HitRec>* log = nullptr;
  return log;
}

}  // namespace qv7engine
