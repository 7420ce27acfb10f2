// Arithmetic of the ability layer and the unit fields it keeps its timers in. The functions
// are pure: the frame step and the damage operations of the World build on them.
#pragma once

#include <cstdint>

#include "engine/world/ability_records.h"
#include "engine/world/unit.h"

namespace qv7engine {

// The height argument of area damage that asks for the height to be found: the acting unit's
// own, or the ground level of the nearest cell.
inline constexpr int kAbilityGroundZ = -2147483647;

// Frames a parasite stays suppressed after its host took `damage` in one frame.
int suppression_frames(int damage, int threshold);
// Erase points of a target of this maximum strength.
int warp_remaining_init(int strength);
// A C4 charge's fuse, from minutes of game time.
int c4_delay_frames(double minutes);
bool bomb_due(std::int64_t bomb_frame, std::int64_t now);
// The gunner weapon a passenger's mode selects among `count` weapons.
int ifv_weapon_index(int mode, int count);
// Frames a teleport freezes the unit for a jump of `distance` leptons.
int teleport_delay_frames(int distance, const AbilityRules& rules);
// Falloff of area damage at a distance; -1 beyond the spread.
double area_scale(double distance, double spread, double percent_at_max);
// Truncation toward zero kept to 32 bits; 0 when the value does not fit.
std::int32_t ability_trunc(double v);
// The nearest integer, halves away from zero.
int ability_round(double v);

// On the map and free to act: live, not dying and not carried by a transport or host.
inline bool ability_in_play(const Unit& u) { return u.alive_not_dying() && u.carrier < 0; }
// Neither a vehicle, nor a flier, nor a ship.
inline bool ability_counts_as_infantry(const Unit& u) { return !u.vehicle && !u.flier && !u.naval; }
// Whether the unit's route still has steps ahead.
inline bool ability_moving(const Unit& u) {
  return u.path_step < static_cast<std::int64_t>(u.path.size());
}

// Roles of the unit's reserved special-layer fields.
// A host's two requests to be rid of its parasite: released, and destroyed.
inline std::uint8_t& parasite_release_request(Unit& u) { return u.w6.parasite_hit; }
inline bool& parasite_kill_request(Unit& u) { return u.w6.parasite_purge; }
// A host's largest hit this frame from anyone but its parasite.
inline std::int32_t& host_largest_hit(Unit& u) { return u.w7.parasite_damage; }
// Frame until which a parasite that left its host stays stunned.
inline std::int64_t& exit_stun_until(Unit& u) { return u.w7.w7_spare_frame; }
inline std::int64_t exit_stun_until(const Unit& u) { return u.w7.w7_spare_frame; }
// Frame at which a deploy-and-fire unit packs up by itself (-1 never).
inline std::int64_t& undeploy_at(Unit& u) { return u.w7.reinfest_frame; }
// The unit's guard area was anchored on the cell it stood on when idle.
inline bool& guard_area_anchored(Unit& u) { return u.w7.w7_spare_flag; }
// The unit has lost the power its type needs.
inline bool unit_unpowered(const Unit& u) { return u.w6.unpowered; }

}  // namespace qv7engine
