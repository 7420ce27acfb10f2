// Parasites: a unit riding inside its host and gnawing at it on a timer until the host dies,
// something drives it out, or it finds no room to get out and is lost.
#include <algorithm>

#include "engine/world/abilities.h"
#include "engine/world/damage_math.h"
#include "engine/world/group_move.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {
constexpr std::int64_t kKilledParasiteSuppression = 50;
}  // namespace

// Takes the parasite out of its host, or kills it inside. True means it has left or died; false
// means there was no valid host or parasite, or no room, in which case it stays attached.
bool World::parasite_exit(int host, bool kill) {
  if (!valid_unit(host)) return false;
  const int parasite = units_[static_cast<std::size_t>(host)].parasite;
  if (!valid_unit(parasite)) {
    // The host points at no valid unit, so the stale link is cleared.
    units_[static_cast<std::size_t>(host)].parasite = -1;
    return false;
  }
  Unit& h = units_[static_cast<std::size_t>(host)];
  Unit& p = units_[static_cast<std::size_t>(parasite)];
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  if (kill) {
    // This is set for ships too, so a ship that is let go comes out suppressed for 50 frames, but
    // without the stun given further down.
    p.suppressed_until = now + kKilledParasiteSuppression;
    // A ship cannot be destroyed this way; it is let go instead.
    if (!p.naval) {
      h.parasite = -1;
      h.infected_strength = -1;
      p.alive = false;
      p.strength = 0;
      p.carrier = -1;
      p.ability_death_done = true;
      ability_event(AbilityEventKind::ParasiteLost, parasite, host, 0, 0, false);
      return true;
    }
  }
  // The way the parasite itself moves decides which cells count as room, not the way its host
  // moves.
  const std::vector<std::uint8_t>& grid =
      p.move_class == 1 ? water_passable_ : (p.move_class == 2 ? amphib_grid() : passable_);
  const std::vector<Cellxy> free =
      nearest_free_cells({h.cell_x, h.cell_y}, 1, grid, grid_w_, grid_h_, occ_);
  // Returning before any link is touched keeps host and parasite consistent, and the caller can
  // let the gnawing go on.
  if (free.empty()) return false;
  const Cellxy c = free.front();
  h.parasite = -1;
  h.infected_strength = -1;
  p.carrier = -1;
  // Old orders and the path are dropped, since they belong to the time before it entered the host.
  p.attack_ordered = false;
  p.target_unit = -1;
  p.target_building = -1;
  p.path.clear();
  p.path_step = 0;
  ability_set_down(parasite, c.x, c.y, 0);
  if (!kill) {
    // The stun lasts three reload times: a rof of 20 gives 60 frames, and a missing one counts as
    // 1 and gives 3. The unit's own rof goes before the veterancy value here.
    const int rof = p.rof > 0 ? p.rof : p.vet.weapon_stats.rof;
    p.frozen = true;
    exit_stun_until(p) = now + 3 * static_cast<std::int64_t>(std::max(rof, 1));
  }
  ability_event(AbilityEventKind::ParasiteExit, parasite, host, c.x, c.y, false);
  return true;
}

// For each living parasite inside a host the order is: broken or dead host, requests to leave,
// suppression from hits, then the bite. Each case that ends the ride skips the rest.
void World::ability_step_parasites() {
  const std::int64_t now = static_cast<std::int64_t>(ability_frame_);
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const int parasite = static_cast<int>(i);
    {
      const Unit& p = units_[i];
      if (!p.alive || p.carrier < 0 || p.ability.primary_special != WeaponSpecial::Parasite)
        continue;
    }
    const int host = units_[i].carrier;
    // Leaving from (x, y); lost for good when there is no room there.
    auto leave = [&](int x, int y, int layer) {
      if (!parasite_leave(parasite, host, x, y, layer, true)) units_[i].ability_death_done = true;
    };
    // Without a host the parasite's own cell is the only position to leave from; in the two cases
    // below it leaves from the host's cell and layer.
    if (!valid_unit(host)) {
      leave(units_[i].cell_x, units_[i].cell_y, units_[i].on_deck != 0 ? 1 : 0);
      continue;
    }
    Unit& h = units_[static_cast<std::size_t>(host)];
    const int deck = h.on_deck != 0 ? 1 : 0;
    if (h.parasite != parasite) {
      leave(h.cell_x, h.cell_y, deck);
      continue;
    }
    if (!h.alive) {
      h.parasite = -1;
      leave(h.cell_x, h.cell_y, deck);
      continue;
    }
    if (h.death_clock >= 0) continue;  // the death pass lets it out
    if (parasite_release_request(h) != 0 || parasite_kill_request(h)) {
      // The kill flag is read before both requests are cleared, so each request is acted on once.
      // If the exit fails for lack of room, the parasite stays and this frame continues with the
      // bite.
      const bool kill = parasite_kill_request(h);
      parasite_release_request(h) = 0;
      parasite_kill_request(h) = false;
      host_largest_hit(h) = 0;
      if (parasite_exit(host, kill)) continue;
    }
    Unit& p = units_[i];
    if (host_largest_hit(h) > 0) {
      const int s = suppression_frames(host_largest_hit(h), p.ability.suppression_threshold);
      if (s > 0) p.suppressed_until = now + s;
      // Cleared after use, so that one hit suppresses only once.
      host_largest_hit(h) = 0;
    }
    if (p.parasite_tick_frame <= now) {
      // The veterancy rof is preferred here and the plain one used when it is below 1. The floor
      // below puts the next bite at least one frame ahead.
      const int rof = p.vet.weapon_stats.rof < 1 ? p.rof : p.vet.weapon_stats.rof;
      p.parasite_tick_frame = now + std::max(rof, 1);
      // A host that counts as infantry loses its whole strength in one bite. Others take
      // armour-adjusted damage: strength 300 and damage 50 report 250 left.
      int damage = h.strength;
      int left = 0;
      if (!ability_counts_as_infantry(h)) {
        damage = damage_vs(p.damage, p.verses, h.armor);
        left = h.strength - damage;
      }
      ability_event(AbilityEventKind::ParasiteTick, parasite, host, damage, left, false);
      ability_damage_unit(host, damage, -1);
    }
    // Recorded after the bite, so it holds the strength the host has at the end of this step.
    h.infected_strength = h.strength;
  }
}

}  // namespace qv7engine
