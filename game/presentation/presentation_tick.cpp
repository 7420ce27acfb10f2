// The presentation's pass for one simulation step: the animation layer ages, jumps flash,
// detonations, defence fire and fragments show, walk stages count on and sinking ships leave
// wakes.
#include <cmath>
#include <cstdlib>

#include "game/assets/building_assets.h"
#include "game/paint/unit_painter.h"
#include "game/presentation/pres_bld_anim_tick.h"
#include "game/presentation/presentation.h"
#include "render/local_house.h"
#include "render/pres_bld_events.h"
#include "render/pres_layers.h"
#include "render/pres_log.h"
#include "render/pres_state.h"
#include "render/pres_view.h"
#include "render/pres_walk_rates.h"

namespace qv7engine {

namespace {

// Intervals in simulation steps, tested as a remainder of tick_, so the units concerned get their
// effect on the same step.
constexpr int kTickChronoSparkleEvery = 24;
constexpr int kTickWakeEvery = 4;
// Compared with five times the elapsed ticks, so a sinker is kept for 80 ticks: 5 * 80 is not
// above 400, but 5 * 81 is.
constexpr int kTickWakeAge = 400;
// Scales an event height for drawing: 256 becomes 36.74.
constexpr double kTickLeptonLift = 36.74 / 256;

// Where each unit stood at the end of the last step, and whether it was under an effect.
struct TickUnitState {
  // A cell of (-1, -1) marks a slot with no earlier step to compare with.
  std::vector<std::pair<int, int>> cells;
  std::vector<std::uint8_t> flags;
};
TickUnitState g_tick_state;

// path_step reaches the path's size once the last step is taken, and the unit then counts as
// standing.
bool tick_moving(const Unit& u) {
  return !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size());
}

}  // namespace

// Both the cell records and the parachutes are keyed by unit index, so entries from one world
// would be taken for the units of another. After this, each slot starts without a last cell and
// its first step cannot look like a jump.
void pres_forget_unit_state() {
  g_tick_state = {};
  g_state_world = nullptr;
  g_chutes.clear();
}

// With fog of war the cell must be in sight now. Without it, having been explored is enough.
bool Presentation::seen_at(const World& world, int x, int y) const {
  return world.fog_of_war_ ? world.visible_at(g_local_house, x, y) : world.explored_at(g_local_house, x, y);
}

// The tick counter advances before anything else, because the steps below stamp and time their
// effects with it. tick_fired_ has to be filled before the unit, defence and building passes,
// which read it.
void Presentation::logic_tick(const World& world, const BuildingAssets& assets, double,
                              const std::vector<ProjectileEvent>& events) {
  ++tick_;
  g_pres_tick = tick_;
  fx_.tick();
  g_state_world = &world;
  // Kept at 1 or more, whatever the rules parameter holds.
  g_iron_frames = std::max(1, world.an_.params.iron_curtain_duration);
  tick_chrono(world);
  for (const ProjectileEvent& e : events) {
    // The shooter is looked up for the impact, so an event whose shooter index is no longer valid
    // is dropped.
    if (e.kind != 2 || !world.valid_unit(e.shooter)) continue;
    if (!seen_at(world, lepton_to_cell(e.x), lepton_to_cell(e.y))) continue;
    const double x = e.x / 256.0, y = e.y / 256.0;
    impact(world.units()[std::size_t(e.shooter)], e.damage, x, y, level_at(world, x, y), e.z * kTickLeptonLift);
  }
  tick_fired_.clear();
  // fire_seen_ counts the entries already handled. With 10 seen and 13 in the list, entries 10 to
  // 12 are copied. If the list has become shorter, nothing is copied and counting resumes from its
  // new size.
  if (fire_seen_ < world.fire_events_.size())
    tick_fired_.assign(world.fire_events_.begin() + static_cast<std::ptrdiff_t>(fire_seen_), world.fire_events_.end());
  fire_seen_ = world.fire_events_.size();
  // The unit pass reaches the voice table through audio_system_, so it cannot run without one.
  if (audio_system_) unit_fx_tick(world);
  tick_defence_fire(world, tick_fired_);
  tick_fragments(world);
  pres_bld_anim_tick(world, assets, fx_, tick_, tick_fired_, units_seen_, buildings_seen_,
                     [&world](int house) { return world.credits(house); });
  tick_superweapon_anims(world, assets);
  building_events(world, assets);
  w5_tick(world, assets);
  tick_walk_steps(world);
  tick_wakes();
}

