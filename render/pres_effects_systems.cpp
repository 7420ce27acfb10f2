// Particle systems: starting them, one logic frame of a system and its particles, damage smoke,
// ship wakes, rocket trails and the ore sparkles.
#include <algorithm>
#include <cmath>

#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "engine/world/world.h"
#include "engine/world/world_loco.h"
#include "render/local_house.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Turns a height in leptons into the pixel lift handed to fx->spawn for rocket puffs. It must stay
// equal to kDrawLift in the drawing code, or puffs and particles at one height would part on
// screen.
constexpr double kSysLiftPerLepton = 0.143515625;
constexpr int kSysLeptonsPerLevel = 104;

// True once the blend has reached the last colour: with three colours, at position 2. Lists of one
// colour or none give false, so such particles end by life or by landing. Testing n first also
// keeps n - 1 from wrapping.
bool sys_color_done(const PresEffects::Part& p) {
  const std::size_t n = p.type->color_list.size();
  return n > 1 && p.color_pos >= static_cast<double>(n - 1);
}

}  // namespace

bool PresEffects::unit_in_play(const Unit& u) const {
  return u.alive && u.death_clock < 0 && u.carrier < 0;
}

// The result is in leptons. The halving drops the remainder, so widths 3 and 4 both move one cell
// over and width 2 moves none. The height is sampled at the building's own cell, not at the
// centre.
void PresEffects::building_centre(const Building& b, double& x, double& y, double& z) const {
  x = 256.0 * (b.cell_x + (b.width - 1) / 2);
  y = 256.0 * (b.cell_y + (b.height - 1) / 2);
  z = ground_at(256.0 * b.cell_x, 256.0 * b.cell_y);
}

// Takes any kind other than 1 as a building and indexes without a check, so callers must first
// prove that the owner exists, as spawn_system and step_system do. Altitude counts just for
// fliers, on top of 104 leptons per level.
void PresEffects::owner_point(const Owner& o, double& x, double& y, double& z) const {
  if (o.kind == 1) {
    const Unit& u = world->units()[std::size_t(o.index)];
    x = 256 * u.pos_x;
    y = 256 * u.pos_y;
    z = u.height * kSysLeptonsPerLevel + (u.flier ? u.altitude : 0);
  } else {
    building_centre(world->buildings()[std::size_t(o.index)], x, y, z);
  }
}

PresEffects::Part PresEffects::new_part(const FxPtType& p, double x, double y, double z) {
  Part part;
  part.type = &p;
  part.x = x;
  part.y = y;
  part.z = z;
  part.speed = p.velocity;
  part.life = p.max_ec;
  // Spreads the lifetimes so that particles born together don't vanish together: max_ec 20 gives
  // 20 to 39 frames. The test avoids a draw from an empty range.
  if (p.max_ec > 0) part.life += static_cast<std::int32_t>(draw_below(std::uint32_t(p.max_ec)));
  part.state = p.start_state_ai;
  part.translucency = p.translucency;
  return part;
}

