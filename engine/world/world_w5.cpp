// The feature-wave-5 specials: arming, and the frame step that runs their stages in order.
#include "engine/world/world_w5.h"

#include <algorithm>
#include <vector>

#include "engine/world/world.h"

namespace qv7engine {

namespace {

constexpr std::uint64_t kAiCapturePeriod = 450;

}  // namespace

void World::arm_w5(const RulesW5& rules, const W5Profiles& profiles) {
  w5_.enabled = true;
  // Arming again with the World's own records must not clear them through self-assignment.
  if (&rules != &w5_.rules) w5_.rules = rules;
  if (&profiles != &w5_.profiles) w5_.profiles = profiles;
  for (Unit& u : units_) u.w5.w5_armed = false;
}

void World::step_w5(double dt) {
  // The computer players carry no unit rosters yet, so the stolen-technology gate of their
  // rosters has nothing to hold back; the types' own gate applies when they are built.
  if (!w5_.enabled) return;
  if (w5_.w5_frame % kAiCapturePeriod == 0) w5_ai_pass();
  w5_step_bind();
  w5_step_self_heal();
  w5_step_assault();
  if (!buildings_.empty()) w5_step_overpowered();
  if (vet_any_ && !w7_rules_.enabled) w5_step_scatter();
  w5_step_airstrike();
  w5_step_parasites();
  w5_step_defuse();
  w5_step_repair_ifv(dt);
  // Passengers of open-topped transports fire here once the transports carry them.
  w5_.w5_frame += 1;
}

void World::w5_step_bind() {
  for (Unit& u : units_) {
    if (u.w5.w5_armed) continue;
    u.w5.w5_armed = true;
    const auto it = w5_.profiles.find(u.type_name);
    if (it != w5_.profiles.end()) u.w5.profile = it->second;
    u.w5.repair_mode = carries_repair_weapon(u);
  }
}

void World::w5_step_self_heal() {
  const std::uint64_t f = w5_.w5_frame;
  const std::int32_t fi = w5_.rules.self_heal_infantry_frames;
  const std::int32_t fu = w5_.rules.self_heal_unit_frames;
  const bool infantry_tick = fi >= 1 && f % static_cast<std::uint64_t>(fi) == 0;
  const bool unit_tick = fu >= 1 && f % static_cast<std::uint64_t>(fu) == 0;
  if (!infantry_tick && !unit_tick) return;

  const int n = house_count();
  std::vector<std::int64_t> inf(static_cast<std::size_t>(n), 0);
  std::vector<std::int64_t> veh(static_cast<std::size_t>(n), 0);
  const auto& types = building_types();
  for (const Building& b : buildings_) {
    if (!b.alive || b.state == kBuildingDestroyed || b.house < 0 || b.house >= n) continue;
    if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
    const BldTypeW5& t = types[static_cast<std::size_t>(b.type)].w5;
    inf[static_cast<std::size_t>(b.house)] += t.infantry_self_heal;
    veh[static_cast<std::size_t>(b.house)] += t.units_self_heal;
  }

  for (Unit& u : units_) {
    if (!w5_live(u) || !w5_free(u) || u.house < 0 || u.house >= n) continue;
    if (u.strength < 1 || u.strength >= u.max_strength) continue;
    const bool organic = u.air_naval.an_type.organic;
    std::int64_t amount = 0;
    if (u.vehicle && !organic && !u.flier) {
      if (unit_tick)
        amount = veh[static_cast<std::size_t>(u.house)] * w5_.rules.self_heal_unit_amount;
    } else if ((u.vehicle && organic) || (!u.vehicle && !u.flier && (!u.naval || organic))) {
      if (infantry_tick)
        amount = inf[static_cast<std::size_t>(u.house)] * w5_.rules.self_heal_infantry_amount;
    }
    if (amount > 0)
      u.strength += static_cast<std::int32_t>(
          std::min<std::int64_t>(amount, static_cast<std::int64_t>(u.max_strength) - u.strength));
  }
}

}  // namespace qv7engine
