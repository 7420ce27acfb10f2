/*
 * Runs the voxel prewarm pass on its own thread and ends it through a shared stop flag.
 */
#include "game/paint/vxl_prewarm_start.h"

#include <algorithm>
#include <utility>

#include "game/paint/vehicle_facing_cache.h"

namespace qv7engine {

std::vector<int> vxl_prewarm_colour_keys(const World& world) {
  std::vector<int> keys;
  for (int h = 0; h < world.house_count(); ++h) {
    const int key = world.house_color(h) + 10;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

std::thread start_vxl_prewarm_worker(const World& world, std::vector<const VehicleAssets*> art,
                                     const std::atomic<bool>& stop) {
  if (!world.houses_configured_) return {};
  // The captures are evaluated on the calling thread, so the worker itself never reads the World.
  return std::thread([keys = vxl_prewarm_colour_keys(world), art = std::move(art), &stop] {
    vxl_prewarm(art, keys, stop);
  });
}

void stop_vxl_prewarm_worker(std::atomic<bool>& stop, std::thread& worker) {
  stop.exchange(true);
  // An empty thread, as returned without house records, is not joinable, and joining it would
  // throw.
  if (worker.joinable()) worker.join();
}

}  // namespace qv7engine
