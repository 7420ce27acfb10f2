// Shots in flight: launch from a unit's muzzle, one step of every projectile, collision and
// detonation through the area damage.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "assets/map.h"
#include "engine/world/building.h"
#include "engine/world/building_lookup.h"
#include "engine/world/combat_damage.h"
#include "engine/world/facing.h"
#include "engine/world/om.h"
#include "engine/world/strikable_cells.h"
#include "engine/world/weapon_choice.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

// A shot is removed when its age exceeds this, so step 1799 is still flown and step 1800 ends it.
constexpr int kMaxAge = 1799;          // steps a projectile may fly
constexpr int kLowFlight = 149;        // at or below: a shell strikes what stands in its cell
constexpr int kOverTarget = 207;       // at or below over the target cell: a shell bursts
constexpr int kContactReach = 127;     // leptons from a unit that count as a direct contact
constexpr int kSnapReach = 32;         // leptons within which a detonation snaps onto its target

// A unit's position for projectiles: leptons with the in-cell offset, and its height above
// the ground (altitude when flying, a deck's height on a deck, else 0).
ProjPoint unit_point(const Unit& u) {
  ProjPoint p;
  p.x = om::ftol32(256 * u.pos_x + u.offset_x);
  p.y = om::ftol32(256 * u.pos_y + u.offset_y);
  // For a flier the altitude decides even if it is marked as on a deck.
  p.z = u.flier ? om::ftol32(u.altitude) : u.on_deck != 0 ? kDeckHeight : 0;
  return p;
}

double distance3(const ProjPoint& a, const ProjPoint& b) {
  // Converting to double before subtracting avoids integer overflow between far-apart points.
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  const double dz = static_cast<double>(a.z) - b.z;
  return om::sqrt(dx * dx + dy * dy + dz * dz);
}

bool building_covers(const Building& b, int x, int y) {
  // The far edges are exclusive: a building at x = 5 with width 2 covers cells 5 and 6.
  return x >= b.cell_x && y >= b.cell_y && x < b.cell_x + b.width && y < b.cell_y + b.height;
}

ProjectileEvent make_event(int kind, int frame, const Projectile& p) {
  ProjectileEvent e;
  e.kind = kind;
  e.frame = frame;
  e.shooter = p.shooter;
  e.x = p.x;
  e.y = p.y;
  e.z = p.z;
  // Flight time is counted in projectile steps since launch, not in seconds.
  e.flight_frames = frame - p.launch_frame;
  e.apex = p.apex;
  return e;
}

// The homing part of a launch: serial number, steering settings and starting speed.
void set_homing(Projectile& p, const ProjectileSpec& spec, int speed, std::int32_t& seq) {
  // Every homing shot takes the next number of the shared counter, so no two launches share one
  // until it wraps.
  p.homing_id = seq++;
  p.rot = spec.rot;
  p.level = spec.level;
  p.airburst = spec.airburst;
  p.very_high = spec.very_high;
  p.course_lock_duration = spec.course_lock_duration;
  p.speed = speed;
  if (p.level) p.vz = 0;
}

}  // namespace

std::vector<ProjectileEvent> World::take_projectile_events() {
  std::vector<ProjectileEvent> out;
  // The swap hands over the collected events and leaves the list empty, so each event is delivered
  // once.
  out.swap(proj_events_);
  return out;
}

// Shots fly at a fixed 15 steps per second whatever dt is; the due time is a hair under 1/15
// so that a dt of exactly 1/15 always runs one step.
void World::step_projectiles(double dt) {
  if (!projectiles_enabled_) return;
  proj_accum_ += dt;
  // A long dt runs several steps and the rest is carried over: 0.25 seconds from a zero start
  // gives three steps and leaves about 0.05.
  while (proj_accum_ >= 0.06666666566666667) {
    proj_frame_ += 1;
    proj_accum_ -= 0.06666666666666667;
    step_projectiles_frame();
  }
}

// True means the target can still be followed and out holds its position; on false out is left as
// it was. A dying unit or one inside a carrier cannot be followed.
bool World::homing_target(const Projectile& p, ProjPoint& out) const {
  if (valid_unit(p.target_unit)) {
    const Unit& u = units_[static_cast<std::size_t>(p.target_unit)];
    if (!u.alive_not_dying() || u.carrier >= 0) return false;
    out = unit_point(u);
    return true;
  }
  if (valid_building(p.target_building) &&
      building_standing(buildings_[static_cast<std::size_t>(p.target_building)])) {
    // A building does not move, so the point chosen at launch is returned, at ground height.
    out = {p.target_x, p.target_y, 0};
    return true;
  }
  return false;
}

