// The probe's tagged unit state, infantry cell census and building condition: what scripts of
// movement, targeting and crowding assert on. Units are tagged owner,play id,running number so
// that a script can name the second tank of a house without knowing table indices.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <numeric>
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

// The entries tagged per unit, in the order of their values in a W5Row.
const char* const kW5UnitFamilies[] = {"uhpn",  "ucx",   "ucy",  "uspot", "ulx",    "uly",    "uspeed", "uland", "utgt",
                                       "utgtb", "ucell", "umov", "uwait", "ucargo", "upath", "nenemy", "ndog"};
enum : std::size_t {
  kW5Hp, kW5Cx, kW5Cy, kW5Spot, kW5Lx, kW5Ly, kW5Speed, kW5Land, kW5Tgt,
  kW5TgtB, kW5Cell, kW5Mov, kW5Wait, kW5Cargo, kW5Path, kW5Enemy, kW5Dog, kW5UnitFamilyCount
};
static_assert(std::size(kW5UnitFamilies) == kW5UnitFamilyCount);

// One unit's tagged values; the nearest-enemy pair only for a unit the local player commands.
struct W5Row {
  std::string tag;
  std::array<double, kW5UnitFamilyCount> v{};
  bool nearest = false;
};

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
  std::vector<W5Row> rows;
  std::array<std::map<std::pair<int, int>, int>, kW5CensusHouses> census;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!w5_live(u) || u.carrier >= 0) continue;
    const int h = u.house;
    std::string owner_id = std::to_string(h);
    owner_id += ',';
    owner_id += ids.of(u);
    int& number = next_number[owner_id];
    W5Row& row = rows.emplace_back();
    row.tag = owner_id + ',' + std::to_string(number++);
    auto put = [&](std::size_t family, double v) { row.v[family] = v; };

    put(kW5Hp, u.strength);
    put(kW5Cx, u.cell_x);
    put(kW5Cy, u.cell_y);
    put(kW5Spot, u.sub_spot);
    put(kW5Lx, 256.0 * u.pos_x + u.offset_x);
    put(kW5Ly, 256.0 * u.pos_y + u.offset_y);
    put(kW5Speed, world_.unit_speed_cps(static_cast<int>(i)));
    put(kW5Land, world_.speed_land_at(u.cell_x, u.cell_y));
    put(kW5Tgt, u.target_unit);
    if (u.target_unit >= 0) probe.nums[w5_key("ntgt", std::to_string(h))] += 1;
    put(kW5TgtB, u.target_building);
    put(kW5Cell, u.cell_x * 1000.0 + u.cell_y);
    put(kW5Mov, !u.path.empty() && u.path_step >= 0 &&
                        static_cast<std::size_t>(u.path_step) < u.path.size()
                    ? 1
                    : 0);
    put(kW5Wait, u.blocked_time);
    put(kW5Cargo, static_cast<double>(u.cargo.size()));
    put(kW5Path, u.path.empty() ? -1.0 : u.path.back().x * 1000.0 + u.path.back().y);
    if (world_.can_command(world_.local_house_, h)) {
      double enemy = kW5FarSquared, dog = kW5FarSquared;
      for (const W5Candidate& v : enemies(h)) {
        const double dx = v.x - u.pos_x, dy = v.y - u.pos_y;
        const double d = dx * dx + dy * dy;
        enemy = std::min(enemy, d);
        if (v.dog) dog = std::min(dog, d);
      }
      row.nearest = true;
      put(kW5Enemy, std::sqrt(enemy));
      put(kW5Dog, std::sqrt(dog));
    }
    if (!u.vehicle && !u.flier && !u.naval && h >= 0 && h < kW5CensusHouses)
      ++census[static_cast<std::size_t>(h)][{u.cell_x, u.cell_y}];
  }

  // The tagged entries go in family by family in key order: a family's keys sit side by side
  // in the probe, so each goes in next to the one before it instead of by a search from the
  // top. Units of one tag keep their order, the later one's values winning.
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rows[a].tag < rows[b].tag; });
  std::string key;
  for (std::size_t f = 0; f < kW5UnitFamilyCount; ++f) {
    auto at = probe.nums.end();
    for (const std::size_t r : order) {
      const W5Row& row = rows[r];
      if ((f == kW5Enemy || f == kW5Dog) && !row.nearest) continue;
      key.assign(kW5UnitFamilies[f]);
      key += '(';
      key += row.tag;
      key += ')';
      at = std::next(probe.nums.insert_or_assign(at, key, row.v[f]));
    }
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
