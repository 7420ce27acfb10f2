#pragma once
// The projectile demo: six short fights that check what simulated shots promise. Without
// projectiles a shot hits on its firing frame; an arcing shell leaves at the speed gravity and
// distance give and hits only on impact; a shell misses a fast runner and still hits a slow
// walker; an airship's bomb falls from its height onto two soldiers; flak scatters.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/projectile.h"
#include "game/assets/vehicle_assets.h"
#include "play/demo/demo_harness.h"

namespace qv7engine {

// One launch or detonation as fourteen words: the kind without sign, then every field.
std::uint64_t projectile_event_fold(std::uint64_t h, const ProjectileEvent& e);

// One run. `vehicles` holds the tank (HTNK), the airship (ZEP) and the flak vehicle (HTK), in
// that order; `mid_png` is the image of an arcing shell in flight (empty in the headless run).
DemoRun simulate_projectile(DemoData& data, const std::vector<VehicleAssets>& vehicles,
                            const ProjectileRules& rules, const DemoFrame& frame, const std::string& mid_png);

int run_demo_projectile();

}  // namespace qv7engine
