// What lies under a screen point, and the small selection questions the cursor rules and the
// orders share.
#include <cmath>
#include <cstddef>

#include "engine/input/input.h"
#include "engine/input/selected_roles.h"
#include "engine/input/unit_facts.h"
#include "engine/world/building_lookup.h"
#include "engine/world/cargo.h"
#include "engine/world/world.h"

namespace qv7engine {

namespace {

// The sprite box of a unit around its point: 32 pixels to either side, 46 above, 16 below.
constexpr int kHitBoxHalfW = 32;
constexpr int kHitBoxAbove = 46;
constexpr int kHitBoxBelow = 16;
// A building's anchor, or a unit's body, answers points whose weighted distance stays below this.
constexpr double kHitEllipse = 200.0;
// Raised ground hides what lies behind it: the highest level is tried first.
constexpr int kHitTopLevel = 18;
// A high bridge's deck lies this many levels above the ground under it.
constexpr int kHitBridgeDeckLevels = 4;

// Off the map the level is 0, which is also a real level; `found` tells the two apart.
int hit_map_level(const World& w, int cx, int cy, bool& found) {
  const qv7assets::MapCell* c = w.map_ ? w.map_->at(cx, cy) : nullptr;
  found = c != nullptr;
  return c ? c->level : 0;
}

}  // namespace

// This asks for the right to command, not for equal houses, so selection and orders follow
// whatever `can_command` grants.
bool Input::commandable(const Unit& u) const {
  return world_.can_command(world_.local_house_, u.house);
}

void Input::unit_ground_px(const Unit& u, int& sx, int& sy) const { input_unit_ground_point(u, camera_, sx, sy); }

// Among the units whose box holds the point, the one with the nearest lifted point wins; equal
// distances keep the lower index. Drawing order plays no part.
int Input::unit_under(int x, int y) const {
  const std::vector<Unit>& units = world_.units();
  int best = -1;
  long long best_d = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    // Most units lie far to the side: rounding moves the point by half a pixel at most, so a
    // unit more than a pixel beyond the box's width is out before the rest of its record is read.
    const double fx = (input_unit_x(u) - input_unit_y(u)) * 30.0 + camera_.x + 30;
    // For x = 400 this keeps units whose unrounded position lies between 367 and 433, one pixel
    // more on each side than the exact test below, so rounding can't lose a hit.
    if (fx < x - kHitBoxHalfW - 1 || fx > x + kHitBoxHalfW + 1) continue;
    if (!input_unit_usable(u) || input_unit_carried(u)) continue;
    int sx = 0, sy = 0;
    input_unit_lifted_point(u, camera_, sx, sy);
    if (x < sx - kHitBoxHalfW || x > sx + kHitBoxHalfW || y < sy - kHitBoxAbove || y > sy + kHitBoxBelow) continue;
    const long long dx = x - sx, dy = y - sy;
    const long long d = dx * dx + dy * dy;
    if (best < 0 || d < best_d) {
      best = static_cast<int>(i);
      best_d = d;
    }
  }
  return best;
}

bool Input::unit_body_hit(int unit, int x, int y) const {
  if (!world_.valid_unit(unit)) return false;
  int sx = 0, sy = 0;
  input_unit_lifted_point(world_.units()[static_cast<std::size_t>(unit)], camera_, sx, sy);
  // The ellipse is centred 10 pixels above the unit's point. Straight to the side 14 pixels still
  // hit (196 < 200) and 15 miss (225); straight up or down 19 hit (180.5) and 20 miss, since 200
  // is not below the limit.
  const double dy = y - sy + 10, dx = x - sx;
  return 0.5 * dy * dy + dx * dx < kHitEllipse;
}

