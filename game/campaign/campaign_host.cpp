// The campaign trigger host's queries. Every house question first finds the engine house that
// plays the trigger's house type, then walks the World's units or buildings in index order.
#include "game/campaign/campaign_host.h"

#include <cmath>

#include "assets/ini_text.h"
#include "assets/map.h"
#include "engine/world/building_lookup.h"
#include "engine/world/world.h"
#include "game/campaign/camp_files.h"

namespace qv7engine {

namespace {

// count_units() takes one of these as its kind. The groups overlap: a naval unit that does not fly
// is counted both as naval and as a vehicle.
enum CampaignHostUnitKind { kCampaignHostVehicle = 0, kCampaignHostInfantry = 1, kCampaignHostNaval = 2 };

// A unit's rules id: its own id when it has one, else its type's name.
const std::string& campaign_host_rules_id(const Unit& u) {
  return u.tgt.tgt_type.name.empty() ? u.type_name : u.tgt.tgt_type.name;
}

bool campaign_host_owned_live(const Building& b, int house) {
  return building_standing(b) && b.house == house;
}

}  // namespace

int CampaignRuntime::Host::engine_house(int house) const { return runtime_->engine_house_of(house); }

bool CampaignRuntime::Host::house_exists(int house) const { return engine_house(house) >= 0; }

std::vector<int> CampaignRuntime::Host::house_instances() const {
  return {runtime_->listed_house_type_.begin(), runtime_->listed_house_type_.end()};
}

// Entry 0 of the house types is taken as the player's; -1 when the list is empty.
int CampaignRuntime::Host::player_house_type() const {
  return runtime_->house_type_of_.empty() ? -1 : runtime_->house_type_of_[0];
}

// Counts the standing buildings of the house except those of untracked types. A building whose
// type is not found is counted too, since there is no name to look up.
int CampaignRuntime::Host::house_buildings(int house) const {
  const int e = engine_house(house);
  if (e < 0 || runtime_->world_ == nullptr) return 0;
  const World& w = *runtime_->world_;
  int n = 0;
  for (const Building& b : w.buildings_) {
    if (!campaign_host_owned_live(b, e)) continue;
    const BuildingTypeDef* type = building_type_of(w, b);
    if (type == nullptr || !runtime_->untracked_type(type->name)) ++n;
  }
  return n;
}

// Shared by the three count queries below. Dead or dying units, units that give no kill credit and
// untracked types are left out before the kind is looked at.
int CampaignRuntime::Host::count_units(int house, int kind) const {
  const int e = engine_house(house);
  if (e < 0 || runtime_->world_ == nullptr) return 0;
  const auto& units = runtime_->world_->units_;
  int n = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (u.house != e || !u.alive_not_dying() || u.vet.no_kill_credit ||
        runtime_->untracked_type(campaign_host_rules_id(u)))
      continue;
    bool counts = false;
    if (kind == kCampaignHostNaval) {
      counts = u.naval && !u.flier;
    } else if (!u.flier) {
      const bool vehicle = u.vehicle || u.naval;
      counts = kind == kCampaignHostVehicle ? vehicle : !vehicle;
    } else {
      // Some flying units are listed as vehicles or infantry: the lists decide.
      const std::string& tracked = i < runtime_->unit_tracks_.size() && !runtime_->unit_tracks_[i].type.empty()
                                       ? runtime_->unit_tracks_[i].type
                                       : u.type_name;
      // Two names are tried, the track's type and the unit's own name in upper case; without a
      // usable track the first falls back to the unit's name as written.
      const std::string upper = qv7assets::to_upper(u.type_name);
      const auto listed = [&](const std::vector<std::string>& list) {
        return camp::index_of(list, tracked) >= 0 || camp::index_of(list, upper) >= 0;
      };
      const bool vehicle = listed(runtime_->vehicle_types_);
      // The vehicle list goes first, so a flier found in both lists counts as a vehicle only, and
      // one found in neither is in no count at all.
      counts = kind == kCampaignHostVehicle ? vehicle : !vehicle && listed(runtime_->infantry_types_);
    }
    if (counts) ++n;
  }
  return n;
}

