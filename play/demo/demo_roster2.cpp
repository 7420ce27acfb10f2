/*
 * Audits the second roster's buildings and units, then plays a fixed scenario on one World and
 * folds its results into a hash. Roster2Run holds the state of a run: set_up makes the World and
 * the Allied base, and the wall, factory, shipyard, destroyer and sortie stages build on it in
 * that order, handing results on through members such as wall_type_, yard_ and dest_unit_. A
 * failed check is recorded through wedge and the run goes on where it can. The bundle is loaded
 * once by run_demo_roster2 and shared between runs, while the World is built anew for each.
 */
#include "play/demo/demo_roster2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/factory.h"
#include "engine/world/production.h"
#include "engine/world/wall_layout.h"
#include "engine/world/world.h"
#include "engine/world/world_hash.h"
#include "engine/world/world_map.h"
#include "game/assets/building_roster.h"
#include "game/assets/game_data_access.h"
#include "game/assets/map_bundle.h"
#include "game/paint/world_painter.h"
#include "game/rules/unit_resolve.h"
#include "game/skirmish/skirmish_launch.h"
#include "game/skirmish/start_base.h"

namespace qv7engine {

namespace {

// Half-open range of building roster indexes: 39 - 24 = 15 types. audit's failure message spells
// out both the count and the indexes, so it has to change along with these bounds.
constexpr int kRoster2FirstAppended = 24;
constexpr int kRoster2EndAppended = 39;  // one past the last appended building
// The wall layout takes columns 0 to 4 and rows 0 to 3 of this block, which leaves the sixth
// column free.
constexpr int kRoster2BlockW = 6;
constexpr int kRoster2BlockH = 4;
constexpr int kRoster2FirstRing = 6;
constexpr int kRoster2LastRing = 30;
constexpr double kRoster2WallCoefficient = 3.0;
// Bounds the production loop in destroyer, so a build that does not become ready ends as a failed
// check and not as a hang.
constexpr int kRoster2TickCap = 5000;
// Both aircraft have to strike, land and finish rearming within these frames, because the check in
// sorties wants them docked with their ammunition back.
constexpr int kRoster2SortieFrames = 700;
constexpr const char* kRoster2Aircraft[] = {"ORCA", "BEAG"};

// The pointer leads into s, so s has to outlive its use; audit keeps the string in a local for the
// length of the log call.
const char* roster2_or_dash(const std::string& s) { return s.empty() ? "-" : s.c_str(); }

// Water at (x, y) of the World's water grid; false off it.
bool roster2_water_at(const World& w, int x, int y) {
  if (!w.on_map(x, y)) return false;
  // Row-major index: on a grid 100 cells wide, (3, 2) is entry 2 * 100 + 3 = 203. The size test
  // below makes an empty or short water grid read as no water.
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x);
  return i < w.water_passable_.size() && w.water_passable_[i] != 0;
}

std::string roster2_join_ids(const BuildingAssets& b, const std::vector<std::int32_t>& types) {
  std::string out;
  for (const std::int32_t t : types) {
    // Indexes outside the type table are skipped. The comma depends on what has been written so
    // far, so a skipped first entry leaves no leading comma.
    if (t < 0 || static_cast<std::size_t>(t) >= b.types.size()) continue;
    if (!out.empty()) out += ",";
    out += b.types[static_cast<std::size_t>(t)].name;
  }
  return out;
}

// Reads a per-type table that may be shorter than the type list. T is deduced from both the vector
// and the fallback, so the fallback must have the exact element type, hence calls such as
// std::uint8_t{0}.
template <typename T>
T roster2_at(const std::vector<T>& v, int i, T fallback) {
  return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : fallback;
}

// The state of one run, stage by stage.
class Roster2Run {
 public:
  // Both arguments are kept as references, so the bundle and the frame must outlive the run.
  Roster2Run(Roster2Bundle& b, const DemoFrame& frame) : b_(b), frame_(frame) {}

  // Good for one call per object, since the report is moved out at the end. set_up has to precede
  // the later stages because they dereference w_, and closing comes last because it fixes the
  // hash.
  DemoRun run() {
    audit();
    set_up();
    // Before: the Allied base as it comes out, around the start cell.
    view_ = demo_camera_on(sx_, sy_);
    draw(frame_.start_png);
    walls();
    const int yard_type = factories();
    // Without a shipyard type there is no foundation to look for water with: the split's check
    // has failed, and the shipyard and destroyer steps are left out.
    if (yard_type >= 0 && shipyard(yard_type)) destroyer(yard_type);
    sorties();
    closing();
    return std::move(run_);
  }

