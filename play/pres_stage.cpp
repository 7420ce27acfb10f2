/*
 * Sets up and measures staged situations in a live match: it aims the camera, gives attack orders,
 * adds tanks and buildings, and averages where the fighting is. Both site searches start from
 * house 0's first live building and share one square scan; they differ in the test handed to it,
 * one only judging the ground, the other placing the structure as part of the test. Nothing is
 * kept between calls: every function reads the world's lists afresh, and those can hold dead
 * entries, so each use checks alive first.
 */
#include "play/pres_stage.h"

#include <cstdio>
#include <cstddef>
#include <vector>

#include "engine/world/building_placement.h"
#include "engine/world/production.h"
#include "engine/world/world.h"
#include "game/assets/building_roster.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

constexpr int kStageTanks = 3;
constexpr int kGiveFirstRing = 2, kGiveLastRing = 13;
constexpr int kPlaceFirstRing = 2, kPlaceLastRing = 11;

bool stage_outside(const Unit& u) { return u.garrisoned < 0; }

// A fire_timer still above 0 keeps a unit in the set when both of its target indices are already
// negative.
bool stage_in_action(const Unit& u) {
  return u.alive && stage_outside(u) && (u.target_unit >= 0 || u.target_building >= 0 || u.fire_timer > 0);
}

// The square root is left out because callers only compare distances, and squaring keeps their
// order.
double stage_dist2(double ax, double ay, double bx, double by) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// The cell of house 0's first live building, (0, 0) without one: where its sites are looked for.
void stage_base_cell(const World& world, int& bx, int& by) {
  // Set before the search so that the outputs are defined when no building matches.
  bx = by = 0;
  for (const Building& b : world.buildings())
    if (b.alive && b.house == 0) {
      bx = b.cell_x;
      by = b.cell_y;
      return;
    }
}

// The first cell of the squares of half-size first..last around (bx, by), row by row, that
// `fits`; false when none does.
template <typename Fits>
bool stage_find_site(int bx, int by, int first, int last, Fits fits, int& sx, int& sy) {
  // Each pass covers the whole square and not just its rim, so d = 2 asks 25 cells and d = 3 asks
  // 49, those 25 again among them. The winner is the first in row order, not the nearest: with
  // first = 2 the corner (bx - 2, by - 2) is asked before the centre.
  for (int d = first; d <= last; ++d)
    for (int y = by - d; y <= by + d; ++y)
      for (int x = bx - d; x <= bx + d; ++x)
        if (fits(x, y)) {
          sx = x;
          sy = y;
          return true;
        }
  return false;
}

// The first vehicle entry of the roster with a weapon; null when it has none.
const UnitTypeDef* stage_tank_type(const UnitRoster& roster) {
  // Roster order decides, not strength. The result points into the roster, so it holds only while
  // roster.types is left unchanged.
  for (const UnitTypeDef& t : roster.types)
    if (t.kind == kUnitKindVehicle && t.combat.damage > 0) return &t;
  return nullptr;
}

}  // namespace

StageCamera stage_look_at(GameScene& scene, double x, double y) {
  const int view_w = scene.input().canvas_w_;
  StageCamera cam;
  // One cell along x moves 30 pixels right and 15 down, one along y 30 left and 15 down. The
  // offset is the middle of the view minus that projection: for a view 1280 wide, cell (10, 4)
  // gives x = 640 - 180 = 460 and y = 360 - 210 = 150.
  cam.x = static_cast<int>(view_w * 0.5 - (x - y) * 30);
  cam.y = static_cast<int>(720 * 0.5 - (x + y) * 15);
  scene.input().camera_.x = cam.x;
  scene.input().camera_.y = cam.y;
  return cam;
}

bool stage_house_point(const World& world, int house, int hostile_to, StagePoint& at) {
  // When hostile_to is 0 or more, the house argument plays no part.
  auto wanted = [&](int owner) { return hostile_to >= 0 ? world.is_enemy(hostile_to, owner) : owner == house; };
  for (const Building& b : world.buildings())
    if (b.alive && wanted(b.house)) {
      at = {double(b.cell_x), double(b.cell_y)};
      return true;
    }
  for (const Unit& u : world.units())
    if (u.alive && stage_outside(u) && wanted(u.house)) {
      at = {double(u.cell_x), double(u.cell_y)};
      return true;
    }
  return false;
}

void stage_attack_orders(World& world) {
  const int count = static_cast<int>(world.units().size());
  for (int i = 0; i < count; ++i) {
    const Unit& u = world.units()[std::size_t(i)];
    if (!u.alive || u.house != 0) continue;
    // A negative best means nothing found yet, so best_d needs no huge start value. The strict
    // comparison keeps the lower index on a tie.
    int best = -1;
    double best_d = 0;
    const std::vector<Building>& buildings = world.buildings();
    for (std::size_t b = 0; b < buildings.size(); ++b) {
      const Building& t = buildings[b];
      if (!t.alive || !world.is_enemy(0, t.house)) continue;
      const double d = stage_dist2(t.cell_x, t.cell_y, u.pos_x, u.pos_y);
      if (best < 0 || d < best_d) {
        best = int(b);
        best_d = d;
      }
    }
    // A hostile building wins over hostile units however close they are; the unit search below
    // runs only when no such building is alive.
    if (best >= 0) {
      world.ai_order_attack_building(i, best);
      continue;
    }
    for (int j = 0; j < count; ++j) {
      const Unit& t = world.units()[std::size_t(j)];
      if (!t.alive || !stage_outside(t) || !world.is_enemy(0, t.house)) continue;
      const double d = stage_dist2(t.pos_x, t.pos_y, u.pos_x, u.pos_y);
      if (best < 0 || d < best_d) {
        best = j;
        best_d = d;
      }
    }
    if (best >= 0) world.ai_order_attack(i, best);
  }
  // World::ai_order_attack refuses units that are not hostile, so house 0's allies stay put.
  for (int i = 0; i < count; ++i) {
    const Unit& u = world.units()[std::size_t(i)];
    if (!u.alive || u.house == 0) continue;
    int best = -1;
    double best_d = 0;
    for (int j = 0; j < count; ++j) {
      const Unit& t = world.units()[std::size_t(j)];
      if (!t.alive || t.house != 0) continue;
      const double d = stage_dist2(t.pos_x, t.pos_y, u.pos_x, u.pos_y);
      if (best < 0 || d < best_d) {
        best = j;
        best_d = d;
      }
    }
    if (best >= 0) world.ai_order_attack(i, best);
  }
}

