/*
 * Turns each shot fired into the number of frames to wait, stepping a burst counter that selects
 * the short pause inside a burst or the full rate of fire at its end.
 */
#include "engine/world/combat_rearm.h"

#include <algorithm>

#include "engine/world/om.h"
#include "engine/world/random.h"
#include "engine/world/unit.h"

namespace qv7engine {

namespace {

// Within a burst the next shot follows after 3 to 5 frames (exactly 3 without a stream).
std::int32_t burst_pause(ProjRng* rng) { return rng ? rng->random(3, 5) : 3; }

}  // namespace

std::int32_t rearm_frames_for(int frames, ProjRng* rng) {
  return rng ? frames + rng->random(0, 2) : frames;
}

std::int32_t burst_rearm_frames(int& fired, int burst, int rof, ProjRng* rng) {
  fired += 1;
  const int b = std::max(burst, 1);
  const std::int32_t frames = fired < b ? burst_pause(rng) : rearm_frames_for(rof, rng);
  // A counter left beyond a shortened burst wraps too.
  fired %= b;
  return frames;
}

std::int32_t unit_rearm_frames(Unit& u, ProjRng* rng) {
  u.w6.burst_shot += 1;
  const int b = std::max(u.w6.burst, 1);
  std::int32_t frames;
  if (u.w6.burst_shot < b) {
    frames = burst_pause(rng);
  } else if (u.tgt.w7_rof && u.tgt.rof_frames > 0) {
    const int e = rng ? rng->random(0, 2) : 0;
    const double g = u.tgt.rof_frames * u.tgt.rof_mul + e;
    // The product is truncated twice, and the slack joins before the veteran factor: 50 frames at
    // 0.9 plus 1 gives 46, times 0.6 gives 27.
    frames =
        static_cast<std::int32_t>(om::ftol(u.tgt.vet_rof_mul * static_cast<double>(om::ftol(g))));
  } else {
    frames = rearm_frames_for(u.rof, rng);
  }
  u.w6.burst_shot %= b;
  return frames;
}

}  // namespace qv7engine
