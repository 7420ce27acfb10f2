// Calls for help: a computer house whose unit or structure is hit sends nearby units of its
// own against the attacker until their threat outweighs it, then rests for a while.
#include <algorithm>

#include "engine/world/combat_target.h"
#include "engine/world/locomotion.h"
#include "engine/world/om.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {


// A team member the computer keeps for its own plans (bit 0) outside base defence (bit 1).
bool held_by_team(int bits) { return (bits & 1) != 0 && (bits & 2) == 0; }

// The most units one call can send.
constexpr int kMaxHelpers = 6;

// A candidate: its index in the unit table and its score from help_value.
struct Helper {
  std::int32_t unit = -1;
  std::int32_t value = 0;
};

// Missions a campaign unit keeps whatever its house asks.
bool campaign_busy_mission(int m) {
  // The two ranges rely on the numeric order of the mission constants, so a mission inserted
  // between their ends becomes busy too.
  return m == kMissionSleep || m == kMissionRetreat ||
         (m >= kMissionSticky && m <= kMissionHarvest) ||
         (m >= kMissionHunt && m <= kMissionSelling) || m == kMissionHarmless;
}

// Move class 2 can go after any attacker, class 1 only after its own class, and the rest after
// anything but class 1.
bool domain_matches(const Unit& h, const Unit& a) {
  if (h.move_class == 2) return true;
  if (h.move_class == 1) return a.move_class == 1;
  return a.move_class != 1;
}

}  // namespace

void World::ai_order_attack(int unit, int target) {
  if (!unit_alive_not_dying(unit) || !unit_alive_not_dying(target)) return;
  const int a = units_[static_cast<std::size_t>(unit)].house;
  const int b = units_[static_cast<std::size_t>(target)].house;
  // Until houses are configured, any other house counts as a fair target; afterwards it must be an
  // enemy.
  if (a == b || (houses_configured_ && !is_enemy(a, b))) return;
  commit_attack_target(unit, target, -1);
}

void World::ai_order_attack_building(int unit, int building) {
  if (!unit_alive_not_dying(unit) || !valid_building(building)) return;
  const Building& s = buildings_[static_cast<std::size_t>(building)];
  if (!s.alive || s.state == kBuildingDestroyed) return;
  const int a = units_[static_cast<std::size_t>(unit)].house;
  if (a == s.house || (houses_configured_ && !is_enemy(a, s.house))) return;
  commit_attack_target(unit, -1, building);
}

// Scores a unit as a helper. A negative value means it already fights the attacker and gives its
// threat, 0 means it is not available, and a positive value grows with its threat and shrinks with
// the time it needs to get in range.
int World::help_value(int unit, int attacker, int team_bits) const {
  if (!valid_unit(unit) || !valid_unit(attacker)) return 0;
  const Unit& h = units_[static_cast<std::size_t>(unit)];
  const Unit& a = units_[static_cast<std::size_t>(attacker)];
  const std::int32_t c = h.tgt.tgt_type.threat_posed;
  if (h.target_unit == attacker) return -c;
  // A unit busy with an armed opponent, unit or structure, is left there; one shooting at
  // something unarmed may be called away.
  if (valid_unit(h.target_unit) && unit_armed(units_[static_cast<std::size_t>(h.target_unit)]))
    return 0;
  if (h.target_building >= 0 && static_cast<std::size_t>(h.target_building) < buildings_.size()) {
    const int type = buildings_[static_cast<std::size_t>(h.target_building)].type;
    if (type >= 0 && static_cast<std::size_t>(type) < building_types().size() &&
        building_types()[static_cast<std::size_t>(type)].armed)
      return 0;
  }
  if (held_by_team(team_bits) || unit_mission(unit) == kMissionHarvest || c == 0) return 0;

  const double secondary = secondary_view(h).range;
  // The secondary range counts only when slot 1 is in use and that range is above 0.
  const double r = h.weapon_slot == 1 && secondary > 0 ? secondary : h.range;
  const double dx = static_cast<double>(unit_lept_x(a)) - unit_lept_x(h);
  const double dy = static_cast<double>(unit_lept_y(a)) - unit_lept_y(h);
  // The gap left to close, in leptons at 256 to the cell: a distance of 2048 with a range of 5
  // cells leaves 2048 - 1280 = 768.
  std::int32_t g = static_cast<std::int32_t>(om::ftol(om::sqrt(dx * dx + dy * dy)) -
                                             om::ftol(256.0 * r));
  // Already in range, the unit gets the top score for its threat: 10 gives 10240.
  if (g < 1) return c * 1024;
  // At least 1, so that a unit with no speed does not divide by zero.
  const std::int64_t step = std::max<std::int64_t>(1, leptons_per_frame(unit_speed_cps(unit)));
  g = static_cast<std::int32_t>(g / step);
  // The gap is now in frames: 768 at 16 per frame is 48, and a threat of 10 scores 10240 / 48 =
  // 213. The floor of 1 keeps a distant unit from reading as unavailable.
  return std::max(1, c * 1024 / std::max(1, g));
}

