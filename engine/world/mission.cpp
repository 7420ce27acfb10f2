/*
 * Maps a mission number to the fixed set of reactions a unit on that mission has, by a plain
 * lookup that keeps no state.
 */
#include "engine/world/mission.h"

namespace qv7engine {

MissionControl mission_control(int mission) {
  //                  harmless sticky retaliates scatters asleep
  switch (mission) {
    case kMissionSleep: return {false, false, false, false, true};
    case kMissionAttack: return {false, false, true, false, false};
    case kMissionRetreat:
    case kMissionEnter:
    case kMissionEaten:
    case kMissionHunt: return {false, false, false, true, false};
    case kMissionSticky: return {false, true, true, false, false};
    case kMissionCapture:
    case kMissionHarvest:
    case kMissionUnload:
    case kMissionConstruction: return {false, false, false, false, false};
    case kMissionSelling: return {true, false, false, false, false};
    case kMissionHarmless: return {true, false, false, true, false};
    // Missions without a case, kMissionNone and unnamed numbers such as 26 land here; the row
    // equals the member defaults of MissionControl.
    default: return {false, false, true, true, false};
  }
}

}  // namespace qv7engine
