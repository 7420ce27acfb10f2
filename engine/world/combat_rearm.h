// Frames until a weapon may fire again: a short pause between the shots of a burst, the
// weapon's rate of fire after the last one, each with a little random slack.
#pragma once

#include <cstdint>

namespace qv7engine {

struct ProjRng;
struct Unit;

// frames, plus 0 to 2 random frames when a stream is given.
std::int32_t rearm_frames_for(int frames, ProjRng* rng);
// Counts one shot of a burst of `burst` into `fired` (wrapping at the burst's end) and
// returns the pause before the next: 3 to 5 frames within the burst, rof plus 0 to 2 after.
std::int32_t burst_rearm_frames(int& fired, int burst, int rof, ProjRng* rng);
// The same for a unit's active weapon; at a burst's end a veteran crew's rate of fire
// (house multiplier and veteran factor) replaces the plain rof when the unit carries one.
std::int32_t unit_rearm_frames(Unit& u, ProjRng* rng);

}  // namespace qv7engine
