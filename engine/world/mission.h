// Unit missions, what each allows, and the reaction rules block.
#pragma once

#include <cstdint>

namespace qv7engine {

// The numbers are explicit and skip 26 to 28, so a stored value need not have a name; a switch
// over them needs a default, as mission_control has.
enum Mission : std::int32_t {
  kMissionNone = -1,
  kMissionSleep = 0,
  kMissionAttack = 1,
  kMissionMove = 2,
  kMissionQMove = 3,
  kMissionRetreat = 4,
  kMissionGuard = 5,
  kMissionSticky = 6,
  kMissionEnter = 7,
  kMissionCapture = 8,
  kMissionEaten = 9,
  kMissionHarvest = 10,
  kMissionAreaGuard = 11,
  kMissionReturn = 12,
  kMissionStop = 13,
  kMissionAmbush = 14,
  kMissionHunt = 15,
  kMissionUnload = 16,
  kMissionSabotage = 17,
  kMissionConstruction = 18,
  kMissionSelling = 19,
  kMissionRepair = 20,
  kMissionRescue = 21,
  kMissionMissile = 22,
  kMissionHarmless = 23,
  kMissionOpen = 24,
  kMissionPatrol = 25,
  kMissionAttackMove = 29,
};

// mission_control fills this by position, so reordering the bools or inserting one between them
// shifts the meaning of its rows without a compile error. The member defaults match the row it
// gives missions it does not list.
struct MissionControl {
  bool harmless = false;
  bool sticky = false;
  bool retaliates = true;
  bool scatters = true;
  bool asleep = false;
  friend bool operator==(const MissionControl&, const MissionControl&) = default;
};

MissionControl mission_control(int mission);

struct CombatW7Rules {
  bool enabled = false;
  bool player_return_fire = false;
  bool player_scatter = false;
  std::int32_t iq_guard_area = 2;
  std::int32_t iq_auto_crush = 2;
  std::int32_t iq_scatter = 2;
  std::int32_t iq_repair_sell = 1;
  double credit_reserve = 100;
  std::int32_t max_iq_levels = 5;
  double close_enough = 2.25;
  std::int32_t normal_targeting_delay = 27;
  std::int32_t guard_area_targeting_delay = 36;
  std::int32_t incoming = 10;
  double my_effectiveness_coefficient = 200;
  double target_effectiveness_coefficient = -200;
  double target_special_threat_coefficient = 200;
  double target_strength_coefficient = -200;
  double target_distance_coefficient = -10;
  double enemy_house_threat_bonus = 400;
  double base_defense_response = 3;
  std::int32_t base_defense_delay_frames = 225;
  // Compares member by member and the doubles exactly, so a difference in the last bit of one
  // coefficient makes two blocks unequal, and a NaN makes a block unequal to itself.
  friend bool operator==(const CombatW7Rules&, const CombatW7Rules&) = default;
};

}  // namespace qv7engine
