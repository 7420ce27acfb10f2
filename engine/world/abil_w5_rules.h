// The special abilities of a building type as the rules give them: what a spy achieves inside
// it, and whether it is a radar, prism tower, gap generator, overpowerable defence, self-heal
// provider, cloning vat, psychic detector or sensor array, and whether it takes a C4 charge.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/world/special_records.h"

namespace qv7assets {
class Rules;
}

namespace qv7engine {

// What a spy's entry into a building does.
enum InfiltratePurpose : std::int32_t {
  kInfiltrateNone = 0,
  kInfiltrateStealMoney = 1,
  kInfiltrateBlackout = 2,
  kInfiltrateResetSuperweapon = 3,
  kInfiltrateVeteranUnits = 4,
  kInfiltrateReshroud = 5,
  kInfiltrateStealAlliedTech = 6,
  kInfiltrateStealSovietTech = 7,
  kInfiltrateStealThirdTech = 8,
};

struct BldTypeW5 {
  std::int32_t ai_category = kInfiltrateNone;
  bool radar = false;
  bool prism_tower = false;
  bool overpowerable = false;
  std::int32_t gap_radius = 0;
  std::int32_t infantry_self_heal = 0;
  std::int32_t units_self_heal = 0;
  bool cloning = false;
  std::int32_t psychic_detection_radius = 0;
  std::int32_t sensors_sight = 0;
  std::int32_t delayed_fire_delay = 0;  // from the art, not the rules
  // The death settings belong to the building-death wiring.
  bool explodes = false;
  bool eligible_for_delay_kill = false;
  WeaponSpec death_weapon;
  bool can_c4 = true;
  friend bool operator==(const BldTypeW5&, const BldTypeW5&) = default;
};

// Reads the abilities of the building type of rules section `section` into `out`; the art
// delay and the death settings are left as they are.
void fill_building_abilities(const qv7assets::Rules& rules, std::string_view section,
                             BldTypeW5& out);

}  // namespace qv7engine