int CampaignRuntime::Host::house_vehicles(int house) const { return count_units(house, kCampaignHostVehicle); }
int CampaignRuntime::Host::house_infantry(int house) const { return count_units(house, kCampaignHostInfantry); }
int CampaignRuntime::Host::house_naval_units(int house) const { return count_units(house, kCampaignHostNaval); }

// The index refers to the trigger data's building types, and one outside that list gives 0. Names
// are compared in upper case on both sides; a building whose type is not found cannot match.
int CampaignRuntime::Host::house_building_type_count(int house, int building_type) const {
  const auto& names = runtime_->trigger_data_.building_types;
  if (building_type < 0 || static_cast<std::size_t>(building_type) >= names.size()) return 0;
  const int e = engine_house(house);
  if (e < 0 || runtime_->world_ == nullptr) return 0;
  const World& w = *runtime_->world_;
  const std::string wanted = qv7assets::to_upper(names[static_cast<std::size_t>(building_type)]);
  int n = 0;
  for (const Building& b : w.buildings_) {
    if (!campaign_host_owned_live(b, e)) continue;
    const BuildingTypeDef* type = building_type_of(w, b);
    if (type != nullptr && qv7assets::to_upper(type->name) == wanted) ++n;
  }
  return n;
}

// Rounded to the nearest whole number, halves away from zero: 99.5 credits are reported as 100.
int CampaignRuntime::Host::house_credits(int house) const {
  const int e = engine_house(house);
  if (e < 0 || runtime_->world_ == nullptr) return 0;
  return static_cast<int>(std::lround(runtime_->world_->credits(e)));
}

// Power produced over power used. A house that uses none, an absent house and a World without
// buildings all give 1.0, so nothing is divided by zero.
double CampaignRuntime::Host::house_power_ratio(int house) const {
  if (runtime_->world_ == nullptr || runtime_->world_->buildings_.empty()) return 1.0;
  const World& w = *runtime_->world_;
  const int e = engine_house(house);
  double produced = 0;
  double used = 0;
  for (const Building& b : w.buildings_) {
    if (e < 0 || !campaign_host_owned_live(b, e)) continue;
    const BuildingTypeDef* type = building_type_of(w, b);
    if (type == nullptr) continue;
    // A type's power is signed: two producers of 200 and 100 and a consumer of -150 give 300 / 150
    // = 2.0.
    if (type->power > 0)
      produced += type->power;
    else
      used -= type->power;
  }
  return used == 0 ? 1.0 : produced / used;
}

// One standing building with a non-empty Factory value in the rules is enough; what the value says
// is not looked at.
bool CampaignRuntime::Host::house_has_factory(int house) const {
  const int e = engine_house(house);
  if (e < 0 || runtime_->world_ == nullptr || runtime_->rules_ini_ == nullptr) return false;
  const World& w = *runtime_->world_;
  for (const Building& b : w.buildings_) {
    if (!campaign_host_owned_live(b, e)) continue;
    const BuildingTypeDef* type = building_type_of(w, b);
    if (type != nullptr && !runtime_->rules_ini_->get(type->name, "Factory", "").empty()) return true;
  }
  return false;
}

int CampaignRuntime::Host::house_destroyed_buildings(int house) const {
  const int e = engine_house(house);
  const auto& lost = runtime_->destroyed_buildings_;
  return e >= 0 && static_cast<std::size_t>(e) < lost.size() ? lost[static_cast<std::size_t>(e)] : 0;
}

int CampaignRuntime::Host::house_destroyed_units(int house) const {
  const int e = engine_house(house);
  const auto& lost = runtime_->destroyed_units_;
  return e >= 0 && static_cast<std::size_t>(e) < lost.size() ? lost[static_cast<std::size_t>(e)] : 0;
}

