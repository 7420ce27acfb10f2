/*
 * Sends one soldier too many to a transport, drives the transport away and unloads it, then checks
 * that the passengers came out in the reverse of their boarding order. transport_step is the
 * single way time passes here: it steps the world, then turns the cargo events into log lines and
 * into the counters of TransportWatch. The loops of simulate_transport read those counters to know
 * when a phase is over, so events must be taken at every step. transport_fold hashes the world
 * after loading, carrying, unloading and settling, each time from the previous value.
 */
#include "play/demo/demo_transport.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <utility>

#include "engine/world/cargo.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/paint/draw_order.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"

namespace qv7engine {

namespace {

// The three caps are compared with the frame count of the whole run, not of one phase, so they
// must rise. Loading that uses all 900 frames leaves 1500 for the drive.
constexpr long kTransportLoadCap = 900;
constexpr long kTransportCarryCap = 2400;
constexpr long kTransportUnloadCap = 3000;
constexpr int kTransportSettleFrames = 150;

// The run's counters and the order in which passengers went in and came out.
struct TransportWatch {
  // Counts steps from the start of the run and is not reset between phases.
  long frame = 0;
  int boards = 0;
  int refusals = 0;
  int ejects = 0;
  // Unit indices in the order of the events. simulate_transport compares one list with the other
  // read backwards.
  std::vector<std::int32_t> board_order;
  std::vector<std::int32_t> eject_order;
};

void transport_step(World& w, TransportWatch& s, DemoRun& run, DemoData& data, const DemoFrame& frame,
                    const std::vector<VehicleAssets>& vehicles) {
  w.step(kDemoFrameDt);
  for (const CargoEvent& e : w.take_cargo_events()) {
    // The kind decides what the two values mean: for a boarding (0) or a refusal (1) they are the
    // count and the capacity, otherwise they are the cell where the passenger got out.
    if (e.kind == 0) {
      ++s.boards;
      s.board_order.push_back(e.passenger);
      run.log("[cargo] board unit=%d count=%d/%d frame=%ld", e.passenger, e.value_a, e.value_b,
              s.frame);
    } else if (e.kind == 1) {
      ++s.refusals;
      run.log("[cargo] refuse unit=%d (full) count=%d/%d frame=%ld", e.passenger, e.value_a,
              e.value_b, s.frame);
    } else {
      ++s.ejects;
      s.eject_order.push_back(e.passenger);
      run.log("[cargo] eject unit=%d cell=(%d,%d) order=%d frame=%ld", e.passenger, e.value_a, e.value_b, s.ejects, s.frame);
    }
  }
  // The first frame is the start image's.
  if (demo_frame_drawn(s.frame++)) draw_demo_frame(frame, data, w, &vehicles);
}

// True while cells of the path remain. With a path of 5 cells, step 4 is still driving and step 5
// is done. The size is cast to signed so that the comparison does not mix signedness.
bool transport_driving(const Unit& u) {
  return !u.path.empty() && u.path_step < static_cast<std::int64_t>(u.path.size());
}

}  // namespace

std::uint64_t transport_fold(std::uint64_t h, const World& world) {
  const std::vector<Unit>& units = world.units_;
  for (const Unit& u : units) {
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
    h = fnv_mix(h, u.alive);
    // Shifted by one so that a unit with no carrier, at -1, goes in as 0 and one carried by unit 0
    // goes in as 1.
    h = fnv_mix(h, u.carrier + 1);
  }
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    // Only units with room for passengers add their cargo. The list goes in by order, so the same
    // passengers boarded in another order give another hash.
    if (u.passengers <= 0) continue;
    h = fnv_mix(h, static_cast<std::uint64_t>(u.cargo.size()));
    for (std::int32_t p : u.cargo) h = fnv_mix(h, p);
    h = fnv_mix(h, cargo_total_size(units, static_cast<int>(i)));
    h = fnv_mix(h, u.cell_x);
    h = fnv_mix(h, u.cell_y);
  }
  h = fnv_mix(h, static_cast<std::uint64_t>(unit_draw_order(units).size()));
  // Counts map cells whose registered occupant is in fact riding in a transport, which would leave
  // a blocked cell behind.
  std::uint64_t stranded = 0;
  for (int y = 0; y < world.occ_.h; ++y)
    for (int x = 0; x < world.occ_.w; ++x) {
      const int o = world.occ_.at(x, y);
      // A negative entry means no unit, and the upper bound is tested before the index is used.
      if (o >= 0 && static_cast<std::size_t>(o) < units.size() &&
          units[static_cast<std::size_t>(o)].carrier >= 0)
        ++stranded;
    }
  return fnv_mix(h, stranded);
}