 private:
  // Records the failure without leaving the caller: a stage that cannot go on has to return by
  // itself afterwards.
  void wedge(const char* message) { run_.fail("[roster2] WEDGE: %s", message); }
  const BuildingAssets& bld() const { return b_.buildings; }
  const qv7assets::Rules& rules() const { return *b_.rules; }

  // The bounds are tested first, so the World is not asked about a cell off the grid.
  bool free_cell(int x, int y) const {
    return x >= 0 && y >= 0 && x < w_->grid_w_ && y < w_->grid_h_ && w_->walkable(x, y) &&
           w_->unit_at_cell(x, y) < 0 && w_->building_at_cell(x, y) < 0;
  }
  // Looks the cell up in the World and not in walls_, so a wall counts as soon as add has placed
  // it. Walls of another house do not count, and wall_type_ must be set before this is used.
  bool own_wall(int x, int y) const {
    const int i = w_->building_at_cell(x, y);
    if (!w_->valid_building(i)) return false;
    const Building& s = w_->buildings_[static_cast<std::size_t>(i)];
    return s.type == wall_type_ && s.house == 0;
  }
  // Asks about occupancy and buildings but not terrain; naval_exit_cell is handed the water grid
  // separately for that.
  bool free_exit(int x, int y) const {
    return w_->occ_.inside(x, y) && w_->occ_.at(x, y) == Occupancy::kEmpty && w_->building_at_cell(x, y) < 0;
  }

  // As the starting base adds its structures, without a placement test.
  int add(int type, int x, int y) {
    const BuildingTypeDef& t = bld().types[static_cast<std::size_t>(type)];
    const BuildingArt& a = bld().art[static_cast<std::size_t>(type)];
    return w_->add_building(type, x, y, t.foundation_w, t.foundation_h, 0, t.strength, t.armor, a.buildup_seconds,
                            true, t.sight, t.spy_sat);
  }

  void audit() {
    const int n = static_cast<int>(bld().types.size());
    int listed = 0, with_art = 0;
    // The upper bound is clamped to the roster size. With 30 types the loop covers 24 to 29,
    // listed ends at 6, and the count check below reports it.
    for (int k = kRoster2FirstAppended; k < std::min(n, kRoster2EndAppended); ++k) {
      const BuildingTypeDef& t = bld().types[static_cast<std::size_t>(k)];
      const bool art = static_cast<std::size_t>(k) < bld().art.size() && bld().art[static_cast<std::size_t>(k)].has_main;
      const std::string factory = roster2_at(bld().factory_of, k, std::string());
      const auto docks = static_cast<int>(
          static_cast<std::size_t>(k) < bld().docks.size() ? bld().docks[static_cast<std::size_t>(k)].size() : 0);
      run_.log("[roster2] bld %-7s cost=%d tech=%d str=%d power=%d fnd=%dx%d art=%s wall=%d naval=%d water=%d "
               "factory=%s docks=%d",
               t.name.c_str(), t.cost, t.tech_level, t.strength, t.power, t.foundation_w, t.foundation_h,
               art ? "y" : "n", roster2_at(bld().is_wall, k, std::uint8_t{0}) != 0 ? 1 : 0,
               roster2_at(bld().is_naval, k, std::uint8_t{0}) != 0 ? 1 : 0,
               roster2_at(bld().water_bound, k, std::uint8_t{0}) != 0 ? 1 : 0, roster2_or_dash(factory), docks);
      // The hash depends on order, so moving, adding or dropping a mix changes the result even
      // when the simulation is the same. The other logged columns are not folded in here.
      h_ = fnv_mix(h_, t.cost);
      h_ = fnv_mix(h_, t.strength);
      h_ = fnv_mix(h_, art);
      ++listed;
      if (art) ++with_art;
    }
    for (const UnitTypeDef& d : b_.roster.types) {
      run_.log("[roster2] unt %-9s cost=%d tech=%d str=%d dmg=%d range=%.2f naval=%d veh=%d", d.name.c_str(), d.cost,
               d.tech_level, d.combat.strength, d.combat.damage, d.combat.range, d.combat.naval ? 1 : 0,
               d.kind == kUnitKindVehicle ? 1 : 0);
      h_ = fnv_mix(h_, d.cost);
      h_ = fnv_mix(h_, d.combat.strength);
      h_ = fnv_mix(h_, d.combat.damage);
    }
    run_.log("[roster2] stage1 buildings=%d art_present=%d units=%d", listed, with_art,
             static_cast<int>(b_.roster.types.size()));
    // Checked after the lines are logged, so a short roster still shows which types it did
    // contain.
    if (listed != kRoster2EndAppended - kRoster2FirstAppended)
      wedge("expected 15 appended buildings (kRoster 24..38)");
    if (b_.roster.types.empty()) wedge("no kRoster2Units body loaded");
  }

