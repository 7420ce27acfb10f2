// The unit types one kind of player can produce in a match: each type's production entry with
// its combat profile, its sidebar cameo and, for voxel vehicles, its art. Built from a list of
// rows: the fixed rosters below, or the rules lists of the player's country.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/art.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "assets/shp.h"
#include "engine/world/unit_type_def.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine {

struct UnitRosterEnt {
  const char* id;       // rules section
  bool vehicle;         // ships and aircraft too; false for infantry
  const char* factory;  // the producing building, the fallback prerequisite; may be ""
};

struct UnitRoster {
  std::vector<UnitTypeDef> types;        // one per accepted row, in row order
  std::vector<VehicleAssets> vehicles;   // the voxel vehicles' art in row order; not aligned
  std::vector<qv7assets::ShpFile> cameos;  // aligned with `types`; empty when none loaded
  std::vector<std::uint8_t> has_cameo;     // aligned with `types`
};

// `data_dir` ends in a separator; "language.mix" is appended to it as is. Rows without cost,
// tech level or cameo name, and voxel vehicles whose art fails, are left out. A row that throws
// is left out with "[unit-roster] ID unavailable (reason)" and the next row goes on. Writes one
// "[unit-roster] producible=" line.
UnitRoster load_unit_roster_table(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                  const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                  const qv7assets::Art& art, const UnitRosterEnt* entries,
                                  std::uint64_t count, bool rules_prerequisites);

// The fixed rosters: the computer players' roster of a match, then those of the developer modes.
UnitRoster load_ai_skirmish_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                   const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                   const qv7assets::Art& art);
UnitRoster load_unit_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                            const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                            const qv7assets::Art& art);
UnitRoster load_soviet_unit_roster(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                   const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                   const qv7assets::Art& art);
UnitRoster load_roster_units(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                             const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                             const qv7assets::Art& art);
UnitRoster load_roster2_units(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                              const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                              const qv7assets::Art& art);

}  // namespace qv7engine