// Returns the id of the new system, or 0 if the name is unknown. Callers hold the id and not a
// pointer, since the list may move its elements as it grows.
std::int32_t PresEffects::spawn_system(const std::string& name, double x, double y, double z,
                                       Owner owner, double tx, double ty, double tz) {
  const FxPsType* t = ps_type(name);
  if (!t) return 0;
  Sys s;
  s.id = ++next_sys_id_;
  s.type = t;
  s.x = x;
  s.y = y;
  s.z = z;
  s.target_x = tx;
  s.target_y = ty;
  s.target_z = tz;
  s.owner = owner;
  s.spawn_clock = t->spawn_frames;
  s.life = t->lifetime;
  s.spark_frames = t->spark_spawn_frames;
  // Remembers where the system sits relative to its owner, so step_system can carry it along:
  // started at x 1050 on an owner at 1000, it keeps an offset of 50. An owner that is already gone
  // gets no offset, and the first step then ends the system.
  if (owner.kind != 0 && world) {
    double ox = 0, oy = 0, oz = 0;
    bool live = false;
    if (owner.kind == 1 && world->valid_unit(owner.index)) {
      live = unit_in_play(world->units()[std::size_t(owner.index)]);
    } else if (owner.kind == 2 && world->valid_building(owner.index)) {
      const Building& b = world->buildings()[std::size_t(owner.index)];
      live = b.alive && b.state != kBuildingDestroyed;
    }
    if (live) {
      owner_point(owner, ox, oy, oz);
      s.offset_x = x - ox;
      s.offset_y = y - oy;
      s.offset_z = z - oz;
    }
  }
  // Behaviour 4 places its particles here in one go, spread from the start point to the target,
  // and step_system adds none later.
  if (t->behaves_like == 4) {
    const double dx = tx - x, dy = ty - y, dz = tz - z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The cap is applied before the cast to int, so a long shot can't overflow the count. A length
    // of 1000 at 0.05 per coordinate asks for 50 particles.
    int count = static_cast<int>(std::min(len * t->particles_per_coord, double(kRailgunCap)));
    if (const FxPtType* p = count >= 1 ? pt_type(t->holds_what) : nullptr) {
      for (int i = 0; i < count; ++i) {
        // Dividing by count - 1 puts the first particle at the start and the last at the target
        // end. A single particle is handled apart because that would be 0 / 0.
        const double f = count == 1 ? 0 : double(i) / (count - 1);
        const double a = count == 1 ? 0 : i * t->spiral_delta_per_coord * 50;
        // The spiral is added in x and y alone, while z follows the straight line.
        s.parts.push_back(new_part(*p, x + f * dx + t->spiral_radius * std::cos(a),
                                   y + f * dy + t->spiral_radius * std::sin(a), z + f * dz));
      }
    }
    s.laser_frames = t->laser ? 8 : 0;
  }
  systems_.push_back(std::move(s));
  // s has been moved from by now, so the name comes from the type and the id from the stored
  // element.
  pres_log(tick_, "fx particles " + t->name);
  return systems_.back().id;
}