  void set_up() {
    // The grid size is read from the new World before anything else, since the land types are
    // resolved for exactly W_ by H_ cells.
    w_ = std::make_unique<World>(build_world(b_.data.assets, b_.data.units, 0));
    W_ = w_->grid_w_;
    H_ = w_->grid_h_;
    w_->set_water_terrain(resolve_land_types(b_.data.assets.map, b_.data.assets.theater, W_, H_));
    w_->set_house(0, HouseRec{0, 0, "Americans", 0, true, false});
    w_->set_house(1, HouseRec{1, 1, "Russians", 1, true, false});
    if (const qv7assets::MapCell* s = pick_start_cell(b_.data.assets.map)) {
      sx_ = s->x;
      sy_ = s->y;
    } else {
      // Without a start cell on the map the middle of the grid takes its place; a 101-wide grid
      // gives column 50.
      sx_ = W_ / 2;
      sy_ = H_ / 2;
    }
    spawn_base(*w_, bld(), 0, sx_, sy_, false, nullptr, 0, true);
    // Shared by the wall and destroyer build times, so both follow the same rules value.
    build_speed_ = rules().general_double("BuildSpeed", 0.7);
  }

  // The cells the fill lists after a wall at (x, y), each walled in turn; their count.
  int place_wall(int x, int y, int range) {
    // The new wall goes into the World before the fill is computed. The fill cells are collected
    // first and added afterwards, so the World does not change while wall_line_fill queries it
    // through the two callbacks.
    walls_.push_back(add(wall_type_, x, y));
    const std::vector<Cellxy> cells = wall_line_fill(
        x, y, range, [this](int cx, int cy) { return own_wall(cx, cy); },
        [this](int cx, int cy) { return free_cell(cx, cy); });
    for (const Cellxy& c : cells) walls_.push_back(add(wall_type_, c.x, c.y));
    // Counts the filled cells alone, without the wall placed by hand; the checks in walls rely on
    // that.
    const int count = static_cast<int>(cells.size());
    run_.log("[roster2] wall placed (%d,%d) fill=%d (free) range=%d", x - x0_, y - y0_, count, range);
    h_ = fnv_mix(h_, static_cast<std::uint64_t>(cells.size()));
    return count;
  }

  // Searches outward in square rings around the start cell and takes the first block whose cells
  // are all free. (x0_, y0_) is the block's lowest corner, so the ring distance applies to that
  // corner and not to the block's centre.
  bool find_block() {
    for (int r = kRoster2FirstRing; r <= kRoster2LastRing; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          // Keeps just the border of the square, since the inside belongs to smaller rings: at r =
          // 6, (6, -2) is tested and (5, -2) is skipped.
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          const int x0 = sx_ + dx, y0 = sy_ + dy;
          // Negative corners are dropped here; a block running past the far edges is turned down
          // by free_cell.
          if (x0 < 0 || y0 < 0) continue;
          bool clear = true;
          for (int y = y0; clear && y < y0 + kRoster2BlockH; ++y)
            for (int x = x0; clear && x < x0 + kRoster2BlockW; ++x) clear = free_cell(x, y);
          if (!clear) continue;
          x0_ = x0;
          y0_ = y0;
          return true;
        }
    return false;
  }

