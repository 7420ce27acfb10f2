#pragma once
// A player's first minutes of a skirmish on the game folder, as an input recording: a scripted
// player reads the live match (where its units, buildings and the sidebar's buttons are) and
// turns each line of its script into the mouse and key events a person would make.
#include <cstdint>
#include <string>

#include "app/input_recording.h"
#include "engine/world/skirmish_config.h"

namespace qv7engine {
class GameScene;
}

namespace qv7gamedata {

// Two houses, no shroud, the computer idle enough for a short script.
qv7engine::SkirmishConfig recording_skirmish();
// The base the player starts the script with: a yard, power, a barracks, a war factory and a
// storm rod about to be charged.
void recording_base(qv7engine::GameScene& scene);
// Two frames worth keeping: the sidebar, timers, messages and the cursor are on both; the first
// has a structure's footprint under the pointer on the map, the second the tooltip of the
// sidebar button the pointer rests on (a footprint is not drawn over the sidebar, and tooltips
// are the sidebar's alone, so no frame has both).
inline constexpr std::uint32_t kRecordingPlacingFrame = 132;
inline constexpr std::uint32_t kRecordingTooltipFrame = 150;
// Plays the script on a match of its own and returns the recording's text.
std::string write_skirmish_recording();

}  // namespace qv7gamedata
