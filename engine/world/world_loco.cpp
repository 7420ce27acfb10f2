// The movement step of ground units: track driving, walking and hovering from cell to cell,
// cell claims, blocking, re-planning and arrival.
#include "engine/world/world_loco.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "assets/asset_log.h"
#include "engine/world/crush.h"
#include "engine/world/facing.h"
#include "engine/world/locomotion.h"
#include "engine/world/occupancy_cost.h"
#include "engine/world/om.h"
#include "engine/world/unit_cell_index.h"
#include "engine/world/unit_predicates.h"
#include "engine/world/unit_price_cards.h"
#include "engine/world/veterancy.h"
#include "engine/world/world.h"

namespace qv7engine {
namespace {

using Grid = std::vector<std::uint8_t>;

// Moves ground units through one time step. step_units gathers grids, occupancy and lookup tables
// in a StepEnv and hands each unit to the track, hover or walk mover. A mover claims the next cell
// with claim_next before it heads there; a refusal goes to on_blocked, which waits, replans, asks
// friends to scatter or gives up. When a unit changes cell, its own coordinates, the occupancy and
// the cell index must change together. Units are stepped one after another, so later ones see the
// claims and crushes of earlier ones.
constexpr double kOnCell = 0.000000001;
// Bounds how many tracks one unit can finish in a step; distance beyond that stays in
// track_leptons for the next step.
constexpr int kMaxTracksPerFrame = 8;

// Borrowed references and pointers, valid only during one step_units call. The grids held as
// pointers, the context and the terrain may be null, so they are tested before use.
struct StepEnv {
  std::vector<Unit>& units;
  const Grid& land;
  const Grid& water;
  int width;
  int height;
  Occupancy& occ;
  double dt;
  double frames;
  double default_speed;
  const AnimSeqMap& anims;
  const Grid* amphib;
  MoveSpeedCtx* ctx;
  bool has_ctx;
  const Grid* wall_leak;
  const Grid* crush_grid;
  const Grid* crush_leak;
  const StepTerrain* terrain;
  // The units by cell, kept current as units step into cells.
  UnitCellIndex& cells;
  // What the route searches price of each unit; a unit's card is dropped when it has stepped
  // or been run over.
  UnitPriceCards& cards;
};

const MoveSpeedCtx& no_speed() {
  static const MoveSpeedCtx kNoSpeed{};
  return kNoSpeed;
}

// Without a context the shared default one stands in, so callers can read the rules without a null
// test, though they still test world.
const MoveSpeedCtx& ctx_of(const StepEnv& env) { return env.ctx ? *env.ctx : no_speed(); }

bool valid(const StepEnv& env, int i) {
  return i >= 0 && static_cast<std::size_t>(i) < env.units.size();
}


// Exact comparison works because arriving assigns the cell numbers straight to the position.
bool on_cell_exactly(const Unit& u) { return u.pos_x == u.cell_x && u.pos_y == u.cell_y; }

bool same(Cellxy a, int x, int y) { return a.x == x && a.y == y; }

// A full circle is 65536, and the result lies between -32768 and 32768, so the shorter way round
// is chosen: 50000 becomes -15536.
double wrap_turn(double d) {
  d = om::fmod(d, 65536.0);
  if (d > 32768.0) d -= 65536.0;
  if (d < -32768.0) d += 65536.0;
  return d;
}

// Leptons per frame, cut to a whole number; a unit without a speed of its own uses the default
// speed.
int lpf_of(const StepEnv& env, const Unit& u) {
  return static_cast<int>(leptons_per_frame(u.speed > 0 ? u.speed : env.default_speed));
}

// Asked from a's side, since alliances are directed; without a world only the same house is
// friendly.
bool friendly(const StepEnv& env, const Unit& a, const Unit& b) {
  const World* w = ctx_of(env).world;
  return w ? w->allied_with(a.house, b.house) : a.house == b.house;
}

// When this holds, crush_pass only warns victims that use spots, and they die once the crusher is
// in their cell.
bool crush_rule(const StepEnv& env) {
  const World* w = ctx_of(env).world;
  return w != nullptr && w->w7_rules_.enabled && !env.occ.spots.empty();
}

bool spot_mover(const StepEnv& env, int i) {
  return !env.occ.spots.empty() && env.occ.is_spot_user(i);
}

void grow_layer(Occupancy& occ, int i, bool deck) {
  if (occ.unit_layer.size() <= static_cast<std::size_t>(i))
    occ.unit_layer.resize(static_cast<std::size_t>(i) + 1, 0);
  occ.unit_layer[static_cast<std::size_t>(i)] = deck ? 1 : 0;
}

const UnitAnimSeq& anim_of(const StepEnv& env, const Unit& u) {
  return anim_for_image(env.anims, u.type_name);
}

void stand_frame(const StepEnv& env, Unit& u) {
  u.anim_frame = seq_frame(anim_of(env, u).ready, u.facing, 0);
}

void animate(const StepEnv& env, Unit& u) {
  u.walk_clock += env.dt;
  const SeqEntry& walk = anim_of(env, u).walk;
  // Nine walk frames pass per unit of walk_clock, and the floor of 1 avoids a modulo by zero. With
  // 6 frames and a clock of 1.0, 9 % 6 shows frame 3.
  const std::int64_t step = om::ftol(u.walk_clock * 9) % std::max(walk.count, 1);
  u.anim_frame = seq_frame(walk, u.facing, static_cast<int>(step));
}

// The whole-cell holder and the three spots of a cell on a layer; -1 where empty or absent.
struct CellOcc {
  std::int32_t holder = Occupancy::kEmpty;
  std::int32_t spots[3] = {Occupancy::kEmpty, Occupancy::kEmpty, Occupancy::kEmpty};
};

CellOcc occupants(const Occupancy& occ, int x, int y, int layer) {
  CellOcc c;
  // A cell outside the map reads as empty, so callers that must refuse it test inside()
  // themselves.
  if (!occ.inside(x, y)) return c;
  const std::size_t idx = occ.cell_index(x, y);
  const bool deck = layer > 0;
  const auto& whole = deck ? occ.deck_holder : occ.holder;
  const auto& table = deck ? occ.deck_spots : occ.spots;
  if (!whole.empty()) c.holder = whole[idx];
  if (!table.empty())
    for (std::size_t k = 0; k < 3; ++k) c.spots[k] = table[3 * idx + k];
  return c;
}

// The whole-cell holder is reported before any unit standing in a spot.
int first_occupant(const CellOcc& c) {
  if (c.holder != Occupancy::kEmpty) return c.holder;
  for (std::int32_t s : c.spots)
    if (s != Occupancy::kEmpty) return s;
  return -1;
}

const PathTerrain* view_of(const StepTerrain* t, int domain) {
  if (t == nullptr) return nullptr;
  if (domain == 1) return &t->water;
  if (domain == 2) return &t->amphib;
  return &t->land;
}

// The unit's terrain view with its own layer and the gates open to its house.
bool unit_view(const StepEnv& env, const Unit& u, PathTerrain& out) {
  const PathTerrain* v = view_of(env.terrain, u.move_class);
  if (v == nullptr) return false;
  // Works on a copy, so that one unit's layer and gates do not leak into the view shared by the
  // others.
  out = *v;
  out.on_deck = u.on_deck != 0 ? 1u : 0u;
  out.open_gates = nullptr;
  if (u.house >= 0 && static_cast<std::size_t>(u.house) < env.terrain->open_gates.size())
    out.open_gates = &env.terrain->open_gates[static_cast<std::size_t>(u.house)];
  return true;
}

// Lets go of a cell the unit left: every hold of it there, then the claim.
void let_go(StepEnv& env, int i, int x, int y) {
  env.occ.remove_from_cell(i, x, y);
  env.occ.forget_claim(i, x, y);
}

// Takes the victim out of play at once: strength gone, dying clock started, orders and route
// cleared. Its cells are released so that the crusher can claim them in the same step, and its
// price card is dropped so that later searches stop pricing it as it was.
void crush_kill(StepEnv& env, int v, int by) {
  Unit& victim = env.units[static_cast<std::size_t>(v)];
  victim.strength = 0;
  victim.vet.killer = by;
  victim.crushed_by = by;
  victim.target_unit = -1;
  victim.target_building = -1;
  victim.death_clock = 0;
  victim.path.clear();
  victim.path_step = 0;
  env.occ.release_all_of(v, -1, -1);
  env.cards.drop(static_cast<std::size_t>(v));
}

// The dying and carried tests keep a unit from being crushed twice or while inside a transport.
// Friendship is judged from the crusher's side.
bool crushable_victim(const StepEnv& env, const Unit& u, int i, int v) {
  if (v == i || !valid(env, v)) return false;
  const Unit& t = env.units[static_cast<std::size_t>(v)];
  return can_crush(u, t) && !friendly(env, u, t) && t.alive && t.death_clock < 0 && t.carrier < 0;
}

void squash_on_arrival(StepEnv& env, Unit& u, int i) {
  const CellOcc c = occupants(env.occ, u.cell_x, u.cell_y, u.on_deck != 0 ? 1 : 0);
  for (std::int32_t s : c.spots)
    if (crushable_victim(env, u, i, s)) crush_kill(env, s, i);
  // Forgets the cell that was warned, so the next occupied cell gets a warning of its own.
  u.tgt.scatter_cell = -1;
}

void squash_check(StepEnv& env, Unit& u, int i) {
  if (crush_rule(env) && u.crusher && u.vehicle) squash_on_arrival(env, u, i);
}

// Ends movement in the unit's current cell, whether or not that is the goal, so it also serves for
// giving up. Position, route, track and blocking counters are reset together; a leftover track
// would send step_units into stop_mid_track on the next step.
void arrive(StepEnv& env, Unit& u, int i) {
  u.pos_x = u.cell_x;
  u.pos_y = u.cell_y;
  u.path.clear();
  u.path_step = 0;
  u.walk_clock = 0;
  u.blocked_time = 0;
  stand_frame(env, u);
  u.loco.track = -1;
  u.loco.track_leptons = 0;
  u.loco.ally_blocks = 0;
  u.loco.block_wait = 0;
  u.loco.block_patience = -1;
  grow_layer(env.occ, i, u.on_deck != 0);
  if (env.occ.inside(u.cell_x, u.cell_y)) env.occ.set(u.cell_x, u.cell_y, i, u.on_deck);
}

// The crush pass of a crusher vehicle over the cell it wants to enter.
void crush_pass(StepEnv& env, Unit& u, int i, Cellxy to, int layer) {
  if (!env.occ.inside(to.x, to.y)) return;
  const CellOcc c = occupants(env.occ, to.x, to.y, layer);
  const std::int32_t list[4] = {c.holder, c.spots[0], c.spots[1], c.spots[2]};
  // Without the crush rule, every crushable occupant dies before the cell is even claimed.
  if (!crush_rule(env)) {
    for (std::int32_t v : list)
      if (crushable_victim(env, u, i, v)) crush_kill(env, v, i);
    return;
  }
  bool noted = false;
  for (std::int32_t v : list) {
    if (!crushable_victim(env, u, i, v)) continue;
    // Spot users are only noted here and die in squash_on_arrival, which gives them time to get
    // out of the way.
    if (env.occ.is_spot_user(v)) noted = true;
    else crush_kill(env, v, i);
  }
  const int idx = to.y * env.width + to.x;
  // Warns once per cell: the crusher calls this again on each step while it waits for or drives
  // towards the same cell.
  if (!noted || u.tgt.scatter_cell == idx) return;
  u.tgt.scatter_cell = idx;
  const World* w = ctx_of(env).world;
  std::vector<std::int32_t>* requests = ctx_of(env).scatter_requests;
  const bool elite = is_elite(u.vet.veterancy);
  for (std::int32_t v : list) {
    if (v == i || !valid(env, v)) continue;
    const Unit& t = env.units[static_cast<std::size_t>(v)];
    // Units already moving, dying units and vehicles are not asked to scatter.
    if (!t.alive || t.death_clock >= 0 || unit_has_steps(t) || t.vehicle) continue;
    if (w != nullptr && w->incoming_scatters(v, elite, false) && requests != nullptr)
      requests->push_back(v);
  }
}

// Tries to claim cell to for the unit and tells the caller how that went: 0 claimed or already
// held, 1 occupied or off the map, 2 no way in across the terrain, 3 the cell of the transport it
// is boarding. out_layer receives the layer the unit would stand on, which is negative when the
// terrain refuses the step.
int reserve_cell(StepEnv& env, Unit& u, int i, Cellxy from, int from_layer, Cellxy to,
                 int& out_layer) {
  if (valid(env, u.boarding)) {
    const Unit& t = env.units[static_cast<std::size_t>(u.boarding)];
    if (same(to, t.cell_x, t.cell_y)) return 3;
  }
  out_layer = from_layer;
  PathTerrain view;
  if (unit_view(env, u, view) && view.levels != nullptr) {
    // Layers are worked out only between neighbouring cells; a longer jump counts as refused.
    const bool neighbour = std::abs(to.x - from.x) <= 1 && std::abs(to.y - from.y) <= 1;
    out_layer = neighbour ? path_step_layer(view, env.width, from.x, from.y, from_layer, to.x, to.y)
                          : -1;
  }
  const bool crusher = u.crusher && u.vehicle;
  if (out_layer < 0 && !crusher) return 2;
  // Crushing comes before the occupants are read below, so a cell emptied by a kill can be claimed
  // in this same call.
  if (crusher) {
    crush_pass(env, u, i, to, out_layer >= 0 ? out_layer : (from_layer > 0 ? 1 : 0));
    if (out_layer < 0) return 2;
  }
  const int layer = out_layer;
  Occupancy& occ = env.occ;
  if (!occ.inside(to.x, to.y)) return 1;
  const CellOcc c = occupants(occ, to.x, to.y, layer);
  const std::size_t idx = occ.cell_index(to.x, to.y);

  if (spot_mover(env, i)) {
    // Already holding a spot here counts as success, which lets the movers ask again on every
    // step.
    for (std::int32_t s : c.spots)
      if (s == i) return 0;
    if (c.holder != Occupancy::kEmpty) return 1;
    // Spots are numbered 2 to 4 and the tables are indexed 0 to 2: table index 1 is spot 3, and
    // the write below turns it back with spot - 2. Zero means that the unit holds no spot in the
    // cell it comes from.
    int held = 0;
    if (occ.inside(from.x, from.y)) {
      const std::size_t f = occ.cell_index(from.x, from.y);
      for (std::size_t k = 0; k < 3 && held == 0; ++k)
        if (occ.spots[3 * f + k] == i) held = static_cast<int>(k) + 2;
      for (std::size_t k = 0; k < 3 && held == 0 && !occ.deck_spots.empty(); ++k)
        if (occ.deck_spots[3 * f + k] == i) held = static_cast<int>(k) + 2;
    }
    const int spot = occ.free_spot(to.x, to.y, held, i, layer);
    if (spot < 0) return 1;
    // Any older hold of this unit in the cell goes first, so that it does not occupy two places
    // there.
    occ.remove_from_cell(i, to.x, to.y);
    occ.forget_claim(i, to.x, to.y);
    // The deck tables can still be empty, so they are grown before the write indexes them.
    if (layer == 1) occ.grow_deck();
    (layer == 1 ? occ.deck_spots : occ.spots)[3 * idx + static_cast<std::size_t>(spot - 2)] = i;
    occ.note_claim(i, to.x, to.y);
    return 0;
  }

  bool others = c.holder != Occupancy::kEmpty && c.holder != i;
  for (std::int32_t s : c.spots) others = others || (s != Occupancy::kEmpty && s != i);
  // A cell the unit already holds alone returns early and leaves speed_factor as it was.
  if (first_occupant(c) == i && !others) return 0;
  bool claim = false;
  if (crush_rule(env) && crusher) {
    // Under the crush rule a crusher may claim a cell over people in spots, but one spot user that
    // it cannot crush is enough to refuse the claim.
    claim = c.holder == Occupancy::kEmpty || c.holder == i || occ.is_spot_user(c.holder);
    for (std::int32_t s : c.spots)
      if (s != Occupancy::kEmpty && s != i && !crushable_victim(env, u, i, s)) claim = false;
  }
  if (!claim && others) return 1;
  occ.set(to.x, to.y, i, layer);
  // The terrain of the claimed cell sets the speed from here on, which is why start_track saves
  // the factor around its second claim.
  if (env.ctx != nullptr)
    u.speed_factor = land_speed_mult(*env.ctx, u, env.width, env.height, to.x, to.y);
  return 0;
}

// Plans a new route to the old goal. Mode 0 ignores other units, while modes 1 and 2 price them in
// and search with a smaller bound; mode 2 passes an extra flag to the pricing. A failed search
// leaves the old path in place, so the unit can try again later.
bool repath(StepEnv& env, Unit& u, int i, int mode) {
  if (u.path.empty()) return false;
  const World* world = ctx_of(env).world;
  const StepPartTimer timer(world != nullptr ? world->step_profile_.profile : nullptr,
                            StepPart::replanning);
  const Cellxy goal = u.path.back();
  const Grid* grid = &env.land;
  const Grid* corner = env.wall_leak;
  // Only a land crusher uses the crush grid. Water units search without a corner grid, and
  // amphibious ones keep the wall grid for corners.
  if (u.crusher && u.vehicle && u.move_class == 0 && env.crush_grid != nullptr) {
    grid = env.crush_grid;
    corner = env.crush_leak;
  } else if (u.move_class == 1) {
    grid = &env.water;
    corner = nullptr;
  } else if (u.move_class == 2 && env.amphib != nullptr) {
    grid = env.amphib;
  }
  PathTerrain view;
  const PathTerrain* terrain = unit_view(env, u, view) ? &view : nullptr;
  const Cellxy start{u.cell_x, u.cell_y};
  std::vector<Cellxy> result;
  // Prices are either written into a whole grid in advance or supplied by a view built on the cell
  // index and the price cards.
  if ((mode == 1 || mode == 2) && occupancy_cost_whole()) {
    CostGrid& whole = occupancy_cost_scratch();
    build_occupancy_cost(env.units, env.occ, env.width, env.height, i, mode == 2, world, whole);
    result = find_path_bounded_t(*grid, env.width, env.height, start, goal, 4000, corner,
                                 terrain, &whole);
  } else if (mode == 1 || mode == 2) {
    const OccupancyCostView cost(env.units, env.occ, env.width, env.height, i, mode == 2, world,
                                 env.cells, &env.cards);
    result = find_path_bounded_t(*grid, env.width, env.height, start, goal, 4000, corner,
                                 terrain, cost.grid());
  } else {
    result = find_path_bounded_t(*grid, env.width, env.height, start, goal, 20000, corner,
                                 terrain, nullptr);
  }
  // The first point is the unit's own cell, so a usable route has at least two points and stepping
  // starts at index 1.
  if (result.size() >= 2) {
    u.path = std::move(result);
    u.path_step = 1;
    return true;
  }
  // In mode 0 a single point means that the unit already stands on its goal, which is no failure.
  return mode == 0 && result.size() == 1;
}

bool trace_on() {
  // The environment is read once, so changing the variable while the program runs has no effect.
  static const bool on = std::getenv("QV7_LOCO_TRACE") != nullptr;
  return on;
}

void trace_blocked(const StepEnv& env, const Unit& u, int i, Cellxy next, bool hard, int layer) {
  const CellOcc c = occupants(env.occ, next.x, next.y, layer);
  const int occ = env.occ.inside(next.x, next.y) ? first_occupant(c) : -1;
  const Cellxy goal = u.path.empty() ? Cellxy{-1, -1} : u.path.back();
  char line[256];
  std::snprintf(line, sizeof(line),
                "[loco] blocked u=%d %s at (%d,%d) next (%d,%d) occ=%d cliff=%d goal=(%d,%d) wait=%.1f", i,
                u.type_name.c_str(), u.cell_x, u.cell_y, next.x, next.y, occ, hard ? 1 : 0, goal.x, goal.y,
                u.blocked_time);
  qv7assets::asset_warn(line);
  if (occ >= 0 && valid(env, occ)) {
    const Unit& o = env.units[static_cast<std::size_t>(occ)];
    std::snprintf(line, sizeof(line), "[loco]   occupant %s house=%d moving=%d wait=%.1f", o.type_name.c_str(),
                  o.house, unit_has_steps(o) ? 1 : 0, o.blocked_time);
    qv7assets::asset_warn(line);
  }
}

// Decides whether a blocked unit is near enough to its goal to stop where it is. Distance is
// measured in leptons, 256 to a cell, so a goal 3 cells across and 4 down is 1280 away. With level
// data, the two cells may also differ by one level at most.
bool standing_blocked_arrives(const StepEnv& env, Unit& u) {
  const Cellxy g = u.path.empty() ? Cellxy{u.cell_x, u.cell_y} : u.path.back();
  const double a = 256.0 * (g.x - u.cell_x), b = 256.0 * (g.y - u.cell_y);
  if (!(om::sqrt(a * a + b * b) < ctx_of(env).rules.close_enough)) return false;
  const MoveSpeedCtx* ctx = env.ctx;
  if (ctx == nullptr || ctx->levels == nullptr) return true;
  auto level = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= env.width || y >= env.height) return 0;
    const std::size_t k = static_cast<std::size_t>(y) * static_cast<std::size_t>(env.width) +
                          static_cast<std::size_t>(x);
    // Levels are stored as bytes but read as signed, so a value such as 255 means -1.
    return k < ctx->levels->size() ? static_cast<std::int8_t>((*ctx->levels)[k]) : 0;
  };
  return std::abs(level(g.x, g.y) - level(u.cell_x, u.cell_y)) <= 1;
}