  void walls() {
    wall_type_ = roster_index(bld(), "GAWALL");
    // The art index is checked before find_block and add, because add reads the art entry without
    // a test of its own.
    if (wall_type_ < 0 || static_cast<std::size_t>(wall_type_) >= bld().art.size() ||
        !bld().art[static_cast<std::size_t>(wall_type_)].has_main) {
      wedge("GAWALL missing or art-absent");
      return;
    }
    if (!find_block()) {
      wedge("no clear 6x4 block for the wall line");
      return;
    }
    // A rules range (another player's file) can be anything: no line is longer than the grid.
    const int range = std::min(roster2_at(bld().wall_fill, wall_type_, std::int32_t{0}), std::max(W_, H_));
    // The order matters. The first wall has no partner and fills 0 cells, the second stands 4
    // columns away and fills columns 1 to 3, and the third stands 3 rows below the first and fills
    // rows 1 and 2. That makes 3 placed + 5 filled = 8 walls.
    const int a = place_wall(x0_, y0_, range);
    const int b = place_wall(x0_ + 4, y0_, range);
    const int c = place_wall(x0_, y0_ + 3, range);
    if (a != 0 || b != 3 || c != 2) wedge("wall line fill counts != 0/3/2");

    const auto is_wall = [this](int cx, int cy) { return own_wall(cx, cy); };
    int mask_sum = 0;
    // Masks are taken once all walls stand, as a later neighbour changes the mask of an earlier
    // wall. The frame combines that mask with the damage stage, and the frame is what enters the
    // hash.
    for (const int i : walls_) {
      const Building& wb = w_->buildings_[static_cast<std::size_t>(i)];
      const int mask = wall_mask(wb.cell_x, wb.cell_y, is_wall);
      const int stage = wall_stage(wb.strength, wb.max_strength, bld().condition_yellow);
      const int frame = wall_frame(mask, stage);
      run_.log("[roster2] wall (%d,%d) mask=%d frame=%d", wb.cell_x - x0_, wb.cell_y - y0_, mask, frame);
      h_ = fnv_mix(h_, frame);
      mask_sum += mask;
    }
    // The corner has neighbours at (1, 0) and (0, 1) of the block, which is the east and south
    // pair this value stands for.
    if (wall_mask(x0_, y0_, is_wall) != 6) wedge("corner wall mask != E|S");
    const int cost = bld().types[static_cast<std::size_t>(wall_type_)].cost;
    const int wb = wall_build_frames(cost, build_speed_, kRoster2WallCoefficient);
    // The plain build time is computed for the log line alone, to show what the coefficient was
    // applied to; the wall time is the one hashed.
    const auto bf = static_cast<int>(build_frames(cost, build_speed_));
    run_.log("[roster2] wall build_frames=%d (x%.1f of %d) walls=%d mask_sum=%d", wb, kRoster2WallCoefficient, bf,
             static_cast<int>(walls_.size()), mask_sum);
    h_ = fnv_mix(h_, wb);
  }

  // The naval and land factory lists; the shipyard type, -1 without one.
  int factories() {
    const int yard_type = roster_index(bld(), "GAYARD");
    // Both flag lists run parallel to the type table, so the indexes unit_factory_types returns
    // can be compared with roster indexes. A type past the end of a source table gets 0.
    std::vector<std::uint8_t> factory(bld().types.size(), 0);
    std::vector<std::uint8_t> naval(bld().types.size(), 0);
    for (std::size_t k = 0; k < bld().types.size(); ++k) {
      factory[k] = k < bld().factory_of.size() && bld().factory_of[k] == "UnitType" ? 1 : 0;
      naval[k] = k < bld().is_naval.size() && bld().is_naval[k] != 0 ? 1 : 0;
    }
    const std::vector<std::int32_t> naval_list = unit_factory_types(factory, naval, true);
    const std::vector<std::int32_t> land_list = unit_factory_types(factory, naval, false);
    run_.log("[roster2] naval_factories=%s land_factories=%s", roster2_join_ids(bld(), naval_list).c_str(),
             roster2_join_ids(bld(), land_list).c_str());
    const int weap = roster_index(bld(), "GAWEAP");
    const auto listed = [&](int t) { return std::find(naval_list.begin(), naval_list.end(), t) != naval_list.end(); };
    // The shipyard has to be in the naval list and the war factory must not be, which catches a
    // split that ignores the naval flag.
    if (!(yard_type >= 0 && listed(yard_type) && !listed(weap))) wedge("naval/land factory split wrong");
    return yard_type;
  }

