// Creating and removing units and buildings, and the cell lookups.
#include "engine/world/unit_predicates.h"
#include "engine/world/world.h"

#include "engine/world/armor.h"
#include "engine/world/om.h"

namespace qv7engine {
namespace {

// Rounds halves up for values of zero or more, so 27.5 becomes 28.
int trunc_half_up(double v) { return static_cast<int>(om::ftol(v + 0.5)); }

// Starting rank from the profile and the house's produced-as-veteran flags.
int starting_rank(const UnitCombat& p, int owner, const std::vector<std::uint8_t>& veteran) {
  // A rank set in the profile wins over the house's flags, but a type that cannot be trained
  // always starts at 0. The flags are bits, 2 for infantry and 4 for land vehicles, so a value of
  // 6 promotes both; ships and aircraft get nothing from them.
  const int s = p.initial_rank;
  if (s != 0 || owner < 0) return p.trainable ? s : 0;
  if (!p.trainable || static_cast<std::size_t>(owner) >= veteran.size()) return 0;
  const std::uint8_t c = veteran[static_cast<std::size_t>(owner)];
  if (p.infantry) return (c & 2) != 0 ? 1 : 0;
  if (p.vehicle && !p.naval && !p.flier) return (c & 4) != 0 ? 1 : 0;
  return 0;
}

// Fills in what the profile fixes for the type. House, strength, damage and rank are left to
// add_combat_unit, which has already set them by the time it calls this.
void copy_profile(Unit& u, const UnitCombat& p) {
  u.rof = p.rof;
  u.range = p.range;
  u.verses = p.verses;
  u.cell_spread = p.cell_spread;
  u.percent_at_max = p.percent_at_max;
  u.affects_allies = p.affects_allies;
  u.inf_death = p.inf_death;
  u.prone_factor = p.prone_damage;
  u.projectile = p.primary_projectile;
  u.primary_projectile = p.primary_projectile;
  u.speed_type = p.speed_type;
  u.vehicle = p.vehicle;
  u.naval = p.naval;
  u.flier = p.flier;
  u.infantry = p.infantry;
  u.crushable = p.crushable;
  u.crusher = p.crusher;
  u.auto_crush = p.auto_crush;
  u.terrain_speed = p.terrain_speed;
  u.mind_control = p.psionic_weapon;
  u.turn_rate = p.rot * 3840.0;
  u.speed = p.speed;
  u.passengers = p.passengers;
  u.size_limit = p.size_limit;
  u.size = p.size;
  u.flight_level = p.flight_level;
  u.climb_rate = p.climb_rate;
  u.descent_rate = p.descent_rate;
  u.cruise_speed = p.cruise_speed;
  u.air_turn_rate = p.air_turn_rate;
  u.balloon_hover = p.balloon_hover;
  u.omni_fire = p.omni_fire;
  u.move_class = p.move_class;
  u.w6.type_w6 = p.w6;
  u.w6.burst = p.w6.burst;
  u.w6.omni_fire = p.w6.omni_fire;
  u.w6.parasite_hitter = p.w6.sonic;
  u.w6.wall_flags = p.w6.wall_flags;
  u.tgt.tgt_type = p.targeting;
  u.w7.type_w7 = p.w7;
  // The profile can switch this on but not off, so a unit that already detects disguises keeps the
  // ability.
  if (!u.detects_disguise) u.detects_disguise = p.w7.detect_disguise;
  u.air_naval.an_type = p.an_type;
  const AnType& an = p.an_type;
  // A type without a spawner, or with a count of zero or less, gets no slots. This also keeps a
  // negative count from turning into a huge size in the casts below.
  const int spawns = an.spawner_kind >= 0 && an.spawns_number > 0 ? an.spawns_number : 0;
  u.air_naval.spawn_slot_state.assign(static_cast<std::size_t>(spawns), 0);
  u.air_naval.spawn_slot_timer.assign(static_cast<std::size_t>(spawns), 0);
  u.air_naval.spawn_slot_unit.assign(static_cast<std::size_t>(spawns), -1);
  // All spawns start out docked, while the slots' unit indices stay at -1.
  u.air_naval.spawns_docked = spawns;
  u.air_naval.ammo = an.ammo;
  u.air_naval.on_water_target = p.naval;
  u.air_naval.submerged = an.underwater && an.cloakable;
  u.w5.profile = p.w5;
  u.secondary = p.secondary;
  u.elite_secondary = p.elite_secondary;
  u.occupy_weapon = p.occupy_weapon;
  u.elite_occupy_weapon = p.elite_occupy_weapon;
  u.primary_aa = p.primary_aa;
  u.primary_ag = p.primary_ag;
  u.weapon_aa = p.primary_aa;
  u.weapon_ag = p.primary_ag;
  u.elite_projectile = p.elite_projectile;
  u.has_elite_primary = p.has_elite_stats;
  u.deploy_fire = p.deploy_fire;
  u.deployed_weapon = p.deployed_weapon;
  u.primary_bridges = p.primary_bridges;
  u.occupier = p.occupier;
  u.shrapnel_count = p.shrapnel_count;
  u.shrapnel_damage = p.shrapnel_damage;
  u.shrapnel_range = p.shrapnel_range;
  u.shrapnel_verses = p.shrapnel_verses;
  u.loco.loco = p.loco;
  u.disguise_when_still = p.disguise_when_still;
  u.vet.trainable = p.trainable;
  u.vet.no_kill_credit = p.dont_score;
  u.vet.self_heal = p.self_healing;
  u.vet.vet_abilities = p.veteran_abilities;
  u.vet.elite_abilities = p.elite_abilities;
  u.vet.speed_rating = p.rules_speed;
  u.vet.weapon_stats = primary_stats(p);
  u.vet.has_elite_stats = p.has_elite_stats;
  u.vet.elite_stats = p.elite_stats;
  u.vet.vet_value = p.cost;
  u.vet.base_sight = p.sight;
  u.vet.base_speed = p.speed;
}

}  // namespace

// A unit's index in units_ is its identity in the occupancy grid and elsewhere. The push may move
// the whole vector, so references to units taken earlier, including one returned by a previous
// call, must not be used afterwards.
Unit& World::add_unit(int x, int y, const std::string& image, int frame) {
  Unit u;
  u.cell_x = x;
  u.cell_y = y;
  u.anim_frame = frame;
  u.type_name = image;
  u.pos_x = x;
  u.pos_y = y;
  u.height = cell_level(x, y);
  units_.push_back(std::move(u));
  const std::size_t i = units_.size() - 1;
  // The list is grown to cover the new index before it is written, so it keeps pace with units_.
  if (occ_.spot_user.size() < i + 1) occ_.spot_user.resize(i + 1, 0);
  occ_.spot_user[i] = 1;
  occ_.set(x, y, static_cast<int>(i), -1);
  return units_[i];
}

// The order matters: the unit is added first, then given its profile, and only then passed to the
// veterancy, ability and sub-cell steps, which find it by index.
Unit& World::add_combat_unit(int x, int y, int owner, const UnitCombat& p) {
  const int rank = starting_rank(p, owner, produced_veteran_);
  add_unit(x, y, p.image, 0);
  const int i = static_cast<int>(units_.size()) - 1;
  Unit& u = units_.back();
  u.house = owner;
  u.strength = u.max_strength = p.strength;
  u.armor = armor_index(p.armor);
  u.damage = p.damage;
  u.rank = rank;
  u.sight = p.sight;
  // Without the veterancy layer, a promoted unit gets its bonus right here: damage 25 becomes 28
  // and strength 125 becomes 188. With the layer on this is skipped, and init_unit_vet is run
  // further down instead.
  if (rank >= 1 && !vet_any_) {
    u.damage = trunc_half_up(u.damage * 1.1);
    u.max_strength = u.strength = trunc_half_up(u.max_strength * 1.5);
  }
  copy_profile(u, p);
  u.tgt.in_playfield = cell_in_playfield(x, y);
  if (vet_any_) {
    // Rank 1 maps to a veterancy of 1.0 and higher ranks to 2.0. It has to be set before
    // init_unit_vet runs on the unit.
    if (rank > 0 && p.trainable) u.vet.veterancy = rank == 1 ? 1.0f : 2.0f;
    init_unit_vet(i);
  }
  if (abilities_any_) ability_bind_unit(i);
  subcell_register(i);
  // The unit poses as one of its own house, under a name picked by side. With houses configured, a
  // side outside 0 to 2 or a missing record falls back to entry 0; without them, house 1 takes
  // entry 1 and the others entry 0. A table too short for the entry gives an empty name.
  if (p.w7.perma_disguise) {
    Unit& d = units_[static_cast<std::size_t>(i)];
    d.disguised = true;
    d.disguise_house = owner;
    std::size_t k = 0;
    if (houses_configured_) {
      const int side = has_house_record(owner) ? houses_[static_cast<std::size_t>(owner)].side : -1;
      if (side >= 0 && side <= 2) k = static_cast<std::size_t>(side);
    } else {
      k = owner == 1 ? 1 : 0;
    }
    d.disguise_name = k < side_disguise_.size() ? side_disguise_[k] : std::string();
  }
  // Deploy target: the first building type of that name.
  Unit& out = units_[static_cast<std::size_t>(i)];
  // Stays -1 when the profile names no building or the name is not in the list.
  out.deploys_into = -1;
  if (!p.deploys_into.empty()) {
    const auto& types = building_types();
    for (std::size_t t = 0; t < types.size(); ++t) {
      if (types[t].name == p.deploys_into) {
        out.deploys_into = static_cast<int>(t);
        break;
      }
    }
  }
  return out;
}

// The harvester fields are set after the common set-up, on the reference it returns, so no other
// unit may be added in between.
Unit& World::add_harvester(int x, int y, int owner, const UnitCombat& profile, bool teleports,
                           int capacity) {
  Unit& u = add_combat_unit(x, y, owner, profile);
  u.harvester = true;
  u.chrono_miner = teleports;
  u.harvest_state = 1;
  u.bale_capacity = capacity;
  return u;
}

// The entry stays in units_, only marked dead, so the indices of other units remain valid. Its
// cells are released and its targets and path cleared. A second call on the same unit does
// nothing.
void World::consume_unit(int i) {
  if (!valid_unit(i)) return;
  Unit& u = units_[static_cast<std::size_t>(i)];
  if (!u.alive) return;
  occ_.release_all_of(i, -1, -1);
  u.alive = false;
  u.death_clock = -1.0;
  u.strength = 0;
  u.target_unit = -1;
  u.target_building = -1;
  u.path.clear();
  u.path_step = 0;
}

// Scans the unit list rather than the occupancy grid. If several units hold the cell, the lowest
// index is returned.
int World::unit_at_cell(int x, int y) const {
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    if (unit_holds_cell(u) && u.cell_x == x && u.cell_y == y) return static_cast<int>(i);
  }
  return -1;
}

