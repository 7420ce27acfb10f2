// The probe's tagged unit state, infantry cell census and building condition: what scripts of
// movement, targeting and crowding assert on. Units are tagged owner,play id,running number so
// that a script can name the second tank of a house without knowing table indices.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/probe/play_id_cache.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

const char* const kW5Families[] = {"max_cell_inf", "cells3", "uhpn",   "ucx",   "ucy",    "uspot",
                                   "ulx",          "uly",    "bhp",    "bmaxhp", "uspeed", "uland",
                                   "utgt",         "ntgt",   "bheal",  "umov",  "uwait",  "ucargo",
                                   "upath",        "nenemy", "ndog",   "utgtb", "ucell",  "bc4n"};

// Owners 0 to 15 are censused; the rest are left out.
constexpr int kW5CensusHouses = 16;
// Nearest-enemy distances are capped at 99 cells.
constexpr double kW5FarSquared = 99.0 * 99.0;

std::string w5_key(const char* family, const std::string& args) {
  std::string k(family);
  k += '(';
  k += args;
  k += ')';
  return k;
}

// What the nearest-enemy search reads of a candidate.
struct W5Candidate {
  double x = 0, y = 0;
  int house = 0;
  bool dog = false;
};

bool w5_live(const Unit& u) { return u.alive && u.death_clock < 0; }

}  // namespace

void GameScene::w5_play_probe(qv7play::Probe& probe) const {
  probe.families.insert(std::begin(kW5Families), std::end(kW5Families));
  probe.nums["subcells"] = world_.occ_.spots.empty() ? 0 : 1;

  const std::vector<Unit>& units = world_.units();
  // The enemy candidates, taken once: live, free and not in the air. A unit record is several
  // kilobytes, so the search runs over a compact copy of what it reads.
  std::vector<W5Candidate> grounded;
  for (const Unit& v : units)
    if (w5_live(v) && v.carrier < 0 && !v.flier) grounded.push_back({v.pos_x, v.pos_y, v.house, v.type_name == "DOG"});
  // Per owner, the candidates that are its enemies: computed once for all its units.
  std::map<int, std::vector<W5Candidate>> enemies_of;
  auto enemies = [&](int house) -> const std::vector<W5Candidate>& {
    auto [it, added] = enemies_of.try_emplace(house);
    if (added)
      for (const W5Candidate& c : grounded)
        if (world_.is_enemy(house, c.house)) it->second.push_back(c);
    return it->second;
  };

  PlayIdCache ids(*this);
  std::map<std::string, int> next_number;
  std::array<std::map<std::pair<int, int>, int>, kW5CensusHouses> census;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!w5_live(u) || u.carrier >= 0) continue;
    const int h = u.house;
    std::string owner_id = std::to_string(h);
    owner_id += ',';
    owner_id += ids.of(u);
    int& number = next_number[owner_id];
    const std::string tag = owner_id + ',' + std::to_string(number++);
    // One key buffer for all of the unit's entries.
    std::string key;
    auto put = [&](const char* family, double v) {
      key.assign(family);
      key += '(';
      key += tag;
      key += ')';
      probe.nums[key] = v;
    };

    put("uhpn", u.strength);
    put("ucx", u.cell_x);
    put("ucy", u.cell_y);
    put("uspot", u.sub_spot);
    put("ulx", 256.0 * u.pos_x + u.offset_x);
    put("uly", 256.0 * u.pos_y + u.offset_y);
    put("uspeed", world_.unit_speed_cps(static_cast<int>(i)));
    put("uland", world_.speed_land_at(u.cell_x, u.cell_y));
    put("utgt", u.target_unit);
    if (u.target_unit >= 0) probe.nums[w5_key("ntgt", std::to_string(h))] += 1;
    put("utgtb", u.target_building);
    put("ucell", u.cell_x * 1000.0 + u.cell_y);
    put("umov", !u.path.empty() && u.path_step >= 0 &&
                        static_cast<std::size_t>(u.path_step) < u.path.size()
                    ? 1
                    : 0);
    put("uwait", u.blocked_time);
    put("ucargo", static_cast<double>(u.cargo.size()));
    put("upath", u.path.empty() ? -1.0 : u.path.back().x * 1000.0 + u.path.back().y);
    if (world_.can_command(world_.local_house_, h)) {
      double enemy = kW5FarSquared, dog = kW5FarSquared;
      for (const W5Candidate& v : enemies(h)) {
        const double dx = v.x - u.pos_x, dy = v.y - u.pos_y;
        const double d = dx * dx + dy * dy;
        enemy = std::min(enemy, d);
        if (v.dog) dog = std::min(dog, d);
      }
      put("nenemy", std::sqrt(enemy));
      put("ndog", std::sqrt(dog));
    }
    if (!u.vehicle && !u.flier && !u.naval && h >= 0 && h < kW5CensusHouses)
      ++census[static_cast<std::size_t>(h)][{u.cell_x, u.cell_y}];
  }

  const int houses = std::min(world_.house_count(), kW5CensusHouses);
  for (int h = 0; h < houses; ++h) {
    int most = 0, crowded = 0;
    for (const auto& [cell, n] : census[static_cast<std::size_t>(h)]) {
      most = std::max(most, n);
      if (n > 2) ++crowded;
    }
    probe.nums[w5_key("max_cell_inf", std::to_string(h))] = most;
    probe.nums[w5_key("cells3", std::to_string(h))] = crowded;
  }

  const std::vector<BuildingTypeDef>& types = world_.building_types();
  std::set<std::string> seen;
  for (const Building& b : world_.buildings()) {
    if (!b.alive || b.state == kBuildingDestroyed) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    const std::string owner_type = std::to_string(b.house) + ',' + types[static_cast<std::size_t>(b.type)].name;
    if (b.delayed_kill) probe.nums[w5_key("bc4n", owner_type)] += 1;
    if (b.repairing) probe.nums[w5_key("bheal", owner_type)] += 1;
    if (!seen.insert(owner_type).second) continue;
    probe.nums.try_emplace(w5_key("bhp", owner_type), b.strength);
    probe.nums[w5_key("bmaxhp", owner_type)] = b.max_strength;
  }
}

}  // namespace qv7engine