// Filters the attacker and the victim, works out how much threat is needed, collects up to six
// best helpers, and sends them strongest score first until their threat exceeds the need. The
// pause is stored on the attacker, so a different attacker can still raise a call.
void World::call_for_help(int house, int victim_unit, int victim_building, int attacker) {
  if (!unit_alive_not_dying(attacker)) return;
  Unit& a = units_[static_cast<std::size_t>(attacker)];
  if (allied_with(house, a.house) || human_commanded(house)) return;
  if (a.carrier >= 0 || a.garrisoned >= 0 || a.air_naval.an_type.uses_ammo ||
      a.air_naval.an_type.missile_spawn)
    return;
  const bool campaign = playfield_.campaign_threats;
  if (victim_unit >= 0) {
    if (!valid_unit(victim_unit)) return;
    const Unit& v = units_[static_cast<std::size_t>(victim_unit)];
    // In a campaign an armed victim raises no call; an insignificant one never does.
    if ((campaign && unit_armed(v)) || v.tgt.tgt_type.insignificant != 0) return;
  } else if (victim_building >= 0) {
    if (static_cast<std::size_t>(victim_building) >= buildings_.size()) return;
    const Building& b = buildings_[static_cast<std::size_t>(victim_building)];
    const auto& types = building_types();
    const bool type_armed = b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
                            types[static_cast<std::size_t>(b.type)].armed;
    if ((campaign && type_armed) || b.insignificant) return;
  }
  if (vet_frame_ < static_cast<std::uint64_t>(std::max<std::int32_t>(0, a.tgt.help_frame))) return;

  const std::int32_t threat = a.tgt.tgt_type.threat_posed;
  // The response is made whole before multiplying: 3 against a threat of 10 asks for 30.
  std::int32_t need = static_cast<std::int32_t>(om::ftol(w7_rules_.base_defense_response)) * threat;
  auto marks_of = [&](std::size_t i) -> int {
    // Units beyond the end of the marks table belong to no team.
    return i < help_marks_.size() ? help_marks_[i] : 0;
  };
  std::vector<Helper> helpers;
  // Infantry are gathered first, then everything else. As a full list replaces only on a strictly
  // higher score, infantry keep their place on a tie.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < units_.size(); ++i) {
      const Unit& h = units_[i];
      if (h.infantry != (pass == 0)) continue;
      if (!h.alive_not_dying() || h.carrier >= 0 || h.house != house || h.garrisoned >= 0 ||
          h.frozen || h.air_naval.an_type.uses_ammo || h.air_naval.an_type.spawned ||
          h.air_naval.an_type.missile_spawn)
        continue;
      const int bits = marks_of(i);
      if (held_by_team(bits) || !unit_armed(h) || (h.deployed && !h.deploy_fire)) continue;
      const int idx = static_cast<int>(i);
      if (campaign && campaign_busy_mission(unit_mission(idx))) continue;
      if (!unit_primary_can_fire_at(h, a) || !domain_matches(h, a)) continue;
      const int v = help_value(idx, attacker, bits);
      // A unit already on the attacker lowers the need by its threat and is not listed again.
      if (v < 0) need += v;
      if (v <= 0) continue;
      if (helpers.size() < static_cast<std::size_t>(kMaxHelpers)) {
        helpers.push_back({idx, v});
        continue;
      }
      // The list is full: find its lowest score and give up that place only to a better candidate.
      std::size_t low = 0;
      for (std::size_t k = 1; k < helpers.size(); ++k)
        if (helpers[k].value < helpers[low].value) low = k;
      if (v > helpers[low].value) helpers[low] = {idx, v};
    }
  }

  const std::uint64_t delay =
      static_cast<std::uint64_t>(std::max<std::int32_t>(0, w7_rules_.base_defense_delay_frames));
  const std::int32_t rest_until = static_cast<std::int32_t>(vet_frame_ + delay);
  // Those already fighting are enough. The pause starts when they exceed the need, not when they
  // match it exactly.
  if (need <= 0) {
    if (need != 0) a.tgt.help_frame = rest_until;
    return;
  }
  // Nobody came, so no pause is set and the next hit may ask again.
  if (helpers.empty()) return;
  // Highest score first, since the sending loop may stop before the end of the list.
  for (std::size_t i = 0; i < helpers.size(); ++i)
    for (std::size_t j = i + 1; j < helpers.size(); ++j)
      if (helpers[j].value > helpers[i].value) std::swap(helpers[i], helpers[j]);

  std::int32_t sent = 0;
  for (const Helper& c : helpers) {
    const bool base_defence = (marks_of(static_cast<std::size_t>(c.unit)) & 2) != 0;
    // Draws 0 to 65 out of 0 to 99 give a direct attack order, unless the unit is on base defence.
    // The draw comes first in the condition, so it is used up for base defenders too and the
    // random sequence does not depend on their marks.
    if (combat_rng_.random(0, 99) < 66 && !base_defence) {
      ai_order_attack(c.unit, attacker);
    } else {
      Unit& h = units_[static_cast<std::size_t>(c.unit)];
      // Otherwise the unit takes the attacker as its target while on area guard, with its present
      // cell as both anchor and guard cell. Older orders and a structure target are cleared.
      h.target_unit = attacker;
      h.tgt.override_active = false;
      h.tgt.mission = kMissionNone;
      h.attack_ordered = false;
      h.target_building = -1;
      h.tgt.area_guard = true;
      h.tgt.guard_cell.x = h.anchor_x = h.cell_x;
      h.tgt.guard_cell.y = h.anchor_y = h.cell_y;
    }
    sent += units_[static_cast<std::size_t>(c.unit)].tgt.tgt_type.threat_posed;
    // The sum must pass the need, not just reach it: with a need of 30 and helpers of threat 10,
    // four are sent. If the list runs out earlier, no pause is set and the next hit can call more.
    if (sent > need) {
      units_[static_cast<std::size_t>(attacker)].tgt.help_frame = rest_until;
      return;
    }
  }
}

}  // namespace qv7engine
