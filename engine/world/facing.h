// Facings of units: the 16-bit body facing (65536 per turn, 0 toward decreasing y,
// clockwise) and the 8-way sprite facing that picks sprite frames (counter-clockwise from
// the up-left diagonal; not the drive-direction numbering).
#pragma once

namespace qv7engine {

// Radians of one step of the 16-bit facing.
inline constexpr double kFacingToRadians = 6.283185307179586 / 65536.0;

// Sprite facing 0..7 of a movement delta, -1 for no movement.
int facing_from_delta(double dx, double dy);
// 16-bit facing in [0, 65536) of a movement delta.
double facing_u16_from_delta(double dx, double dy);
// One turn step from facing toward wanted by at most step, the short way round; reaches
// wanted exactly so callers may compare for equality.
double turn_toward(double facing, double wanted, double step);

}  // namespace qv7engine
