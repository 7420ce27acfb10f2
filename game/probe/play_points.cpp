// Named map cells a play script asks for near the player's units or base: open water for a
// ship, a shore or beach cell, ore, clear ground, a building to garrison, the ends of a low
// bridge. Map-wide scans run rows top to bottom and cells left to right, and only a strictly
// nearer cell replaces the kept one, so the first cell in that order wins a tie.
#include <cstddef>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/world/bridges.h"
#include "game/probe/play_bridge_index.h"
#include "game/rules/player_rules.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

struct PointCell {
  int x = 0, y = 0;
};

bool point_water(const World& w, int x, int y) {
  if (!w.on_map(x, y)) return false;
  const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w.grid_w_) + static_cast<std::size_t>(x);
  return i < w.water_passable_.size() && w.water_passable_[i] != 0;
}

// Inside the occupancy grid and held by nobody.
bool point_free(const World& w, int x, int y) { return w.occ_.inside(x, y) && w.occ_.at(x, y) == Occupancy::kEmpty; }

long long point_d2(int x, int y, const PointCell& a) {
  const long long dx = x - a.x, dy = y - a.y;
  return dx * dx + dy * dy;
}

bool point_near_water(const World& w, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((dx != 0 || dy != 0) && point_water(w, x + dx, y + dy)) return true;
  return false;
}

bool point_near_land(const World& w, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((dx != 0 || dy != 0) && w.walkable(x + dx, y + dy) && !point_water(w, x + dx, y + dy)) return true;
  return false;
}

// The map-wide scan: the qualifying cell nearest `a` at squared distance `min_d2` or more.
// The distance is tested first, so the dearer cell tests run only for a cell that would win.
template <typename Qualifies>
bool point_scan(const World& w, const PointCell& a, long long min_d2, Qualifies qualifies, PointCell& out) {
  bool found = false;
  long long best = 0;
  for (int y = 0; y < w.grid_h_; ++y)
    for (int x = 0; x < w.grid_w_; ++x) {
      const long long d = point_d2(x, y, a);
      if (d < min_d2 || (found && d >= best) || !qualifies(x, y)) continue;
      found = true;
      best = d;
      out = PointCell{x, y};
    }
  return found;
}

bool point_low_piece(const World& w, int x, int y) { return is_low_bridge_overlay(w.bridge_overlay_at(x, y)); }

// An intact low-bridge piece with pieces on both sides across the bridge; its axis in `axis`.
bool point_bridge_cell(const World& w, int x, int y, LowAxis& axis) {
  const int id = w.bridge_overlay_at(x, y);
  if (!is_low_bridge_overlay(id) || low_bridge_destroyed(id)) return false;
  axis = low_bridge_axis(id);
  if (axis == LowAxis::Two) return point_low_piece(w, x - 1, y) && point_low_piece(w, x + 1, y);
  if (axis == LowAxis::One) return point_low_piece(w, x, y - 1) && point_low_piece(w, x, y + 1);
  return false;
}

// Along the bridge from `b` by (sx, sy): one step beyond the first passable cell without a
// bridge overlay; false off the map, on impassable ground or after 64 bridge cells.
bool point_bridge_end(const World& w, PointCell b, int sx, int sy, PointCell& end) {
  constexpr int kLongestBridge = 64;
  int x = b.x, y = b.y;
  for (int count = 0;;) {
    if (!w.on_map(x, y)) return false;
    if (w.bridge_overlay_at(x, y) < 0) {
      if (!w.walkable(x, y)) return false;
      end = PointCell{x + sx, y + sy};
      return true;
    }
    if (++count >= kLongestBridge) return false;
    x += sx;
    y += sy;
  }
}

}  // namespace

const std::vector<PlayBridgeIndex::Span>& PlayBridgeIndex::spans(const World& w) {
  if (grid_w_ == w.grid_w_ && grid_h_ == w.grid_h_ && grid_ == w.bridge_ovl_) return spans_;
  grid_ = w.bridge_ovl_;
  grid_w_ = w.grid_w_;
  grid_h_ = w.grid_h_;
  spans_.clear();
  for (int y = 0; y < w.grid_h_; ++y)
    for (int x = 0; x < w.grid_w_; ++x) {
      LowAxis axis = LowAxis::None;
      if (point_bridge_cell(w, x, y, axis)) spans_.push_back(Span{x, y, axis});
    }
  return spans_;
}

