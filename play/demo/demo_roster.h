#pragma once
// The roster demo: a fixed set of unit and building types of the rules must resolve with usable
// stats and go into a World, and the full Allied starting base must come out with more than one
// building.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/world/unit_combat.h"
#include "game/assets/unit_roster.h"
#include "play/demo/demo_rules_bundle.h"

namespace qv7engine {

class World;

// The checked units, in order: the first seven are spawned for house 1, the rest for house 0.
inline constexpr std::array<const char*, 12> kUnit = {"DRON", "V3",    "ZEP",   "SHK",     "DESO", "APOC",
                                                      "TERROR", "GHOST", "CLEG", "JUMPJET", "MGTK", "ORCA"};
inline constexpr int kRosterLastEnemyUnit = 6;
// The checked buildings, in order.
inline constexpr std::array<const char*, 4> kBld = {"NANRCT", "ATESLA", "NASAM", "GAAIRC"};

// The rows of the unit roster whose vehicle art the renderer may draw.
extern const UnitRosterEnt kRosterUnits[12];

// One checked type: a unit (its rules values and resolved profile) or a building (its roster
// values; zeros when the id is not in the building roster).
struct ResolvedRosterType {
  std::string id;
  std::int32_t cost = 0;
  std::int32_t tech_level = 0;
  std::int32_t strength = 0;
  std::int32_t damage = 0;
  bool is_building = false;
  bool resolved = false;
  bool spawned = false;
  bool has_art = true;
};

// "spawned", else "MISSING" for a type with art (or none known), else "no-art".
const char* roster_status(const ResolvedRosterType& t);

// One line of the type table: "[roster] %-8s bld|unt cost=.. tech=.. str=.. dmg=.. <status>".
std::string roster_type_line(const ResolvedRosterType& t);

// The building entry of `id`: its roster values, resolved when the roster has it, has_art from
// its art record (false past the art table).
ResolvedRosterType roster_building_entry(const BuildingAssets& buildings, const std::string& id);

// Every unit (cell, strength, alive), every building (type, cell, strength, state), every
// entry's cost, tech level, strength and damage, then the entry count.
std::uint64_t roster_fold(std::uint64_t h, const World& world, const std::vector<ResolvedRosterType>& types);

DemoRun simulate_roster(DemoRulesBundle& bundle, const std::vector<VehicleAssets>* vehicles,
                        const DemoFrame& frame);

int run_demo_roster();

}  // namespace qv7engine