// Runs one logic frame in a fixed order: follow the owner, age the particles, remove the dead,
// emit new ones, then count down the system's life. Particles emitted here are first aged on the
// next step. Setting done stops emission but leaves existing particles to live out their time.
void PresEffects::step_system(const World& w, Sys& s) {
  const FxPsType& t = *s.type;
  if (s.owner.kind != 0) {
    bool gone = !world;
    if (!gone && s.owner.kind == 1) {
      gone = !w.valid_unit(s.owner.index) || !unit_in_play(w.units()[std::size_t(s.owner.index)]);
    } else if (!gone) {
      gone = !w.valid_building(s.owner.index);
      if (!gone) {
        const Building& b = w.buildings()[std::size_t(s.owner.index)];
        gone = !b.alive || b.state == kBuildingDestroyed;
      }
    }
    if (gone) {
      s.done = true;
      // Clearing the owner leaves the system at its last position and skips this check on later
      // steps.
      s.owner = {};
    } else {
      owner_point(s.owner, s.x, s.y, s.z);
      s.x += s.offset_x;
      s.y += s.offset_y;
      s.z += s.offset_z;
    }
  }
  for (Part& p : s.parts) {
    ++p.age;
    const FxPtType& pt = *p.type;
    if (pt.behaves_like == 3) {
      p.x += p.vx;
      p.y += p.vy;
      // Gravity is taken off before the move, so a spark falls faster each frame until it meets
      // the ground or runs through its colours.
      p.vz -= gravity_;
      p.z += p.vz;
      p.color_pos += pt.color_speed;
      if (p.z <= ground_at(std::trunc(p.x), std::trunc(p.y)) || sys_color_done(p)) p.dead = true;
    } else if (pt.behaves_like == 4) {
      p.color_pos += pt.color_speed;
      if (sys_color_done(p)) p.dead = true;
    } else {
      // Even ticks may change the drift and odd ticks do the moving. One even tick in eight, on
      // average, picks x or y at random and nudges it by -1, 0 or 1, held within -2 to 2.
      if (tick_ % 2 == 0) {
        if (((next_rng() >> 8) & 7) == 0) {
          const std::uint32_t r2 = next_rng(), r3 = next_rng();
          const int delta = static_cast<int>((r2 >> 8) % 3) - 1;
          std::int32_t& drift = (r3 >> 8) & 1 ? p.drift_x : p.drift_y;
          drift = std::clamp(drift + delta, -2, 2);
        }
      } else {
        p.z += p.speed;
        p.x += p.drift_x;
        p.y += p.drift_y;
        if (pt.wind_effect > 0) p.x += pt.wind_effect;
      }
      // The floor of 1 keeps smoke rising however long it has been slowed.
      p.speed = std::max(p.speed - pt.deacc, 1.0);
      // The period switches between n and n + 1 every eight frames of age, which breaks up an even
      // rhythm. With an advance of 4, the state moves at ages 4, 10, 15, 16 and 20.
      if (p.age % (std::max(1, pt.state_ai_advance) + ((p.age >> 3) & 1)) == 0) ++p.state;
      // At the limit a particle either dies or starts over from state 0. An end state of 0 means
      // no limit.
      if (pt.end_state_ai > 0 && p.state >= pt.end_state_ai) {
        if (pt.delete_on_state_limit) p.dead = true;
        else p.state = 0;
      }
    }
    // Applies to every behaviour, so a type whose max_ec is 0 loses its particles on their first
    // step.
    if (--p.life <= 0) p.dead = true;
  }
  std::erase_if(s.parts, [](const Part& p) { return p.dead; });

  if (t.behaves_like == 3) {
    if (s.spark_frames >= 1 && !s.done) {
      const std::uint32_t s1 = next_rng();
      // Each frame rolls for a burst against a fraction from 0 to 1: 0.25 passes about one roll in
      // four. The last frame bursts whatever the roll, so a system that gets that far has shown at
      // least one.
      if (s.spark_frames == 1 || double((s1 >> 8) % 10000) / 10000 <= t.spawn_spark_percentage) {
        const std::uint32_t s2 = next_rng();
        int k = 1;
        if (t.particle_cap > 3) {
          // A cap of 10, if within kParticleCapMax, gives h = 5 and a burst of 5 to 9 sparks. Caps
          // of 3 or less give one.
          const int h = std::min(t.particle_cap, kParticleCapMax) / 2;
          k = h + static_cast<int>((s2 >> 8) % std::uint32_t(h));
        }
        if (const FxPtType* pt = pt_type(t.holds_what)) {
          for (int i = 0; i < k; ++i) {
            Part p = new_part(*pt, s.x, s.y, s.z);
            // Draws a whole number evenly on both sides of zero: x_velocity 3 draws 0 to 6 and
            // subtracts 3, giving -3 to 3.
            if (pt->x_velocity > 0) p.vx = double(draw_below(std::uint32_t(2 * pt->x_velocity + 1))) - pt->x_velocity;
            if (pt->y_velocity > 0) p.vy = double(draw_below(std::uint32_t(2 * pt->y_velocity + 1))) - pt->y_velocity;
            p.vz = pt->min_z_velocity + (pt->z_velocity_range > 0 ? double(draw_below(std::uint32_t(pt->z_velocity_range))) : 0.0);
            s.parts.push_back(p);
          }
        }
      }
      if (--s.spark_frames <= 0) s.done = true;
    } else {
      // A spark system without burst frames left can show nothing more.
      s.done = true;
    }
  } else if (t.behaves_like == 4) {
    // The beam's countdown is kept apart from done, which is set on the very first step.
    if (s.laser_frames > 0) --s.laser_frames;
    s.done = true;
  } else if (!t.spawns) {
    // A type that doesn't spawn gets one particle, on its first step, and then ends.
    if (s.parts.empty() && !s.done)
      if (const FxPtType* pt = pt_type(t.holds_what)) s.parts.push_back(new_part(*pt, s.x, s.y, s.z));
    s.done = true;
  } else if (!s.done) {
    // The emission interval is the whole part of spawn_clock. The clock grows by slowdown each
    // step, so puffs come further apart until it passes spawn_cutoff. From 2 with slowdown 0.5 and
    // cutoff 4, that takes five steps.
    const int period = std::max(1, static_cast<int>(s.spawn_clock));
    const int cap = std::max(1, std::min(t.particle_cap, kParticleCapMax));
    if (tick_ % period == 0 && static_cast<int>(s.parts.size()) < cap) {
      int ox = 0, oy = 0;
      if (t.spawn_radius >= 1) {
        const std::uint32_t span = std::uint32_t(2 * t.spawn_radius + 1);
        // Radius 5 gives offsets from -5 to 5. The y draw comes before the x draw, and swapping
        // them would change the result for a given random sequence.
        oy = static_cast<int>(draw_below(span)) - t.spawn_radius;
        ox = static_cast<int>(draw_below(span)) - t.spawn_radius;
      }
      if (const FxPtType* pt = pt_type(t.holds_what)) {
        Part p = new_part(*pt, s.x + ox, s.y + oy, s.z + 10);
        if (s.spawn_clock > t.spawn_translucency_cutoff) p.translucency += 25;
        // Later puffs start slower by as much as the clock has grown: velocity 3 with the clock at
        // 3.5 from 2 gives 1.5. Below 0.5 the speed is set to 2 instead.
        p.speed = pt->velocity - (s.spawn_clock - t.spawn_frames);
        if (p.speed < 0.5) p.speed = 2.0;
        s.parts.push_back(p);
      }
    }
    s.spawn_clock += t.slowdown;
    if (s.spawn_clock > t.spawn_cutoff) s.done = true;
  }
  // Unlike done, running out of life drops the remaining particles at once. A lifetime that starts
  // at 0 is not counted, so it sets no limit.
  if (s.life > 0 && --s.life == 0) {
    s.done = true;
    s.parts.clear();
  }
}

