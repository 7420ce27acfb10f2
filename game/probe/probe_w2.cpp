// The probe's superweapon, air, naval and rocket keys: what scripts that drive those mechanics
// through the interface assert on. Every key is a plain reading of the World at the moment of
// publication; nothing here changes the scene.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/superweapon.h"
#include "game/probe/play_id_cache.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// These names must be spelled as in the w2_key and w2_count calls below, because a key is the
// family name with its arguments added.
const char* const kW2Families[] = {
    "submerged",      "sub_detected_by0", "iron_units", "chrono_units", "airborne",      "spawned_out",
    "planes",         "planes_docked",    "plane_ammo", "amphib_on_water", "unit_hp",    "cargo_total",
    "iron_buildings", "sw_has",           "sw_ready_t", "sw_charge",    "sunk",          "crashing",
    "free",           "spawn_ready",      "spawn_out",  "spawn_pending", "spawn_regen",  "launch_hold"};

// Kept apart from the list above and inserted later, ahead of the rocket pass; "bhp" is filled by
// the building pass further down.
const char* const kW2RocketFamilies[] = {"rockets_launched", "rockets_shot", "rockets_hit", "rockets_live",
                                         "bhp"};

// "family(arg)" and "family(arg,arg2)", built as scripts spell them.
std::string w2_key(const char* family, int house) {
  std::string k(family);
  k += '(';
  k += std::to_string(house);
  k += ')';
  return k;
}

// A house of 2 and a name X under "bhp" give "bhp(2,X)", with no space after the comma.
std::string w2_key(const char* family, int house, const std::string& name) {
  std::string k(family);
  k += '(';
  k += std::to_string(house);
  k += ',';
  k += name;
  k += ')';
  return k;
}

// The first hit creates the key at 1, so a house with nothing to count has no key.
void w2_count(qv7play::Probe& probe, const char* family, int house) { probe.nums[w2_key(family, house)] += 1; }

// A unit whose death clock has started is no longer live, even while its alive flag still holds.
bool w2_live(const Unit& u) { return u.alive && u.death_clock < 0; }
// A negative carrier means that no other unit holds this one.
bool w2_free(const Unit& u) { return u.carrier < 0; }
// Altitude alone is not enough: a flier on the ground does not count, nor does a raised unit that
// is no flier.
bool w2_flying(const Unit& u) { return u.flier && u.altitude > 0; }

// The most selected units that one 3 by 3 block of cells holds: every block that holds a cell
// has its centre within one cell of it, so the centres around each cell cover them all.
int w2_pack_count(const std::vector<std::pair<int, int>>& cells) {
  // Starts at 0, which is the result for an empty list. Cells (5,5), (6,5) and (7,5) give 3, from
  // the block centred on (6,5); (5,5) and (8,5) give 1, as no block reaches both.
  int best = 0;
  for (const auto& [cx, cy] : cells)
    for (int k = cx - 1; k <= cx + 1; ++k)
      for (int j = cy - 1; j <= cy + 1; ++j) {
        // Entries are counted, not distinct cells, so several units in one cell each add one.
        int n = 0;
        for (const auto& [x, y] : cells)
          if (std::abs(x - k) <= 1 && std::abs(y - j) <= 1) ++n;
        best = std::max(best, n);
      }
  return best;
}

}  // namespace

