#pragma once
// The match start's voxel pre-render worker: one thread that renders the vehicle art's facing
// sets in every house colour of the match while the loading screen finishes, so the first
// frames do not stall on them. The scene starts it during construction and stops it first
// thing at teardown.
#include <atomic>
#include <thread>
#include <vector>

#include "engine/world/world.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

// The palette keys of the World's house records (house colour + 10), first-seen order, each
// once; 3 houses when it holds none.
std::vector<int> vxl_prewarm_colour_keys(const World& world);

// Starts the worker on copies of `art` and of the colour keys, or returns an empty thread when
// the World has no house records. The art must outlive the thread; `stop` as well, which
// stop_vxl_prewarm sets.
std::thread start_vxl_prewarm_worker(const World& world, std::vector<const VehicleAssets*> art,
                                     const std::atomic<bool>& stop);

// Sets `stop` and joins the worker; it finishes the set it is rendering first.
void stop_vxl_prewarm_worker(std::atomic<bool>& stop, std::thread& worker);

}  // namespace qv7engine