DemoRun simulate_transport(DemoData& data, const TransportAssets& transport,
                           const std::vector<VehicleAssets>& vehicles, const DemoFrame& frame) {
  DemoRun run;
  if (!transport.available) {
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
  const UnitCombat& profile = vehicles.front().combat;
  const int capacity = profile.passengers;
  // The transport is added first and so must be unit 0, the index all orders below use. This
  // relies on build_world leaving units_ empty.
  w.add_combat_unit(sx, sy, 0, profile);
  // One soldier more than there are seats, so that a refusal has to happen. A capacity of 5 gives
  // 6 soldiers, with indices 1 to 6.
  spawn_squad(w, sx - 4, sy, capacity + 1, 0, data.units.e1.combat);
  run.log("[transport] variant=%s passengers=%d size_limit=%d size=%d gis=%d", transport.id.c_str(), capacity,
          profile.size_limit, profile.size, capacity + 1);

  std::vector<std::int32_t> squad;
  for (int i = 1; i <= capacity + 1; ++i) squad.push_back(i);
  w.group_enter_transport(0, squad, 0);

  TransportWatch s;
  auto step = [&] { transport_step(w, s, run, data, frame, vehicles); };
  // The start picture needs one step to be drawn. The loading loop would have taken that step
  // anyway, so the frame numbers match those of a run without drawing.
  if (frame.render) {
    step();
    capture_demo_frame(frame, frame.start_png);
  }
  while (s.frame < kTransportLoadCap && s.boards + s.refusals < capacity + 1) step();
  // Reached when each soldier has an answer, boarded or refused, or when the cap has run out; the
  // checks at the end tell which.
  std::uint64_t h = transport_fold(kFnvOffsetBasis, w);
  run.log("[cargo] loaded boards=%d refusals=%d cargo=%d", s.boards, s.refusals,
          static_cast<int>(w.units_[0].cargo.size()));

  // The order goes to the transport alone, so a soldier who was refused is not sent along.
  w.group_move(-1, {0}, sx + 12, sy + 8);
  while (s.frame < kTransportCarryCap && transport_driving(w.units_[0])) step();
  h = transport_fold(h, w);
  run.log("[cargo] carry arrived=(%d,%d) cargo=%d frame=%ld", w.units_[0].cell_x, w.units_[0].cell_y,
          static_cast<int>(w.units_[0].cargo.size()), s.frame);

  w.group_unload(0, {0});
  while (s.frame < kTransportUnloadCap && !w.units_[0].cargo.empty()) step();
  h = transport_fold(h, w);
  // Extra time after the last passenger is out, so the final hash also covers what the squad does
  // next.
  for (int i = 0; i < kTransportSettleFrames; ++i) step();
  run.hash = transport_fold(h, w);
  run.log("[transport] final boards=%d refusals=%d ejects=%d drawn=%d frame=%ld", s.boards, s.refusals, s.ejects,
          static_cast<int>(unit_draw_order(w.units_).size()), s.frame);
  run.log("[transport] transport_hash=%016llx", static_cast<unsigned long long>(run.hash));

  if (s.boards < 1) run.fail("[transport] WEDGE: no board");
  if (s.ejects < 1) run.fail("[transport] WEDGE: no eject");
  if (s.refusals < 1) run.fail("[transport] WEDGE: no capacity refusal");
  // Compares both ranges with their lengths, so a passenger who stayed inside fails it too.
  // Boarding 1, 2, 3 must come out as 3, 2, 1.
  if (!std::equal(s.eject_order.begin(), s.eject_order.end(), s.board_order.rbegin(), s.board_order.rend()))
    run.fail("[transport] WEDGE: eject order != LIFO (reverse boarding) order");
  draw_demo_frame(frame, data, w, &vehicles);
  capture_demo_frame(frame, frame.end_png);
  return run;
}

int run_demo_transport() {
  DemoData data = load_demo_data();
  TransportAssets transport = load_transport_assets(data.data_dir, *data.main, data.units.pal);
  if (!transport.available) {
    std::cerr << "[demo-transport] FAILED: transport art unavailable (HTK and FV)\n";
    return 1;
  }
  std::vector<VehicleAssets> vehicles;
  // The art moves into the vector, so from here on it is read from vehicles. The transport keeps
  // its id and availability flag, which simulate_transport still uses.
  vehicles.push_back(std::move(transport.art));
  const Camera camera = demo_start_camera(data.assets.map, 6, 4);
  return run_demo_twice({"demo-transport", "transport"}, camera, [&](const DemoFrame& frame) {
    return simulate_transport(data, transport, vehicles, frame);
  });
}

}  // namespace qv7engine