// Decides what a refused unit does next. It first looks for the unit in the way; no blocker, a
// moving one and a standing one are then handled differently. Most replanning is held back by
// block_wait, a countdown in frames, so that a stuck unit does not search on every step.
void on_blocked(StepEnv& env, Unit& u, int i, Cellxy next, bool hard, int layer) {
  if (layer < 0) layer = u.on_deck != 0 ? 1 : 0;
  const LocoRules& rules = ctx_of(env).rules;
  stand_frame(env, u);
  u.blocked_time += env.dt;
  // Saved-up distance and hover speed are thrown away, so the unit does not jump ahead once the
  // way clears.
  u.loco.track_leptons = 0;
  u.loco.hover_frac = 0;
  u.loco.block_wait -= env.frames;
  if (u.loco.block_wait <= 0 && trace_on()) trace_blocked(env, u, i, next, hard, layer);

  int blocker = -1;
  if (!hard && env.occ.inside(next.x, next.y)) {
    const CellOcc c = occupants(env.occ, next.x, next.y, layer);
    if (c.holder != Occupancy::kEmpty && c.holder != i) blocker = c.holder;
    for (std::size_t k = 0; k < 3 && blocker < 0; ++k)
      if (c.spots[k] != Occupancy::kEmpty && c.spots[k] != i) blocker = c.spots[k];
  }
  // No unit stands in the way, so the terrain or a changed map is the obstacle. The search ignores
  // units, and if even that finds nothing the unit stops for good.
  if (!valid(env, blocker)) {
    if (u.loco.block_wait > 0) return;
    u.loco.block_wait = rules.path_delay_frames;
    if (!repath(env, u, i, 0)) arrive(env, u, i);
    return;
  }
  const Unit& b = env.units[static_cast<std::size_t>(blocker)];
  // A blocker that is itself blocked does not count as moving; otherwise two units facing each
  // other would both wait for the other to leave.
  const bool moving = unit_has_steps(b) && b.blocked_time <= 0 && b.alive && b.death_clock < 0 &&
                      b.carrier < 0 && !(b.flier && b.flight_state != 0);
  if (moving) {
    // Patience starts at the configured delay on the first blocked step and runs down by frames.
    // At one frame per step, a delay of 30 reaches zero 30 steps later, and replanning then uses
    // mode 2.
    u.loco.block_patience =
        u.loco.block_patience < 0 ? rules.blockage_path_delay : u.loco.block_patience - env.frames;
    if (u.loco.block_wait > 0) return;
    u.loco.block_wait = rules.path_delay_frames;
    repath(env, u, i, u.loco.block_patience <= 0 ? 2 : 1);
    return;
  }
  const bool friend_blocker = friendly(env, u, b);
  // The first meeting with a standing friend replans at once without waiting for the countdown;
  // ally_blocks then keeps this from repeating.
  if (friend_blocker && u.loco.ally_blocks == 0) {
    u.loco.ally_blocks = 1;
    u.loco.block_wait = rules.path_delay_frames;
    repath(env, u, i, 1);
    return;
  }
  if (u.loco.block_wait > 0) return;
  u.loco.block_wait = rules.path_delay_frames;
  // A unit with nothing to attack settles for a spot close to its goal, so a group sent to one
  // cell does not push forever.
  if (u.target_unit < 0 && u.target_building < 0 && u.attack_cell_x < 0 && !u.crushing &&
      standing_blocked_arrives(env, u)) {
    arrive(env, u, i);
    return;
  }
  std::vector<std::int32_t>* requests = ctx_of(env).scatter_requests;
  if (friend_blocker && requests != nullptr) {
    const World* w = ctx_of(env).world;
    const CellOcc c = occupants(env.occ, next.x, next.y, layer);
    const std::int32_t list[4] = {c.holder, c.spots[0], c.spots[1], c.spots[2]};
    for (std::int32_t v : list) {
      if (v == i || !valid(env, v)) continue;
      const Unit& o = env.units[static_cast<std::size_t>(v)];
      // A vehicle stuck with steps left counts as idle too, so that a jam of vehicles can be
      // loosened.
      const bool idle = !unit_has_steps(o) || (o.vehicle && o.blocked_time > 0);
      if (!idle || !o.alive || o.death_clock >= 0 || o.carrier >= 0) continue;
      if (o.flier && o.flight_state != 0) continue;
      if (!friendly(env, u, o)) continue;
      // Friends with a target or on their way into a transport are left alone.
      if (o.target_unit >= 0 || o.target_building >= 0 || o.attack_cell_x >= 0 || o.boarding >= 0)
        continue;
      if (w != nullptr && w->w7_rules_.enabled && !w->incoming_scatters(v, false, true)) continue;
      requests->push_back(v);
    }
    // Counted even when nobody could be asked; any value above zero keeps the immediate replan
    // above from running again.
    u.loco.ally_blocks += 1;
  }
  repath(env, u, i, 1);
}

