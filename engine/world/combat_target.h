// Questions the combat code asks about a shooter and a target: validity, search radius,
// weapon effectiveness, threat score, lepton positions, weapon reach and crushing. None of
// them changes state.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/unit.h"

namespace qv7engine {

class World;

// A weapon whose reach in leptons is this reaches everything.
inline constexpr std::int64_t kUnlimitedReachLeptons = -512;

bool valid_target(const std::vector<Unit>& units, const World& w, const Unit& u, int t);
// The weapon slot u would use on target t when t is a valid target (as valid_target), -1
// otherwise.
int valid_target_slot(const std::vector<Unit>& units, const World& w, const Unit& u, int t);
// Whether t can be seen through its cloak by u's owner.
bool cloak_visible_to(const Unit& u, const Unit& t);
// A spawned missile that has not left its carrier yet.
bool unlaunched_missile(const Unit& t);
bool unit_moving(const Unit& u);
// A unit with a primary that does damage or with a secondary weapon.
bool unit_armed(const Unit& u);
bool deployed_in_place(const Unit& u);

double slot_range(const Unit& u, int slot);
// The larger of the secondary and primary reach in cells.
double weapon_reach(const Unit& u);
double acquire_radius(const Unit& u);
// The same for a unit whose weapon_reach is `reach`, for a caller that has it at hand.
double acquire_radius_at(const Unit& u, double reach);
double slot_verses(const Unit& u, int slot, int armor);
// Whether a range in cells reaches everything.
bool range_unlimited(double range_cells);

std::int32_t threat_value_unit(const World& w, const Unit& u, int i, const Unit& t);
std::int32_t threat_value_building(const World& w, const Unit& u, const Building& b);

std::int32_t unit_lept_x(const Unit& u);
std::int32_t unit_lept_y(const Unit& u);
std::int32_t unit_lept_z(const Unit& u);
void building_aim_lept(const Building& b, int level, std::int32_t& x, std::int32_t& y,
                       std::int32_t& z);
// A cell's level with a standing high bridge deck on top.
int effective_cell_level(const World& w, int x, int y);

bool weapon_in_range_from(const World& w, const Unit& u, std::int32_t fx, std::int32_t fy,
                          std::int32_t fz, std::int32_t tx, std::int32_t ty, std::int32_t tz,
                          std::int32_t slack);
bool weapon_in_range(const World& w, const Unit& u, std::int32_t tx, std::int32_t ty,
                     std::int32_t tz, std::int32_t slack);
bool unit_in_weapon_range(const World& w, const Unit& u, const Unit& t);

}  // namespace qv7engine