// A jump is found by comparing each unit's cell with the one stored on the previous step, and
// counts only while the unit is under an effect. The new cell is stored after the comparison.
void Presentation::tick_chrono(const World& world) {
  const std::vector<Unit>& units = world.units();
  g_tick_state.cells.resize(units.size(), {-1, -1});
  g_tick_state.flags.resize(units.size(), 0);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    std::pair<int, int>& last = g_tick_state.cells[i];
    const bool effect =
        u.alive &&
        (u.air_naval.warp_frames > 0 ||
         (u.frozen_until >= 0 && u.frozen_until > static_cast<std::int64_t>(world.ability_frame_)));
    if (effect) {
      // Measures the larger of the two axis distances. From (10, 10) to (11, 11) gives 1 and is
      // ordinary movement, while (13, 10) gives 3 and flashes. Carried units are left out, as are
      // slots without a last cell.
      if (u.carrier < 0 && last.first >= 0 &&
          std::max(std::abs(last.first - u.cell_x), std::abs(last.second - u.cell_y)) > 1) {
        // The two ends are tested separately, so the player may see the departure without the
        // arrival, or the reverse.
        if (world.object_visible_at(g_local_house, last.first, last.second))
          fx_.spawn("WARPOUT", last.first, last.second, world.cell_level(last.first, last.second), 0, -1);
        if (world.object_visible_at(g_local_house, u.cell_x, u.cell_y))
          fx_.spawn("WARPOUT", u.cell_x, u.cell_y, u.height, 0, -1);
      }
      if (tick_ % kTickChronoSparkleEvery == 0 && seen_at(world, u.cell_x, u.cell_y))
        fx_.spawn("CHRONOSK", u.pos_x + 0.46875, u.pos_y + 0.46875, u.height, 0, -1);
    }
    // Stored for units without an effect too. Otherwise the distance walked before an effect began
    // would read as a jump.
    last = {u.cell_x, u.cell_y};
    if (u.alive && u.carrier == World::kParachuteCarrier && u.air_naval.chute_height > 0) {
      // A drop that has landed leaves its record behind; the next drop opens a fresh canopy.
      PresChute& c = g_chutes[static_cast<std::int32_t>(i)];
      if (c.start_tick < 0 || c.landing_tick >= 0) c = PresChute{static_cast<std::int32_t>(tick_), -1};
    }
    g_tick_state.flags[i] = effect ? 1 : 0;
  }
}