// The footprint is closed to movement at once, even while the building is still going up. Cells
// off the map are skipped, and the return value is the new building's index.
int World::add_building(int type, int x, int y, int w, int h, int owner, int strength, int armor,
                        double build_time, bool complete, int sight, bool reveals) {
  // The middle cell decides for the whole structure: a 4x2 one at (10, 10) is tested at (12, 11).
  const bool in_field = cell_in_playfield(x + w / 2, y + h / 2);
  Building b;
  b.type = type;
  b.cell_x = x;
  b.cell_y = y;
  b.width = w;
  b.height = h;
  b.house = owner;
  b.armor = armor;
  b.sight = sight;
  b.reveals_map = reveals;
  b.strength = b.max_strength = strength;
  b.state = complete ? kBuildingComplete : kBuildingUp;
  b.buildup_elapsed = 0.0;
  b.buildup_duration = build_time;
  b.veterancy_tracked = vet_any_;
  b.in_playfield = in_field;
  buildings_.push_back(std::move(b));
  for (const Cellxy& c : foundation_cells(x, y, w, h)) {
    if (!on_map(c.x, c.y)) continue;
    const std::size_t idx = static_cast<std::size_t>(c.y) * static_cast<std::size_t>(grid_w_) +
                            static_cast<std::size_t>(c.x);
    if (idx < passable_.size()) passable_[idx] = 0;
  }
  return static_cast<int>(buildings_.size()) - 1;
}