// Claims the next cell from the unit's own; on failure the unit arrives (at a transport) or
// is handed to on_blocked, and the frame ends for it.
bool claim_next(StepEnv& env, Unit& u, int i, Cellxy next, int& layer) {
  layer = u.on_deck;
  const int r = reserve_cell(env, u, i, Cellxy{u.cell_x, u.cell_y}, u.on_deck, next, layer);
  // The transport stands in the target cell, so the unit stops beside it instead of queueing as
  // blocked.
  if (r == 3) arrive(env, u, i);
  if (r == 1 || r == 2) on_blocked(env, u, i, next, r == 2, layer);
  return r == 0;
}

// The unit reaches the path cell at path_step: it lets go of the cell it left and stands in c.
void step_into(StepEnv& env, Unit& u, int i, Cellxy c, int layer) {
  // Must run while cell_x and cell_y still name the old cell, and is skipped when the unit only
  // returned to the centre of its own.
  if (!same(c, u.cell_x, u.cell_y)) let_go(env, i, u.cell_x, u.cell_y);
  u.cell_x = c.x;
  u.cell_y = c.y;
  // Route searches later in this step find units through this index, so it has to follow the move
  // at once.
  env.cells.move(i, c.x, c.y);
  u.pos_x = c.x;
  u.pos_y = c.y;
  // Without terrain the layer is not known, so the deck flag keeps its value.
  if (env.terrain != nullptr) u.on_deck = layer > 0 ? 1 : 0;
  squash_check(env, u, i);
  u.blocked_time = 0;
  u.loco.ally_blocks = 0;
  u.loco.block_patience = -1;
  ++u.path_step;
}