// Each shot gives up to three results: a report sound, a beam and an animation. The sound is
// requested before the visibility test, so that test holds back only the beam and the animation.
void Presentation::tick_defence_fire(const World& world, const std::vector<World::FireEvent>& fired) {
  for (const World::FireEvent& e : fired) {
    if (!world.valid_building(e.firing_building) || e.label.empty()) continue;
    const Building& b = world.buildings()[std::size_t(e.firing_building)];
    // The middle of the footprint in cell coordinates. A building at x 10 with width 3 has its
    // centre at 11, and with width 2 at 10.5.
    const double cx = b.cell_x + (b.width - 1) / 2.0, cy = b.cell_y + (b.height - 1) / 2.0;
    const std::vector<std::string> report = PresFx::split(fx_.rget(e.label, "Report"));
    if (!report.empty()) audio_.play_at(report.front(), cx, cy, "defense report");
    // The player's own buildings skip the visibility test.
    if (b.house != g_local_house && !seen_at(world, b.cell_x, b.cell_y)) continue;
    const FxWeapon& w = fx_.weapon_def(e.label);
    const int level = world.cell_level(b.cell_x, b.cell_y);
    if (w.is_laser || w.is_electric_bolt) {
      // Stays false when neither target index is valid, and then no beam is added. A valid unit
      // target takes precedence over a building target.
      bool target = false;
      double tx = 0, ty = 0, tz = 0;
      int tl = 0;
      if (world.valid_unit(e.target_unit)) {
        const Unit& t = world.units()[std::size_t(e.target_unit)];
        tx = t.pos_x;
        ty = t.pos_y;
        // A target on a high deck has its beam end raised by four levels to meet it.
        tl = t.height + (pres_on_high_deck(world, t) ? 4 : 0);
        tz = t.vehicle ? 10 : 8;
        target = true;
      } else if (world.valid_building(e.target_building)) {
        const Building& tb = world.buildings()[std::size_t(e.target_building)];
        tx = tb.cell_x + (tb.width - 1) / 2.0;
        ty = tb.cell_y + (tb.height - 1) / 2.0;
        tl = level_at(world, tx, ty);
        tz = 20;
        target = true;
      }
      if (target) {
        const std::uint32_t c = house_color(world, b.house);
        // The three colour channels are taken from the top of the packed value downwards. Its
        // lowest byte is not used.
        fx_.add_beam(cx, cy, level, 60, tx, ty, tl, tz, w, std::uint8_t(c >> 24), std::uint8_t(c >> 16),
                     std::uint8_t(c >> 8), 0);
      }
    }
    const std::vector<std::string> anims = PresFx::split(fx_.rget(e.label, "Anim"));
    if (!anims.empty()) fx_.spawn(anims.front(), cx, cy, level, 20, -1);
  }
}

// Goes through the whole event list on each call and keeps no count of what it has handled, unlike
// the fire events. The list must therefore hold just this step's events, or beams would repeat.
void Presentation::tick_fragments(const World& world) {
  for (const World::FragEvent& e : world.frag_events_) {
    ++event_counts_["fragment event"];
    if (!world.valid_unit(e.shooter)) continue;
    const Unit& u = world.units()[std::size_t(e.shooter)];
    // Two lookups are needed: the shooter's fired weapon names a shrapnel weapon, and that second
    // definition decides how the fragment looks. Fragments whose weapon is none of the four
    // line-like kinds draw nothing here.
    const FxWeapon& w = fx_.weapon_def(fired_weapon(world, u));
    if (w.shrapnel_weapon.empty()) continue;
    const FxWeapon& frag = fx_.weapon_def(w.shrapnel_weapon);
    if (!(frag.is_laser || frag.is_electric_bolt || frag.is_rad_beam || frag.is_line)) continue;
    if (!world.valid_unit(e.target_unit)) continue;
    // The event position is fractional, so the nearest cell is the one tested for visibility.
    if (!world.object_visible_at(g_local_house, static_cast<int>(std::lround(e.x)), static_cast<int>(std::lround(e.y))))
      continue;
    const Unit& t = world.units()[std::size_t(e.target_unit)];
    const std::uint32_t c = house_color(world, u.house);
    fx_.add_beam(e.x, e.y, e.level, 10, t.pos_x, t.pos_y,
                 t.height + (pres_on_high_deck(world, t) ? 4 : 0), t.vehicle ? 10 : 8, frag,
                 std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 0);
    ++event_counts_["fragment beam"];
  }
}