// Keeps the listed systems whose behaviour is 0 and starts a random one. Returns 0, the id for no
// system, when none qualifies.
std::int32_t PresEffects::damage_smoke(const std::string& type_name, double x, double y, double z,
                                       Owner owner) {
  std::vector<std::string> kept;
  for (std::string& n : PresFx::split(rget(type_name, "DamageParticleSystems")))
    if (const FxPsType* t = ps_type(n); t && t->behaves_like == 0) kept.push_back(std::move(n));
  if (kept.empty()) return 0;
  const std::vector<std::string> o = PresFx::split(rget(type_name, "DamageSmokeOffset"));
  // An offset with fewer than three parts is ignored as a whole, and an unreadable part counts as
  // 0.
  if (o.size() >= 3) {
    x += qv7assets::leading_double(o[0]).value_or(0);
    y += qv7assets::leading_double(o[1]).value_or(0);
    z += qv7assets::leading_double(o[2]).value_or(0);
  }
  return spawn_system(kept[draw_below(std::uint32_t(kept.size()))], x, y, z, owner);
}

// Ends emission and lets the puffs in the air fade out. Zeroing the caller's id makes a second
// call harmless.
void PresEffects::stop_smoke(std::int32_t& id) {
  if (id == 0) return;
  for (Sys& s : systems_)
    if (s.id == id) s.done = true;
  id = 0;
}

