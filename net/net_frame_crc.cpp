// The fields of the frame checksum, in their fixed order.
#include "net/net_frame_crc.h"

#include <bit>
#include <cmath>
#include <cstddef>

#include "engine/ai/ai_team.h"

namespace qv7engine {

namespace {

constexpr std::uint32_t kDeadWord = 0xDEAD;

// A running checksum over 32-bit words.
struct FrameCrc {
  std::uint32_t h = 0;
  void word(std::uint32_t v) { h = net_crc_mix(h, v); }
  void i32(std::int32_t v) { word(static_cast<std::uint32_t>(v)); }
  void u64(std::uint64_t v) {
    word(static_cast<std::uint32_t>(v));
    word(static_cast<std::uint32_t>(v >> 32));
  }
  // Every NaN hashes alike, whatever its payload.
  void f64(double v) { u64(std::isnan(v) ? 0x7FF8000000000000ull : std::bit_cast<std::uint64_t>(v)); }
  void count(std::size_t n) { word(static_cast<std::uint32_t>(n)); }
};

std::uint32_t frame_crc_cell(std::int32_t x, std::int32_t y) {
  return static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y) * 65536u;
}

// Each unit's team (its index in its computer house's team list) and its slot among the team's
// members, -1 both when it belongs to no team; a unit listed twice keeps the first place, in
// house, team and member order. The table is the thread's own and only grows, so a frame's
// checksum allocates nothing once the unit table stopped growing.
const std::vector<std::int32_t>& frame_crc_team_places(const World& w) {
  thread_local std::vector<std::int32_t> places;
  places.assign(2 * w.units_.size(), -1);
  for (const World::HouseAiRec& ai : w.ai_houses_) {
    for (std::size_t t = 0; t < ai.teams.size(); ++t) {
      const std::vector<std::int32_t>& members = ai.teams[t].members;
      for (std::size_t s = 0; s < members.size(); ++s) {
        const std::int32_t m = members[s];
        if (m < 0 || static_cast<std::size_t>(m) >= w.units_.size()) continue;
        std::int32_t* place = &places[2 * static_cast<std::size_t>(m)];
        if (place[0] >= 0) continue;
        place[0] = static_cast<std::int32_t>(t);
        place[1] = static_cast<std::int32_t>(s);
      }
    }
  }
  return places;
}

void frame_crc_units(FrameCrc& c, const World& w) {
  const std::vector<std::int32_t>& team_places = frame_crc_team_places(w);
  for (std::size_t i = 0; i < w.units_.size(); ++i) {
    const Unit& u = w.units_[i];
    c.h = (c.h << 1) | (c.h >> 31);
    if (!u.alive) {
      c.h += kDeadWord;
      continue;
    }
    c.h += frame_crc_cell(u.cell_x, u.cell_y) + static_cast<std::uint8_t>(u.facing);
    c.f64(u.pos_x);
    c.f64(u.pos_y);
    c.f64(u.body_facing);
    c.f64(u.turret_facing);
    c.f64(u.altitude);
    c.i32(u.house);
    c.i32(u.strength);  // the unit's current strength
    c.i32(u.target_unit);
    c.i32(u.target_building);
    c.word(u.attack_ordered ? 1u : 0u);
    c.count(u.path.size());
    c.i32(static_cast<std::int32_t>(u.path_step));
    c.i32(u.carrier);
    c.i32(team_places[2 * i]);
    c.i32(team_places[2 * i + 1]);
    c.i32(u.garrisoned);
    c.i32(u.rearm);
    c.f64(u.death_clock);
    c.word(u.harvest_state);
    c.f64(u.ore_bales);
    c.f64(u.gem_bales);
  }
}

void frame_crc_structures(FrameCrc& c, const World& w) {
  c.count(w.buildings_.size());
  for (const Building& b : w.buildings_) {
    if (!b.alive) {
      c.word(kDeadWord);
      continue;
    }
    c.word(frame_crc_cell(b.cell_x, b.cell_y) + static_cast<std::uint8_t>(b.house));
    c.i32(b.type);
    c.i32(b.strength);
    c.i32(b.state);
    c.f64(b.buildup_elapsed);
    c.f64(b.death_timer);
  }
  c.count(w.projectiles_.size());
  for (const Projectile& p : w.projectiles_) {
    c.word(frame_crc_cell(p.x, p.y) + static_cast<std::uint32_t>(p.z));
    c.i32(p.target_unit);
    c.i32(p.target_building);
    c.word(static_cast<std::uint8_t>(p.kind));
  }
  c.count(w.crates_.size());
  for (const Crate& k : w.crates_) c.word(static_cast<std::uint32_t>(k.powerup) + frame_crc_cell(k.cell_x, k.cell_y));
}

void frame_crc_houses(FrameCrc& c, const World& w) {
  c.count(w.econ_.size());
  for (const HouseEcon& e : w.econ_) {
    c.f64(e.wallet);
    c.word(e.held);
    for (std::size_t q = 0; q < e.queues.q.size(); ++q) {
      const ProductionState& s = e.queues.q[q];
      c.i32(s.item);
      c.i32(s.step);
      c.f64(s.accum);
      c.f64(s.paid);
      c.word(s.ready ? 1u : 0u);
      c.count(e.waiting[q].size());
    }
  }
  // Which houses have their economy rules set, then the digest of each house's rules.
  c.count(w.econ_rules_set_.size());
  for (std::uint8_t v : w.econ_rules_set_) c.i32(static_cast<std::int8_t>(v));
  for (std::uint64_t d : w.econ_rules_digest_) c.u64(d);
  c.u64(w.human_mask_);
  for (double v : w.house_credits_) c.f64(v);
  for (std::uint8_t v : w.house_defeated_) c.word(v);
  for (std::int32_t v : w.house_outcome_) c.i32(v);
  c.count(w.ally_pairs_.size());
  for (std::uint8_t v : w.ally_pairs_) c.word(v);
  c.word(w.allies_allowed_ ? 1u : 0u);
  c.word(w.ally_change_allowed_ ? 1u : 0u);
  c.word(w.game_over_ ? 1u : 0u);
  c.word(w.observer_reveal_ ? 1u : 0u);
  c.i32(w.victory_defeats_seen_);
  for (const HouseRec& h : w.houses_) {
    c.i32(h.team);
    c.word(h.combatant ? 1u : 0u);
  }
}

void frame_crc_streams(FrameCrc& c, const World& w) {
  c.i32(w.crate_rng_.first);
  c.i32(w.crate_rng_.second);
  for (std::uint32_t v : w.crate_rng_.table) c.word(v);
  c.word(w.proj_rng_.state);
  c.word(w.combat_rng_.state);
  c.word(w.ore_rng_.state);
  c.word(w.bridge_rng_);
  c.word(w.an_.rand_state);
  c.i32(w.an_.frame);
  for (const World::HouseAiRec& ai : w.ai_houses_) {
    if (!ai.enabled) continue;
    c.word(ai.base.rng);
    c.word(ai.team_rng);
    c.word(ai.triggers.rng);
    c.i32(ai.enemy_house);
    std::uint32_t live = 0;
    for (const TeamInstance& t : ai.teams) live += t.state != kTeamFinished ? 1u : 0u;
    c.word(live);
  }
  c.i32(w.proj_frame_);
  c.u64(w.vet_frame_);
  c.u64(w.ability_frame_);
  c.u64(w.repair_frame_);
}

// The trigger engine's state that parts first: its random stream and clock, the variables, the
// mission timer and outcome, the house flags, the fire counters and every tag instance with its
// trigger states.
void frame_crc_triggers(FrameCrc& c, const MapTriggerSystem& t) {
  c.word(t.seed_);
  c.i32(t.frame_);
  c.count(t.globals_.size());
  for (std::uint8_t v : t.globals_) c.word(v);
  c.count(t.locals_.size());
  for (std::uint8_t v : t.locals_) c.word(v);
  c.i32(t.timer_start_);
  c.i32(t.timer_length_);
  c.i32(t.outcome_);
  for (std::uint32_t v : t.house_flags_) c.word(v);
  c.i32(t.fires_);
  c.i32(t.logic_fires_);
  c.i32(t.house_fires_);
  c.i32(t.variable_fires_);
  c.count(t.instances_.size());
  for (const MapTriggerSystem::Tag& tag : t.instances_) {
    c.word(static_cast<std::uint32_t>(tag.type) + (tag.destroyed ? 65536u : 0u) +
           static_cast<std::uint32_t>(tag.objects) * 131072u);
    for (const MapTriggerSystem::Trig& s : tag.trigs) {
      c.word(static_cast<std::uint32_t>(s.trigger) + (s.enabled ? 65536u : 0u) + (s.done ? 131072u : 0u));
      c.word(s.latched);
      c.i32(s.timer_start);
      c.i32(s.timer_length);
      c.i32(s.house);
    }
  }
}

}  // namespace

std::uint32_t NetCrcAccess::crc(const World& w, const std::vector<std::int32_t>* ids,
                                const MapTriggerSystem* triggers) {
  FrameCrc c;
  c.h = static_cast<std::uint32_t>(w.units_.size());
  frame_crc_units(c, w);
  frame_crc_structures(c, w);
  frame_crc_houses(c, w);
  frame_crc_streams(c, w);
  if (ids) {
    for (std::int32_t v : *ids) c.i32(v);
  }
  if (triggers) frame_crc_triggers(c, *triggers);
  return c.h;
}

}  // namespace qv7engine