void stage_spawn_tanks(GameScene& scene) {
  World& world = scene.world();
  // One anchor per house, in house order of first appearance: buildings before units.
  std::vector<int> houses;
  // Parallel to houses: entry i of both belongs to the same house, so they must be pushed
  // together.
  std::vector<StagePoint> anchors;
  auto anchor = [&](int house, int x, int y) {
    for (int h : houses)
      if (h == house) return;
    houses.push_back(house);
    anchors.push_back({double(x), double(y)});
  };
  // Leaves one free row under the foundation: a building at row 20 with height 3 fills rows 20 to
  // 22 and its anchor is row 24.
  for (const Building& b : world.buildings())
    if (b.alive) anchor(b.house, b.cell_x, b.cell_y + b.height + 1);
  // Units count only for houses without a live building, since anchor ignores a house it already
  // knows.
  for (const Unit& u : world.units())
    if (u.alive && stage_outside(u)) anchor(u.house, u.cell_x, u.cell_y + 2);
  for (std::size_t i = 0; i < houses.size(); ++i) {
    const UnitRoster& roster = world.house_side(houses[i]) == kSovietSide ? scene.ai_roster() : scene.player_roster();
    const UnitTypeDef* type = stage_tank_type(roster);
    if (!type) continue;
    const int x = int(anchors[i].x), y = int(anchors[i].y);
    // The tanks line up toward lower x: an anchor at x = 30 puts them at 28, 27 and 26 on the same
    // row.
    for (int k = 0; k < kStageTanks; ++k) world.add_combat_unit(x - 2 - k, y, houses[i], type->combat);
  }
}

bool stage_give(GameScene& scene, const std::string& name) {
  BuildingAssets& assets = scene.building_assets();
  const int type = roster_index(assets, name);
  if (type < 0) {
    std::fprintf(stderr, "[scene-shot] --give: no roster type %s\n", name.c_str());
    return false;
  }
  World& world = scene.world();
  const BuildingTypeDef& def = assets.types[std::size_t(type)];
  const PlacementArea area{&world.passable_, world.grid_w_, world.grid_h_};
  auto fits = [&](int x, int y) {
    // Only the foundation is judged: the building is given, not built beside the base.
    return placement_check(x, y, def.foundation_w, def.foundation_h, 0, def.adjacent, area, world.occ_,
                           world.buildings_, true, nullptr, nullptr, nullptr)
        .ok;
  };
  int bx = 0, by = 0, sx = 0, sy = 0;
  stage_base_cell(world, bx, by);
  // Lack of room still returns true with nothing added; the result tells only whether the name is
  // in the roster.
  if (!stage_find_site(bx, by, kGiveFirstRing, kGiveLastRing, fits, sx, sy)) return true;
  world.refresh_building_types(assets.types);
  world.add_building(type, sx, sy, def.foundation_w, def.foundation_h, 0, def.strength, def.armor, 0.0, true, def.sight,
                     def.spy_sat);
  return true;
}

bool stage_place_ready(GameScene& scene, int type) {
  World& world = scene.world();
  int bx = 0, by = 0, sx = 0, sy = 0;
  stage_base_cell(world, bx, by);
  auto fits = [&](int x, int y) {
    // The cheap check runs first and && keeps econ_place from being tried on a refused cell. A
    // Placed result ends the scan, so at most one structure goes down; any other result moves on
    // to the next cell.
    return world.econ_placement(0, type, x, y).ok &&
           world.econ_place(scene.local_house(), QueueCat::Structure, x, y) == EconResult::Placed;
  };
  return stage_find_site(bx, by, kPlaceFirstRing, kPlaceLastRing, fits, sx, sy);
}

StagePoint stage_action_centroid(const World& world, int& n) {
  auto mean_of = [&](auto in_set) {
    StagePoint sum;
    // Reset on every call, so each n == 0 test below speaks of the set just measured.
    n = 0;
    for (const Unit& u : world.units())
      if (stage_in_action(u) && in_set(u)) {
        sum.x += u.pos_x;
        sum.y += u.pos_y;
        ++n;
      }
    // Without this test an empty set would divide by zero; the sum then stays (0, 0).
    if (n > 0) sum = {sum.x / n, sum.y / n};
    return sum;
  };
  StagePoint p = mean_of([](const Unit& u) { return u.house == 0 && u.vehicle; });
  if (n == 0) p = mean_of([](const Unit& u) { return u.house == 0; });
  if (n == 0) p = mean_of([](const Unit& u) { return u.vehicle; });
  if (n == 0) p = mean_of([](const Unit&) { return true; });
  return p;
}

}  // namespace qv7engine