bool GameScene::w2_find_point(const std::string& name, double& x, double& y) const {
  const World& w = world_;
  const std::vector<Unit>& units = w.units();
  const Selection& sel = input_.selection_;
  int anchor = -1;
  for (std::size_t i = 0; i < units.size() && anchor < 0; ++i)
    if (sel.selected(static_cast<int>(i)) && units[i].house == local_house_ && units[i].alive_not_dying())
      anchor = static_cast<int>(i);
  if (anchor < 0) return false;
  const PointCell a{units[static_cast<std::size_t>(anchor)].cell_x, units[static_cast<std::size_t>(anchor)].cell_y};
  const auto answer = [&](const PointCell& c) {
    x = c.x;
    y = c.y;
    return true;
  };

  if (name == "sel_pack") {
    // The cells of the selection on the ground, counted per cell, so that a large selection
    // costs a lookup per neighbour instead of a pass over every other unit.
    std::vector<PointCell> cells;
    std::map<std::pair<int, int>, int> per_cell;
    for (std::size_t i = 0; i < units.size(); ++i) {
      const Unit& u = units[i];
      if (!sel.selected(static_cast<int>(i)) || u.house != local_house_ || !u.alive_not_dying() || u.carrier >= 0) continue;
      if (u.flier && u.altitude > 0) continue;
      cells.push_back(PointCell{u.cell_x, u.cell_y});
      ++per_cell[{u.cell_x, u.cell_y}];
    }
    int best = 0;
    PointCell kept;
    for (const PointCell& c : cells)
      for (int cy = c.y - 1; cy <= c.y + 1; ++cy)
        for (int cx = c.x - 1; cx <= c.x + 1; ++cx) {
          int count = 0;
          for (int ny = cy - 1; ny <= cy + 1; ++ny)
            for (int nx = cx - 1; nx <= cx + 1; ++nx) {
              const auto it = per_cell.find({nx, ny});
              if (it != per_cell.end()) count += it->second;
            }
          if (count > best) {
            best = count;
            kept = PointCell{cx, cy};
          }
        }
    return best > 0 && answer(kept);
  }

  if (name == "water_near_sel") {
    const std::vector<std::int32_t> group = sel.ids();
    const auto open_water = [&](int cx, int cy) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (!point_water(w, cx + dx, cy + dy)) return false;
      return true;
    };
    for (int r = 6; r <= 12; ++r)
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          if (std::abs(dx) != r && std::abs(dy) != r) continue;
          const int cx = a.x + dx, cy = a.y + dy;
          if (!open_water(cx, cy) || !point_free(w, cx, cy) || w.building_at_cell(cx, cy) >= 0) continue;
          if (!w.group_can_enter(group, local_house_, cx, cy)) continue;
          return answer(PointCell{cx, cy});
        }
    return false;
  }

  if (name == "yard_dock") {
    const std::vector<Building>& buildings = w.buildings();
    const std::vector<BuildingTypeDef>& types = w.building_types();
    const Building* yard = nullptr;
    for (const Building& b : buildings) {
      if (!b.alive || b.house != local_house_ || b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
      if (!rp_flag(rules_, types[static_cast<std::size_t>(b.type)].name, "UnitRepair")) continue;
      yard = &b;
      break;
    }
    if (yard == nullptr) return false;
    // The dock point in 1/256 cell, as the yard's own docking reckons it.
    const double px = (yard->cell_x * 256.0 + yard->width * 128.0 + 384.0) / 256.0;
    const double py = (yard->cell_y * 256.0 + yard->height * 128.0 - 128.0) / 256.0;
    bool found = false;
    long long best = 0;
    PointCell kept;
    for (int cy = yard->cell_y - 1; cy <= yard->cell_y + yard->height; ++cy)
      for (int cx = yard->cell_x - 1; cx <= yard->cell_x + yard->width; ++cx) {
        if (cx != yard->cell_x - 1 && cx != yard->cell_x + yard->width && cy != yard->cell_y - 1 &&
            cy != yard->cell_y + yard->height)
          continue;
        if (!point_water(w, cx, cy) || !point_free(w, cx, cy) || w.building_at_cell(cx, cy) >= 0) continue;
        const double ddx = cx - px, ddy = cy - py;
        const long long score = static_cast<long long>(ddx * ddx + ddy * ddy);
        if (!found || score < best) {
          found = true;
          best = score;
          kept = PointCell{cx, cy};
        }
      }
    return found && answer(kept);
  }

  const bool shore_near = name == "shore_near_sel";
  if (shore_near || name == "shore_far_sel") {
    PointCell kept;
    const bool found = point_scan(w, a, shore_near ? 0 : 121, [&](int cx, int cy) {
      return !point_water(w, cx, cy) && w.walkable(cx, cy) && point_free(w, cx, cy) && point_near_water(w, cx, cy) &&
             w.building_at_cell(cx, cy) < 0;
    }, kept);
    return found && answer(kept);
  }

  if (name == "beach_near_sel") {
    PointCell kept;
    const bool found = point_scan(w, a, 0, [&](int cx, int cy) {
      return point_water(w, cx, cy) && point_free(w, cx, cy) && point_near_land(w, cx, cy) &&
             w.building_at_cell(cx, cy) < 0;
    }, kept);
    return found && answer(kept);
  }
  return false;
}

