#pragma once
// The World step of the match tests: one frame at the game's 15 frames a second.

namespace qv7gamedata {

inline constexpr double kMatchDt = 1.0 / 15;

}  // namespace qv7gamedata
