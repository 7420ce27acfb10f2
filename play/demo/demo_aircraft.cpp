/*
 * Flies one aircraft through a fixed script and checks that each stage took place. The driver
 * picks a flier, moves its art into the vehicle list and hands both to simulate_aircraft. That
 * function adds the aircraft as unit 0 and two infantry as units 1 and 2, and these indices are
 * relied on everywhere below. Takeoff, cruise and attack each step the world until their goal or a
 * frame cap is reached. Every step goes through aircraft_step, which updates one shared watch, and
 * the world is folded into a running hash after each stage.
 */
#include "play/demo/demo_aircraft.h"

#include <cmath>
#include <cstddef>
#include <iostream>
#include <utility>

#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/skirmish/skirmish_launch.h"

namespace qv7engine {

namespace {

// The three caps are frame numbers counted from the start of the run, not lengths of a stage. If
// takeoff ends at frame 200, the cruise may use up to 2200 frames. The settle value, by contrast,
// is a length and is run in full.
constexpr long kAircraftTakeoffCap = 600;
constexpr long kAircraftCruiseCap = 2400;
constexpr long kAircraftAttackCap = 5000;
constexpr int kAircraftSettleFrames = 150;

struct AircraftWatch {
  bool took_off = false;
  bool cruised = false;
  long frame = 0;
  // Counts frames in which unit 1 lost strength, so two hits landing in the same frame count once.
  int hits = 0;
  std::int32_t last_strength = 0;
};

// The ground cells unit `unit` holds while it is airborne.
int aircraft_held_cells(const World& w, int unit) {
  // A grounded unit also yields 0, so 0 alone does not show that an aircraft has released its
  // cell. aircraft_step tests the flight state before it relies on this.
  if (w.units_[static_cast<std::size_t>(unit)].flight_state == 0) return 0;
  int n = 0;
  for (int y = 0; y < w.occ_.h; ++y)
    for (int x = 0; x < w.occ_.w; ++x)
      if (w.occ_.at(x, y) == unit) ++n;
  return n;
}

const char* aircraft_yes(bool v) { return v ? "yes" : "no"; }

void aircraft_step(World& w, AircraftWatch& s, DemoData& data, const DemoFrame& frame,
                   const std::vector<VehicleAssets>& vehicles) {
  w.step(kDemoFrameDt);
  const Unit& plane = w.units_[0];
  if (plane.flight_state != 0 && plane.altitude > 0) {
    s.took_off = true;
    // Cruising needs flight state 2, some altitude and no held cell, all in the same frame. Once
    // set, the flag stays set.
    if (plane.flight_state == 2 && aircraft_held_cells(w, 0) == 0) s.cruised = true;
  }
  const std::int32_t strength = w.units_[1].strength;
  if (strength < s.last_strength) ++s.hits;
  s.last_strength = strength;
  // The first frame is the start image's.
  if (demo_frame_drawn(s.frame++)) draw_demo_frame(frame, data, w, &vehicles);
}

}  // namespace

std::uint64_t aircraft_fold(std::uint64_t h, const World& world) {
  const std::vector<Unit>& units = world.units_;
  for (const Unit& u : units) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.alive);
    h = fnv_mix(h, u.strength);
  }
  for (const Unit& u : units) {
    if (!u.flier) continue;
    h = fnv_mix(h, static_cast<std::int64_t>(std::llround(u.altitude)));
    h = fnv_mix(h, u.flight_state);
    // Adding one stores a target of -1 as 0 and unit 0 as 1.
    h = fnv_mix(h, u.target_unit + 1);
  }
  std::uint64_t airborne = 0;
  for (int y = 0; y < world.occ_.h; ++y)
    for (int x = 0; x < world.occ_.w; ++x) {
      const int o = world.occ_.at(x, y);
      // Skips cells with a negative entry or one beyond the unit list, since the value is used as
      // an index next.
      if (o < 0 || static_cast<std::size_t>(o) >= units.size()) continue;
      const Unit& u = units[static_cast<std::size_t>(o)];
      if (u.flier && u.flight_state != 0) ++airborne;
    }
  return fnv_mix(h, airborne);
}