  bool shipyard(int yard_type) {
    const BuildingTypeDef& t = bld().types[static_cast<std::size_t>(yard_type)];
    const int w = t.foundation_w, h = t.foundation_h;
    const std::vector<std::uint8_t>& water = w_->water_passable_;
    bool found = false;
    std::int64_t best = 0;
    // Looks for the water spot nearest to the start cell with one cell of water around the
    // foundation: a 4x4 yard needs a 6x6 window. Starting at 1 and stopping short of the far edge
    // keeps that window on the grid.
    for (int y = 1; y + h + 1 < H_; ++y)
      for (int x = 1; x + w + 1 < W_; ++x) {
        if (!water_bound_ok(x - 1, y - 1, w + 2, h + 2, water, W_, H_)) continue;
        // Squared distance from the start to the foundation's first corner, in 64 bits so the
        // products cannot overflow an int. On a tie the spot scanned first stays.
        const std::int64_t d = std::int64_t{x - sx_} * (x - sx_) + std::int64_t{y - sy_} * (y - sy_);
        if (found && d >= best) continue;
        found = true;
        best = d;
        bx_ = x;
        by_ = y;
      }
    // Counter-check at a spot 12 rows below the start cell, expected to be refused. It is
    // evaluated before the yard blocks any water, so a refusal comes from the terrain or the grid
    // edge.
    const bool land_refused = !water_bound_ok(sx_, sy_ + 12, w, h, water, W_, H_);
    if (!found) {
      wedge("no 4x4 water spot on this map");
      return false;
    }
    // Must be read before block_water_footprint, because the same test on the yard's first cell is
    // expected to fail afterwards.
    const bool water_ok = water_bound_ok(bx_, by_, w, h, water, W_, H_);
    yard_ = add(yard_type, bx_, by_);
    w_->block_water_footprint(bx_, by_, w, h);
    const bool water_blocked = !water_bound_ok(bx_, by_, 1, 1, w_->water_passable_, W_, H_);
    run_.log("[roster2] GAYARD placed=(%d,%d) water_ok=%d land_refused=%d water_blocked=%d", bx_, by_,
             water_ok ? 1 : 0, land_refused ? 1 : 0, water_blocked ? 1 : 0);
    if (!water_ok || !water_blocked) wedge("GAYARD water placement/blocking wrong");
    if (!land_refused) wedge("WaterBound placement accepted a land foundation");
    return true;
  }

  void destroyer(int yard_type) {
    const UnitTypeDef* dest = nullptr;
    for (const UnitTypeDef& d : b_.roster.types)
      if (d.name == "DEST") dest = &d;
    if (dest == nullptr) {
      wedge("DEST body not loaded");
      return;
    }
    ProductionState q;
    // The build runs on a production state of its own, so neither the World nor a house pays for
    // it.
    q.credits = 10000.0;
    start(q, dest->cost, dest->cost, build_speed_, 1.0);
    int ticks = 0;
    // Advances one demo frame per pass. Reaching the cap leaves q.ready false, which leads to the
    // failure branch below.
    while (!q.ready && ticks < kRoster2TickCap) {
      tick(q, kDemoFrameDt, 1.0, bld().types);
      ++ticks;
    }
    const Building yard = w_->buildings_[static_cast<std::size_t>(yard_)];
    const std::optional<Cellxy> exit =
        naval_exit_cell(yard, bld().types[static_cast<std::size_t>(yard_type)], w_->water_passable_, W_, H_,
                        [this](int x, int y) { return free_exit(x, y); });
    // -1 marks a missing exit. The log prints offsets from the yard, so with bx_ at 40 a missing
    // exit shows as -41.
    const int ex = exit ? exit->x : -1, ey = exit ? exit->y : -1;
    run_.log("[roster2] DEST build total_frames=%d step_ticks=%d ready_after=%d spent=%.0f exit=(%d,%d)",
             q.total_frames, q.frames_per_step, ticks, q.paid, ex - bx_, ey - by_);
    h_ = fnv_mix(h_, ticks);
    if (q.ready && ex >= 0) {
      w_->add_combat_unit(ex, ey, 0, dest->combat);
      // The new unit is taken to be the last in units_, so the index has to be read straight after
      // the add.
      dest_unit_ = static_cast<int>(w_->units_.size()) - 1;
      if (!roster2_water_at(*w_, ex, ey)) wedge("DEST exit cell is not water");
    } else {
      wedge("DEST never became ready or had no water exit");
    }
  }

