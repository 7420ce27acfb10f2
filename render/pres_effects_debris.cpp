// Debris: voxel pieces and SHP pieces thrown from a dead object, flying, bouncing and coming to
// rest with their expire animations.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "assets/asset_fs.h"
#include "assets/ini_number.h"
#include "assets/ini_text.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"
#include "render/pres_log.h"

namespace qv7engine {

namespace {

// Scales heights in leptons for the animation layer's spawn: one level of 104 becomes about 14.9.
constexpr double kDebrisLift = 0.143515625;
constexpr double kDebrisFall = 1.4;
constexpr double kDebrisRestSpeed = 4;
constexpr int kDebrisMaxAge = 600;
constexpr int kDebrisWalk = 64;

int deb_atoi(std::string_view v) { return qv7assets::leading_int(v).value_or(0); }

// A landed piece keeps bouncing only while the speed it keeps is 4 leptons a frame or more.
bool deb_bounces(double elasticity, double vx, double vy, double vz) {
  // With elasticity 0.5, a speed of 10 keeps 5 and bounces, while a speed of 7 keeps 3.5 and
  // rests.
  return elasticity > 0 && std::sqrt(vx * vx + vy * vy + vz * vz) * elasticity >= kDebrisRestSpeed;
}

}  // namespace

// Returns the cached definition, or null when either the model or its .hva file can't be read or
// loading throws. The null is cached as well, so the files are not tried again.
PresEffects::VoxelDef* PresEffects::voxel_def(const std::string& name) {
  const std::string u = qv7assets::to_upper(name);
  if (auto it = voxel_defs_.find(u); it != voxel_defs_.end()) return it->second.get();
  std::unique_ptr<VoxelDef> def;
  std::vector<std::uint8_t> vxl, hva;
  const std::string stem = qv7assets::to_lower(u);
  if (fx && fx->fs_ && fx->fs_->read(stem + ".vxl", vxl) && fx->fs_->read(stem + ".hva", hva)) {
    try {
      def = std::make_unique<VoxelDef>();
      def->name = u;
      def->vxl = qv7assets::load_vxl(vxl);
      def->hva = qv7assets::load_hva(hva);
      def->elasticity = dbl(u, "Elasticity", 0);
      def->min_angular_velocity = dbl(u, "MinAngularVelocity", 5);
      def->max_angular_velocity = dbl(u, "MaxAngularVelocity", 9);
      def->min_z_vel = dbl(u, "MinZVel", 24);
      def->max_z_vel = dbl(u, "MaxZVel", 28);
      def->max_xy_vel = dbl(u, "MaxXYVel", 15);
      def->duration = num(u, "Duration");
      def->expire_anim = rget(u, "ExpireAnim");
    } catch (const std::exception&) {
      // Drops the half-filled definition, so callers see either a complete one or null.
      def.reset();
    }
  }
  return voxel_defs_.emplace(u, std::move(def)).first->second.get();
}

// Uses four numbers from the generator for each piece, for x, y and z velocity and spin, in that
// order.
void PresEffects::throw_voxel(VoxelDef& v, double x, double y, double z) {
  const std::uint32_t r1 = next_rng(), r2 = next_rng(), r3 = next_rng(), r4 = next_rng();
  // With a maximum of 15 the modulus is 30, giving velocities of -15 to 14. The floor of 1 here
  // and below prevents a modulo by zero.
  const std::uint32_t m = std::uint32_t(std::max(1, static_cast<int>(2 * v.max_xy_vel)));
  const std::uint32_t mz = std::uint32_t(std::max(1, static_cast<int>(v.max_z_vel - v.min_z_vel)));
  VoxelDebris d;
  d.def = &v;
  d.x = x;
  d.y = y;
  d.z = z + 20;
  d.vx = double((r1 >> 8) % m) - v.max_xy_vel;
  d.vy = double((r2 >> 8) % m) - v.max_xy_vel;
  d.vz = double((r3 >> 8) % mz) + v.min_z_vel;
  d.spin = double((r4 >> 8) % 1000) / 1000 * (v.max_angular_velocity - v.min_angular_velocity) +
           v.min_angular_velocity;
  // A duration below 1 means 150 steps.
  d.life = v.duration < 1 ? 150 : v.duration;
  voxel_debris_.push_back(d);
}

// Settles a total count first, spends it on voxel pieces from DebrisTypes, then gives what is left
// to the SHP animations. Nothing is thrown in water or without a positive MaxDebris.
void PresEffects::spawn_debris(const std::string& type_name, double x, double y, double z, bool in_water) {
  if (in_water) return;
  const std::string max_value = rget(type_name, "MaxDebris");
  // A map may override the rules; a count past the cap would only spend time.
  const int max = std::min(deb_atoi(max_value), kDebrisCapMax);
  if (max_value.empty() || max <= 0) return;
  int count = 0;
  const std::string min_value = rget(type_name, "MinDebris");
  if (min_value.empty()) {
    // Without a minimum the count runs from 0 to max - 1, so there may be no debris at all.
    count = static_cast<int>(draw_below(std::uint32_t(max)));
  } else {
    const int min = std::max(0, deb_atoi(min_value));
    count = std::min(min, max);
    // Drawn even when the minimum already reaches the maximum, so both cases advance the generator
    // equally.
    const std::uint32_t r = next_rng();
    // Minimum 2 and maximum 5 add 0 to 2, giving 2 to 4.
    if (min < max) count += static_cast<int>((r >> 8) % std::uint32_t(std::max(1, max - count)));
  }
  int thrown = 0;
  const std::vector<std::string> types = PresFx::split(rget(type_name, "DebrisTypes"));
  const std::vector<std::string> maxima = PresFx::split(rget(type_name, "DebrisMaximums"));
  if (!types.empty() && count > 0) {
    std::size_t i = 0;
    // Goes round the list until the count is spent. The visit limit ends the walk when the maxima
    // are all 0 or missing and the count can't fall.
    for (int visit = 0; visit < kDebrisWalk && count > 0; ++visit, i = (i + 1) % types.size()) {
      if (i >= maxima.size()) {
        next_rng();
        continue;
      }
      // A maximum of 3 gives 0 to 3 pieces on this visit, clipped to the count still left.
      const std::uint32_t limit = std::uint32_t(std::max(0, deb_atoi(maxima[i])) + 1);
      const int k = std::min(static_cast<int>(draw_below(limit)), count);
      if (k <= 0) continue;
      for (int j = 0; j < k; ++j)
        if (VoxelDef* v = voxel_def(types[i])) {
          throw_voxel(*v, x, y, z);
          ++thrown;
        }
      // Pieces whose model failed to load are deducted too, so they are not replaced by
      // animations.
      count -= k;
    }
  }
  std::vector<std::string> anims = PresFx::split(rget(type_name, "DebrisAnims"));
  // The general metallic debris steps in only when the type names neither voxel types nor
  // animations.
  if (anims.empty() && types.empty()) anims = metallic_debris_;
  for (; count > 0 && !anims.empty() && fx; --count) {
    const std::string& name = anims[draw_below(std::uint32_t(anims.size()))];
    const FxAnimType* t = fx->type(name);
    // The loop still lowers the count here, so an unknown animation uses up its turn.
    if (!t) continue;
    const std::string section = qv7assets::to_upper(name);
    if (!yes(fx->aget(section, "Bouncer")) && !yes(fx->aget(section, "IsMeteor"))) {
      // Pieces that neither bounce nor count as meteors become ordinary animations at this spot,
      // with positions turned from leptons to cells by 256.
      if (fx->spawn(name, x / 256, y / 256, 0, (z + 20) * kDebrisLift, -1)) ++thrown;
      continue;
    }
    auto art_dbl = [&](std::string_view key, double fallback) {
      const std::string v = fx->aget(section, key);
      return v.empty() ? fallback : qv7assets::leading_double(v).value_or(0);
    };
    Debris d;
    d.type = t;
    d.x = x;
    d.y = y;
    d.z = z + 20;
    d.elasticity = art_dbl("Elasticity", 0);
    d.trailer_anim = fx->aget(section, "TrailerAnim");
    if (const std::string v = fx->aget(section, "TrailerSeperation"); !v.empty()) d.trailer_separation = std::max(1, deb_atoi(v));
    d.expire_anim = fx->aget(section, "ExpireAnim");
    d.spawns = fx->aget(section, "Spawns");
    d.spawn_count = std::min(std::max(0, deb_atoi(fx->aget(section, "SpawnCount"))), kDebrisCapMax);
    d.frame_rate = std::max(1, t->random_rate_max > 0 ? t->random_rate_min : t->rate);
    const double max_xy = art_dbl("MaxXYVel", 15);
    const double min_z = art_dbl("MinZVel", 20);
    // With neither key set this gives 20 and 30, so the upward speed is 20 to 29.
    const double max_z = art_dbl("MaxZVel", 1.5 * min_z);
    const std::uint32_t r1 = next_rng(), r2 = next_rng(), r3 = next_rng();
    const std::uint32_t m = std::uint32_t(std::max(1, static_cast<int>(2 * max_xy)));
    const std::uint32_t mz = std::uint32_t(std::max(1, static_cast<int>(max_z - min_z)));
    d.vx = double((r1 >> 8) % m) - max_xy;
    d.vy = double((r2 >> 8) % m) - max_xy;
    d.vz = double((r3 >> 8) % mz) + min_z;
    debris_.push_back(std::move(d));
    ++thrown;
  }
  if (thrown > 0) pres_log(tick_, "fx debris " + type_name + " x" + std::to_string(thrown));
}

// Moves each piece one step, then tests it against the ground below its new place. Above ground it
// flies on; at or below, it either bounces or plays its expire animation, spawns its children and
// dies.
void PresEffects::step_debris() {
  for (Debris& d : debris_) {
    ++d.age;
    if (!d.trailer_anim.empty() && fx && tick_ % d.trailer_separation == 0)
      fx->spawn(d.trailer_anim, d.x / 256, d.y / 256, 0, d.z * kDebrisLift, -1);
    d.x += d.vx;
    d.y += d.vy;
    d.vz -= kDebrisFall;
    d.z += d.vz;
    const double g = ground_at(std::trunc(d.x), std::trunc(d.y));
    if (g < d.z) {
      // The age limit also ends pieces that would otherwise keep flying or bouncing.
      if (d.age > kDebrisMaxAge) d.dead = true;
      continue;
    }
    d.z = g;
    if (deb_bounces(d.elasticity, d.vx, d.vy, d.vz)) {
      // Turns the fall into a weaker rise; scaling all three parts makes each bounce slower until
      // the rest test fails.
      d.vz = -d.vz * d.elasticity;
      d.vx *= d.elasticity;
      d.vy *= d.elasticity;
      if (d.age > kDebrisMaxAge) d.dead = true;
      continue;
    }
    if (!d.expire_anim.empty() && fx) fx->spawn(d.expire_anim, d.x / 256, d.y / 256, 0, g * kDebrisLift, -1);
    if (!d.spawns.empty() && d.spawn_count > 0 && fx) {
      const std::uint32_t n = std::uint32_t(d.spawn_count + 1);
      // Two draws are added, so a SpawnCount of 2 gives 0 to 4 children, with 2 the likeliest.
      const int k = static_cast<int>(draw_below(n) + draw_below(n));
      for (int i = 0; i < k; ++i) fx->spawn(d.spawns, d.x / 256, d.y / 256, 0, g * kDebrisLift, -1);
    }
    d.dead = true;
  }
  // Removal waits until the loop is over, since erasing inside it would invalidate the iteration.
  std::erase_if(debris_, [](const Debris& d) { return d.dead; });
}

// Unlike the SHP pieces, a landed voxel piece stays lying until its life runs out; one whose life
// ends in the air vanishes without an expire animation.
void PresEffects::step_voxel_debris() {
  for (VoxelDebris& d : voxel_debris_) {
    // Taken before gravity is applied, so a piece already at rest is known as such and its expire
    // animation isn't repeated each step.
    const bool was_moving = d.vx != 0 || d.vy != 0 || d.vz != 0;
    d.x += d.vx;
    d.y += d.vy;
    d.vz -= kDebrisFall;
    d.angle += d.spin * 8;
    d.z += d.vz;
    const double g = ground_at(std::trunc(d.x), std::trunc(d.y));
    if (g >= d.z) {
      d.z = g;
      if (deb_bounces(d.def->elasticity, d.vx, d.vy, d.vz)) {
        d.vz = -d.vz * d.def->elasticity;
        d.vx *= d.def->elasticity;
        d.vy *= d.def->elasticity;
      } else {
        if (was_moving && !d.def->expire_anim.empty() && fx)
          fx->spawn(d.def->expire_anim, d.x / 256, d.y / 256, 0, g * kDebrisLift, -1);
        // Also undoes the fall gravity has just added to a resting piece.
        d.vx = d.vy = d.vz = d.spin = 0;
      }
    }
    if (--d.life <= 0) d.dead = true;
  }
  std::erase_if(voxel_debris_, [](const VoxelDebris& d) { return d.dead; });
}

}  // namespace qv7engine