// Moves in straight lines from cell centre to cell centre at v cells per frame. Walkers use it all
// the time, while track drivers and hovering units fall back on it when no track or direction fits
// their position.
void step_walk(StepEnv& env, Unit& u, int i, double v) {
  const auto n = static_cast<std::int64_t>(u.path.size());
  // A vehicle turns towards the first path cell other than its own before it moves; while any turn
  // is left the step ends here.
  if (u.vehicle) {
    for (std::int64_t p = u.path_step; p < n; ++p) {
      const Cellxy c = u.path[static_cast<std::size_t>(p)];
      if (same(c, u.cell_x, u.cell_y)) continue;
      if (u.pos_x != c.x || u.pos_y != c.y) {
        const double wanted = facing_u16_from_delta(c.x - u.pos_x, c.y - u.pos_y);
        // A vehicle that cannot turn at all faces its way at once, as on a track.
        u.body_facing =
            u.turn_rate <= 0 ? wanted : turn_toward(u.body_facing, wanted, u.turn_rate * env.dt);
        if (wrap_turn(wanted - u.body_facing) != 0) return;
      }
      break;
    }
  }
  double d = v * env.frames;
  if (d <= 0) {
    if (!unit_has_steps(u)) arrive(env, u, i);
    else animate(env, u);
    return;
  }
  while (true) {
    if (!unit_has_steps(u)) {
      arrive(env, u, i);
      return;
    }
    const Cellxy p = u.path[static_cast<std::size_t>(u.path_step)];
    // A path point on the unit's own cell is skipped only when the unit is centred there;
    // otherwise it is a place to walk back to.
    if (same(p, u.cell_x, u.cell_y) && on_cell_exactly(u)) {
      ++u.path_step;
      continue;
    }
    if (u.infantry) {
      const int sf = facing_from_delta(p.x - u.cell_x, p.y - u.cell_y);
      if (sf >= 0) u.facing = sf;
    }
    int layer = u.on_deck;
    // The claim is asked for again on every step of the approach; for a cell already held,
    // reserve_cell answers at once.
    if (!same(p, u.cell_x, u.cell_y) && !claim_next(env, u, i, p, layer)) return;
    const double dx = p.x - u.pos_x, dy = p.y - u.pos_y;
    const double dist = om::sqrt(dx * dx + dy * dy);
    // Enough distance to reach the centre: the unit takes the cell and spends the rest on the next
    // one. With 0.7 to go and 0.5 to the centre, 0.2 is carried on. Until then cell_x and cell_y
    // still name the cell it came from.
    if (dist <= kOnCell || d >= dist) {
      step_into(env, u, i, p, layer);
      if (dist > kOnCell) d -= dist;
      if (d <= 0) break;
      continue;
    }
    u.pos_x += dx * d / dist;
    u.pos_y += dy * d / dist;
    break;
  }
  if (!unit_has_steps(u)) arrive(env, u, i);
  else animate(env, u);
}