void World::init_homing(Projectile& p, const ProjectileSpec& spec, int speed) {
  set_homing(p, spec, speed, proj_seq_);
  // Lifts the start to at least 1 above the ground, whereas launch_projectile lifts only shots
  // that start at exactly 0 and do not fly level.
  if (p.z < 1) p.z = 1;
}

// Finds the target point, turns the muzzle offset into the firing direction, solves the launch and
// adds the shot to the list. With no valid target, or a weapon without a flight, nothing happens
// and no event is sent.
void World::launch_projectile(int unit, int target_unit, int target_building) {
  if (!valid_unit(unit)) return;
  Unit& u = units_[static_cast<std::size_t>(unit)];
  const ProjectileSpec& spec = u.projectile;
  // An instant-hit weapon is resolved by the combat step; it has no flight to simulate.
  if (spec.kind == 0 || spec.inviso) return;
  const ProjPoint from_unit = unit_point(u);

  ProjPoint target;
  if (valid_unit(target_unit)) {
    target = unit_point(units_[static_cast<std::size_t>(target_unit)]);
  } else if (valid_building(target_building)) {
    const Building& b = buildings_[static_cast<std::size_t>(target_building)];
    // Against a building the shot aims at the foundation cell nearest to the shooter; on equal
    // distances the first one wins. best stays negative when the foundation has no cells, and the
    // launch is dropped.
    double best = -1;
    for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height)) {
      const double dx = static_cast<double>(c.x) * 256 - from_unit.x;
      const double dy = static_cast<double>(c.y) * 256 - from_unit.y;
      const double d = om::sqrt(dx * dx + dy * dy);
      if (best < 0 || d < best) {
        best = d;
        target = {c.x * 256, c.y * 256, 0};
      }
    }
    if (best < 0) return;
  } else {
    return;
  }

  // (r, o) is the firing direction with length 1. A vehicle uses its turret, where facing 0 gives
  // (0, -1); others look straight at the target. The starting value (0, 1) remains when shooter
  // and target share a point, which avoids a division by zero.
  double r = 0, o = 1;
  if (u.vehicle) {
    const double a = u.turret_facing * kFacingToRadians;
    r = om::sin(a);
    o = -om::cos(a);
  } else {
    const double dx = static_cast<double>(target.x) - from_unit.x;
    const double dy = static_cast<double>(target.y) - from_unit.y;
    const double len = om::sqrt(dx * dx + dy * dy);
    if (len != 0) {
      r = dx / len;
      o = dy / len;
    }
  }
  ProjPoint muzzle;
  // The lateral offset runs at right angles to the direction. Facing 0 with forward 100 and
  // lateral 20 moves the muzzle by (20, -100).
  muzzle.x = om::ftol32(spec.muzzle_forward * r + 256 * u.pos_x - spec.muzzle_lateral * o);
  muzzle.y = om::ftol32(spec.muzzle_forward * o + 256 * u.pos_y + spec.muzzle_lateral * r);
  muzzle.z = from_unit.z + spec.muzzle_height;

  const LaunchSolution s = compute_launch(spec, proj_rules_, muzzle, target, proj_rng_);
  Projectile p = launched_projectile(spec, s, muzzle, target, proj_frame_);
  p.shooter = unit;
  p.target_unit = target_unit;
  p.target_building = target_building;
  p.weapon_slot = u.weapon_slot;
  p.firing_building = -1;
  // The launch event is sent even when no solution was found, but such a shot never joins the
  // list.
  proj_events_.push_back(launch_event(p, s));
  if (!s.ok) return;

  if (p.kind == 3) {
    const int fans = u.air_naval.an_type.radial_fire_segments;
    if (fans > 0) {
      // A salvo fans out over several headings, one per shot.
      const double facing = u.vehicle ? u.turret_facing : u.body_facing;
      // Successive shots step through half a turn: with 4 fans the heading moves back by 0, 8192,
      // 16384 and 24576 of 65536, and then the counter starts over.
      const double q = (facing + 2 - u.air_naval.shot_count * 32768 / fans) * kFacingToRadians;
      // Only the heading changes; the horizontal speed is kept and vz is not touched.
      const double h = om::sqrt(p.vx * p.vx + p.vy * p.vy);
      p.vx = om::sin(q) * h;
      p.vy = -om::cos(q) * h;
      u.air_naval.shot_count = u.air_naval.shot_count + 1 >= fans ? 0 : u.air_naval.shot_count + 1;
    }
    set_homing(p, spec, s.speed, proj_seq_);
    if (!p.level && p.z == 0) p.z = 1;
    if (valid_unit(target_unit)) {
      const Unit& t = units_[static_cast<std::size_t>(target_unit)];
      // Remembered from launch because it decides what happens when the target can no longer be
      // followed; see target_lost in the step.
      p.target_airborne = t.flier && t.altitude > 0;
    }
  }
  projectiles_.push_back(p);
}