  void draw(const std::string& path) {
    // Works on a copy because the caller's frame is const. The copy points at view_, so changing
    // view_ before a call is enough to move the camera.
    DemoFrame view = frame_;
    view.camera = &view_;
    draw_demo_frame(view, b_.data, *w_, &b_.roster.vehicles, &b_.buildings);
    capture_demo_frame(view, path);
  }

  // The drawn run's closing picture, after the run's hash: the walls, the shipyard with its
  // destroyer and the two aircraft back on their pads (the sorties fly outside the World, so
  // they are put down as units for the picture alone), between the start and the destroyer.
  void draw_closing() {
    // Leaves a headless run before units are added for the picture. sorties_ and ids_ are
    // parallel, so ids_[i] names the type to put down for sorties_[i].
    if (!frame_.render) return;
    for (std::size_t i = 0; i < sorties_.size(); ++i)
      for (const UnitTypeDef& t : b_.roster.types)
        if (t.name == ids_[i]) {
          const Cellxy at = lepton_cell(LeptonXY{sorties_[i].pad_x, sorties_[i].pad_y});
          w_->add_combat_unit(at.x, at.y, 0, t.combat);
          break;
        }
    if (w_->valid_unit(dest_unit_)) {
      const Unit& d = w_->units_[static_cast<std::size_t>(dest_unit_)];
      // Centres between the two: a start at column 40 and a destroyer at 60 give column 50.
      // Without a destroyer the view stays on the start cell.
      view_ = demo_camera_on((sx_ + d.cell_x) / 2, (sy_ + d.cell_y) / 2);
    }
    draw(frame_.end_png);
  }

  void sorties() {
    const int air_type = roster_index(bld(), "GAAIRC");
    int airfield = -1;
    // No early exit, so with several airfields of house 0 the last one in the list is used.
    for (std::size_t i = 0; air_type >= 0 && i < w_->buildings_.size(); ++i)
      if (w_->buildings_[i].type == air_type && w_->buildings_[i].house == 0) airfield = static_cast<int>(i);
    const int reload = reload_cycle_frames(rules().general_double("ReloadRate", 0.3));
    if (airfield < 0) {
      wedge("Allied full base did not place GAAIRC");
    } else {
      const Building field = w_->buildings_[static_cast<std::size_t>(airfield)];
      const std::vector<LeptonXY> pads =
          static_cast<std::size_t>(air_type) < bld().docks.size() ? bld().docks[static_cast<std::size_t>(air_type)]
                                                                  : std::vector<LeptonXY>{};
      // One owner per pad, -1 while free. A pad is claimed before the next search, so the two
      // aircraft get different pads.
      std::vector<std::int32_t> owners(pads.size(), -1);
      run_.log("[roster2] GAAIRC at=(%d,%d) pads=%d reload_cycle=%d", field.cell_x - sx_, field.cell_y - sy_,
               static_cast<int>(pads.size()), reload);
      // At 256 leptons a cell the offsets are 18.5 and -5.5 cells, which puts the target in the
      // centre of cell (sx_ + 18, sy_ - 6).
      const LeptonXY target{sx_ * 256 + 4736, sy_ * 256 - 1408};
      for (const char* id : kRoster2Aircraft) {
        const int pad = first_free_pad(owners);
        if (pad < 0) {
          wedge("no free GAAIRC pad");
          break;
        }
        // The owner is the index the sortie is about to get in sorties_, so this has to come
        // before the push_back.
        owners[static_cast<std::size_t>(pad)] = static_cast<std::int32_t>(sorties_.size());
        const LeptonXY at = dock_pad_leptons(field, pad, pads);
        const Sortie s = roster2_make_sortie(rules(), id, at, target);
        const Cellxy cell = lepton_cell(at);
        run_.log("[roster2] %s pad=%d pad_cell=(%d,%d) ammo=%d speed_lpf=%.1f range=%d", id, pad,
                 cell.x - field.cell_x, cell.y - field.cell_y, s.ammo, s.speed, s.fire_range);
        if (s.ammo != 1) wedge("Harrier/Black Eagle Ammo != 1");
        sorties_.push_back(s);
        ids_.push_back(id);
      }
    }
    w_->step_visibility();

    std::vector<int> landed(sorties_.size(), -1), reloaded(sorties_.size(), -1);
    // One step ahead of the loop and one after each frame but the last make 1 + 699 = 700 World
    // steps, the same number as sortie frames.
    w_->step(kDemoFrameDt);
    for (int f = 1; f <= kRoster2SortieFrames; ++f) {
      for (std::size_t i = 0; i < sorties_.size(); ++i) {
        const int ev = step_sortie(sorties_[i], reload);
        if (ev == kSortieNone) continue;
        // Guards the name table: a code outside it is logged as "?" but still enters the hash.
        const bool named = ev >= 0 && ev < static_cast<int>(std::size(kEv));
        run_.log("[roster2] f=%d %s %s ammo=%d", f, ids_[i].c_str(), named ? kEv[ev] : "?", sorties_[i].ammo);
        h_ = fnv_mix(h_, static_cast<std::uint64_t>(f));
        h_ = fnv_mix(h_, ev);
        if (ev == kSortieLanded) landed[i] = f;
        if (ev == kSortieReloaded) reloaded[i] = f;
      }
      if (f < kRoster2SortieFrames) w_->step(kDemoFrameDt);
    }
    for (std::size_t i = 0; i < sorties_.size(); ++i) {
      const Sortie& s = sorties_[i];
      run_.log("[roster2] %s end state=%.*s ammo=%d shots=%d", ids_[i].c_str(),
               static_cast<int>(sortie_state_name(s.state).size()), sortie_state_name(s.state).data(), s.ammo,
               s.shots_fired);
      h_ = fnv_mix(h_, s.ammo);
      h_ = fnv_mix(h_, s.shots_fired);
      // With a reload cycle of 100 frames, a landing at frame 300 needs the Reloaded event at
      // exactly 400. An event that did not happen leaves -1; the explicit test on landed keeps
      // that from taking part in a matching difference.
      if (!(s.shots_fired == 1 && s.ammo == 1 && s.state == kSortieDocked && landed[i] >= 0 &&
            reloaded[i] - landed[i] == reload))
        wedge("a sortie did not strike once, land and rearm in one ReloadRate cycle");
    }
  }