// Runs through the world in separate passes, since each needs its own test of what still counts.
// Many keys are sums built with +=, so the probe must not already hold counts from an earlier
// publication.
void GameScene::w2_play_probe(qv7play::Probe& probe) const {
  probe.families.insert(std::begin(kW2Families), std::end(kW2Families));
  const std::vector<Unit>& units = world_.units();
  const Selection& selection = input_.selection_;

  // Cursor and targeting.
  const bool over_sidebar = sidebar_shown_ && sidebar_layout_.panel.contains(pointer_x_, pointer_y_);
  // The sidebar is tested first: under its panel the map action at that point does not apply, and
  // the name is "none".
  probe.texts["cursor_name"] =
      over_sidebar ? "none" : Input::action_name(input_.action_at(pointer_x_, pointer_y_));
  probe.nums["sw_armed"] = input_.sw_mode_ ? input_.sw_type_ : 0;
  probe.nums["sw_armed_phase"] = input_.sw_phase_;
  std::vector<std::pair<int, int>> packed;
  // The selection is asked by index into the world's units, so the loop needs the index as well as
  // the unit.
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (selection.selected(static_cast<int>(i)) && u.house == local_house_ && w2_live(u) && w2_free(u) &&
        !w2_flying(u))
      packed.emplace_back(u.cell_x, u.cell_y);
  }
  probe.nums["sel_pack_n"] = w2_pack_count(packed);

  // Superweapons per house.
  const int houses = world_.house_count();
  for (int h = 0; h < houses; ++h) {
    const std::vector<SuperweaponType> types = world_.sw_types(h);
    // These keys exist only for the types a house has, whereas sw_count below is written for each
    // house, with 0 when it has none.
    for (SuperweaponType t : types) {
      const std::string name = superweapon_type_name(t);
      probe.nums[w2_key("sw_has", h, name)] = 1;
      probe.nums[w2_key("sw_ready_t", h, name)] = world_.sw_ready(h, t) ? 1 : 0;
      probe.nums[w2_key("sw_charge", h, name)] = world_.sw_charge_fraction(h, t);
    }
    probe.nums[w2_key("sw_count", h)] = static_cast<double>(types.size());
  }

  // Superweapon activity.
  const std::vector<SwEvent>& events = world_.an_.sw_events;
  probe.nums["sw_strikes"] = static_cast<double>(world_.an_.strikes.size());
  int launched = 0, detonated = 0, activated = 0, bolts = 0, dropped = 0;
  for (const SwEvent& e : events) {
    // The event stores its kind as a plain number, hence the cast. Kinds without a case here are
    // not counted.
    switch (static_cast<SwEventKind>(e.kind)) {
      case SwEventKind::Launched: ++launched; break;
      case SwEventKind::Detonated: ++detonated; break;
      case SwEventKind::Activated: ++activated; break;
      case SwEventKind::Bolt: ++bolts; break;
      case SwEventKind::Dropped: ++dropped; break;
      default: break;
    }
  }
  probe.nums["sw_ev_launched"] = launched;
  probe.nums["sw_ev_detonated"] = detonated;
  probe.nums["sw_ev_activated"] = activated;
  probe.nums["sw_ev_bolts"] = bolts;
  probe.nums["sw_ev_dropped"] = dropped;
  probe.nums["sw_ev_seq"] = events.empty() ? 0 : events.back().seq;
  // Walks back from the newest event and stops at the first launch. The test is on the event kind
  // alone, and without a launch the three keys are not written.
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->kind != static_cast<int>(SwEventKind::Launched)) continue;
    probe.nums["sw_last_nuke_house"] = it->house;
    probe.nums["sw_last_nuke_x"] = it->cell_x;
    probe.nums["sw_last_nuke_y"] = it->cell_y;
    break;
  }

  // Per live unit.
  PlayIdCache ids(*this);
  // Units inside a carrier pass this test too, so the counts that should leave them out ask
  // w2_free themselves.
  for (const Unit& u : units) {
    if (!w2_live(u)) continue;
    const AnUnit& an = u.air_naval;
    const int h = u.house;
    if (an.submerged) {
      w2_count(probe, "submerged", h);
      // Looks at the lowest bit alone: a mask of 3 counts, a mask of 2 does not.
      if ((an.detected_by & 1u) != 0) w2_count(probe, "sub_detected_by0", h);
    }
    if (an.curtain_frames > 0) w2_count(probe, "iron_units", h);
    if (an.warp_frames > 0) w2_count(probe, "chrono_units", h);
    if (w2_flying(u)) w2_count(probe, "airborne", h);
    if (an.an_type.spawned && w2_free(u)) w2_count(probe, "spawned_out", h);
    // Units that are spawned by another are left out here even if they use ammo; they are counted
    // under spawned_out while no carrier holds them.
    if (an.an_type.uses_ammo && !an.an_type.spawned) {
      w2_count(probe, "planes", h);
      if (an.wing_state == 0 && u.altitude <= 0) w2_count(probe, "planes_docked", h);
      probe.nums[w2_key("plane_ammo", h)] += an.ammo;
    }
    if (an.on_water_target && !u.naval) w2_count(probe, "amphib_on_water", h);
    const std::string& id = ids.of(u);
    // Adds up, so units of one house that share an id would give their combined strength.
    probe.nums[w2_key("unit_hp", h, id)] += u.strength;
    std::string pos_x = w2_key("pos_x", h, id);
    // Only the first unit under an id sets the position. The key string is moved into the map and
    // must not be used after that.
    if (!probe.nums.count(pos_x)) {
      probe.nums[std::move(pos_x)] = u.cell_x;
      probe.nums[w2_key("pos_y", h, id)] = u.cell_y;
    }
    // Cargo is counted for free units only, so the load of a unit that is itself being carried
    // stays out of the total.
    if (w2_free(u)) probe.nums[w2_key("cargo_total", h)] += static_cast<double>(u.cargo.size());
    // Only units with spawn slots create these keys, and the values add up over all such units of
    // the house.
    if (!an.spawn_slot_state.empty()) {
      probe.nums[w2_key("spawn_ready", h)] += an.spawns_docked;
      probe.nums[w2_key("spawn_out", h)] += an.spawns_out;
      probe.nums[w2_key("spawn_pending", h)] += an.spawns_removed;
      probe.nums[w2_key("spawn_regen", h)] +=
          static_cast<double>(std::count(an.spawn_slot_state.begin(), an.spawn_slot_state.end(), 7));
      if (an.rockets_out) w2_count(probe, "launch_hold", h);
    }
  }

  // World and buildings.
  probe.nums["sonic_waves"] = static_cast<double>(world_.an_.waves.size());
  for (const Building& b : world_.buildings())
    if (b.alive && b.invulnerable_frames > 0) w2_count(probe, "iron_buildings", b.house);

  // Rockets, live or not: one shot down keeps counting as launched.
  probe.families.insert(std::begin(kW2RocketFamilies), std::end(kW2RocketFamilies));
  // A second pass is needed because the one above skips units that are not live. The live test
  // comes after the launched, shot and hit counts, so only the keys below it depend on it.
  for (const Unit& u : units) {
    const AnUnit& an = u.air_naval;
    if (!an.an_type.missile_spawn) continue;
    const int h = u.house;
    w2_count(probe, "rockets_launched", h);
    if (an.rocket_state == 2) w2_count(probe, "rockets_shot", h);
    if (an.rocket_state == 1) w2_count(probe, "rockets_hit", h);
    if (!w2_live(u)) continue;
    w2_count(probe, "rockets_live", h);
    // Keeps the highest value among the house's live rockets. The key starts at the first rocket's
    // value instead of 0, so a negative one is not lost.
    auto raise = [&](const char* family, double v) {
      auto [it, added] = probe.nums.try_emplace(w2_key(family, h), v);
      if (!added && v > it->second) it->second = v;
    };
    raise("rocket_alt", u.altitude);
    raise("rocket_phase", an.rocket.phase);
  }

  // Homing missiles.
  int homing = 0, top = 0, near = -1, speed = 0;
  for (const Projectile& p : world_.projectiles_) {
    if (p.kind != 3) continue;
    ++homing;
    // The first missile sets the value outright; taking the maximum with the initial 0 would hide
    // a negative height.
    top = homing == 1 ? p.z : std::max(top, p.z);
    // Negative distances are passed over, and near stays -1 until a usable one turns up. Distances
    // of -1, 40 and 25 give 25.
    if (p.last_distance >= 0 && (near < 0 || p.last_distance < near)) near = p.last_distance;
    // Cuts off the fraction, so 12.9 is reported as 12.
    const int s = static_cast<int>(std::trunc(p.speed));
    speed = homing == 1 ? s : std::max(speed, s);
  }
  probe.nums["homing_live"] = homing;
  probe.nums["homing_top"] = top;
  probe.nums["homing_near"] = near;
  probe.nums["homing_speed"] = speed;

  // Strength of the first standing building of each owner and type.
  const std::vector<BuildingTypeDef>& btypes = building_assets_.types;
  for (const Building& b : world_.buildings()) {
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= btypes.size()) continue;
    // try_emplace leaves an existing key alone, which is what keeps the first building's strength
    // when a later one has the same owner and type.
    probe.nums.try_emplace(w2_key("bhp", b.house, btypes[static_cast<std::size_t>(b.type)].name), b.strength);
  }

  // Sunk hulls count whatever their alive flag says; crashing ones only while alive.
  for (const Unit& u : units)
    if (u.air_naval.sinking) w2_count(probe, "sunk", u.house);
  for (const Unit& u : units)
    if (u.alive && u.air_naval.crashing) w2_count(probe, "crashing", u.house);

  probe.nums["rad_total"] = world_.rad_.total();

  // The first selected live unit of the local house.
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    // There is no test for a carrier here, so a selected unit that is being carried can be the one
    // reported.
    if (!selection.selected(static_cast<int>(i)) || u.house != local_house_ || !w2_live(u)) continue;
    bool water = false;
    // The map test must come before the index is built, as a negative coordinate would wrap round
    // in the cast. Cells run row by row: on a grid 100 wide, cell (7,3) is 307.
    if (world_.on_map(u.cell_x, u.cell_y)) {
      const std::size_t cell =
          static_cast<std::size_t>(u.cell_y) * static_cast<std::size_t>(world_.grid_w_) + static_cast<std::size_t>(u.cell_x);
      // A cell past the end of the table reads as not water.
      water = cell < world_.water_passable_.size() && world_.water_passable_[cell] != 0;
    }
    probe.nums["sel_on_water"] = water ? 1 : 0;
    probe.nums["sel_hp"] = u.strength;
    probe.nums["sel_max_hp"] = u.max_strength;
    probe.nums["sel_cargo"] = static_cast<double>(u.cargo.size());
    probe.nums["sel_altitude"] = u.altitude;
    probe.nums["sel_flight_state"] = u.flight_state;
    probe.nums["sel_flight_goal"] = u.move_ordered ? 1 : 0;
    probe.nums["sel_unload_pending"] = u.unloading ? 1 : 0;
    // One unit is enough. If none fits, the sel_ keys of this loop are not written at all.
    break;
  }
}

}  // namespace qv7engine
