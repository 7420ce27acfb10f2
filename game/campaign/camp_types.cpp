/*
 * Turns type names into combat profiles, building table entries and loaded art when a map first
 * asks for them. unit() upper-cases the name, looks in its cache and otherwise lets resolve_unit()
 * choose a route: infantry, a vehicle drawn from sprites, or a vehicle or aircraft with an art
 * bundle of its own. building() searches the caller's tables instead and appends what they lack.
 * Sprites and animations go into the caller's UnitAssets, so an image already held there is not
 * loaded again.
 */
#include "game/campaign/camp_types.h"

#include <SDL.h>

#include <cstdio>
#include <exception>

#include "assets/ini_text.h"
#include "game/assets/game_data_access.h"
#include "game/campaign/camp_files.h"
#include "game/paint/unit_painter.h"
#include "game/rules/rules_building.h"
#include "game/rules/unit_resolve.h"
#include "game/rules/unit_tgt_rules.h"

namespace qv7engine::camp {

namespace {

// The first group of the ship locomotor's class id.
constexpr std::string_view kCampShipLocomotor = "2bea74e1";

// Looks for the id anywhere in the lower-cased value, so letter case and surrounding braces make
// no difference. A type without a Locomotor gives an empty string and is no ship.
bool camp_types_is_ship(const qv7assets::Rules& rules, const std::string& type) {
  return qv7assets::to_lower(rules.section_string(type, "Locomotor", "")).find(kCampShipLocomotor) !=
         std::string::npos;
}

}  // namespace

UnitAnimSeq ship_sequences(int walk_frames, int firing_frames) {
  const int w = walk_frames > 0 ? walk_frames : 1;
  const int f = firing_frames > 0 ? firing_frames : 1;
  UnitAnimSeq seq;
  seq.ready = {0, 1, w};
  seq.walk = {0, w, w};
  // Firing frames start behind eight blocks of w walk frames: with 6 walk and 4 firing frames,
  // walk is {0, 6, 6} and fire_up is {48, 4, 4}.
  seq.fire_up = {8 * w, f, f};
  seq.die1 = {0, 1, 0};
  return seq;
}

// Only dir and the three type lists are copies. The archive, assets, rules, art and INI are held
// by reference and have to outlive this object.
Types::Types(std::string data_dir, const qv7assets::MixFile& main, UnitAssets& assets, const qv7assets::Rules& r,
             const qv7assets::Art& a, const qv7assets::Ini& ini)
    : dir(std::move(data_dir)),
      main_archive(main),
      unit_assets(assets),
      rules(r),
      art(a),
      rules_ini(ini),
      infantry(list_values(ini, "InfantryTypes")),
      vehicles(list_values(ini, "VehicleTypes")),
      aircraft(list_values(ini, "AircraftTypes")) {}

void Types::add_sprite(const std::string& image) {
  if (unit_assets.shps.count(image) != 0) return;
  const qv7assets::MixFile sprites = main_archive.open_nested(kUnitSpriteArchive);
  unit_assets.shps.emplace(image, load_unit_shp(sprites, image));
}

// Leaves out.valid false for a name in none of the lists and for a bundle that is not ok. It may
// also throw; unit() turns that into a remembered failure.
void Types::resolve_unit(const std::string& key, UnitType& out) {
  if (index_of(infantry, key) >= 0) {
    ResolvedUnit resolved = resolve_combat_unit(rules, key);
    resolved.combat.speed = unit_move_speed(resolved.speed);
    resolved.combat.vehicle = false;
    // This refers into resolved.combat, so it may be used only up to the move below.
    const std::string& image = resolved.combat.image;
    if (unit_assets.shps.count(image) == 0) {
      unit_assets.anims.emplace(image, anim_from_art(art, image));
      add_sprite(image);
    }
    out.combat = std::move(resolved.combat);
    out.valid = true;
    return;
  }
  const bool vehicle = index_of(vehicles, key) >= 0;
  if (vehicle && !art.voxel(rules.image(key))) {
    ResolvedUnit resolved = resolve_combat_unit(rules, key);
    resolved.combat.speed = unit_move_speed(resolved.speed);
    const bool ship = camp_types_is_ship(rules, key);
    // Among sprite-drawn vehicles only ships count as vehicles in combat. A land one is marked
    // like infantry and takes its sequences from the art, while a ship's are built from its frame
    // counts.
    resolved.combat.vehicle = ship;
    const std::string image = rules.image(key);
    add_sprite(image);
    if (unit_assets.anims.count(image) == 0) {
      if (ship) {
        // A ship without a record gets one walk and one firing frame, which puts fire_up at frame
        // 8.
        const auto record = g_shp_vehicles.find(image);
        unit_assets.anims.emplace(image, record == g_shp_vehicles.end()
                                             ? ship_sequences(1, 1)
                                             : ship_sequences(record->second.walk_frames, record->second.firing_frames));
      } else {
        unit_assets.anims.emplace(image, anim_from_art(art, image));
      }
    }
    SDL_Log("[campaign] SHP vehicle %s image=%s %s", key.c_str(), image.c_str(), ship ? "ship" : "land");
    out.combat = std::move(resolved.combat);
    out.valid = true;
    return;
  }
  if (!vehicle && index_of(aircraft, key) < 0) return;
  auto bundle = std::make_unique<VehicleAssets>(load_vehicle_assets(dir, main_archive, unit_assets.pal, key));
  if (!bundle->ok) return;
  out.combat = bundle->combat;
  // The targeting that came with the bundle is replaced by the one resolved from the rules.
  out.combat.targeting = resolve_unit_w6(rules, key);
  vehicle_art.push_back(std::move(bundle));
  out.valid = true;
}

const UnitCombat* Types::unit(std::string_view name) {
  const std::string key = qv7assets::to_upper(name);
  // A remembered failure answers null at once, without another attempt to load.
  if (const auto it = units.find(key); it != units.end()) return it->second.valid ? &it->second.combat : nullptr;
  UnitType record;
  // If resolving throws, vehicle_art is cut back to this count, so a failed type leaves no bundle
  // behind.
  const std::size_t bundles = vehicle_art.size();
  try {
    resolve_unit(key, record);
  } catch (const std::exception& e) {
    SDL_Log("[campaign] unit type %s unavailable (%s)", key.c_str(), e.what());
    vehicle_art.resize(bundles);
    record = UnitType{};
  }
  // std::map does not move its elements on insertion, so pointers handed out earlier stay good as
  // more types are added.
  UnitType& stored = units.emplace(key, std::move(record)).first->second;
  return stored.valid ? &stored.combat : nullptr;
}

int Types::building(BuildingAssets& tables, std::string_view name) {
  const std::string key = qv7assets::to_upper(name);
  for (std::size_t i = 0; i < tables.types.size(); ++i) {
    if (qv7assets::to_upper(tables.types[i].name) == key) return static_cast<int>(i);
  }
  if (!rules_ini.has(key)) return -1;
  BuildingTypeDef def = rules_building_type(rules, art, key);
  def.construction_yard = rules.is_construction_yard(key);
  def.prerequisites = rules.prerequisite(key);
  def.crewed = rules.section_flag(key, "Crewed", false);
  BuildingArt building_art = rules_building_art(rules, art, key, def.image);
  if (!building_art.has_main)
    SDL_Log("[campaign] building %s image %s has no art", key.c_str(), def.image.c_str());
  const int index = append_building_type(tables, std::move(def), std::move(building_art));
  // back() is the new type's entry only because append_building_type() has already grown these
  // parallel lists; these three lines cannot move above it.
  tables.combat.back() = rules.is_buildcat_combat(key) ? 1 : 0;
  tables.water_bound.back() = rules.section_flag(key, "WaterBound", false) ? 1 : 0;
  tables.factory_of.back() = rules.section_string(key, "Factory", "");
  return index;
}

}  // namespace qv7engine::camp
