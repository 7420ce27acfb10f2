// A roster building's type record as read from its rules section and its image's art section,
// before the weapon resolver completes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "assets/art.h"
#include "assets/map.h"
#include "assets/rules.h"
#include "engine/world/building.h"

namespace qv7engine {

// The largest side of a foundation: the side of the largest map. Art that other players send
// may name any size; what is read is clamped to this.
inline constexpr int kMaxFoundationSide = qv7assets::MapFile::kGridSize;

// The identity, footprint, price, power, placement, sidebar, cash, service, factory and
// undeploy fields of `id`; weapons, occupancy, abilities, wall damage levels and the powered unit are left at
// their defaults. Numbers are truncated toward zero and held to the int32 range.
BuildingTypeDef read_building_type(const qv7assets::Rules& rules, const qv7assets::Art& art,
                                   std::string_view id);

// DeployFacing (default 4) as a byte on the 256-step circle: the whole number times 32, kept
// to its low 8 bits.
std::int32_t deploy_facing_of(const qv7assets::Rules& rules, std::string_view id);

// What a Factory value produces, compared exactly: 1 "InfantryType", 2 "UnitType" (3 when
// `naval`), 4 "AircraftType", 0 for anything else.
std::int32_t factory_kind(std::string_view factory, bool naval);

}  // namespace qv7engine