// Holds a standing unit in its cell. Unlike arrive it leaves the path alone, which lets step_units
// keep the unit's price card.
void settle(StepEnv& env, Unit& u, int i) {
  env.occ.set(u.cell_x, u.cell_y, i, u.on_deck);
  u.pos_x = u.cell_x;
  u.pos_y = u.cell_y;
  stand_frame(env, u);
  u.blocked_time = 0;
  u.loco.track = -1;
  u.loco.block_patience = -1;
  u.loco.track_leptons = 0;
  u.loco.ally_blocks = 0;
  u.loco.hover_frac = 0;
  u.loco.block_wait = 0;
}

void update_speed_pct(const StepEnv& env, Unit& u, int lpf) {
  UnitLoco& l = u.loco;
  // Without a route the distance is taken as huge, so the slowdown near the goal does not apply.
  double dist = 1000000000.0;
  if (!u.path.empty()) {
    const double a = (u.path.back().x - u.pos_x) * 256.0;
    const double b = (u.path.back().y - u.pos_y) * 256.0;
    dist = om::sqrt(a * a + b * b);
  }
  const double brake = lpf * l.loco.deacceleration_factor * env.frames;
  if (dist < l.loco.slowdown_distance) {
    // Braking near the goal stops at 0.3 of full speed so that the unit still gets there: 0.5 with
    // a brake of 0.3 gives 0.3, not 0.2.
    l.speed_frac = std::max(0.3, std::min(l.speed_target, l.speed_frac) - brake);
  } else if (l.speed_frac < l.speed_target) {
    l.speed_frac = std::min(l.speed_target, l.speed_frac + env.frames * l.loco.acceleration_factor);
  } else if (l.speed_frac > l.speed_target) {
    l.speed_frac = std::max(l.speed_target, l.speed_frac - brake);
  }
}

void drive_speed(const StepEnv& env, Unit& u, int lpf) {
  if (u.loco.loco.accelerates) update_speed_pct(env, u, lpf);
  else
    u.loco.speed_frac = u.loco.speed_target;
}

// Tells whether the running track still leads where the path goes, since the path can be replaced
// while the unit is between cells. Until a two-cell track has entered its middle cell, both the
// middle and the end must match the next two points; after that only the end counts.
bool track_matches_path(const Unit& u) {
  const UnitLoco& l = u.loco;
  const auto n = static_cast<std::int64_t>(u.path.size());
  const std::int64_t p = u.path_step;
  if (!l.track_via_mid || l.mid_entered)
    return p < n && same(u.path[static_cast<std::size_t>(p)], l.track_end.x, l.track_end.y);
  return p + 1 < n && same(u.path[static_cast<std::size_t>(p)], l.track_mid.x, l.track_mid.y) &&
         same(u.path[static_cast<std::size_t>(p + 1)], l.track_end.x, l.track_end.y);
}

