// The special mechanics of a match as a play script follows them: occupied buildings, bombs,
// computer-player air sorties, the World's counters of special actions, parasites, cargo,
// overpowered defences, garrisons and bridges, the named bridge points, and how near the enemy
// stands to the player's own selection.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/world/bridges.h"
#include "engine/world/building_lookup.h"
#include "engine/world/flight.h"
#include "engine/world/world.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// A garrisoned unit holds this in its carrier field: held, but not by a unit of the table.
constexpr std::int32_t kGarrisonsProbeOutsideHolder = 0x3FFFFFFF;
// The computer house whose air sorties the scripts watch.
constexpr int kGarrisonsProbeSortieHouse = 1;

std::string garrisons_probe_key(const char* family, int house) {
  return std::string(family) + "(" + std::to_string(house) + ")";
}

// Out on a fixed-wing run: flying, and its run's order is not the idle one.
bool garrisons_probe_on_sortie(const Unit& u) {
  return u.alive && u.flier && u.flight_state != kFlightGrounded && u.air_naval.wing_state != 0;
}

bool garrisons_probe_has_deck(const World& w) {
  for (const std::uint8_t cell : w.hbridge_)
    if (deck_kind(cell) != 0) return true;
  return false;
}

}  // namespace

int GameScene::ai_sorties_out() const {
  int sorties = 0;
  for (const Unit& u : world_.units())
    if (u.house == kGarrisonsProbeSortieHouse && garrisons_probe_on_sortie(u)) ++sorties;
  return sorties;
}

