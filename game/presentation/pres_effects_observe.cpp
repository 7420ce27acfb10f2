// The effects layer's watch over the World: damage smoke by health band, projectile trailers
// and line trails, and the advance that keeps the layer one step behind nothing.
#include <algorithm>

#include "engine/world/world.h"
#include "game/assets/building_assets.h"
#include "render/pres_effects.h"
#include "render/pres_fx.h"

namespace qv7engine {

namespace {

// Upper limit on the steps made up in one advance call.
constexpr int kObserveMaxSteps = 8;
constexpr double kObserveLift = 0.143515625;

// 0 green, 1 yellow, 2 red by the health ratio.
int observe_band(int strength, int max_strength, double yellow, double red) {
  // A maximum of zero or less counts as full health. The limits belong to the worse band: with
  // yellow at 0.5, a strength of 50 out of 100 gives 1.
  const double ratio = max_strength <= 0 ? 1.0 : double(strength) / max_strength;
  return ratio <= red ? 2 : ratio <= yellow ? 1 : 0;
}

}  // namespace

// Compares each unit's and building's band with the one stored at the last call. Besides the three
// health bands, 3 stands for out of play and -1 for not seen yet.
void PresEffects::observe_damage(const World& w, const BuildingAssets& assets) {
  const std::vector<Unit>& units = w.units();
  const std::vector<Building>& buildings = w.buildings();
  if (unit_damage_.size() < units.size()) {
    unit_damage_.resize(units.size(), -1);
    unit_smoke_.resize(units.size(), 0);
  }
  if (building_damage_.size() < buildings.size()) {
    building_damage_.resize(buildings.size(), -1);
    building_smoke_.resize(buildings.size(), 0);
  }
  // One rule for both kinds: start smoke on a worse band, stop it on green or out of play.
  auto follow = [&](int state, std::int32_t& last, std::int32_t& smoke, auto&& start) {
    const int prev = last;
    last = state;
    if (state == 3) {
      if (prev >= 0 && prev <= 2) stop_smoke(smoke);
      return;
    }
    // A first sighting only records the band, so something that enters the list already damaged
    // does not start to smoke.
    if (prev < 0 || prev == state) return;
    if (state == 0) {
      stop_smoke(smoke);
      return;
    }
    // Going from red back to yellow keeps the smoke that is there; only green or leaving play
    // stops it.
    if (prev >= state) return;
    // A stored id may belong to a system that has since gone, so it blocks a new start only while
    // that system is still in the list.
    if (smoke != 0 && std::any_of(systems_.begin(), systems_.end(), [&](const Sys& s) { return s.id == smoke; }))
      return;
    smoke = start();
  };
  const bool resync = damage_resync_;
  damage_resync_ = false;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    // After a resync, an unseen unit counts as green before the comparison, so one already in
    // yellow or red starts smoking at once.
    if (resync && unit_damage_[i] < 0) unit_damage_[i] = 0;
    const int state = unit_in_play(u) ? observe_band(u.strength, u.max_strength, condition_yellow_,
                                                     condition_red_)
                                      : 3;
    follow(state, unit_damage_[i], unit_smoke_[i], [&] {
      return damage_smoke(u.type_name, 256 * u.pos_x, 256 * u.pos_y,
                          u.height * 104.0 + (u.flier ? u.altitude : 0),
                          {1, static_cast<std::int32_t>(i)});
    });
  }
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    const bool in_play = b.alive && b.state != kBuildingDestroyed;
    const int state = in_play ? observe_band(b.strength, b.max_strength, condition_yellow_, condition_red_) : 3;
    follow(state, building_damage_[i], building_smoke_[i], [&]() -> std::int32_t {
      if (b.type < 0 || std::size_t(b.type) >= assets.types.size()) return 0;
      double x, y, z;
      building_centre(b, x, y, z);
      return damage_smoke(assets.types[std::size_t(b.type)].name, x, y, z, {2, static_cast<std::int32_t>(i)});
    });
  }
}

void PresEffects::observe_projectiles(const World& w, const BuildingAssets& assets) {
  building_types_ = &assets.types;
  std::vector<std::int64_t> seen;
  for (const Projectile& p : w.projectiles_) {
    const std::string weapon = projectile_weapon(w, p);
    if (weapon.empty()) continue;
    const ProjArt& a = proj_art(weapon);
    const double h = p.z + ground_at(p.x, p.y);
    // The beat comes from the shared tick_, not from the projectile's launch: a delay of 3 spawns
    // at ticks 3, 6 and 9. The lower bound of 1 avoids a modulo by zero.
    if (!a.trailer.empty() && fx && tick_ % std::max(1, a.spawn_delay) == 0)
      fx->spawn(a.trailer, p.x / 256.0, p.y / 256.0, 0, h * kObserveLift, -1);
    if (!a.use_line_trail) continue;
    const std::int64_t key = fx_trail_key(p.shooter, p.firing_building, p.homing_id);
    seen.push_back(key);
    LineTrail& t = line_trails_[key];
    t.color = a.line_color;
    t.fade = a.line_fade;
    t.live = true;
    t.points.push_back({double(p.x), double(p.y), h, 255});
    // Drops the oldest point, so a long flight keeps only the latest kTrailPoints.
    if (t.points.size() > kTrailPoints) t.points.erase(t.points.begin());
  }
  std::sort(seen.begin(), seen.end());
  // The search needs the sorted list. A trail whose projectile is gone is marked as not live
  // instead of being erased here.
  for (auto& [key, t] : line_trails_)
    if (!std::binary_search(seen.begin(), seen.end(), key)) t.live = false;
}

// Runs one step for each world frame since the last call. The first call makes one step; an
// unchanged or earlier frame makes none, but is still stored as the new reference.
void PresEffects::advance(const World& w, const BuildingAssets& assets) {
  world = &w;
  building_types_ = &assets.types;
  const std::int64_t frame = static_cast<std::int64_t>(w.vet_frame_);
  std::int64_t n = last_world_frame_ < 0 ? 1 : frame - last_world_frame_;
  last_world_frame_ = frame;
  if (n < 1) return;
  // A jump from frame 100 to 120 gives 8 steps, and the other 12 are dropped, since
  // last_world_frame_ is already 120.
  n = std::min<std::int64_t>(n, kObserveMaxSteps);
  ore_twinkle_setup(w);
  // Once per call is enough, because the world does not change between the steps made up below.
  observe_damage(w, assets);
  for (std::int64_t step = 0; step < n; ++step) {
    observe_units(w);
    observe_projectiles(w, assets);
    ++tick_;
    for (Sys& s : systems_) step_system(w, s);
    // A finished system stays until its last part has gone, so smoke already in the air is not cut
    // off.
    std::erase_if(systems_, [](const Sys& s) { return s.done && s.parts.empty(); });
    step_debris();
    step_voxel_debris();
    ore_twinkle_step();
    age_trails();
  }
}

}  // namespace qv7engine