int Input::building_art_at(int x, int y) const {
  if (!art_hit_test_) return -1;
  const std::vector<Building>& bs = world_.buildings();
  int best = -1;
  double best_key = 0;
  for (std::size_t i = 0; i < bs.size(); ++i) {
    const Building& b = bs[i];
    if (!building_standing(b) || !art_hit_test_(static_cast<int>(i), x, y)) continue;
    // The one drawn in front: the deepest footprint centre, the later index on a tie.
    const double key = (b.cell_x + (b.width - 1) / 2.0) + (b.cell_y + (b.height - 1) / 2.0);
    if (best < 0 || key >= best_key) {
      best = static_cast<int>(i);
      best_key = key;
    }
  }
  return best;
}

// Up to three tests run, from exact to coarse: the artwork when asked for, the nearest anchor, and
// last the footprint under the resolved ground cell. An anchor can therefore win over the building
// whose cell is really under the point.
int Input::pick_building(int x, int y, bool use_art) const {
  if (use_art) {
    const int b = building_art_at(x, y);
    if (b >= 0) return b;
  }
  const std::vector<Building>& bs = world_.buildings();
  int best = -1;
  // Starting at the ellipse limit makes one comparison do two jobs: the anchor must be in range
  // and nearer than the best so far.
  double best_score = kHitEllipse;
  for (std::size_t i = 0; i < bs.size(); ++i) {
    const Building& b = bs[i];
    if (!building_standing(b)) continue;
    bool found = false;
    const int h = hit_map_level(world_, b.cell_x, b.cell_y, found);
    const int ax = (b.cell_x - b.cell_y + 1) * 30 + camera_.x;
    // Each level lifts the anchor 15 pixels. Cell (10, 4) at level 2 with the camera at 0, 0 has
    // its anchor at x = 210 and y = (15 - 2) * 15 = 195.
    const int ay = (b.cell_x + b.cell_y + 1 - h) * 15 + camera_.y;
    const double dy = y - ay, dx = x - ax;
    const double score = 0.5 * dy * dy + dx * dx;
    if (score < best_score) {
      best = static_cast<int>(i);
      best_score = score;
    }
  }
  if (best >= 0) return best;
  int cx = 0, cy = 0;
  resolve_ground_cell(x, y, cx, cy);
  return world_.building_at_cell(cx, cy);
}

// Each pass assumes a ground level, shifts the point down by that lift and accepts the cell only
// if it really has that level. At level 3 the point is looked up 45 pixels lower. The result may
// lie off the map, so callers that need a real cell must check it.
void Input::resolve_ground_cell(int x, int y, int& cx, int& cy) const {
  for (int level = kHitTopLevel; level >= 1; --level) {
    int tx = 0, ty = 0;
    screen_to_cell(x - camera_.x - 30, y + 15 * level - camera_.y - 15, kCellScreenW, kCellScreenH, tx, ty);
    bool found = false;
    const int hgt = hit_map_level(world_, tx, ty, found);
    if (!found) continue;
    bool match = level == hgt;
    // An intact bridge over ground of level 2 matches at level 6 and at level 2. The higher level
    // is tried first, so the deck wins; once destroyed, only the ground matches.
    if (world_.high_bridge_cell(tx, ty) && !world_.high_bridge_destroyed(tx, ty))
      match = match || level == hgt + kHitBridgeDeckLevels;
    if (match) {
      cx = tx;
      cy = ty;
      return;
    }
  }
  screen_to_cell(x - camera_.x - 30, y - camera_.y - 15, kCellScreenW, kCellScreenH, cx, cy);
  bool found = false;
  const int hgt = hit_map_level(world_, cx, cy, found);
  // No level fitted exactly, as can happen at a cliff edge. The flat cell's own height then gives
  // a single correction, which is not tested again.
  if (found && hgt > 0) screen_to_cell(x - camera_.x - 30, y + 15 * hgt - camera_.y - 15, kCellScreenW, kCellScreenH, cx, cy);
}

void Input::placement_cell(int& cx, int& cy) const {
  resolve_ground_cell(cursor_x_, cursor_y_, cx, cy);
  // Moves from the cell under the cursor to the footprint's first cell. A 3 by 2 building with the
  // cursor on (20, 20) starts at (19, 19).
  cx -= place_w_ / 2;
  cy -= place_h_ / 2;
}

