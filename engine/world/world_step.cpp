// One logic frame. The order of the sub-steps is part of the game: every peer of a network
// game and every replay runs them in exactly this order, over units and buildings in
// ascending index order, so that all of them hold the same World afterwards.
#include <vector>

#include "assets/fetch_line.h"
#include "engine/world/area_unit_squares.h"
#include "engine/world/building.h"
#include "engine/world/combat_acquire.h"
#include "engine/world/combat_step.h"
#include "engine/world/combat_turrets.h"
#include "engine/world/damage_hooks.h"
#include "engine/world/unit_table_pages.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The damage hooks are process-wide; a frame installs its own and puts back the caller's on
// every way out, errors included.
class FrameHooks {
 public:
  FrameHooks() : feed_(damage_feed()), log_(hit_log()) {}
  ~FrameHooks() {
    damage_feed() = feed_;
    hit_log() = log_;
  }
  FrameHooks(const FrameHooks&) = delete;
  FrameHooks& operator=(const FrameHooks&) = delete;

 private:
  DamageFeed feed_;
  std::vector<HitRec>* log_;
};

constexpr std::uint64_t kCleanupFrames = 150;

}  // namespace

void World::step(double dt) {
  const FrameHooks hooks;
  if (ai_any_) damage_feed() = DamageFeed{this, &World::ai_damage_feed_cb};
  hit_log() = w7_rules_.enabled ? &w7_hits_ : nullptr;

  const bool cleanup = repair_frame_ % kCleanupFrames == 0;
  if (cleanup) release_dead_unit_buffers();
  keep_units_on_large_pages(units_, cleanup);
  const LiveUnitsFrame live_frame(live_units_, units_);
  bool amphibious = false;
  // The listing has just read the line of every record that holds the speed class.
  live_units_.for_each_index(units_, [&](std::size_t k) {
    amphibious = amphibious || (units_[k].move_class == 2 && units_[k].alive);
  });

  StepProfile* const profile = step_profile_.profile;
  {
    const StepPartTimer timer(profile, StepPart::movement);
    w6_apply_wall_kills();
    w6_step_powered_units();
    step_wall_crush();
    step_movement(dt, amphibious);
  }
  {
    const StepPartTimer timer(profile, StepPart::sight);
    step_crates();
    step_playfield();
    if (shroud_any_) step_visibility();
  }
  {
    const StepPartTimer timer(profile, StepPart::specials);
    step_cargo(dt);
    step_capture(dt);
    step_service_depots();
    step_disguises();
    w7_step_deploy_timers();
    step_deploy(dt);
    if (aircraft_any_) step_flight(dt);
    step_air_naval(dt);
    step_superweapon(dt);
    if (capture_any_) step_tech_structures(dt);
  }
  {
    const StepPartTimer timer(profile, StepPart::structures);
    step_turrets(units_, buildings_, dt, &live_units_);
    step_buildings(buildings_, dt);
    free_dying_foundations();
    step_repair_sell(dt);
  }
  std::vector<MoveRequest> moves;
  {
    const StepPartTimer timer(profile, StepPart::combat);
    std::vector<ProjectileLaunch> launches;
    {
      // No unit moves from the shots' flight to the end of the combat pass, so the area hits
      // of both find their victims in one listing by square.
      thread_local AreaUnitSquares squares;
      squares.rebuild(units_, grid_w_, grid_h_, &live_units_);
      const AreaUnitSquaresScope scope(squares);
      step_projectiles(dt);
      moves = step_combat(*this, units_, buildings_, occ_, dt,
                          projectiles_enabled_ ? &launches : nullptr, &combat_rng_);
    }
    for (const ProjectileLaunch& l : launches)
      launch_projectile(l.shooter, l.target_unit, l.target_building);
    queue_unit_fire_events();
    step_building_combat(dt);
  }
  {
    const StepPartTimer timer(profile, StepPart::missions);
    step_depth(dt);
    step_w5(dt);
    step_veterancy();
    apply_combat_moves(moves);
    step_missions_w7();
    if (!types_.empty()) step_ore_and_harvest(dt);
    stop_units_in_range();
    step_infantry_anims(dt);
  }
  const StepPartTimer timer(profile, StepPart::houses);
  if (!house_repair_delay_.empty() && w7_rules_.enabled) step_ai_repair(dt);
  if (ai_any_) {
    step_ai_houses(dt);
    step_ai_teams(dt);
    step_ai_unit_rules();
  }
  step_abilities(dt);
  step_victory();
  update_sub_offsets();
  if (!econ_.empty()) step_player_economies(dt);
  step_house_outcomes();
}

void World::release_dead_unit_buffers() {
  for (Unit& u : units_) {
    if (u.alive) continue;
    if (u.path.capacity() != 0) {
      std::vector<Cellxy>().swap(u.path);
      u.path_step = 0;
    }
    if (u.cargo.empty() && u.cargo.capacity() != 0) std::vector<std::int32_t>().swap(u.cargo);
  }
}

void World::free_dying_foundations() {
  for (Building& b : buildings_) {
    if (b.state != kBuildingDestroyed || b.footprint_released) continue;
    for (const Cellxy& c : foundation_cells(b.cell_x, b.cell_y, b.width, b.height))
      if (on_map(c.x, c.y) && static_cast<std::size_t>(c.y * grid_w_ + c.x) < passable_.size())
        passable_[static_cast<std::size_t>(c.y * grid_w_ + c.x)] = 1;
    b.footprint_released = true;
  }
}

void World::queue_unit_fire_events() {
  live_units_.for_each(units_, [](const Unit* u) { qv7assets::fetch_line(&u->fire_timer); },
                       [&](std::size_t i) {
    const Unit& u = units_[i];
    if (!u.alive_not_dying() || u.fire_timer != 0.4) return;
    // Aircraft and rockets fire in the air layer, which queues their shots itself.
    if (u.air_naval.an_type.uses_ammo || u.air_naval.an_type.missile_spawn) return;
    fire_events_.push_back(FireEvent{
        static_cast<std::int32_t>(i), -1, u.target_unit, u.target_building, u.weapon_slot, {}});
  });
}

}  // namespace qv7engine