  void closing() {
    // Dead units are folded in too, with their alive flag, so a loss shows in the hash.
    for (const Unit& u : w_->units_) {
      h_ = fnv_mix(h_, u.cell_x);
      h_ = fnv_mix(h_, u.cell_y);
      h_ = fnv_mix(h_, u.strength);
      h_ = fnv_mix(h_, u.alive);
    }
    for (const Building& b : w_->buildings_) {
      h_ = fnv_mix(h_, b.type);
      h_ = fnv_mix(h_, b.cell_x);
      h_ = fnv_mix(h_, b.cell_y);
      h_ = fnv_mix(h_, b.strength);
    }
    if (w_->valid_unit(dest_unit_)) {
      const Unit& d = w_->units_[static_cast<std::size_t>(dest_unit_)];
      run_.log("[roster2] DEST alive=%d on_water=%d", d.alive ? 1 : 0, roster2_water_at(*w_, d.cell_x, d.cell_y) ? 1 : 0);
    }
    // Fixed before draw_closing, which adds aircraft to the World in a drawn run; folding after it
    // would make drawn and headless hashes differ.
    run_.hash = h_;
    run_.log("[roster2] roster2_hash=%016llx", static_cast<unsigned long long>(h_));
    draw_closing();
  }

  Roster2Bundle& b_;
  const DemoFrame& frame_;
  DemoRun run_;
  std::uint64_t h_ = kFnvOffsetBasis;
  std::unique_ptr<World> w_;
  int W_ = 0, H_ = 0, sx_ = 0, sy_ = 0;
  Camera view_{};
  double build_speed_ = 0.7;
  int wall_type_ = -1;
  std::vector<int> walls_;
  int x0_ = 0, y0_ = 0;
  int bx_ = 0, by_ = 0, yard_ = -1;
  int dest_unit_ = -1;
  std::vector<Sortie> sorties_;
  std::vector<std::string> ids_;
};

}  // namespace