// Claims the next cell and picks the straight or curved track into it. False when the
// frame ends here (blocked, arrived).
bool start_track(StepEnv& env, Unit& u, int i, Cellxy next, int d) {
  int layer1 = u.on_deck;
  if (!claim_next(env, u, i, next, layer1)) return false;
  // The straight track into the next cell is the default; it stays when the path does not turn or
  // the curve cannot be used.
  TurnEntry entry = turn_track(d, d);
  Cellxy head = next;
  bool two = false;
  int layer2 = layer1;
  const auto n = static_cast<std::int64_t>(u.path.size());
  if (u.path_step + 1 < n) {
    const Cellxy after = u.path[static_cast<std::size_t>(u.path_step + 1)];
    const int e = dir8_of_step(after.x - next.x, after.y - next.y);
    if (e != d && e >= 0) {
      const TurnEntry t = turn_track(d, e);
      // A curve sweeps through two cells, so the second must be claimed as well. If that fails,
      // the unit drives straight into the first and turns there.
      if ((t.flags & kTrackTwoCell) != 0 && t.track > 0) {
        const double kept = u.speed_factor;
        int out = layer1;
        if (reserve_cell(env, u, i, next, layer1, after, out) == 0) {
          entry = t;
          head = after;
          two = true;
          layer2 = out;
        }
        // The second claim set the factor for the far cell; the speed of this track belongs to the
        // nearer one.
        u.speed_factor = kept;
      }
    }
  }
  UnitLoco& l = u.loco;
  l.track = entry.track;
  l.track_flags = entry.flags & 7;
  l.track_step = 0;
  // Turns a facing of 256 steps into one of 65536: 64 becomes 16384.
  l.track_end_facing = entry.end_facing * 256;
  l.track_end.x = head.x;
  l.track_end.y = head.y;
  l.track_mid.x = next.x;
  l.track_mid.y = next.y;
  l.track_via_mid = two;
  l.mid_entered = false;
  l.mid_layer = static_cast<std::uint8_t>(layer1 > 0 ? 1 : 0);
  l.end_layer = static_cast<std::uint8_t>((two ? layer2 : layer1) > 0 ? 1 : 0);
  if (env.has_ctx) {
    l.speed_target = u.speed_factor;
  } else {
    // Without a speed context only damage matters: at a threshold of 0.5, a unit with 40 of 100
    // strength has a ratio of 0.4 and drives at three quarters.
    l.speed_target = 1.0;
    if (u.max_strength > 0 &&
        ctx_of(env).rules.condition_yellow >= static_cast<double>(u.strength) / u.max_strength)
      l.speed_target = 0.75;
  }
  u.blocked_time = 0;
  l.ally_blocks = 0;
  l.block_patience = -1;
  return true;
}

// Drives a unit along prepared tracks. Each pass of the loop starts a track if none is running,
// turns speed into leptons and spends them on track points. A finished track may lead straight
// into another in the same step as long as leptons are left.
void track_drive(StepEnv& env, Unit& u, int i) {
  UnitLoco& l = u.loco;
  // The path changed under a running track, so the claims ahead are given up and the unit keeps
  // only its own cell. It is usually off centre then, and the walking branch below brings it back
  // onto the cells.
  if (l.track >= 0 && !track_matches_path(u)) {
    l.track = -1;
    l.track_leptons = 0;
    env.occ.release_all_of(i, u.cell_x, u.cell_y);
    env.occ.set(u.cell_x, u.cell_y, i, u.on_deck);
  }
  const int lpf = lpf_of(env, u);
  if (l.track < 0 && !on_cell_exactly(u)) {
    drive_speed(env, u, lpf);
    step_walk(env, u, i, static_cast<double>(apply_speed_pct(lpf, l.speed_frac)) / 161.0);
    return;
  }
  int finished = 0;
  bool carried = false;
  while (true) {
    bool fresh_with_leftover = false;
    if (l.track < 0) {
      while (unit_has_steps(u) &&
             same(u.path[static_cast<std::size_t>(u.path_step)], u.cell_x, u.cell_y))
        ++u.path_step;
      if (!unit_has_steps(u)) {
        arrive(env, u, i);
        return;
      }
      const Cellxy next = u.path[static_cast<std::size_t>(u.path_step)];
      const int d = dir8_of_step(next.x - u.cell_x, next.y - u.cell_y);
      // No direction means that the next point is not an adjacent cell, for which there is no
      // track.
      if (d < 0) {
        l.track_leptons = 0;
        step_walk(env, u, i, static_cast<double>(apply_speed_pct(lpf, l.speed_frac)) / 161.0);
        return;
      }
      // Eight directions share the circle of 65536, so direction 2 is 16384. A track starts only
      // from an exact facing, so a unit that can turn spends whole steps turning on the spot
      // first.
      const double want = d * 8192.0;
      if (u.body_facing != want) {
        if (u.turn_rate <= 0) {
          u.body_facing = want;
        } else {
          u.body_facing = turn_toward(u.body_facing, want, u.turn_rate * env.dt);
          l.track_leptons = 0;
          stand_frame(env, u);
          return;
        }
      }
      if (!start_track(env, u, i, next, d)) return;
      // Leptons carried over from a track finished in this step are all the new track gets; adding
      // speed again would pay the unit twice for one step.
      fresh_with_leftover = carried;
    }
    if (!fresh_with_leftover) {
      drive_speed(env, u, lpf);
      l.track_leptons += static_cast<double>(apply_speed_pct(lpf, l.speed_frac)) * env.frames;
    }
    const RawTrack& raw = raw_track(l.track);
    // Only the last point passed in this frame places the unit; the points before it would
    // be overwritten at once.
    int last_point = -1;
    // Each track point costs 7 leptons, and the loop stops at 7 or fewer: 24 leptons pass three
    // points and leave 3 for the next step.
    while (l.track_leptons > 7 && l.track_step < raw.count) {
      l.track_leptons -= 7;
      last_point = l.track_step;
      // At this point of a curve the unit changes into the middle cell. The old cell is let go
      // first, while the coordinates still name it.
      if (l.track_via_mid && !l.mid_entered && l.track_step >= raw.cell_at) {
        let_go(env, i, u.cell_x, u.cell_y);
        u.cell_x = l.track_mid.x;
        u.cell_y = l.track_mid.y;
        env.cells.move(i, u.cell_x, u.cell_y);
        if (env.terrain != nullptr) u.on_deck = l.mid_layer > 0 ? 1 : 0;
        squash_check(env, u, i);
        ++u.path_step;
        l.mid_entered = true;
      }
      ++l.track_step;
    }
    if (last_point >= 0) {
      int x = 0, y = 0, f = 0;
      track_point(l.track, last_point, l.track_flags, x, y, f);
      // Track points are offsets from the end cell in 256ths of a cell, so an x of -128 lies half
      // a cell to its left.
      u.pos_x = l.track_end.x + x / 256.0;
      u.pos_y = l.track_end.y + y / 256.0;
      u.body_facing = f;
    }
    if (l.track_step < raw.count) {
      animate(env, u);
      return;
    }
    if (!same(Cellxy{l.track_end.x, l.track_end.y}, u.cell_x, u.cell_y))
      let_go(env, i, u.cell_x, u.cell_y);
    // The track ended without ever entering its middle cell, so that claim and its path point are
    // cleared here; otherwise the path would lag one cell behind.
    if (l.track_via_mid && !l.mid_entered) {
      let_go(env, i, l.track_mid.x, l.track_mid.y);
      ++u.path_step;
    }
    u.cell_x = l.track_end.x;
    u.cell_y = l.track_end.y;
    env.cells.move(i, u.cell_x, u.cell_y);
    // Snapping to the whole cell removes rounding, which the exact centre test at the next start
    // depends on.
    u.pos_x = u.cell_x;
    u.pos_y = u.cell_y;
    u.body_facing = l.track_end_facing;
    if (env.terrain != nullptr) u.on_deck = l.end_layer > 0 ? 1 : 0;
    squash_check(env, u, i);
    grow_layer(env.occ, i, u.on_deck != 0);
    env.occ.set(u.cell_x, u.cell_y, i, u.on_deck);
    l.track = -1;
    ++u.path_step;
    ++finished;
    if (!unit_has_steps(u)) {
      arrive(env, u, i);
      return;
    }
    if (l.track_leptons > 7 && finished < kMaxTracksPerFrame) {
      carried = true;
      continue;
    }
    animate(env, u);
    return;
  }
}