void GameScene::probe_garrisons(qv7play::Probe& probe) const {
  for (const char* family : {"occupants", "garrisoned", "in_garrison", "on_bridge", "owned_garrisons"})
    probe.families.insert(family);
  const World& w = world_;
  const std::vector<Unit>& units = w.units();
  const std::vector<Building>& buildings = w.buildings();
  const int local = local_house_;
  auto& nums = probe.nums;

  // Occupied buildings.
  int garrisonable = 0;
  for (const Building& b : buildings) {
    if (!building_standing(b)) continue;
    const BuildingTypeDef* t = building_type_of(w, b);
    if (t == nullptr || !t->can_be_occupied) continue;
    nums[garrisons_probe_key("owned_garrisons", b.house)] += 1;
    ++garrisonable;
    if (!b.occupants.empty()) {
      nums[garrisons_probe_key("garrisoned", b.house)] += 1;
      nums[garrisons_probe_key("occupants", b.house)] += static_cast<double>(b.occupants.size());
    }
  }
  nums["garrisonable"] = garrisonable;
  nums["garrison_shots"] = static_cast<double>(w.garrison_shots_);
  nums["prism_supports"] = static_cast<double>(w.w5_.counter(kW5PrismSupports));

  int bombs = 0;
  for (const Unit& u : units)
    if (u.alive && u.house == local && u.bomb_frame >= 0) ++bombs;
  for (const Building& b : buildings)
    if (b.alive && b.house == local && b.bomb_frame >= 0) ++bombs;
  nums["bombs"] = bombs;

  // The most sorties seen out at once, at the ends of updates and now: a script that looks after
  // the planes landed still sees that they flew.
  nums["ai_air_sorties"] = std::max(ai_air_sorties_max_, ai_sorties_out());

  nums["ai_garrisons"] = static_cast<double>(w.w5_.counter(kW5AiGarrisons));
  nums["ai_tech_captures"] = static_cast<double>(w.w5_.counter(kW5AiTechCaptures));
  nums["ship_c4"] = static_cast<double>(w.w5_.counter(kW5ShipC4));
  nums["culls"] = static_cast<double>(w.w5_.counter(kW5Culls));

  int parasited = 0;
  for (const Unit& u : units)
    if (u.alive && u.parasite >= 0) ++parasited;
  nums["parasited"] = parasited;

  nums["airstrikes"] = static_cast<double>(w.w5_.counter(kW5Airstrikes));
  nums["ifv_repairs"] = static_cast<double>(w.w5_.counter(kW5IfvRepairs));
  nums["defusals"] = static_cast<double>(w.w5_.counter(kW5Defusals));
  nums["passenger_shots"] = static_cast<double>(w.w5_.counter(kW5PassengerShots));
  nums["stolen_tech"] = w.stolen_tech_bits(local);
  nums["gap_hidden"] = w.w5_gap_hidden(0);

  int in_cargo = 0;
  for (const Unit& u : units)
    if (u.alive && u.house == local && u.carrier >= 0 && u.carrier != kGarrisonsProbeOutsideHolder) ++in_cargo;
  nums["in_cargo"] = in_cargo;

  int overpowered = 0;
  double overpowerers = 0;
  for (const Building& b : buildings) {
    if (!b.alive || b.house != local) continue;
    if (b.charged) ++overpowered;
    overpowerers += static_cast<double>(b.chargers.size());
  }
  nums["overpowered"] = overpowered;
  nums["overpowerers"] = overpowerers;

  for (const Unit& u : units) {
    if (!u.alive_not_dying()) continue;
    if (u.garrisoned >= 0) nums[garrisons_probe_key("in_garrison", u.house)] += 1;
    if (u.carrier >= 0) continue;
    const int id = w.bridge_overlay_at(u.cell_x, u.cell_y);
    if (id >= 0 && is_low_bridge_overlay(id) && !low_bridge_destroyed(id))
      nums[garrisons_probe_key("on_bridge", u.house)] += 1;
  }

  const int bridge_cells = w.bridge_overlay_cells();
  nums["bridge_cells"] = bridge_cells;
  nums["bridge_destroyed"] = w.bridge_cells_destroyed();

  // The named bridge points, and how far the first selected unit stands from each.
  if (bridge_cells > 0 || garrisons_probe_has_deck(w)) {
    const Unit* sel = nullptr;
    for (std::size_t i = 0; i < units.size() && sel == nullptr; ++i)
      if (input_.selection_.selected(static_cast<int>(i)) && units[i].alive_not_dying()) sel = &units[i];
    for (const char* name : {"bridge", "bridge_near", "bridge_far", "hut"}) {
      double x = 0, y = 0;
      if (!play_find_point(name, x, y)) continue;
      const std::string point(name);
      nums["pt_" + point + "_x"] = x;
      nums["pt_" + point + "_y"] = y;
      if (sel != nullptr)
        nums["sel_dist_" + point] = std::max(std::abs(sel->cell_x - x), std::abs(sel->cell_y - y));
    }
  }

  nums["bridge_version"] = w.bridge_version_;
  nums["depth_armed"] = w.depth_rules_.armed ? 1 : 0;
}

void GameScene::probe_sel_near(qv7play::Probe& probe) const {
  const std::vector<Unit>& units = world_.units();
  const int local = local_house_;
  double sx = 0, sy = 0;
  int count = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!input_.selection_.selected(static_cast<int>(i)) || !u.alive_not_dying() || u.house != local) continue;
    sx += u.pos_x;
    sy += u.pos_y;
    ++count;
  }
  if (count == 0) return;
  const double cx = sx / count;
  const double cy = sy / count;
  // The nearest of each house and play id; kept here, not read back from the probe, so that a
  // probe still holding an earlier call's distances does not keep them.
  std::map<std::string, double> nearest;
  for (const Unit& u : units) {
    if (!u.alive_not_dying() || u.carrier >= 0 || u.house == local) continue;
    const double d = std::trunc(std::hypot(u.pos_x - cx, u.pos_y - cy));
    const std::string key = "sel_near(" + std::to_string(u.house) + "," + play_unit_id(u) + ")";
    auto it = nearest.find(key);
    if (it == nearest.end() || it->second > d) nearest[key] = d;
  }
  for (const auto& [key, d] : nearest) probe.nums[key] = d;
}

}  // namespace qv7engine