std::unique_ptr<Roster2Bundle> load_roster2_bundle(bool with_roster) {
  // The bundle lives on the heap from the start, so the reference to its data directory below
  // stays valid while the other members are filled.
  auto b = std::make_unique<Roster2Bundle>(load_demo_data());
  const std::string& dir = b->data.data_dir;
  const qv7assets::MixFile language = qv7assets::MixFile::open_path(game_file_path(dir, "language.mix"));
  // Each document is in place before the view loaded from it. Being held by pointer, the documents
  // keep their address when the bundle's owner changes.
  b->rules_ini = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(dir, "rulesmd.ini"));
  b->art_ini = std::make_unique<qv7assets::Ini>(load_ini_from_qv7md(dir, "artmd.ini"));
  b->rules = std::make_unique<qv7assets::Rules>(qv7assets::Rules::load(*b->rules_ini));
  b->art = std::make_unique<qv7assets::Art>(qv7assets::Art::load(*b->art_ini));
  b->buildings = load_building_assets(*b->data.main, language, *b->rules, *b->art);
  load_demo_dressing(b->data, *b->rules_ini, *b->art_ini);
  if (with_roster) b->roster = load_roster2_units(dir, *b->data.main, b->data.units, *b->rules, *b->art);
  return b;
}

double roster2_speed_lpf(int rules_speed) {
  if (rules_speed >= 100) return 255.0;
  if (rules_speed <= 0) return 0.0;
  // The range tests above keep the product small. Integer division drops the fraction: 14 gives
  // 3584 / 100 = 35.
  return static_cast<double>(rules_speed * 256 / 100);
}

Sortie roster2_make_sortie(const qv7assets::Rules& rules, const std::string& id, LeptonXY pad_point,
                           LeptonXY target) {
  const ResolvedUnit r = resolve_combat_unit(rules, id);
  const double ammo = rules.section_double(id, "Ammo", -1.0);
  const double level = rules.general_double("FlightLevel", 1500.0);
  // Cells to leptons, so a range of 5 cells becomes 1280.
  const double range = 256.0 * r.combat.range;
  // Values of another player's rules beyond an int read as none.
  const auto to_int = [](double v, int fallback) {
    // Converting a NaN or an out-of-range double to int is undefined, so the bounds are tested
    // before the cast. Fractions are cut towards zero.
    return std::isfinite(v) && v > -2147483648.0 && v < 2147483648.0 ? static_cast<int>(v) : fallback;
  };
  Sortie s;
  s.state = kSortieDocked;
  s.pos_x = pad_point.x;
  s.pos_y = pad_point.y;
  s.altitude = 0;
  // The aircraft starts fully armed. A type without an ammunition entry gets -1, which the check
  // for 1 in sorties then reports.
  s.ammo = s.max_ammo = to_int(ammo, -1);
  s.pad_x = pad_point.x;
  s.pad_y = pad_point.y;
  s.mission = true;
  s.target_x = target.x;
  s.target_y = target.y;
  s.speed = roster2_speed_lpf(r.speed);
  s.cruise_altitude = to_int(level, 1500);
  s.climb = 100;
  s.fire_range = to_int(range, 0);
  s.reload_count = 0;
  s.shots_fired = 0;
  s.returning = false;
  return s;
}

DemoRun simulate_roster2(Roster2Bundle& bundle, const DemoFrame& frame) { return Roster2Run(bundle, frame).run(); }

int run_demo_roster2() {
  // The unit roster is left out at first, so missing building assets are reported before the unit
  // art is loaded.
  const std::unique_ptr<Roster2Bundle> bundle = load_roster2_bundle(false);
  if (!bundle->buildings.loaded) {
    std::fputs("[demo-roster2] FAILED: building assets unavailable\n", stderr);
    return 1;
  }
  bundle->roster =
      load_roster2_units(bundle->data.data_dir, *bundle->data.main, bundle->data.units, *bundle->rules, *bundle->art);
  const qv7assets::MapCell* start = pick_start_cell(bundle->data.assets.map);
  const Camera camera = start ? demo_camera_on(start->x, start->y) : demo_camera_on(50, 50);
  // The lambda holds the bundle by reference, and both runs read the same loaded data.
  return run_demo_twice({"demo-roster2", "roster2"}, camera,
                        [&](const DemoFrame& frame) { return simulate_roster2(*bundle, frame); });
}

}  // namespace qv7engine