// Moves every shot once and sorts it into one of three fates: it detonates, it expires with an
// event but no damage, or it is kept for the next step.
void World::step_projectiles_frame() {
  // The units are listed by cell as the step begins, and only when some shell flies.
  thread_local std::vector<std::int32_t> first_by_cell;
  // The buffer keeps its memory between steps. Without shots it stays empty, which is fine because
  // the lookup is used only while looping over shots.
  first_by_cell.clear();
  if (!projectiles_.empty())
    first_strikable_by_cell(units_, grid_w_, grid_h_, &live_units_, first_by_cell);
  const HomingRules homing{proj_rules_.missile_rot_var, proj_rules_.missile_safety_altitude};

  // The first strikable unit of the projectile's cell; -1 off the map or in an empty cell.
  // The map test comes first: an off-map cell has no list.
  auto first_unit_at = [&](int cx, int cy) {
    if (!on_map(cx, cy)) return -1;
    return first_by_cell[static_cast<std::size_t>(cy) * static_cast<std::size_t>(grid_w_) +
                         static_cast<std::size_t>(cx)];
  };

  std::vector<Projectile> flying;
  flying.reserve(projectiles_.size());
  auto expire_or_keep = [&](Projectile& p) {
    const bool off = !on_map(lepton_to_cell(p.x), lepton_to_cell(p.y));
    if (off || proj_frame_ - p.launch_frame > kMaxAge) {
      proj_events_.push_back(make_event(3, proj_frame_, p));
    } else {
      flying.push_back(p);
    }
  };

  // Projectiles detonate in list order; a detonation may change the units that later
  // projectiles of this step meet, as the damage is dealt at once.
  std::vector<Projectile> current;
  // The list is taken out before the loop, so a shot added to projectiles_ by a detonation cannot
  // disturb the iteration; it is joined on at the end.
  current.swap(projectiles_);
  for (Projectile& p : current) {
    if (p.kind == 3) {
      ProjPoint target{p.target_x, p.target_y, p.target_z};
      // A shot at an airborne target gives up for good once the target is lost and flies on to the
      // last known point. For other targets that point is used too, but the lookup is repeated
      // every step.
      if (!p.target_lost) {
        if (homing_target(p, target)) {
          p.target_x = target.x;
          p.target_y = target.y;
          p.target_z = target.z;
        } else if (p.target_airborne) {
          p.target_lost = true;
        }
      }
      // Zero means the shot flies on; any other result detonates it, after a height below ground
      // has been raised to 0.
      const int r = integrate_homing(p, target, proj_frame_, homing);
      if (r == 0) {
        expire_or_keep(p);
      } else {
        if (p.z < 0) p.z = 0;
        detonate_projectile(p);
      }
      continue;
    }

    if (p.kind == 2) {
      integrate_vertical(p);
    } else {
      integrate_ballistic(p, proj_rules_.gravity);
    }
    // Despite its name this is the house of the shooter, read anew each step. It stays -1 when
    // neither the unit nor the building that fired is valid.
    int shooter = -1;
    if (valid_unit(p.shooter)) {
      shooter = units_[static_cast<std::size_t>(p.shooter)].house;
    } else if (valid_building(p.firing_building)) {
      shooter = buildings_[static_cast<std::size_t>(p.firing_building)].house;
    }
    // The shooter's own house is never hostile. Without configured houses, or with an unknown
    // shooter, everyone else is; otherwise the alliance decides.
    auto hostile = [&](int owner) {
      if (owner == shooter) return false;
      return !houses_configured_ || shooter < 0 || is_enemy(shooter, owner);
    };

    const int cx = lepton_to_cell(p.x), cy = lepton_to_cell(p.y);
    bool burst = false;
    if (p.kind == 1) {
      // Reaching the ground ends a shell whatever stands there.
      if (p.z < 0) {
        p.z = 0;
        burst = true;
      } else {
        if (p.z <= kLowFlight) {
          // The first unit in the cell decides alone: if it is friendly, or the shooter itself,
          // buildings are not looked at and this test gives no burst. Only an empty cell lets the
          // first standing building covering it decide.
          const int j = first_unit_at(cx, cy);
          if (j >= 0) {
            burst = j != p.shooter && hostile(units_[static_cast<std::size_t>(j)].house);
          } else if (on_map(cx, cy)) {
            for (std::size_t b = 0; b < buildings_.size(); ++b) {
              const Building& bd = buildings_[b];
              if (!building_standing(bd) || !building_covers(bd, cx, cy)) continue;
              burst = static_cast<int>(b) != p.firing_building && hostile(bd.house);
              break;
            }
          }
        }
        // Over the target cell no enemy is needed. At height 180 a shell is too high for the test
        // above but bursts here.
        if (!burst && p.z <= kOverTarget && cx == lepton_to_cell(p.target_x) &&
            cy == lepton_to_cell(p.target_y))
          burst = true;
      }
    } else if (p.detonation_altitude >= 1 && p.z > p.detonation_altitude) {
      burst = true;
    } else if (p.z < 0) {
      p.z = 0;
      burst = true;
    }

    // A near miss also counts, with the distance measured in three dimensions. An accurate shot is
    // moved onto the unit it met, while an inaccurate one goes off where it is.
    if (!burst) {
      const int j = first_unit_at(cx, cy);
      if (j >= 0 && j != p.shooter) {
        const Unit& u = units_[static_cast<std::size_t>(j)];
        const ProjPoint up = unit_point(u);
        if (hostile(u.house) && distance3(up, {p.x, p.y, p.z}) <= kContactReach) {
          if (!p.inaccurate) {
            p.x = up.x;
            p.y = up.y;
            p.z = up.z;
          }
          burst = true;
        }
      }
    }

    if (burst) {
      detonate_projectile(p);
      continue;
    }
    // Reached only by shots that did not burst. Leaving the map or growing too old ends them with
    // event kind 3 and no damage.
    const bool off = !on_map(cx, cy);
    if (off || proj_frame_ - p.launch_frame > kMaxAge) {
      proj_events_.push_back(make_event(3, proj_frame_, p));
      continue;
    }
    if (p.kind == 1) {
      const double speed = om::sqrt(p.vx * p.vx + p.vy * p.vy + p.vz * p.vz);
      // A shell flagged as slow, or one that has almost stopped close to the ground, goes off now
      // instead of lingering until the age limit.
      if (p.slow || (speed < 10 && p.z <= 9) || p.z < -415) {
        detonate_projectile(p);
        continue;
      }
    }
    flying.push_back(p);
  }
  // Anything appended while this step ran stays behind the survivors, in its order.
  for (Projectile& p : projectiles_) flying.push_back(std::move(p));
  projectiles_.swap(flying);
}

