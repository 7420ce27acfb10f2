/*
 * Turns a list of rows into the roster of types a player can produce. The cameo archive is opened
 * once, then each row is worked out in full by append_roster_row, which adds to the roster only at
 * its end; the loop around it catches a row's exception and trims the roster back. The types,
 * cameos and has_cameo lists share one index and must grow and shrink together, while the vehicles
 * list grows only for voxel rows.
 */
#include "game/assets/unit_roster.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "game/assets/game_data_access.h"
#include "game/rules/unit_resolve.h"

namespace qv7engine {

namespace {

constexpr const char* kLanguageArchive = "language.mix";
constexpr const char* kCameoArchive = "cameo.mix";
// The first group of the ship locomotor's class id: a sprite-drawn vehicle with it drives.
constexpr std::string_view kShipLocomotor = "2bea74e1";

// A missing archive is not an error for the roster: load_cameo then answers with an empty sprite
// and 0 for each row, and the units stay producible.
std::optional<qv7assets::MixFile> open_cameo_archive(const std::string& data_dir) {
  try {
    const qv7assets::MixFile language = qv7assets::MixFile::open_path(data_dir + kLanguageArchive);
    return language.open_nested(kCameoArchive);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The sprite and 1, or an empty sprite and 0 when it is not there or does not decode.
std::pair<qv7assets::ShpFile, std::uint8_t> load_cameo(const std::optional<qv7assets::MixFile>& archive,
                                                       const std::string& cameo) {
  if (!archive) return {};
  try {
    // The lookup name is lower case whatever the spelling in the art table: "ABCICON" is sought as
    // "abcicon.shp".
    const qv7assets::MixEntry* e = archive->find(to_lower(cameo) + ".shp");
    if (e == nullptr) return {};
    return {qv7assets::ShpFile::load(archive->read(*e)), 1};
  } catch (const std::exception&) {
    return {};
  }
}

// Used for infantry and for vehicles drawn as sprites. The raw rules speed in r.speed replaces the
// one in the combat profile, after conversion by unit_move_speed.
UnitCombat walking_profile(const ResolvedUnit& r) {
  UnitCombat c = r.combat;
  c.vehicle = false;
  c.speed = unit_move_speed(r.speed);
  return c;
}

// One row: its definition, cameo and (for a voxel vehicle) its art, appended together only when
// the row is producible; a throw leaves the roster as it was.
void append_roster_row(UnitRoster& roster, const UnitRosterEnt& row, const std::string& id,
                       const std::string& data_dir, const qv7assets::MixFile& main_mix,
                       const UnitAssets& unit_assets, const qv7assets::Rules& rules, const qv7assets::Art& art,
                       const std::optional<qv7assets::MixFile>& cameos, bool rules_prerequisites) {
  UnitTypeDef def;
  def.name = id;
  def.cost = rules.cost(id);
  def.tech_level = rules.tech_level(id);
  def.kind = row.vehicle ? kUnitKindVehicle : kUnitKindInfantry;
  if (rules_prerequisites) def.prerequisites = rules.prerequisite(id);
  // The row's factory stands in both when the rules were not asked and when they list nothing, so
  // the list has at least one entry from here on.
  if (def.prerequisites.empty()) def.prerequisites = {row.factory};

  const std::string image = rules.image(id);
  // A type may borrow another's image, so the cameo is sought under the image first and under the
  // type's own id second.
  def.cameo = art.cameo(image);
  if (def.cameo.empty()) def.cameo = art.cameo(id);
  // Leaves without a log line and before anything was appended. A named cameo whose sprite fails
  // to load does not drop the row; it only gets has_cameo 0.
  if (def.cost < 1 || def.tech_level < 1 || def.cameo.empty()) return;
  auto [sprite, has_cameo] = load_cameo(cameos, def.cameo);

  if (!row.vehicle) {
    def.combat = walking_profile(resolve_combat_unit(rules, id));
  } else if (!art.voxel(image)) {
    // Such a type keeps the vehicle kind in def.kind, yet its combat profile walks unless the ship
    // locomotor is found below.
    const ResolvedUnit r = resolve_combat_unit(rules, id);
    def.combat = walking_profile(r);
    const std::string loco = to_lower(rules.section_string(id, "Locomotor", ""));
    // A search rather than a comparison, because the class id has more groups and may stand in
    // braces.
    if (loco.find(kShipLocomotor) != std::string::npos) {
      def.combat.vehicle = true;
      def.combat.rot = rules.rot(id);
    }
  } else {
    VehicleAssets bundle = load_vehicle_assets(data_dir, main_mix, unit_assets.pal, id);
    // load_vehicle_assets reports a failed load through ok instead of throwing, so it has to be
    // tested here.
    if (!bundle.ok) return;
    def.combat = bundle.combat;
    roster.vehicles.push_back(std::move(bundle));
  }
  roster.types.push_back(std::move(def));
  roster.cameos.push_back(std::move(sprite));
  roster.has_cameo.push_back(has_cameo);
}

}  // namespace

UnitRoster load_unit_roster_table(const std::string& data_dir, const qv7assets::MixFile& main_mix,
                                  const UnitAssets& unit_assets, const qv7assets::Rules& rules,
                                  const qv7assets::Art& art, const UnitRosterEnt* entries,
                                  std::uint64_t count, bool rules_prerequisites) {
  const std::optional<qv7assets::MixFile> cameos = open_cameo_archive(data_dir);
  UnitRoster roster;
  for (std::uint64_t i = 0; i < count; ++i) {
    const UnitRosterEnt& row = entries[i];
    const std::string id = row.id;
    // A row that fails costs only itself: nothing of it is kept and the next row goes on.
    const std::size_t types = roster.types.size(), vehicles = roster.vehicles.size();
    try {
      append_roster_row(roster, row, id, data_dir, main_mix, unit_assets, rules, art, cameos, rules_prerequisites);
    } catch (const std::exception& e) {
      // With 4 types and 2 vehicles before the row, a throw just after its vehicle was appended
      // cuts vehicles from 3 back to 2 and leaves types at 4. The min keeps the start of the
      // erased range inside the list.
      roster.types.erase(roster.types.begin() + static_cast<std::ptrdiff_t>(std::min(types, roster.types.size())),
                         roster.types.end());
      roster.vehicles.erase(
          roster.vehicles.begin() + static_cast<std::ptrdiff_t>(std::min(vehicles, roster.vehicles.size())),
          roster.vehicles.end());
      // The cameo lists follow the length of types, which restores the shared index wherever the
      // row stopped.
      roster.cameos.resize(roster.types.size());
      roster.has_cameo.resize(roster.types.size());
      SDL_Log("[unit-roster] %s unavailable (%s)", id.c_str(), e.what());
    }
  }
  SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "[unit-roster] producible=%zu", roster.types.size());
  return roster;
}

}  // namespace qv7engine