DemoRun simulate_aircraft(DemoData& data, const ChosenVehicle& aircraft, const std::vector<VehicleAssets>& vehicles,
                          const DemoFrame& frame) {
  DemoRun run;
  if (!aircraft.found) {
    run.ok = false;
    return run;
  }
  World w = build_world(data.assets, data.units, 0);
  const qv7assets::MapCell* start = pick_start_cell(data.assets.map);
  if (!start) {
    run.ok = false;
    return run;
  }
  const int sx = start->x, sy = start->y;
  // Read from the vehicle list because the driver has already moved the art out of `aircraft`; its
  // id is still valid.
  const UnitCombat& p = vehicles.front().combat;
  w.add_combat_unit(sx, sy, 0, p);
  // The two targets stand in neighbouring cells, so one blast can reach both.
  w.add_combat_unit(sx + 8, sy + 6, 1, data.units.e1.combat);
  w.add_combat_unit(sx + 9, sy + 6, 1, data.units.e1.combat);
  run.log("[aircraft] variant=%s cruise_alt=%.0f speed=%.3f climb=%.0f omni=%s", aircraft.id.c_str(), p.flight_level,
          p.cruise_speed, p.climb_rate, aircraft_yes(p.omni_fire));

  AircraftWatch s;
  // Seeded before the first step; left at 0, damage done during that step would not count as a
  // hit.
  s.last_strength = w.units_[1].strength;
  auto step = [&] { aircraft_step(w, s, data, frame, vehicles); };

  // A move order to the cell it already occupies makes the aircraft climb without travelling,
  // which keeps takeoff apart from cruise.
  w.order_unit_move(0, sx, sy);
  if (frame.render) {
    step();
    capture_demo_frame(frame, frame.start_png);
  }
  while (s.frame < kAircraftTakeoffCap && w.units_[0].flight_state != 2) step();
  // The first of four folds, each continuing from the last, so runs that differ midway get
  // different hashes even if they end alike.
  std::uint64_t h = aircraft_fold(kFnvOffsetBasis, w);
  run.log("[air] takeoff alt=%.0f/%.0f cell_released=%s frame=%ld", w.units_[0].altitude, p.flight_level,
          aircraft_yes(aircraft_held_cells(w, 0) == 0), s.frame);

  w.order_unit_move(0, sx + 14, sy + 10);
  while (s.frame < kAircraftCruiseCap && w.units_[0].move_ordered) step();
  h = aircraft_fold(h, w);
  run.log("[air] cruise arrived=(%d,%d) alt=%.0f occ_held=%d frame=%ld", w.units_[0].cell_x, w.units_[0].cell_y,
          w.units_[0].altitude, aircraft_held_cells(w, 0), s.frame);

  // The order names unit 1 alone. Unit 2 is left to the splash, and the wait lasts until both are
  // dying or dead, or the cap is reached.
  w.group_attack(0, {0}, 1);
  while (s.frame < kAircraftAttackCap && (w.units_[1].alive_not_dying() || w.units_[2].alive_not_dying())) step();
  h = aircraft_fold(h, w);
  const bool dead1 = !w.units_[1].alive_not_dying();
  const bool dead2 = !w.units_[2].alive_not_dying();
  const int splash_kills = (dead1 ? 1 : 0) + (dead2 ? 1 : 0);
  run.log("[air] hit target=%d dead=%s | target=%d dead=%s | splash_kills=%d hits=%d frame=%ld", 1,
          aircraft_yes(dead1), 2, aircraft_yes(dead2), splash_kills, s.hits, s.frame);

  for (int i = 0; i < kAircraftSettleFrames; ++i) step();
  run.hash = aircraft_fold(h, w);
  run.log("[aircraft] final took_off=%s cruised=%s hits=%d splash_kills=%d frame=%ld", aircraft_yes(s.took_off),
          aircraft_yes(s.cruised), s.hits, splash_kills, s.frame);
  run.log("[aircraft] aircraft_hash=%016llx", static_cast<unsigned long long>(run.hash));

  if (!s.took_off) run.fail("[aircraft] WEDGE: no takeoff");
  if (!s.cruised) run.fail("[aircraft] WEDGE: no airborne cruise with occ_held=0");
  if (splash_kills != 2)
    run.fail("[aircraft] WEDGE: BlimpHE splash did not kill BOTH adjacent targets (need 2 kills from one bomb)");
  draw_demo_frame(frame, data, w, &vehicles);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_aircraft() {
  DemoData data = load_demo_data();
  ChosenVehicle aircraft =
      choose_demo_vehicle(data, {"ZEP", "ORCA", "BEAG"}, [](const UnitCombat& c) { return c.flier; });
  if (!aircraft.found) {
    std::cerr << "[aircraft] unavailable (ZEP/ORCA/BEAG art missing)\n"
              << "[demo-aircraft] FAILED: aircraft art unavailable (ZEP/ORCA/BEAG)\n";
    return 1;
  }
  // Must be read before the art is moved into the list below.
  const UnitCombat& p = aircraft.art.combat;
  std::cerr << "[aircraft] id=" << aircraft.id << " cruise_alt=" << p.flight_level << " speed=" << p.cruise_speed
            << " climb=" << p.climb_rate << " omni=" << (p.omni_fire ? "yes" : "no") << "\n";
  std::vector<VehicleAssets> vehicles;
  vehicles.push_back(std::move(aircraft.art));
  const Camera camera = demo_start_camera(data.assets.map, 7, 5);
  return run_demo_twice({"demo-aircraft", "aircraft"}, camera, [&](const DemoFrame& frame) {
    return simulate_aircraft(data, aircraft, vehicles, frame);
  });
}

}  // namespace qv7engine