// Handles a unit whose route was taken away while it was between cells. It cannot stop there, so
// it either finishes the track or returns to its own cell, and in both cases track_drive makes the
// first move at once.
void stop_mid_track(StepEnv& env, Unit& u, int i) {
  if (std::fabs(u.pos_x - u.cell_x) <= kOnCell && std::fabs(u.pos_y - u.cell_y) <= kOnCell) {
    settle(env, u, i);
    return;
  }
  UnitLoco& l = u.loco;
  struct Left {
    Cellxy c;
    int layer;
  };
  std::vector<Left> left;
  // The middle cell is listed before the end cell, because the path built below must follow the
  // track's order.
  if (l.track_via_mid && !l.mid_entered)
    left.push_back({{l.track_mid.x, l.track_mid.y}, l.mid_layer});
  left.push_back({{l.track_end.x, l.track_end.y}, l.end_layer});
  bool free = true;
  for (const Left& c : left) free = free && env.occ.free_for(i, c.c.x, c.c.y, c.layer);
  const Cellxy own{u.cell_x, u.cell_y};
  // The rest of the track is still free, so a short path is rebuilt to match it and the unit rolls
  // out at no more than 0.3 speed. Starting at index 1 is what makes track_matches_path accept the
  // running track.
  if (free) {
    u.path.assign(1, own);
    for (const Left& c : left) {
      u.path.push_back(c.c);
      env.occ.set(c.c.x, c.c.y, i, c.layer);
    }
    u.path_step = 1;
    l.speed_target = std::min(0.3, l.speed_target);
  } else {
    // Something took a cell ahead, so the track is dropped. With the unit's own cell as the only
    // path point, step_walk brings it back to the centre.
    env.occ.release_all_of(i, own.x, own.y);
    env.occ.set(own.x, own.y, i, u.on_deck);
    u.path.assign(1, own);
    u.path_step = 0;
    l.track = -1;
  }
  track_drive(env, u, i);
}

// Moves a hovering unit, which flies along its facing while it is still turning and speeds up or
// slows down gradually. The next cell is claimed before any movement, and the unit counts as
// inside once the step's distance covers the way to the centre.
void hover(StepEnv& env, Unit& u, int i) {
  while (unit_has_steps(u) &&
         same(u.path[static_cast<std::size_t>(u.path_step)], u.cell_x, u.cell_y))
    ++u.path_step;
  if (!unit_has_steps(u)) {
    arrive(env, u, i);
    return;
  }
  const int lpf = lpf_of(env, u);
  const Cellxy next = u.path[static_cast<std::size_t>(u.path_step)];
  const int d8 = dir8_of_step(next.x - u.cell_x, next.y - u.cell_y);
  if (d8 < 0) {
    step_walk(env, u, i, static_cast<double>(apply_speed_pct(lpf, 1.0)) / 256.0);
    return;
  }
  int layer = u.on_deck;
  if (!claim_next(env, u, i, next, layer)) return;
  const LocoRules& rules = ctx_of(env).rules;
  const double nx = next.x - u.pos_x, ny = next.y - u.pos_y;
  const double dist = 256.0 * om::sqrt(nx * nx + ny * ny);
  double turn_left = 0;
  if (dist > kOnCell) {
    const double wanted = facing_u16_from_delta(nx, ny);
    // A unit that cannot turn at all faces its way at once, as a track driver does.
    u.body_facing =
        u.turn_rate <= 0 ? wanted : turn_toward(u.body_facing, wanted, 2 * u.turn_rate * env.dt);
    // The turn still to be made feeds into the target speed, together with the distance to the
    // goal and whether the path goes straight on.
    turn_left = wrap_turn(wanted - u.body_facing);
  }
  const double a = (u.path.back().x - u.pos_x) * 256.0, b = (u.path.back().y - u.pos_y) * 256.0;
  const int end_dist = static_cast<int>(om::ftol(om::sqrt(a * a + b * b)));
  bool straight = false;
  if (u.path_step + 1 < static_cast<std::int64_t>(u.path.size())) {
    const Cellxy after = u.path[static_cast<std::size_t>(u.path_step + 1)];
    straight = d8 == dir8_of_step(after.x - next.x, after.y - next.y);
  }
  const double target = hover_target_fraction(static_cast<int>(om::ftol(turn_left)), end_dist,
                                               straight, rules.hover_boost);
  // The ramp is applied once per whole game frame and at least once: 2 frames give two ramps, half
  // a frame still gives one.
  const std::int64_t ramps = std::max<std::int64_t>(1, om::ftol(env.frames + 0.5));
  for (std::int64_t k = 0; k < ramps; ++k)
    u.loco.hover_frac =
        hover_ramp(u.loco.hover_frac, target, rules.hover_acceleration, rules.hover_brake);
  const double move = static_cast<double>(apply_speed_pct(lpf, u.loco.hover_frac)) * env.frames;
  auto fly = [&](double leptons) {
    const double rad = u.body_facing * kFacingToRadians;
    u.pos_x += om::sin(rad) * leptons / 256.0;
    // Facing 0 points up the map, where y gets smaller, hence the minus.
    u.pos_y -= om::cos(rad) * leptons / 256.0;
  };
  // The unit is set on the centre of the cell, which also cancels any sideways drift from flying
  // along its facing.
  if (dist <= move) {
    step_into(env, u, i, next, layer);
    if (!unit_has_steps(u)) {
      arrive(env, u, i);
      return;
    }
    const Cellxy* later = nullptr;
    for (std::size_t p = static_cast<std::size_t>(u.path_step); p < u.path.size(); ++p) {
      if (!same(u.path[p], u.cell_x, u.cell_y)) {
        later = &u.path[p];
        break;
      }
    }
    int layer2 = u.on_deck;
    // The rest of the distance is flown only if the following cell can be claimed, so the unit
    // does not drift into a cell held by another. A refusal here has no further effect; the next
    // step asks again.
    if (later != nullptr && move - dist > 0 &&
        reserve_cell(env, u, i, Cellxy{u.cell_x, u.cell_y}, u.on_deck, *later, layer2) == 0)
      fly(move - dist);
  } else if (move > 0) {
    fly(move);
  }
  animate(env, u);
}

