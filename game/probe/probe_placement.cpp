// The view and placement callbacks a play script drives the map through: the window pixel of a
// map position, centring the view on one, and a site near the base where the armed building
// fits; and the placement keys that report what the player is placing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/scenario/scenario_basic.h"
#include "engine/world/building_lookup.h"
#include "engine/world/building_placement.h"
#include "game/scene/game_scene.h"
#include "play/probe.h"

namespace qv7engine {

namespace {

// Scripts may pass any double; rounding stays well inside int so that adding the camera and
// the canvas size cannot overflow. No map comes near these sizes.
constexpr double kPlacementCoordLimit = 1 << 28;
// A given search centre beyond this is off every map: the rings around it would overflow.
constexpr int kPlacementCentreLimit = 1 << 24;
constexpr int kPlacementRings = 24;
// Beyond this adjacency the covered-cell count would cover more ground than it saves.
constexpr int kPlacementAdjacencyLimit = 64;
// A high bridge's deck is drawn this many levels above the ground under it.
constexpr int kPlacementDeckLevels = 4;

// Halves away from zero; NaN reads as 0 (the callers refuse NaN positions).
int placement_round(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -kPlacementCoordLimit, kPlacementCoordLimit)));
}

bool placement_is_position(double x, double y) { return !std::isnan(x) && !std::isnan(y); }

}  // namespace

bool GameScene::cell_to_screen(double x, double y, int& sx, int& sy) const {
  const int level = map_level_at(placement_round(x), placement_round(y));
  sx = placement_round((x - y) * 30) + camera_.x + 30;
  sy = placement_round(15 * (x + y) - 15.0 * level) + camera_.y + 15;
  return placement_is_position(x, y) && sx >= 40 && sx < view_w_ - 40 && sy >= 40 && sy < kWinH - 40;
}

void GameScene::center_on(double x, double y) {
  if (!placement_is_position(x, y)) return;
  const int level = map_level_at(placement_round(x), placement_round(y));
  const int dx = placement_round(view_w_ * 0.5 - (x - y) * 30 - 30) - camera_.x;
  const int dy = placement_round(kWinH * 0.5 - (x + y) * 15 + 15.0 * level - 15) - camera_.y;
  input_.pan(dx, dy);
}

bool GameScene::on_screen(double x, double y) const {
  const int sx = placement_round((x - y) * 30) + camera_.x + 30;
  const int sy = placement_round((x + y) * 15) + camera_.y + 15;
  return placement_is_position(x, y) && sx >= 0 && sx < view_w_ && sy >= 0 && sy < kWinH;
}

bool GameScene::auto_place(int& x, int& y) { return place_search(-1, -1, x, y); }

bool GameScene::auto_place_near(int x, int y, int& ox, int& oy) { return place_search(x, y, ox, oy); }

