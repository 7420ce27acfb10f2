// The two process-wide hooks through which a World observes the damage its combat deals:
// the damage feed (every point dealt, for the computer players) and the hit log (records of
// hits and incoming shots, for the missions step). The World's step installs both for one
// frame and restores what it found; only one World may be stepped at a time.
#pragma once

#include <vector>

#include "engine/world/world_records.h"

namespace qv7engine {

using DamageFeedFn = void (*)(void* user, bool is_building, int victim, int attacker_house,
                              int damage);

struct DamageFeed {
  void* user = nullptr;
  DamageFeedFn fn = nullptr;
  bool set() const { return fn != nullptr; }
  void tell(bool is_building, int victim, int house, int damage) const {
    if (fn != nullptr) fn(user, is_building, victim, house, damage);
  }
};

DamageFeed& damage_feed();
// Null while no hits are recorded.
std::vector<HitRec>*& hit_log();

}  // namespace qv7engine
