// Unit and structure types a campaign map places, resolved when first needed: a unit type name
// becomes the combat profile the World creates units with, and the art the presentation draws
// it with is loaded on the way; a structure type missing from the building tables is built
// from the rules and appended to them. Results are cached for the life of the resolver.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/art.h"
#include "assets/ini.h"
#include "assets/mix.h"
#include "assets/rules.h"
#include "engine/world/unit_combat.h"
#include "game/assets/building_assets.h"
#include "game/assets/unit_assets.h"
#include "game/assets/vehicle_assets.h"

namespace qv7engine::camp {

struct UnitType {
  UnitCombat combat;
  bool valid = false;
};

struct Types {
  // Fills the type lists from the rules INI's InfantryTypes, VehicleTypes and AircraftTypes.
  Types(std::string dir, const qv7assets::MixFile& main_archive, UnitAssets& unit_assets,
        const qv7assets::Rules& rules, const qv7assets::Art& art, const qv7assets::Ini& rules_ini);

  // The profile of a unit type, null when it cannot be resolved; valid as long as this lives.
  const UnitCombat* unit(std::string_view name);
  // The type's index in the building tables, appending it from the rules when missing; -1 for
  // a type the rules do not hold. Errors loading its art reach the caller before anything is
  // appended.
  int building(BuildingAssets& tables, std::string_view name);

  std::string dir;
  const qv7assets::MixFile& main_archive;
  UnitAssets& unit_assets;
  const qv7assets::Rules& rules;
  const qv7assets::Art& art;
  const qv7assets::Ini& rules_ini;
  std::vector<std::string> infantry;
  std::vector<std::string> vehicles;
  std::vector<std::string> aircraft;
  std::map<std::string, UnitType> units;  // by upper-case name, failures included
  std::vector<std::unique_ptr<VehicleAssets>> vehicle_art;

 private:
  void resolve_unit(const std::string& key, UnitType& out);
  void add_sprite(const std::string& image);
};

// A sprite-drawn ship's sequences from its walk and firing frame counts (1 for anything not
// above 0): Ready (0, 1, W), Walk (0, W, W), FireUp (8W, F, F), Die1 (0, 1, 0).
UnitAnimSeq ship_sequences(int walk_frames, int firing_frames);

}  // namespace qv7engine::camp