// Turns each house's superweapon state into animation phases on its buildings, and acts only on
// the step where the state changes.
void Presentation::tick_superweapon_anims(const World& world, const BuildingAssets& assets) {
  if (!assets.loaded) return;
  constexpr int kSuperSlot = 14;
  // A world with an empty house list is treated as having three houses.
  const int houses = world.houses_.empty() ? 3 : static_cast<int>(world.houses_.size());
  if (static_cast<int>(sw_anim_state_.size()) < houses) sw_anim_state_.resize(std::size_t(houses), 0);
  for (int h = 0; h < houses; ++h) {
    const HouseSuperweapon* sw = world.sw_state(h);
    // State 0 means no superweapon, 1 one that is not ready and 2 a ready one.
    const int state = !sw || sw->type == SuperweaponType::None ? 0 : sw->ready ? 2 : 1;
    std::int32_t& stored = sw_anim_state_[std::size_t(h)];
    // A change to state 0 is stored below but leaves the buildings' phases as they are.
    if (state != stored && state != 0) {
      for (const Building& b : world.buildings()) {
        if (!b.alive || b.state == kBuildingDestroyed || b.house != h || b.type < 0 ||
            std::size_t(b.type) >= assets.types.size())
          continue;
        const BuildingTypeDef& t = assets.types[std::size_t(b.type)];
        // The definition is found by the upper-case image name, or by the type name when no image
        // is set. Buildings without an animation in this slot are passed over before an event
        // record is created for them.
        if (!fx_.building(pres_upper(t.image.empty() ? t.name : t.image)).slots[kSuperSlot].anim) continue;
        BldEventState& e = g_bld_events[bld_event_key(b.cell_x, b.cell_y, b.type)];
        // Becoming ready starts phase 0 on this tick. Going from ready back to not ready starts
        // phase 2 on this tick. Going from no superweapon to one that is not ready sets phase 2
        // without a start tick, and only where no phase was set before.
        if (state == 2) {
          e.super_tick = tick_;
          e.super_phase = 0;
        } else if (stored == 2) {
          e.super_tick = tick_;
          e.super_phase = 2;
        } else if (e.super_phase < 0) {
          e.super_tick = -1;
          e.super_phase = 2;
        }
      }
    }
    stored = state;
  }
}

// Advances a stage counter per unit, with one interval while moving and another while idle. A
// moving rate of 3 advances it on ticks 3, 6, 9 and so on.
void Presentation::tick_walk_steps(const World& world) {
  g_walk_rules = rules_ini_;
  const std::vector<Unit>& units = world.units();
  // The list grows but does not shrink, so the stages of existing units carry on.
  if (g_walk_stage.size() < units.size()) g_walk_stage.resize(units.size(), 0);
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!u.alive || u.death_clock >= 0 || !(u.vehicle || u.flier || u.naval)) continue;
    const WalkRates& rates = pres_walk_rates(u.type_name);
    // A flier in the air counts as moving even without a path.
    const bool moving = tick_moving(u) || (u.flier && u.altitude > 0);
    // The lower bound of 1 prevents a remainder by zero. For the idle rate, zero instead means the
    // stage holds still.
    if (moving ? tick_ % std::max(1, rates.first) == 0 : rates.second > 0 && tick_ % rates.second == 0) ++g_walk_stage[i];
  }
}

// The removal predicate also starts the wakes: it is called once per sinker and returns true only
// for those past their age. Without a wake name the sinkers still age out.
void Presentation::tick_wakes() {
  const std::string wake = rules_ini_ ? pres_clean(rules_ini_->get("General", "Wake")) : std::string();
  std::erase_if(g_pres_sinkers, [&](const PresSinker& s) {
    if (5 * (tick_ - s.start_tick) > kTickWakeAge) return true;
    if (tick_ % kTickWakeEvery == 0 && !wake.empty()) {
      auto offset = [&] {
        // The remainder lies in 0 to 340, so the offset runs from -170/256 to 170/256, about two
        // thirds of a cell either way.
        wake_seed_ = wake_seed_ * 1664525u + 1013904223u;
        return (static_cast<int>((wake_seed_ >> 8) % 341) - 170) / 256.0;
      };
      // Two separate statements fix which draw goes to which axis. As arguments of one call, their
      // order would be left to the compiler.
      const double dx = offset();
      const double dy = offset();
      if (fx_.spawn(wake, s.x + dx, s.y + dy, s.level, 0, -1)) ++effects_.wakes_started_;
    }
    return false;
  });
}

}  // namespace qv7engine