void PresEffects::observe_units(const World& w) {
  const std::vector<Unit>& units = w.units();
  auto rocket_image = [&](std::string& cache, const char* key, const char* fallback) -> const std::string& {
    // The first use fills the cache with the type's Image, or the type name if it has none. The
    // fallback is never blank, so later units skip the lookup.
    if (cache.empty()) {
      std::string t = rules_ ? pres_upper(pres_clean(rules_->get("General", key))) : std::string();
      if (t.empty()) t = fallback;
      const std::string image = qv7assets::to_upper(rget(t, "Image"));
      cache = image.empty() ? t : image;
    }
    return cache;
  };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!unit_in_play(u)) continue;
    if (!wake_.empty() && fx) {
      const bool moving = !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size());
      // The map test has to come before the index into the water grid, which is stored row by row.
      // A wake also needs the cell to be visible to the local house.
      const bool on_water = !w.water_passable_.empty() && w.on_map(u.cell_x, u.cell_y) &&
                            w.water_passable_[std::size_t(u.cell_y) * std::size_t(w.grid_w_) + std::size_t(u.cell_x)] != 0 &&
                            w.object_visible_at(g_local_house, u.cell_x, u.cell_y);
      // Ships leave a wake every 8 ticks unless submerged, and other units of locomotion kind 2
      // every 10. Both must be moving and have on_deck at 0.
      const bool wake =
          u.naval
              ? !u.air_naval.submerged && u.on_deck == 0 && moving && tick_ % 8 == 0 && on_water
              : unit_loco_kind(u) == 2 && u.on_deck == 0 && moving && tick_ % 10 == 0 && on_water;
      if (wake && fx->spawn(wake_, u.pos_x, u.pos_y, u.height, 0, -1)) ++wakes_started_;
    }
    bool rocket = u.air_naval.an_type.missile_spawn;
    if (!rocket) {
      const std::string upper = qv7assets::to_upper(u.type_name);
      rocket = upper == rocket_image(v3_image_, "V3RocketType", "V3ROCKET") ||
               upper == rocket_image(dmisl_image_, "DMislType", "DMISL");
    }
    if (!rocket || u.air_naval.rocket.phase <= 2 || !fx) continue;
    const double h = u.height * kSysLeptonsPerLevel + u.altitude;
    // insert succeeds just the first time a unit index is seen past phase 2, which gives one
    // takeoff puff. After that the same unit leaves a trail puff every third tick.
    if (launched_rockets_.insert(i).second) {
      // The puff starts 10 leptons below the rocket but not under zero: at height 104 it gets 94 *
      // 0.143515625 = 13.5 pixels of lift.
      if (fx->spawn("V3TAKOFF", u.pos_x, u.pos_y, 0, std::max(h - 10, 0.0) * kSysLiftPerLepton, -1)) ++rocket_puffs_;
    } else if (tick_ % 3 == 0) {
      if (fx->spawn("V3TRAIL", u.pos_x, u.pos_y, 0, h * kSysLiftPerLepton, -1)) ++rocket_puffs_;
    }
  }
}

// Can be called repeatedly: it does its work once, on the first call that finds ore on the map.
void PresEffects::ore_twinkle_setup(const World& w) {
  if (ore_twinkles_set_ || ore_twinkle_.empty() || w.grid_h_ <= 0) return;
  std::vector<PresTwinkle> found;
  bool any_ore = false;
  for (int y = 0; y < w.grid_h_; ++y)
    for (int x = 0; x < w.grid_w_; ++x) {
      if (!w.ore_.has_ore(x, y)) continue;
      any_ore = true;
      // Each ore cell has a one in ore_twinkle_chance_ chance of a sparkle, so that value must not
      // be 0. The starting delay of 0 to 299 keeps the sparkles out of step.
      if ((next_rng() >> 8) % std::uint32_t(ore_twinkle_chance_) != 0) continue;
      found.push_back({x, y, 0, static_cast<std::int32_t>((next_rng() >> 8) % 300)});
    }
  // Returning before the flag is set lets a later call try again once ore appears.
  if (!any_ore) return;
  ore_twinkles_set_ = true;
  twinkles = std::move(found);
  if (fx) {
    twinkle_type = fx->type(ore_twinkle_);
    const std::vector<std::string> d = PresFx::split(fx->aget(qv7assets::to_upper(ore_twinkle_), "RandomLoopDelay"));
    if (d.size() >= 2) {
      ore_twinkle_delay_min_ = qv7assets::leading_int(d[0]).value_or(0);
      // Keeps the upper bound from falling below the lower one, so the range stays usable when the
      // art lists them in reverse.
      ore_twinkle_delay_max_ = std::max(ore_twinkle_delay_min_, qv7assets::leading_int(d[1]).value_or(0));
    }
  }
  pres_log(tick_, "fx ore twinkles " + std::to_string(twinkles.size()));
}

void PresEffects::ore_twinkle_step() {
  for (PresTwinkle& t : twinkles) {
    if (t.delay > 0) {
      --t.delay;
      continue;
    }
    ++t.age;
    // One play lasts (end - start) * rate steps, so 10 frames at rate 2 take 20. The sparkle then
    // rests for a random delay with both bounds included.
    if (twinkle_type && twinkle_type->rate > 0 &&
        t.age >= (twinkle_type->end - twinkle_type->start) * twinkle_type->rate) {
      t.age = 0;
      const int span = std::max(ore_twinkle_delay_max_ - ore_twinkle_delay_min_ + 1, 1);
      t.delay = ore_twinkle_delay_min_ + static_cast<std::int32_t>((next_rng() >> 8) % std::uint32_t(span));
    }
  }
}

}  // namespace qv7engine