// The owner is read from the World, not the track, so a discovered object that changed hands
// counts for its present house. Whether it is still alive is not asked.
bool CampaignRuntime::Host::house_discovered(int house) const {
  const int e = engine_house(house);
  if (e < 0 || runtime_->world_ == nullptr) return false;
  const World& w = *runtime_->world_;
  const auto& units = runtime_->unit_tracks_;
  for (std::size_t i = 0; i < units.size() && i < w.units_.size(); ++i)
    if (units[i].discovered && w.units_[i].house == e) return true;
  const auto& buildings = runtime_->building_tracks_;
  for (std::size_t b = 0; b < buildings.size() && b < w.buildings_.size(); ++b)
    if (buildings[b].discovered && w.buildings_[b].house == e) return true;
  return false;
}

// -1 answers for an absent house and for a kind outside 0 to 3. The kinds run in the order in
// which capture() lays out last_built.
int CampaignRuntime::Host::house_last_built(int house, int kind) const {
  const int e = engine_house(house);
  if (e < 0 || kind < 0 || kind > 3 || static_cast<std::size_t>(e) >= runtime_->last_built_.size()) return -1;
  const LastBuilt& last = runtime_->last_built_[static_cast<std::size_t>(e)];
  const std::int32_t by_kind[4] = {last.building, last.vehicle, last.infantry, last.aircraft};
  return by_kind[kind];
}

// An empty id counts every standing building and live unit; otherwise one type is counted over all
// houses. -1 says that the rules do not have the id, which differs from 0 for a known type with
// none left.
int CampaignRuntime::Host::techno_count(const std::string& type_id) const {
  if (runtime_->world_ == nullptr) return type_id.empty() ? 0 : -1;
  const World& w = *runtime_->world_;
  if (type_id.empty()) {
    int n = 0;
    for (const Building& b : w.buildings_) n += building_standing(b) ? 1 : 0;
    for (const Unit& u : w.units_) n += u.alive_not_dying() ? 1 : 0;
    return n;
  }
  if (runtime_->rules_ini_ == nullptr || !runtime_->rules_ini_->has(type_id)) return -1;
  const std::string wanted = qv7assets::to_upper(type_id);
  int n = 0;
  // Types come from the tracks, paired with the World's lists by index. Both loops stop at the
  // shorter list, so an object without a track yet is not counted.
  const auto& buildings = runtime_->building_tracks_;
  for (std::size_t b = 0; b < buildings.size() && b < w.buildings_.size(); ++b)
    n += building_standing(w.buildings_[b]) && buildings[b].type == wanted ? 1 : 0;
  const auto& units = runtime_->unit_tracks_;
  for (std::size_t i = 0; i < units.size() && i < w.units_.size(); ++i)
    n += w.units_[i].alive_not_dying() && units[i].type == wanted ? 1 : 0;
  return n;
}

// The list is part of a saved game, so a team type that left before the save is still found after
// a load.
bool CampaignRuntime::Host::team_left_map(const std::string& team_type) const {
  return camp::index_of(runtime_->lost_team_types_, team_type) >= 0;
}

// The first waypoint with the number wins; x and y are left as they were when none is found.
bool CampaignRuntime::Host::waypoint_cell(int waypoint, int& x, int& y) const {
  if (runtime_->world_ == nullptr || runtime_->world_->map_ == nullptr) return false;
  for (const qv7assets::MapWaypoint& wp : runtime_->world_->map_->waypoints) {
    if (wp.number != waypoint) continue;
    x = wp.x;
    y = wp.y;
    return true;
  }
  return false;
}

// The index is a position in the InfantryTypes list of base_rules_, read anew on each call;
// outside the list the id is empty.
std::string CampaignRuntime::Host::infantry_type_id(int index) const {
  const std::vector<std::string> ids = camp::list_values(runtime_->base_rules_, "InfantryTypes");
  if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) return {};
  return qv7assets::to_upper(ids[static_cast<std::size_t>(index)]);
}

bool CampaignRuntime::Host::apply(const TriggerEffect& effect) { return runtime_->apply(effect); }

std::string CampaignRuntime::Host::take_note() {
  std::string note = std::move(runtime_->team_note_);
  // A moved-from string holds an unspecified value, so it is cleared to keep the same note from
  // being taken twice.
  runtime_->team_note_.clear();
  return note;
}

void CampaignRuntime::Host::present(const VisualRequest& request) { runtime_->visuals_.push_back(request); }

}  // namespace qv7engine
