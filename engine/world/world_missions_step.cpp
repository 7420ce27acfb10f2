// The per-frame reaction pass: team marks, then every hit of the frame in order (fight back,
// call for help, step aside), then idle units take up guard duty.
#include <utility>

#include "engine/world/combat_target.h"
#include "engine/world/om.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/veterancy.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// Held per unit for one pass, so that several hits in the same frame cause at most one
// counter-attack and one scatter for a victim.
enum Reaction : std::uint8_t { kNoReaction = 0, kRetaliated = 1, kScattered = 2 };

bool unit_elite(const Unit& u) { return u.vet.vet_armed && is_elite(u.vet.veterancy); }

}  // namespace

void World::step_missions_w7() {
  if (!w7_rules_.enabled) return;
  // The per-unit arrays below are sized by this count. The last loop runs over units_.size() again
  // and therefore checks the index before reading team_member.
  const std::size_t n = units_.size();
  for (Unit& u : units_) u.tgt.team_opportunity_fire = false;
  help_marks_.assign(n, 0);
  std::vector<std::uint8_t> team_member(n, 0);

  for (const HouseAiRec& rec : ai_houses_) {
    if (!rec.enabled) continue;
    const std::vector<TeamType>& types = rec.config->team.aimd.team_types;
    for (const TeamInstance& team : rec.teams) {
      if (team.type < 0 || static_cast<std::size_t>(team.type) >= types.size()) continue;
      const TeamType& type = types[static_cast<std::size_t>(team.type)];
      for (std::int32_t m : team.members) {
        if (!valid_unit(m)) continue;
        const std::size_t i = static_cast<std::size_t>(m);
        team_member[i] = 1;
        units_[i].tgt.team_opportunity_fire = type.aggressive && !type.suicide;
        units_[i].tgt.team_no_retaliate = type.suicide;
        // Bit 1 marks a team member and bit 2 a base-defence team, so such a member holds 3. The
        // marks are merged with OR because the campaign flags below may add to the same entry.
        help_marks_[i] |= static_cast<std::uint8_t>(1u | (type.base_defense ? 2u : 0u));
      }
    }
  }
  // Campaign flags are applied after the computer teams and override their two fire settings. Bit
  // 1 must be set for an entry to count. A value of 5 allows opportunity fire, while 13 refuses it
  // and also bars retaliation, because bit 8 wins over bit 4.
  for (std::size_t i = 0; i < n && i < campaign_team_flags_.size(); ++i) {
    const std::uint8_t f = campaign_team_flags_[i];
    if ((f & 1u) == 0) continue;
    help_marks_[i] |= static_cast<std::uint8_t>(f & 3u);
    units_[i].tgt.team_no_retaliate = (f & 8u) != 0;
    units_[i].tgt.team_opportunity_fire = (f & 12u) == 4u;
  }

  // The frame's hits are moved out before they are handled, so a hit recorded during the loop goes
  // into the emptied list and cannot disturb the iteration.
  std::vector<HitRec> hits = std::move(w7_hits_);
  w7_hits_.clear();
  std::vector<std::uint8_t> reaction(n, kNoReaction);
  for (const HitRec& h : hits) {
    if (h.victim_is_building) {
      if (h.victim < 0 || static_cast<std::size_t>(h.victim) >= buildings_.size()) continue;
      const Building& b = buildings_[static_cast<std::size_t>(h.victim)];
      if (b.alive && b.state != kBuildingDestroyed)
        call_for_help(b.house, -1, h.victim, h.attacker_unit);
      continue;
    }
    if (!valid_unit(h.victim)) continue;
    const std::size_t vi = static_cast<std::size_t>(h.victim);
    const bool attacker_unit = valid_unit(h.attacker_unit);
    const Unit* by = attacker_unit ? &units_[static_cast<std::size_t>(h.attacker_unit)] : nullptr;
    // Without a valid attacking unit, distance and scatter direction are taken from the recorded
    // source cell.
    const int from_x = by != nullptr ? by->cell_x : h.source_x;
    const int from_y = by != nullptr ? by->cell_y : h.source_y;

    // A warning only makes units step aside; it never leads to a counter-attack or a call for
    // help. It concerns everyone sharing the victim's cell and deck, not just the victim.
    if (h.scatter_warning) {
      // Copied because the victim may itself scatter in the loop below; reading its live cell
      // would then compare the remaining units with the wrong place.
      const int cx = units_[vi].cell_x;
      const int cy = units_[vi].cell_y;
      const std::uint8_t deck = units_[vi].on_deck;
      auto in_cell = [&](const Unit& o) {
        return unit_free_in_play(o) && o.cell_x == cx && o.cell_y == cy && o.on_deck == deck;
      };
      // Settled for the whole cell before anyone moves: a single elite unit there counts for all
      // of them.
      bool elite = false;
      for (const Unit& o : units_) elite = elite || (in_cell(o) && unit_elite(o));
      for (std::size_t j = 0; j < units_.size(); ++j) {
        const Unit& o = units_[j];
        if (!in_cell(o) || unit_moving(o) || unit_has_target(o)) continue;
        const int idx = static_cast<int>(j);
        if (incoming_scatters(idx, elite, false))
          order_scatter_from(idx, h.source_x, h.source_y);
      }
      continue;
    }

    Unit& v = units_[vi];
    if (!unit_free_in_play(v) || v.strength <= 0) continue;
    const bool attacker_known = h.attacker_unit >= 0 || h.attacker_building >= 0;
    const MissionControl mc = mission_control(unit_mission(h.victim));
    // A unit on a harmless but not sleeping mission is sent back to idle first, so the retaliation
    // and scatter tests below see its new mission.
    if (mc.harmless && !mc.asleep && attacker_known) {
      v.tgt.mission = kMissionNone;
      enter_idle_mode(h.victim);
    }
    // Sampled before any counter-attack, and later used to keep a unit that was already moving or
    // fighting from scattering.
    const bool busy = unit_has_target(v) || unit_moving(v);
    const bool human = human_commanded(v.house);

    if (reaction[vi] == kNoReaction && !h.attacker_disguised &&
        can_retaliate(h.victim, h.attacker_unit, h.attacker_building)) {
      const double dx = from_x - v.cell_x;
      const double dy = from_y - v.cell_y;
      // Only human-commanded units are held to their sight plus half a cell. With sight 5, an
      // attacker 4 cells off on both axes is about 5.66 away and too far, while 5 by 2 is about
      // 5.39 and is answered.
      const bool too_far = human && om::sqrt(dx * dx + dy * dy) * 256.0 > (v.sight + 0.5) * 256.0;
      if (!too_far) {
        w7_override_attack(h.victim, h.attacker_unit, h.attacker_building);
        reaction[vi] = kRetaliated;
        if (units_[vi].tgt.tgt_type.to_protect && attacker_unit)
          call_for_help(units_[vi].house, h.victim, -1, h.attacker_unit);
        continue;
      }
    }
    // Reached when the victim did not strike back; a unit worth protecting still calls for help
    // against an attacking unit.
    if (v.tgt.tgt_type.to_protect && attacker_unit)
      call_for_help(v.house, h.victim, -1, h.attacker_unit);

    // A harmless unit woken above scatters as its new duty allows.
    Unit& s = units_[vi];
    if (busy || s.flier || !mission_control(unit_mission(h.victim)).scatters || s.deployed ||
        s.frozen || reaction[vi] == kScattered)
      continue;
    // A human player's unit steps aside only if the rule allows it for players or its veterancy
    // grants the Scatter ability.
    if (human && !w7_rules_.player_scatter && !vet_applies(s, Ability::Scatter)) continue;
    reaction[vi] = kScattered;
    order_scatter_from(h.victim, from_x, from_y);
  }

  for (std::size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    // Team members are left out so that guard duty does not interfere with their team. A unit with
    // a mission, route, target or attack order is also left as it is.
    if (i < team_member.size() && team_member[i] != 0) continue;
    if (u.tgt.area_guard || u.tgt.mission >= 0 || !unit_free_in_play(u) || unit_moving(u) ||
        unit_has_target(u) || u.attack_ordered)
      continue;
    enter_idle_mode(static_cast<int>(i));
  }
}

}  // namespace qv7engine