bool Input::selection_box(int& x0, int& y0, int& x1, int& y1) const {
  if (!left_down_ || !dragging_) return false;
  // The drag may run in any direction, so the corners are sorted here and callers can rely on x0
  // <= x1 and y0 <= y1.
  x0 = std::min(down_x_, cursor_x_);
  y0 = std::min(down_y_, cursor_y_);
  x1 = std::max(down_x_, cursor_x_);
  y1 = std::max(down_y_, cursor_y_);
  return true;
}

// Uses the same filters and the same unlifted ground point as `commit_box`. Keep the two alike, or
// this answer will no longer tell what the box selects.
bool Input::box_has_own_unit() const {
  const int x0 = std::min(down_x_, cursor_x_), x1 = std::max(down_x_, cursor_x_);
  const int y0 = std::min(down_y_, cursor_y_), y1 = std::max(down_y_, cursor_y_);
  for (const Unit& u : world_.units()) {
    if (!commandable(u) || !input_unit_usable(u) || input_unit_carried(u)) continue;
    int sx = 0, sy = 0;
    unit_ground_px(u, sx, sy);
    if (sx >= x0 && sx <= x1 && sy >= y0 && sy <= y1) return true;
  }
  return false;
}

int Input::lowest_selected() const {
  for (std::size_t i = 0; i < selection_.size(); ++i) {
    if (selection_.flags()[i]) return static_cast<int>(i);
  }
  return -1;
}

// Unlike the classifier's `any_qualifying`, this also counts units that are being carried.
bool Input::any_own_selected() const {
  const std::vector<Unit>& units = world_.units();
  for (int i : selection_.ids()) {
    if (static_cast<std::size_t>(i) >= units.size()) break;
    const Unit& u = units[static_cast<std::size_t>(i)];
    if (commandable(u) && input_unit_usable(u)) return true;
  }
  return false;
}

bool Input::selected_building_valid() const {
  // The index is validated first, because a stale one must not reach the building table.
  return world_.valid_building(selected_building_) &&
         building_standing(world_.buildings()[static_cast<std::size_t>(selected_building_)]);
}

bool Input::cell_walkable(int cx, int cy) const {
  if (!world_.on_map(cx, cy)) return false;
  return world_.group_can_enter(selection_.ids(), world_.local_house_, cx, cy);
}

}  // namespace qv7engine

namespace qv7engine {

// `spy` chooses the role: true looks for a spy, false for an engineer. The result is a unit index,
// or -1 when no selected unit fits.
int first_selected_role(const World& world, const Selection& selection, bool spy) {
  const std::vector<Unit>& units = world.units();
  for (int i : selection.ids()) {
    if (static_cast<std::size_t>(i) >= units.size()) break;
    const Unit& u = units[static_cast<std::size_t>(i)];
    if (!input_unit_usable(u) || input_unit_carried(u) ||
        !world.can_command(world.local_house_, u.house))
      continue;
    if (spy ? world.unit_is_spy(i) : world.unit_is_engineer(i)) return i;
  }
  return -1;
}

bool can_board(const World& world, int transport, const Selection& selection) {
  const std::vector<Unit>& units = world.units();
  const CargoAllied allied = [&world](int a, int b) { return world.are_allied(a, b); };
  for (int i : selection.ids()) {
    if (static_cast<std::size_t>(i) >= units.size()) break;
    const Unit& u = units[static_cast<std::size_t>(i)];
    // The transport may be part of the selection and must not be counted as its own passenger. A
    // single unit that can be loaded makes the answer true.
    if (i == transport || !world.can_command(world.local_house_, u.house)) continue;
    if (input_unit_usable(u) && can_load(units, transport, i, allied)) return true;
  }
  return false;
}

}  // namespace qv7engine
