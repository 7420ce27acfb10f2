// The campaign runtime of the benches that build their missions by hand: bound to the World,
// with three houses and their per-house counters sized.
#pragma once

#include "engine/world/world.h"
#include "game/campaign/campaign_runtime.h"

namespace qv7bench {

inline void campaign_bench_three_houses(qv7engine::CampaignRuntime& r, qv7engine::World& world) {
  r.world_ = &world;
  r.house_names_ = {"Player", "Enemy", "Third"};
  r.last_built_.resize(3);
  r.destroyed_units_ = {0, 0, 0};
  r.destroyed_buildings_ = {0, 0, 0};
}

}  // namespace qv7bench
