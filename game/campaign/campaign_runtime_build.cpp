// Building a mission from its map: every art load and type resolution happens here, before the
// first frame, so that frames never stall on a file.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/scenario/map_objects.h"
#include "engine/world/building_placement.h"
#include "engine/world/world.h"
#include "game/campaign/camp_files.h"
#include "game/campaign/campaign_host.h"
#include "game/campaign/campaign_runtime.h"
#include "game/rules/econ_wiring.h"

namespace qv7engine {

namespace {

// A base node line "TYPE,x,y" cut into its pieces; empty pieces are kept so that a missing
// cell still counts as a piece.
std::vector<std::string> campaign_build_node_pieces(std::string value) {
  // The appended comma closes the last piece, so the loop needs no case for a tail: "A,10,"
  // becomes "A,10,," and gives three pieces, the last one empty. An empty value gives one empty
  // piece, never an empty list.
  value += ',';
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (std::size_t comma = value.find(','); comma != std::string::npos; comma = value.find(',', from)) {
    pieces.push_back(camp::trim_comment(value.substr(from, comma - from)));
    from = comma + 1;
  }
  return pieces;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// data_dir_ must be declared before map_ini_ and base_rules_, whose loaders read it, and map_ini_
// before basic_, which is parsed from it.
CampaignRuntime::CampaignRuntime(const camp::Launch& launch, std::string data_dir,
                                 const qv7assets::MixFile& main_archive, const qv7assets::MixFile& /*second_archive*/,
                                 World& world, Assets& assets, UnitAssets& unit_assets,
                                 BuildingAssets& building_assets, const qv7assets::Rules& rules,
                                 const qv7assets::Art& art, const qv7assets::Ini& rules_ini)
    : launch_(launch),
      data_dir_(std::move(data_dir)),
      world_(&world),
      assets_(&assets),
      building_assets_(&building_assets),
      rules_ini_(&rules_ini),
      map_ini_(camp::load_map_ini(data_dir_, launch.map)),
      base_rules_(camp::load_qv7_rules_ini(data_dir_, main_archive)),
      basic_(parse_scenario_basic(map_ini_)) {
  types_.emplace(data_dir_, main_archive, unit_assets, rules, art, rules_ini);
  trigger_data_ = parse_map_triggers(map_ini_, camp::list_values(base_rules_, "Countries"),
                                     camp::list_values(base_rules_, "BuildingTypes"));
  teams_data_ = parse_map_teams(map_ini_);
  end_.borrowed_frames = borrowed_time_frames(rules.general_double("SavourDelay", 0.1));
  // The host receives this object while it is still half built. The triggers that run through it
  // are started only near the end, once houses, types, objects and tags are in place.
  host_ = std::make_unique<Host>(*this);
  vehicle_types_ = camp::list_values(base_rules_, "VehicleTypes");
  infantry_types_ = camp::list_values(base_rules_, "InfantryTypes");
  aircraft_types_ = camp::list_values(base_rules_, "AircraftTypes");
  reveal_radius_ = rules_ini.get_int("General", "RevealTriggerRadius", 9);
  setup_houses();

  // Resolving every type up front loads all art and appends the campaign-only structures to
  // the roster before the World's copies of it are refreshed below.
  const std::vector<MapObjectRec> objects = parse_map_objects(map_ini_);
  // The results are dropped on purpose, since only the loading matters here. The placement loop
  // further down asks for the same types again by name.
  for (const MapObjectRec& o : objects) {
    if (o.kind == 0)
      types_->building(building_assets, o.type);
    else
      types_->unit(o.type);
  }
  // A type named only by a task force belongs to no placed object, so the loop above would miss
  // it.
  for (const auto& force : teams_data_.task_forces)
    for (const MapTaskMember& m : force.second) types_->unit(m.type);

  // The outer list gets an entry for every house so that it can be indexed by house number, but
  // filling starts at 1. House 0, the one logged as the player below, keeps an empty list.
  base_nodes_.assign(house_names_.size(), {});
  for (std::size_t h = 1; h < house_names_.size(); ++h) {
    const std::string& section = house_names_[h];
    const int n = map_ini_.get_int(section, "NodeCount", 0);
    for (int k = 0; k < n; ++k) {
      char key[16];
      // Node keys are padded to three digits, so node 7 is read from "007". A missing key reads as
      // an empty string, gives a single piece and is passed over by the size test, without ending
      // the loop.
      std::snprintf(key, sizeof key, "%03d", k);
      const std::vector<std::string> pieces = campaign_build_node_pieces(std::string(map_ini_.get(section, key, "")));
      if (pieces.size() < 3) continue;
      const int type = types_->building(building_assets, pieces[0]);
      if (type < 0) continue;
      // An empty coordinate passes the piece count and becomes 0 through atoi.
      base_nodes_[h].push_back(
          PlannedNode{-1, type, std::atoi(pieces[1].c_str()), std::atoi(pieces[2].c_str()), -1, false});
    }
  }

  wire_economy(world, building_assets, rules);
  // These copies are taken after the last new type has been resolved; a type appended later would
  // be absent from them. types_ is refreshed only if the World already had a list, while
  // lookup_types_ is always replaced.
  world.lookup_types_ = building_assets.types;
  if (!world.types_.empty()) world.types_ = building_assets.types;
  world.repair_rules_ = RepairSellRules{building_assets.repair_step,         building_assets.repair_percent,
                                        building_assets.repair_rate,         building_assets.refund_percent,
                                        building_assets.unit_repair_rate,    building_assets.allied_survivor_divisor,
                                        building_assets.soviet_survivor_divisor, building_assets.third_survivor_divisor};

  for (const MapObjectRec& o : objects) {
    const int house = engine_house_of_name(o.house);
    if (house < 0) {
      ++skipped_objects_;
      continue;
    }
    if (o.kind == 0) {
      const int t = types_->building(building_assets, o.type);
      if (t < 0) {
        ++skipped_objects_;
        continue;
      }
      // This is a reference into the roster vector, so nothing may append a type while it is in
      // use. The call just above resolves a name that the first loop already went through.
      const BuildingTypeDef& def = building_assets.types[static_cast<std::size_t>(t)];
      // The size test comes first because water_bound may be shorter than the type list. Without a
      // water map in the World, even a water-bound structure is checked against the land cells.
      const bool water = static_cast<std::size_t>(t) < building_assets.water_bound.size() &&
                         building_assets.water_bound[static_cast<std::size_t>(t)] != 0 &&
                         !world.water_passable_.empty();
      const PlacementArea area{water ? &world.water_passable_ : &world.passable_, world.grid_w_, world.grid_h_};
      if (!placement_check(o.x, o.y, def.foundation_w, def.foundation_h, house, def.adjacent, area, world.occ_,
                           world.buildings_, true, nullptr, nullptr, nullptr)
               .ok) {
        SDL_Log("[campaign] structure %s at %d,%d refused (%s)", o.type.c_str(), o.x, o.y,
                water ? "water" : "land");
        ++skipped_objects_;
        continue;
      }
      const int b = world.add_building(t, o.x, o.y, def.foundation_w, def.foundation_h, house, def.strength, def.armor,
                                       0.0, true, def.sight, def.spy_sat);
      if (b < 0) {
        ++skipped_objects_;
        continue;
      }
      if (water) world.block_water_footprint(o.x, o.y, def.foundation_w, def.foundation_h);
      Building& placed = world.buildings_[static_cast<std::size_t>(b)];
      // add_building was given the full strength of the type; the value from the map replaces it
      // here and is copied to the track below, so that both start out equal.
      placed.strength = campaign_strength(def.strength, o.strength, true);
      placed.ai_repairable = o.ai_repairable;
      placing_ = true;
      // The tracks are synchronised before building_tracks_ is indexed with b, because the new
      // building needs its entry first. placing_ is raised for just this call.
      sync_tracks();
      placing_ = false;
      Track& track = building_tracks_[static_cast<std::size_t>(b)];
      track.tag = o.tag.empty() ? -1 : trigger_data_.find_tag(o.tag);
      track.strength = placed.strength;
      ++placed_buildings_;
      continue;
    }
    // All three conditions must hold to skip here. A resolved type on a blocked cell still goes to
    // place_unit, which can refuse it with a negative index, and kind 3 is not tested against the
    // ground at all.
    if (o.kind != 3 && !world.walkable(o.x, o.y) && types_->unit(o.type) == nullptr) {
      ++skipped_objects_;
      continue;
    }
    // The rank travels to place_unit through a member: 250 gives 2, 150 gives 1 and 99 gives 0. It
    // is reset right after the call so that units created later do not inherit it.
    placing_veterancy_ = o.veterancy >= 200 ? 2 : o.veterancy >= 100 ? 1 : 0;
    const int u = place_unit(o.type, house, o.x, o.y, o.strength, o.tag, o.mission, false, -1, -1,
                             o.kind == 2 ? o.subcell : -1);
    placing_veterancy_ = 0;
    if (u < 0) {
      ++skipped_objects_;
      continue;
    }
    ++placed_units_;
    Unit& unit = world.units_[static_cast<std::size_t>(u)];
    // Units on foot use a sprite facing, and a negative conversion leaves the one they were placed
    // with. The others take a body facing, with the turret turned the same way.
    if (!unit.vehicle && !unit.flier && !unit.naval) {
      const int eight = map_object_sprite_facing(o.facing);
      if (eight >= 0) unit.facing = eight;
    } else {
      unit.body_facing = unit.turret_facing = map_object_body_facing(o.facing);
    }
  }
  // One more pass after the last object, so that the tag loops below walk complete track lists.
  sync_tracks();

  const MapLocalSize area = parse_map_local_size(map_ini_);
  world.set_playfield(true, area.has_local, area.width, area.local_x, area.local_y, area.local_width,
                      area.local_height);

  triggers_ = std::make_unique<MapTriggerSystem>(trigger_data_, launch_.difficulty,
                                                 world.session_stream_seed(0x5eed, 7));
  triggers_->campaign_mode_ = true;
  // Tags are attached before the triggers start, once per object that carries them: a tag shared
  // by three units is attached three times.
  for (const Track& t : unit_tracks_)
    if (t.tag >= 0) triggers_->attach_tag(t.tag);
  for (const Track& t : building_tracks_)
    if (t.tag >= 0) triggers_->attach_tag(t.tag);
  triggers_->start(*host_);
  drain_log();

  char line[200];
  // snprintf cuts the line at 199 characters, so a long map name costs the last counts but cannot
  // overrun the buffer.
  std::snprintf(line, sizeof line,
                "[camp] %s houses=%d player=%s objects=%d placed_b=%d placed_u=%d skipped=%d triggers=%d tags=%d "
                "teams=%d",
                launch_.map.c_str(), static_cast<int>(house_names_.size()),
                house_names_.empty() ? "" : house_names_[0].c_str(), static_cast<int>(objects.size()),
                placed_buildings_, placed_units_, skipped_objects_, static_cast<int>(trigger_data_.triggers.size()),
                static_cast<int>(trigger_data_.tags.size()), static_cast<int>(teams_data_.teams.size()));
  log_.emplace_back(line);
}

}  // namespace qv7engine