void walk(StepEnv& env, Unit& u, int i) {
  int lpf = lpf_of(env, u);
  if (u.anim.prone) {
    // A prone unit whose type is not in the tables is taken to crawl.
    bool crawls = true;
    const auto* tables = ctx_of(env).inf_tables;
    if (tables != nullptr) {
      auto it = tables->find(u.type_name);
      if (it != tables->end()) crawls = it->second.crawls;
    }
    lpf = infantry_speed(lpf, true, crawls);
  }
  step_walk(env, u, i, lpf / 256.0);
}

}  // namespace

// Collects what the movement step reads from the world. The result points into w and at
// scatter_requests, so it must not outlive either. The land speed part is filled only when
// land_speed_armed_ is set; rules, tables and world are filled in any case.
MoveSpeedCtx move_speed_ctx(const World& w, std::vector<std::int32_t>* scatter_requests) {
  MoveSpeedCtx c;
  if (w.land_speed_armed_) {
    c.armed = true;
    c.speed_land = &w.speed_land_;
    c.bridge_overlay = w.bridge_ovl_.empty() ? nullptr : &w.bridge_ovl_;
    c.levels = &w.level_grid_;
    c.ramps = &w.ramp_;
    c.ore = &w.ore_;
    for (int r = 0; r < 12; ++r)
      for (int k = 0; k < 8; ++k) c.land_speed[r][k] = w.land_rules_.land_speed[r][k];
    c.tracked_uphill = w.land_rules_.tracked_uphill;
    c.wheeled_uphill = w.land_rules_.wheeled_uphill;
    c.tracked_downhill = w.land_rules_.tracked_downhill;
    c.wheeled_downhill = w.land_rules_.wheeled_downhill;
    c.condition_red = w.land_rules_.condition_red;
  }
  c.scatter_requests = scatter_requests;
  c.rules = w.loco_rules_;
  c.inf_tables = &w.inf_tables_.tables;
  c.world = &w;
  return c;
}

// A kind from 0 to 3 is taken as given; otherwise the unit's flags decide, and naval goes before
// vehicle.
int unit_loco_kind(const Unit& u) {
  const int k = u.loco.loco.kind;
  if (k >= 0 && k <= 3) return k;
  if (u.naval) return 3;
  return u.vehicle ? 0 : 1;
}

// Kinds 0 and 3 drive on tracks. The fallback must agree with unit_loco_kind, which gives naval
// units 3 and other vehicles 0.
bool loco_is_track(const Unit& u) {
  const int k = u.loco.loco.kind;
  if (k >= 0 && k <= 3) return k == 0 || k == 3;
  return u.naval || u.vehicle;
}

bool path_meets_units(const std::vector<Cellxy>& path, const Occupancy& occ, int i) {
  // Starts at 1 because the first point is the unit's own cell.
  for (std::size_t p = 1; p < path.size(); ++p) {
    const int o = occ.at(path[p].x, path[p].y);
    if (o >= 0 && o != i) return true;
  }
  return false;
}

void step_units(std::vector<Unit>& units, const std::vector<std::uint8_t>& land,
                const std::vector<std::uint8_t>& water, int width, int height, Occupancy& occ,
                double dt, double default_speed, const AnimSeqMap& anims,
                const std::vector<std::uint8_t>* amphib, MoveSpeedCtx* ctx,
                const std::vector<std::uint8_t>* wall_leak,
                const std::vector<std::uint8_t>* crush_grid,
                const std::vector<std::uint8_t>* crush_leak, const StepTerrain* terrain,
                const LiveUnits* live, UnitCellIndex* cells_out) {
  // Game frames run at 15 per second. A value within a millionth of a whole number is rounded, so
  // a dt of 0.0666666667 counts as exactly one frame and the countdowns do not drift.
  double frames = 15.0 * dt;
  const double whole = std::floor(frames + 0.5);
  if (std::fabs(frames - whole) < 0.000001) frames = whole;
  // Kept per thread so that its storage is reused between calls; the contents are rebuilt on each
  // call.
  thread_local UnitCellIndex own;
  UnitCellIndex& cells = cells_out != nullptr ? *cells_out : own;
  cells.rebuild(units, width, height, live);
  thread_local UnitPriceCards cards;
  cards.begin(units, width, height);
  StepEnv env{units,      land,    water,          width,         height,
              occ,        dt,      frames,         default_speed, anims,
              amphib,     ctx,     ctx != nullptr, wall_leak,     crush_grid,
              crush_leak, terrain, cells,          cards};
  // False when the step left every field a price card reads as it was: a unit passed over,
  // or one without steps settling in its cell (its place, house, layer and path stay, and
  // without steps it counts as standing however long it waited).
  auto step_unit = [&](std::size_t k) {
    Unit& u = units[k];
    const int i = static_cast<int>(k);
    if (!u.alive || u.death_clock >= 0 || u.carrier >= 0 || u.flier) return false;
    // The occupancy's record of the unit's layer is brought up to date before any claim is made
    // for it.
    grow_layer(occ, i, u.on_deck != 0);
    const int kind = u.loco.loco.kind;
    const bool tracked = loco_is_track(u);
    if (!unit_has_steps(u)) {
      // The route is gone but a track is still running, so the unit must first be brought to the
      // centre of a cell.
      if (tracked && u.loco.track >= 0) {
        stop_mid_track(env, u, i);
        return true;
      }
      settle(env, u, i);
      return false;
    }
    // Returning before any mover runs holds the unit where it is, with its path kept for later.
    if (u.air_naval.rockets_out) return false;
    if (tracked)
      track_drive(env, u, i);
    else if (kind == 2)
      hover(env, u, i);
    else
      walk(env, u, i);
    return true;
  };
  auto step_one = [&](std::size_t k) {
    // The unit may have moved, so its old card would give wrong prices to units stepped after it.
    if (step_unit(k)) cards.drop(k);
  };
  if (live != nullptr) {
    live->for_each(units, step_one);
  } else {
    for (std::size_t k = 0; k < units.size(); ++k) step_one(k);
  }
}

}  // namespace qv7engine