// Settles the impact point, applies the area damage with the weapon that fired the shot, reports
// the result and lets the explosion act on bridges. The event goes out even when the shooter is no
// longer valid, but then without damage.
void World::detonate_projectile(const Projectile& p) {
  ProjPoint impact{p.x, p.y, p.z};
  if (!p.inaccurate && valid_unit(p.target_unit)) {
    const Unit& t = units_[static_cast<std::size_t>(p.target_unit)];
    if (t.alive_not_dying()) {
      const ProjPoint tp = unit_point(t);
      const double d = distance3(tp, impact);
      const bool same_cell = lepton_to_cell(tp.x) == lepton_to_cell(p.x) &&
                             lepton_to_cell(tp.y) == lepton_to_cell(p.y);
      // Any accurate shot within 32 leptons snaps to the target. Without airburst a wider limit
      // holds inside the same cell: at speed 100 it is 200, so a distance of 450 snaps (150) and
      // one of 630 does not (210).
      if (d <= kSnapReach ||
          (!p.airburst && same_cell && static_cast<double>(om::ftol(d) / 3) <= std::max(128.0, 2 * p.speed)))
        impact = tp;
    }
  }
  const int cx = lepton_to_cell(impact.x), cy = lepton_to_cell(impact.y);
  // Heights so far are above the local ground; adding the cell's level turns them into map heights
  // for the damage and bridge calls.
  impact.z += cell_level(cx, cy) * kLeptonsPerLevel;

  const bool unit_shot = valid_unit(p.shooter);
  const bool defence_shot = !unit_shot && valid_building(p.firing_building);
  const VeterancyRules* vrules = vet_any_ ? &vet_rules_ : nullptr;
  int restore_slot = -1;
  if (unit_shot) {
    Unit& l = units_[static_cast<std::size_t>(p.shooter)];
    // The shooter may have changed weapon while the shot flew, so the slot it was fired from is
    // made active for the damage. The former slot is put back in the last line, so nothing in
    // between may return early.
    if (l.weapon_slot != p.weapon_slot) {
      restore_slot = l.weapon_slot;
      activate_weapon_slot(l, p.weapon_slot, vrules);
    }
  }

  // The strengths before the blast are kept so that the event can tell whether the intended target
  // was really hurt.
  const int tu_before =
      valid_unit(p.target_unit) ? units_[static_cast<std::size_t>(p.target_unit)].strength : 0;
  const int tb_before =
      valid_building(p.target_building) ? buildings_[static_cast<std::size_t>(p.target_building)].strength : 0;
  // This result, no damage and no victim, stands when neither a unit nor a building can be
  // credited with the shot.
  std::int64_t result = pack_damage_result(0, -1);
  int damage = 0;
  bool hits_bridges = false;
  if (unit_shot) {
    const Unit& l = units_[static_cast<std::size_t>(p.shooter)];
    damage = l.damage;
    hits_bridges = l.weapon_slot == 1 ? l.secondary.wall : l.primary_bridges;
    result = damage_area(*this, units_, buildings_, occ_, l, p.shooter, -1, impact.x, impact.y,
                         impact.z);
  } else if (defence_shot) {
    // The damage code works from a unit, so one is built for the building and the slot it fired.
    const Unit shooter = defense_shooter(p.firing_building, p.weapon_slot);
    damage = shooter.damage;
    const Building& b = buildings_[static_cast<std::size_t>(p.firing_building)];
    const auto& types = building_types();
    if (b.type >= 0 && static_cast<std::size_t>(b.type) < types.size()) {
      const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
      // For a building, the wall flag of the weapon in the fired slot decides whether the blast
      // can hit bridges.
      hits_bridges = (p.weapon_slot == 1 ? t.weapons[1] : t.weapons[0]).wall;
    }
    result = damage_area(*this, units_, buildings_, occ_, shooter, -1, p.firing_building,
                         impact.x, impact.y, impact.z);
  }

  ProjectileEvent e = make_event(2, proj_frame_, p);
  // The building is named only if its strength changed. For units the intended target comes first,
  // and if it was not hurt the unit given by the damage result is named instead.
  e.victim_building = valid_building(p.target_building) &&
                           buildings_[static_cast<std::size_t>(p.target_building)].strength != tb_before
                       ? p.target_building
                       : -1;
  e.victim = valid_unit(p.target_unit) &&
                     units_[static_cast<std::size_t>(p.target_unit)].strength != tu_before
                 ? p.target_unit
                 : damage_result_unit(result);
  e.damage = damage_result_total(result);

  if ((unit_shot || defence_shot) && (!bridge_ovl_.empty() || !hbridge_.empty())) {
    if (valid_unit(p.target_unit)) {
      const Unit& t = units_[static_cast<std::size_t>(p.target_unit)];
      const ProjPoint tp = unit_point(t);
      // When the target stands on a deck in the impact cell, the blast is raised to at least deck
      // height for the bridge test. The area damage has already been dealt at the lower point, and
      // the event reports the raised one.
      if (t.on_deck != 0 && lepton_to_cell(tp.x) == cx && lepton_to_cell(tp.y) == cy)
        impact.z = std::max(impact.z, deck_z(cx, cy));
    }
    bridge_explosion(cx, cy, damage, hits_bridges, impact.z);
  }
  // Replaces the shot's own position from make_event, so that listeners see the snapped and
  // level-adjusted point.
  e.x = impact.x;
  e.y = impact.y;
  e.z = impact.z;
  proj_events_.push_back(e);

  if (restore_slot >= 0) activate_weapon_slot(units_[static_cast<std::size_t>(p.shooter)], restore_slot, vrules);
}

}  // namespace qv7engine
