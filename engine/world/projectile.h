// Projectile records: a weapon's projectile settings, the rules, a shot in flight and its events,
// and the flight arithmetic that moves a shot. Everything is in leptons (256 per cell, 104 per
// height level), through the table maths and truncation of om, so that every peer flies the
// same shot the same way.
#pragma once

#include <cstdint>

namespace qv7engine {

struct ProjectileSpec {
  std::uint8_t kind = 0;  // 0 instant hit, 1 ballistic or straight, 2 vertical, 3 homing
  bool arcing = false;
  bool inaccurate = false;
  bool flak_scatter = false;
  bool inviso = false;
  bool floater = false;
  std::int32_t rot = 0;
  std::int32_t speed = 0;  // leptons per step
  std::int32_t acceleration = 0;
  std::int32_t detonation_altitude = 0;
  std::int32_t range = 0;  // leptons
  std::int32_t muzzle_forward = 0;
  std::int32_t muzzle_lateral = 0;
  std::int32_t muzzle_height = 0;
  bool level = false;
  bool airburst = false;
  bool very_high = false;
  std::int32_t course_lock_duration = 0;
  bool subject_to_cliffs = false;
  bool subject_to_elevation = false;
  bool subject_to_walls = false;

  friend bool operator==(const ProjectileSpec&, const ProjectileSpec&) = default;
};

struct ProjectileRules {
  double gravity = 6.0;
  std::int32_t ballistic_scatter = 256;  // leptons
  double missile_rot_var = 0.25;
  std::int32_t missile_safety_altitude = 750;
  friend bool operator==(const ProjectileRules&, const ProjectileRules&) = default;
};

struct Projectile {
  std::int32_t kind = 0;
  std::int32_t shooter = -1;
  std::int32_t target_unit = -1;
  std::int32_t target_building = -1;
  std::int32_t x = 0, y = 0, z = 0;
  double vx = 0, vy = 0, vz = 0;
  std::int32_t target_x = 0, target_y = 0, target_z = 0;
  std::int32_t max_speed = 0;
  std::int32_t acceleration = 0;
  std::int32_t detonation_altitude = 0;
  bool inaccurate = false;
  bool floater = false;
  bool slow = false;
  std::int32_t launch_frame = 0;
  std::int32_t launch_speed = 0;
  std::int32_t apex = 0;
  std::int32_t weapon_slot = 0;
  std::int32_t firing_building = -1;
  std::int32_t homing_id = 0;
  std::int32_t rot = 0;
  double speed = 0;
  bool level = false, airburst = false, very_high = false;
  std::int32_t course_lock_duration = 0;
  std::int32_t course_lock_frames = 0;
  bool course_locked = true;
  std::int32_t closing_samples = 0;
  double closing_avg = 0;
  std::int32_t last_distance = -1;
  bool target_lost = false;
  bool target_airborne = false;
  friend bool operator==(const Projectile&, const Projectile&) = default;
};

struct ProjectileEvent {
  std::int32_t kind = 0;  // 0 launched, 1 no launch solution, 2 detonated, 3 expired
  std::int32_t frame = 0;
  std::int32_t shooter = 0;
  std::int32_t x = 0, y = 0, z = 0;
  std::int32_t launch_speed = 0;
  std::int32_t scatter_x = 0, scatter_y = 0;
  std::int32_t victim = -1;
  std::int32_t victim_building = -1;
  std::int32_t damage = 0;
  std::int32_t flight_frames = 0;
  std::int32_t apex = 0;
  friend bool operator==(const ProjectileEvent&, const ProjectileEvent&) = default;
};

// Homing settings of one projectile step, taken from the World's projectile rules.
struct HomingRules {
  double rot_var = 0.25;
  std::int32_t safety_altitude = 750;
};

// A point in leptons; z is the height above the ground of level 0 unless a caller says otherwise.
struct ProjPoint {
  std::int32_t x = 0, y = 0, z = 0;
  friend bool operator==(const ProjPoint&, const ProjPoint&) = default;
};

// The flight a launch gives: speed, velocity, the aim point relative to the muzzle after scatter.
struct LaunchSolution {
  bool ok = false;
  std::int32_t speed = 0;
  double vx = 0, vy = 0, vz = 0;
  std::int32_t aim_dx = 0, aim_dy = 0;
  std::int32_t scatter_dx = 0, scatter_dy = 0;
};

struct ProjRng;

// floor((l + 128) / 256): the cell a lepton coordinate lies in.
std::int32_t lepton_to_cell(std::int32_t l);
// A weapon's Speed (0..100) as leptons per step, at most 255.
std::int32_t weapon_speed_leptons(double s);
std::int32_t arcing_launch_speed(double distance, double gravity);
// Launch angle of an arc; the steep or the flat of the two solutions. False: out of reach.
bool arc_solve_core(bool steep, double v, double d, double dz, double g, double& out);
bool arc_pitch(double v, double d, double dz, double g, double& out);
double straight_pitch(double dz, double dxy);
LaunchSolution compute_launch(const ProjectileSpec& spec, const ProjectileRules& rules,
                              const ProjPoint& from, const ProjPoint& to, ProjRng& rng);

// A shot leaving `from` for `to` with the flight `s` computed for it at `frame`; the caller
// names its launcher, slot and target.
Projectile launched_projectile(const ProjectileSpec& spec, const LaunchSolution& s,
                               const ProjPoint& from, const ProjPoint& to, int frame);
// The event of a launch (kind 0) or of a shot that found no flight (kind 1): muzzle, speed and
// scatter.
ProjectileEvent launch_event(const Projectile& p, const LaunchSolution& s);

void integrate_ballistic(Projectile& p, double gravity);
void integrate_vertical(Projectile& p);
// 0 flying, 1 hit the target, 2 detonate where it is.
int integrate_homing(Projectile& p, const ProjPoint& target, int frame, const HomingRules& rules);

}  // namespace qv7engine