// Rings of foundation corners around the centre, nearest first. Every site offered, or whose
// middle the player's pointer could not reach, joins the sweep so that the next call for the
// same type offers another one.
bool GameScene::place_search(int x, int y, int& ox, int& oy) {
  const int type = input_.place_type_;
  const std::vector<BuildingTypeDef>& types = world_.building_types();
  if (type < 0 || static_cast<std::size_t>(type) >= types.size()) return false;
  int centre_x = x, centre_y = y;
  if (x < 0) {
    bool found = false;
    for (const Building& b : world_.buildings()) {
      if (b.house != local_house_ || !building_standing(b)) continue;
      centre_x = b.cell_x + b.width / 2;
      centre_y = b.cell_y + b.height / 2;
      found = true;
      break;
    }
    if (!found || centre_x < 0) return false;
  }
  if (std::abs(centre_x) > kPlacementCentreLimit || std::abs(centre_y) > kPlacementCentreLimit) return false;

  bool swept = false;
  if (place_sweep_type_ == type) {
    swept = !place_sweep_.empty();
  } else {
    place_sweep_type_ = type;
    place_sweep_.clear();
  }
  const BuildingTypeDef& t = types[static_cast<std::size_t>(type)];
  const int w = t.foundation_w, h = t.foundation_h;

  // Two rules of the placement check decide nearly every corner: a foundation may cover no
  // standing structure and must lie within the type's adjacency of one (the player's or an
  // ally's). Counting the cells standing structures cover around the square answers both for
  // any corner at once, so the full check is asked only where it could say yes.
  const int adj = t.adjacent;
  // A structure is within the adjacency when at most `adj` cells lie between it and the
  // foundation: it covers a cell of the foundation grown by adj + 1 on every side.
  const int reach = kPlacementRings + std::max(adj, 0) + 1;
  const int rx0 = centre_x - reach, ry0 = centre_y - reach;
  const int rw = 2 * reach + std::max(w, 0), rh = 2 * reach + std::max(h, 0);
  bool filter = w > 0 && h > 0 && adj <= kPlacementAdjacencyLimit;
  std::vector<int> covered;  // prefix sums of covered cells, (rw + 1) by (rh + 1)
  if (filter) {
    covered.assign(static_cast<std::size_t>(rw + 1) * static_cast<std::size_t>(rh + 1), 0);
    const auto at = [&](int i, int j) -> int& {
      return covered[static_cast<std::size_t>(j) * static_cast<std::size_t>(rw + 1) + static_cast<std::size_t>(i)];
    };
    for (const Building& b : world_.buildings()) {
      if (!building_standing(b)) continue;
      if (b.width <= 0 || b.height <= 0) {
        // A structure without cells is still near in the rules' eyes: leave it all to them.
        if (footprint_gap(rx0, ry0, rw, rh, b) == 0) filter = false;
        continue;
      }
      // In 64 bits: a structure may lie anywhere in the int range.
      const std::int64_t i0 = std::max<std::int64_t>(b.cell_x, rx0);
      const std::int64_t i1 = std::min(std::int64_t{b.cell_x} + b.width, std::int64_t{rx0} + rw);
      const std::int64_t j0 = std::max<std::int64_t>(b.cell_y, ry0);
      const std::int64_t j1 = std::min(std::int64_t{b.cell_y} + b.height, std::int64_t{ry0} + rh);
      for (std::int64_t j = j0; j < j1; ++j)
        for (std::int64_t i = i0; i < i1; ++i) at(static_cast<int>(i - rx0) + 1, static_cast<int>(j - ry0) + 1) = 1;
    }
    for (int j = 1; j <= rh; ++j)
      for (int i = 1; i <= rw; ++i) at(i, j) += at(i - 1, j) + at(i, j - 1) - at(i - 1, j - 1);
  }
  // Covered cells in [x0, x1) by [y0, y1), clipped to the counted area.
  const auto covered_in = [&](int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0 - rx0, 0, rw);
    x1 = std::clamp(x1 - rx0, 0, rw);
    y0 = std::clamp(y0 - ry0, 0, rh);
    y1 = std::clamp(y1 - ry0, 0, rh);
    if (x0 >= x1 || y0 >= y1) return 0;
    const auto at = [&](int i, int j) {
      return covered[static_cast<std::size_t>(j) * static_cast<std::size_t>(rw + 1) + static_cast<std::size_t>(i)];
    };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
  };
  const auto may_fit = [&](int cx, int cy) {
    if (!filter) return true;
    if (adj < 0) return false;
    const int g = adj + 1;
    return covered_in(cx, cy, cx + w, cy + h) == 0 && covered_in(cx - g, cy - g, cx + w + g, cy + h + g) > 0;
  };

  // The corners of this search's square already in the sweep, so that they are passed over
  // before any of the dearer checks; the sweep itself keeps its order.
  constexpr int kSide = 2 * kPlacementRings + 1;
  std::vector<std::uint8_t> tried(static_cast<std::size_t>(kSide) * kSide, 0);
  const auto tried_slot = [&](int cx, int cy) -> std::uint8_t* {
    const int i = cx - centre_x + kPlacementRings, j = cy - centre_y + kPlacementRings;
    if (i < 0 || j < 0 || i >= kSide || j >= kSide) return nullptr;
    return &tried[static_cast<std::size_t>(j) * kSide + static_cast<std::size_t>(i)];
  };
  for (const auto& [sx, sy] : place_sweep_)
    if (std::uint8_t* slot = tried_slot(sx, sy)) *slot = 1;

  // From the second search on, a site and its one-cell border must be level ground.
  const auto level_site = [&](int cx, int cy) {
    const qv7assets::MapCell* corner = assets_.map.at(cx, cy);
    if (corner == nullptr) return false;
    for (int j = cy - 1; j <= cy + h; ++j)
      for (int i = cx - 1; i <= cx + w; ++i) {
        const qv7assets::MapCell* c = assets_.map.at(i, j);
        if (c == nullptr || c->level != corner->level) return false;
      }
    return true;
  };
  // Every test but the last is a plain filter, so the cheap ones go first.
  const auto try_site = [&](int cx, int cy) {
    std::uint8_t* slot = tried_slot(cx, cy);
    if (slot != nullptr && *slot != 0) return false;
    if (!may_fit(cx, cy)) return false;
    if (play_area_.has_local &&
        (!within_usable_area(play_area_, cx - 2, cy - 2, map_level_at(cx - 2, cy - 2)) ||
         !within_usable_area(play_area_, cx + w + 1, cy + h + 1, map_level_at(cx + w + 1, cy + h + 1))))
      return false;
    if (swept && !level_site(cx, cy)) return false;
    if (!world_.econ_placement(local_house_, type, cx, cy).ok) return false;
    place_sweep_.emplace_back(cx, cy);
    if (slot != nullptr) *slot = 1;
    ox = cx + w / 2;
    oy = cy + h / 2;
    // The pointer must be able to reach the site's middle: a taller cell in front of it would
    // take the click.
    int level = map_level_at(ox, oy);
    if (world_.high_bridge_cell(ox, oy) && !world_.high_bridge_destroyed(ox, oy)) level += kPlacementDeckLevels;
    int rx = 0, ry = 0;
    input_.resolve_ground_cell((ox - oy + 1) * 30 + camera_.x, (ox + oy - level + 1) * 15 + camera_.y, rx, ry);
    return rx == ox && ry == oy;
  };

  for (int r = 1; r <= kPlacementRings; ++r) {
    for (int cy = centre_y - r; cy <= centre_y + r; ++cy) {
      const bool edge_row = cy == centre_y - r || cy == centre_y + r;
      const int step = edge_row ? 1 : 2 * r;
      for (int cx = centre_x - r; cx <= centre_x + r; cx += step)
        if (try_site(cx, cy)) return true;
    }
  }
  return false;
}

void GameScene::probe_placement(qv7play::Probe& probe) const {
  const int type = input_.place_type_;
  probe.nums["placing"] = type >= 0 ? 1 : 0;
  if (type < 0) {
    probe.texts["placing_type"] = "";
    return;
  }
  int cx = 0, cy = 0;
  input_.placement_cell(cx, cy);
  probe.nums["place_origin_x"] = cx;
  probe.nums["place_origin_y"] = cy;
  if (!place_sweep_.empty() && place_sweep_type_ == type) {
    probe.nums["place_target_x"] = place_sweep_.back().first;
    probe.nums["place_target_y"] = place_sweep_.back().second;
  }
  const std::vector<BuildingTypeDef>& types = world_.building_types();
  const bool valid = static_cast<std::size_t>(type) < types.size();
  probe.texts["placing_type"] = valid ? types[static_cast<std::size_t>(type)].name : "";
}

}  // namespace qv7engine