// The far edges are exclusive, so a building at column 10 with width 3 covers columns 10 to 12.
// Unfinished buildings count, destroyed ones do not.
int World::building_at_cell(int x, int y) const {
  for (std::size_t i = 0; i < buildings_.size(); ++i) {
    const Building& b = buildings_[i];
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    if (x >= b.cell_x && x < b.cell_x + b.width && y >= b.cell_y && y < b.cell_y + b.height)
      return static_cast<int>(i);
  }
  return -1;
}

// The unit counts as bound even when no profile is found, so later calls return early. That is why
// register_ability_profile clears the flag before it binds again.
void World::ability_bind_unit(int unit) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  if (u.ability_bound) return;
  u.ability_bound = true;
  auto it = ability_profiles_.find(u.type_name);
  if (it != ability_profiles_.end()) u.ability = it->second;
}

// Units and buildings store positions in the type list, so a refreshed list has to keep the order
// of the old one.
void World::refresh_building_types(const std::vector<BuildingTypeDef>& types) {
  lookup_types_ = types;
  if (!types_.empty()) types_ = types;
}

void World::enable_projectiles(const ProjectileRules& rules) {
  proj_rules_ = rules;
  projectiles_enabled_ = true;
}

// Registering the same name again replaces the profile and hands the new one to units already
// made, including those bound to the old one.
void World::register_ability_profile(const std::string& name, const AbilityProfile& profile) {
  ability_profiles_[name] = profile;
  abilities_any_ = true;
  // Units made before their type's profile take it now; their copied fields start afresh.
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (units_[i].type_name != name) continue;
    units_[i].ability_bound = false;
    ability_bind_unit(static_cast<int>(i));
  }
}

// A second sequence for the same image replaces the first.
void World::set_anim(const std::string& image, const UnitAnimSeq& seq) { anims_[image] = seq; }

}  // namespace qv7engine
