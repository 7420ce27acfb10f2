// Veterancy records and the arithmetic of rank, worth and the rank factors.
#pragma once

#include <cstdint>

#include "engine/world/weapon.h"

namespace qv7engine {

struct VeterancyRules {
  // Multiplies the unit's own cost to give the worth needed for one whole rank: 3000 for a cost of
  // 1000.
  double veteran_ratio = 3.0;
  double veteran_combat = 1.1;
  double veteran_speed = 1.2;
  double veteran_sight = 0.0;
  // A divisor, unlike the other factors: `receive_damage` turns 100 into 66 with 1.5.
  double veteran_armor = 1.5;
  // Below 1 it lowers the frame count from `rof_frames`, so 52 becomes 31.
  double veteran_rof = 0.6;
  // Equal to the elite threshold; a lower cap would keep `veterancy_add` from ever lifting a unit
  // to elite.
  double veteran_cap = 2.0;
  double repair_rate = 0.016;
  std::int32_t elite_flash_timer = 150;
  friend bool operator==(const VeterancyRules&, const VeterancyRules&) = default;
};

struct UnitVet {
  // Holds rank and progress together: 1.5 is a veteran halfway to elite.
  float veterancy = 0;
  // Starts at -1, which differs from every result of `vet_rank` (0 to 2).
  std::int32_t rank_seen = -1;
  std::int32_t elite_flash = 0;
  // The three crate multipliers start at 1.0, which changes nothing in a product or a quotient.
  double crate_firepower = 1.0;
  double crate_armor = 1.0;
  double crate_speed = 1.0;
  bool vet_armed = false;
  double vet_armor = 1.5;
  std::int32_t killer = -1;
  bool kill_credited = false;
  std::int32_t vet_value = 0;
  bool trainable = true;
  bool no_kill_credit = false;
  bool self_heal = false;
  // Both masks are indexed by `Ability`; the elite one need not repeat veteran bits, because
  // `has_ability` joins them for elites.
  std::uint32_t vet_abilities = 0;
  std::uint32_t elite_abilities = 0;
  std::int32_t speed_rating = 0;
  // Tested with the rank by every reach and weapon choice: kept ahead of the stat blocks.
  bool has_elite_stats = false;
  WeaponStats weapon_stats;
  WeaponStats elite_stats;
  double base_speed = 0;
  std::int32_t base_sight = 0;
  friend bool operator==(const UnitVet&, const UnitVet&) = default;
};

// Bit numbers of the two ability masks.
enum class Ability : int {
  // Values are shift counts, not masks: Crusher, 17, is tested as 1 << 17. They also index
  // `kAbilityNames`, so renumbering one means moving its name.
  Faster = 0,
  Stronger = 1,
  Firepower = 2,
  Scatter = 3,
  Rof = 4,
  Sight = 5,
  Cloak = 6,
  VeviziriProof = 7,
  VeinProof = 8,
  SelfHeal = 9,
  Explodes = 10,
  RadarInvisible = 11,
  Sensors = 12,
  Fearless = 13,
  C4 = 14,
  VeviziriHeal = 15,
  GuardArea = 16,
  Crusher = 17,
};
// One more than the highest bit number. The masks are 32 bits wide, so it cannot grow past 32.
inline constexpr int kAbilityCount = 18;
extern const char* const kAbilityNames[kAbilityCount];

bool is_veteran(double value);
bool is_elite(double value);
int vet_rank(double value);
bool has_ability(double value, std::uint32_t veteran_bits, std::uint32_t elite_bits, Ability a);

// `worth` and `own_cost` must be in the same cost units, since only their quotient counts.
float veterancy_add(float value, int own_cost, int worth, const VeterancyRules& rules);
int kill_value(int cost, double victim_value, bool friendly);
int fire_damage(int damage, double firepower, bool applies, double combat_factor,
                double house_mul);
// `armor_divisor` is used on every call and must not be zero; `armor_factor` is used only when
// `applies` is set.
int receive_damage(int damage, double armor_divisor, bool applies, double armor_factor);
int rof_frames(int rof, bool applies, double rof_factor, double house_mul);
int speed_value(int speed, double multiplier, bool applies, double speed_factor);
int sight_value(int sight, bool applies, double sight_factor);
int self_heal_interval(double repair_rate);
bool should_self_heal(std::uint64_t frame, int interval, bool allowed, int health, int strength);
float promote_levels(float value, double levels);

}  // namespace qv7engine