bool GameScene::play_find_point(const std::string& name, double& x, double& y) const {
  if (w2_find_point(name, x, y)) return true;
  const World& w = world_;
  const std::vector<Unit>& units = w.units();
  const auto answer = [&](const PointCell& c) {
    x = c.x;
    y = c.y;
    return true;
  };

  const bool ore = name == "ore_near";
  if (ore || name == "clear_near") {
    const Selection& sel = input_.selection_;
    int anchor = -1;
    for (std::size_t i = 0; i < units.size() && anchor < 0; ++i)
      if (sel.selected(static_cast<int>(i)) && units[i].house == local_house_ && units[i].alive_not_dying())
        anchor = static_cast<int>(i);
    if (anchor >= 0) {
      const PointCell a{units[static_cast<std::size_t>(anchor)].cell_x, units[static_cast<std::size_t>(anchor)].cell_y};
      PointCell kept;
      const bool found = point_scan(w, a, ore ? 0 : 36, [&](int cx, int cy) {
        if (!w.walkable(cx, cy) || !point_free(w, cx, cy)) return false;
        if (ore) return w.ore_.has_ore(cx, cy);
        // Clear ground in the anchor's own row band, where a move along the row tests speed.
        return std::abs(cy - a.y) <= 1 && !w.ore_.has_ore(cx, cy) && w.speed_land_at(cx, cy) == 0;
      }, kept);
      if (found) return answer(kept);
    }
  }

  // The own anchor: the first own standing building's top-left cell, else the first own unit.
  bool have_own = false;
  PointCell o;
  for (const Building& b : w.buildings())
    if (b.house == local_house_ && b.alive && b.state != kBuildingDestroyed) {
      o = PointCell{b.cell_x, b.cell_y};
      have_own = true;
      break;
    }
  for (std::size_t i = 0; i < units.size() && !have_own; ++i)
    if (units[i].house == local_house_ && units[i].alive_not_dying() && units[i].carrier < 0) {
      o = PointCell{units[i].cell_x, units[i].cell_y};
      have_own = true;
    }
  if (!have_own) return false;

  const bool garrison = name == "garrison", garrisoned = name == "garrisoned", hut = name == "hut";
  if (garrison || garrisoned || hut) {
    const std::vector<BuildingTypeDef>& types = w.building_types();
    const Building* kept = nullptr;
    long long best = 0;
    for (const Building& b : w.buildings()) {
      if (!b.alive || b.state == kBuildingDestroyed || b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
      const BuildingTypeDef& t = types[static_cast<std::size_t>(b.type)];
      bool fits = false;
      if (garrison) fits = t.can_be_occupied && b.occupants.empty() && !w.house_combatant(b.house);
      if (garrisoned) fits = t.can_be_occupied && !b.occupants.empty() && b.house == local_house_;
      if (hut) fits = t.bridge_repair_hut;
      if (!fits) continue;
      const long long d = point_d2(b.cell_x, b.cell_y, o);
      if (kept == nullptr || d < best) {
        kept = &b;
        best = d;
      }
    }
    return kept != nullptr && answer(PointCell{kept->cell_x + kept->width / 2, kept->cell_y + kept->height / 2});
  }

  const bool bridge = name == "bridge", near = name == "bridge_near", far = name == "bridge_far",
             span = name == "bridge_span";
  if (!bridge && !near && !far && !span) return false;
  // The nearest bridge cell; the first in row order wins a tie, as in the map-wide scans.
  LowAxis axis = LowAxis::None;
  PointCell b;
  bool found = false;
  long long best = 0;
  for (const PlayBridgeIndex::Span& s : play_bridges_.spans(w)) {
    const long long d = point_d2(s.x, s.y, o);
    if (found && d >= best) continue;
    found = true;
    best = d;
    b = PointCell{s.x, s.y};
    axis = s.axis;
  }
  if (!found) return false;
  if (bridge) return answer(b);
  // The bridge runs across its sections.
  const int sx = axis == LowAxis::One ? 1 : 0, sy = axis == LowAxis::One ? 0 : 1;
  PointCell fwd, back;
  const bool has_fwd = point_bridge_end(w, b, sx, sy, fwd);
  const bool has_back = point_bridge_end(w, b, -sx, -sy, back);
  PointCell nearer, farther;
  if (has_fwd && has_back) {
    const bool back_nearer = point_d2(back.x, back.y, o) < point_d2(fwd.x, fwd.y, o);
    nearer = back_nearer ? back : fwd;
    farther = back_nearer ? fwd : back;
  } else if (has_fwd || has_back) {
    if (far) return false;
    nearer = has_fwd ? fwd : back;
  } else {
    return false;
  }
  if (near) return answer(nearer);
  if (far) return answer(farther);
  // Four cells in from the nearer end, toward the bridge cell, on each axis the end differs on.
  PointCell deck = nearer;
  if (deck.x > b.x) deck.x -= 4;
  else if (deck.x < b.x) deck.x += 4;
  if (deck.y > b.y) deck.y -= 4;
  else if (deck.y < b.y) deck.y += 4;
  x = deck.x;
  y = deck.y;
  return point_low_piece(w, deck.x, deck.y);
}

}  // namespace qv7engine
