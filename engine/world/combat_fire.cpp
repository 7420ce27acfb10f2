#include "engine/world/combat_fire.h"

#include <algorithm>
#include <cstdint>

#include "engine/world/combat_damage.h"
#include "engine/world/combat_rearm.h"
#include "engine/world/combat_target.h"
#include "engine/world/damage_hooks.h"
#include "engine/world/om.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

constexpr double kFirePose = 0.4;

// A special weapon fired by another layer; true when the shot was handed over.
bool hand_over(Unit& s, int target_index) {
  if (s.air_naval.an_type.spawner_kind >= 0 && s.air_naval.an_type.spawner_kind == s.weapon_slot) {
    s.air_naval.spawn_target.first = target_index;
    return true;
  }
  if (ability_fires(s.ability)) {
    s.ability_unit = target_index;
    return true;
  }
  if (s.mind_control && s.weapon_slot == 0) {
    s.w7.psionic_target = target_index;
    return true;
  }
  return false;
}

// Infantry see a slow shot coming: the missions step reads the record and may scatter them.
void note_incoming(const World& w, const Unit& s, int shooter_index, int target_index) {
  std::vector<HitRec>* log = hit_log();
  if (log == nullptr || s.vehicle || s.flier || s.naval) return;
  const std::int64_t slow = om::ftol(w.w7_rules_.incoming * 2.56);
  if (s.projectile.speed <= 0 || s.projectile.speed >= slow) return;
  log->push_back(
      {target_index, false, shooter_index, -1, s.house, s.cell_x, s.cell_y, false, true});
}

// Spreads an instant shot by up to twice the ballistic scatter, in proportion to how far
// the target stands within the weapon's reach.
void scatter(const World& w, const Unit& s, ProjRng& rng, std::int32_t& tx, std::int32_t& ty,
             std::int32_t tz) {
  const double dx = static_cast<double>(tx) - unit_lept_x(s);
  const double dy = static_cast<double>(ty) - unit_lept_y(s);
  const double dz = static_cast<double>(tz) - unit_lept_z(s);
  const std::int64_t d = om::ftol(om::sqrt(dx * dx + dy * dy + dz * dz));
  const std::int64_t rl = std::max<std::int64_t>(1, om::ftol(s.range * 256.0));
  const std::int64_t r =
      static_cast<std::int64_t>(rng.random(0, 2 * w.proj_rules_.ballistic_scatter)) * d / rl;
  const double a = rng.angle();
  tx += static_cast<std::int32_t>(om::ftol(om::cos(a) * static_cast<double>(r)));
  ty += static_cast<std::int32_t>(om::ftol(om::sin(a) * static_cast<double>(r)));
}

struct FragCand {
  double d2;
  int unit;
};

// Fragments fly from the target's position to the nearest enemies on the ground around it.
void throw_fragments(World& w, std::vector<Unit>& units, Occupancy& occ, const Unit& s,
                     int shooter_index, int target_index, double px, double py,
                     std::int32_t level) {
  if (s.shrapnel_count < 1 || s.shrapnel_damage < 1) return;
  const double reach2 = s.shrapnel_range * s.shrapnel_range;
  std::vector<FragCand> cands;
  for (std::size_t k = 0; k < units.size(); ++k) {
    const int c = static_cast<int>(k);
    if (c == shooter_index || c == target_index) continue;
    const Unit& u = units[k];
    if (!u.alive_not_dying() || u.carrier >= 0 || u.house == s.house || u.flier) continue;
    const double d2 = (u.pos_x - px) * (u.pos_x - px) + (u.pos_y - py) * (u.pos_y - py);
    if (d2 <= reach2) cands.push_back({d2, c});
  }
  std::sort(cands.begin(), cands.end(), [](const FragCand& a, const FragCand& b) {
    return a.d2 != b.d2 ? a.d2 < b.d2 : a.unit < b.unit;
  });
  Unit frag = s;
  frag.damage = s.shrapnel_damage;
  frag.verses = s.shrapnel_verses;
  const std::size_t n = std::min(cands.size(), static_cast<std::size_t>(s.shrapnel_count));
  for (std::size_t k = 0; k < n; ++k) {
    w.frag_events_.push_back({shooter_index, px, py, level, cands[k].unit});
    deliver_hit_from(units, occ, frag, shooter_index, -1, cands[k].unit);
  }
}

}  // namespace

World& firing_world(const World& w) {
  // The step hands the World that owns the tables the pass writes; it is never a const
  // object, so writing through it is sound.
  return const_cast<World&>(w);
}

void try_fire(const World& w, std::vector<Unit>& units, std::vector<Building>& buildings,
              Unit& shooter, Unit& target, int shooter_index, int target_index, Occupancy& occ,
              std::vector<ProjectileLaunch>* launches, ProjRng* rng) {
  shooter.rearm = unit_rearm_frames(shooter, rng);
  shooter.fire_timer = kFirePose;
  if (hand_over(shooter, target_index)) return;
  note_incoming(w, shooter, shooter_index, target_index);
  if (launches != nullptr && shooter.projectile.kind != 0) {
    launches->push_back({shooter_index, target_index, -1});
    return;
  }
  std::int32_t tx = unit_lept_x(target);
  std::int32_t ty = unit_lept_y(target);
  const std::int32_t tz = unit_lept_z(target);
  const double px = target.pos_x, py = target.pos_y;
  const std::int32_t level = target.height;
  if (shooter.projectile.flak_scatter && shooter.projectile.inviso && rng != nullptr &&
      w.projectiles_enabled_)
    scatter(w, shooter, *rng, tx, ty, tz);
  World& world = firing_world(w);
  damage_area(world, units, buildings, occ, shooter, shooter_index, -1, tx, ty, tz);
  throw_fragments(world, units, occ, shooter, shooter_index, target_index, px, py, level);
}

}  // namespace qv7engine
