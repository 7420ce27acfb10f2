// The units and buildings a play script names by H:TYPE[:N]: the split of such a spec, the
// building finder and the probe's unit, building and foundation answers. All of it only reads the
// match; a script asks between frames.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "game/probe/play_spec.h"
#include "game/scene/game_scene.h"

namespace qv7engine {

namespace {

// The ":near" ending that asks for the object nearest the first selected unit.
constexpr const char* kFinderNearSuffix = ":near";
constexpr std::size_t kFinderNearLen = 5;
// Nine cells, squared, with room for the rounding of sub-cell positions.
constexpr double kFinderNearReach = 81.000000001;

bool finder_near_form(const std::string& spec) {
  return spec.size() >= kFinderNearLen && spec.compare(spec.size() - kFinderNearLen, kFinderNearLen, kFinderNearSuffix) == 0;
}

bool finder_unit_live(const Unit& u) { return u.alive_not_dying(); }
bool finder_unit_free(const Unit& u) { return u.carrier < 0; }
bool finder_building_standing(const Building& b) { return b.alive && b.state != kBuildingDestroyed; }

// The near forms' reference: the first live selected unit of any owner, null when none.
const Unit* finder_near_reference(const std::vector<Unit>& units, const Selection& sel) {
  for (std::size_t i = 0; i < units.size(); ++i)
    if (finder_unit_live(units[i]) && sel.selected(static_cast<int>(i))) return &units[i];
  return nullptr;
}

// A negative ordinal's reference: the mean position of the local house's live selected units;
// false when there are none.
bool finder_selection_mean(const std::vector<Unit>& units, const Selection& sel, int local_house, double& mx,
                           double& my) {
  double sx = 0, sy = 0;
  int count = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const Unit& u = units[i];
    if (!sel.selected(static_cast<int>(i)) || !finder_unit_live(u) || u.house != local_house) continue;
    sx += u.pos_x;
    sy += u.pos_y;
    ++count;
  }
  if (count == 0) return false;
  mx = sx / count;
  my = sy / count;
  return true;
}

}  // namespace

bool GameScene::play_parse_spec(const std::string& spec, int& house, std::string& type, int& n) {
  const std::size_t first = spec.find(':');
  if (first == std::string::npos) return false;
  house = play_spec_atoi(spec.substr(0, first));
  const std::size_t second = spec.find(':', first + 1);
  if (second == std::string::npos) {
    type = spec.substr(first + 1);
    n = 0;
  } else {
    type = spec.substr(first + 1, second - first - 1);
    const std::string tail = spec.substr(second + 1);
    n = tail == "near" ? -1 : play_spec_atoi(tail);
  }
  return !type.empty();
}

int GameScene::play_find_building(const std::string& spec) const {
  const std::vector<Unit>& units = world_.units();
  const std::vector<Building>& buildings = world_.buildings();
  const std::vector<BuildingTypeDef>& types = world_.building_types();
  const Selection& sel = input_.selection_;
  const auto matches = [&](const Building& b, const std::string& type) {
    if (type == "*") return true;
    return b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() && types[static_cast<std::size_t>(b.type)].name == type;
  };
  int house = 0, n = 0;
  std::string type;
  if (finder_near_form(spec)) {
    if (!play_parse_spec(spec.substr(0, spec.size() - kFinderNearLen), house, type, n)) return -1;
    const Unit* ref = finder_near_reference(units, sel);
    if (ref == nullptr) return -1;
    int best = -1;
    double best_d = 0;
    for (std::size_t i = 0; i < buildings.size(); ++i) {
      const Building& b = buildings[i];
      if (!finder_building_standing(b) || b.house != house || !matches(b, type)) continue;
      // "Any building" near a unit means one a player would aim at, not a wall piece or a lamp.
      if (type == "*" && b.type >= 0 && static_cast<std::size_t>(b.type) < types.size() &&
          rules_.section_flag(types[static_cast<std::size_t>(b.type)].name, "Insignificant", false))
        continue;
      const double dx = b.cell_x + b.width * 0.5 - ref->pos_x;
      const double dy = b.cell_y + b.height * 0.5 - ref->pos_y;
      const double d = dx * dx + dy * dy;
      if (best < 0 || d < best_d) {
        best = static_cast<int>(i);
        best_d = d;
      }
    }
    return best;
  }
  if (!play_parse_spec(spec, house, type, n)) return -1;
  if (n < 0) {
    double mx = 0, my = 0;
    if (finder_selection_mean(units, sel, local_house_, mx, my)) {
      int best = -1;
      double best_d = 0;
      for (std::size_t i = 0; i < buildings.size(); ++i) {
        const Building& b = buildings[i];
        if (!finder_building_standing(b) || b.house != house || !matches(b, type)) continue;
        const double d = std::hypot(b.cell_x + b.width * 0.5 - mx, b.cell_y + b.height * 0.5 - my);
        if (best < 0 || d < best_d) {
          best = static_cast<int>(i);
          best_d = d;
        }
      }
      return best;
    }
    n = 0;  // nothing selected: the first match
  }
  int seen = 0;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    const Building& b = buildings[i];
    if (!finder_building_standing(b) || b.house != house || !matches(b, type)) continue;
    if (seen++ == n) return static_cast<int>(i);
  }
  return -1;
}

bool GameScene::play_building_cells(const std::string& spec, int& x, int& y, int& w, int& h) const {
  const int found = play_find_building(spec);
  if (!world_.valid_building(found)) return false;
  const Building& b = world_.buildings()[static_cast<std::size_t>(found)];
  x = b.cell_x;
  y = b.cell_y;
  w = b.width;
  h = b.height;
  return true;
}

bool GameScene::play_find_building_at(const std::string& spec, double& x, double& y) const {
  const int found = play_find_building(spec);
  if (!world_.valid_building(found)) return false;
  const Building& b = world_.buildings()[static_cast<std::size_t>(found)];
  if (!finder_near_form(spec)) {
    x = b.cell_x + b.width / 2;
    y = b.cell_y + b.height / 2;
    return true;
  }
  // A point a click really lands on: over the foundation, front to back by anti-diagonals, the
  // first window point that picks this building and holds no unit. Fully covered, the top-left
  // cell is the best there is.
  x = b.cell_x;
  y = b.cell_y;
  if (b.width + b.height <= 1) return true;
  static constexpr int kOffsetsY[5] = {-12, -6, 0, 6, 12};
  static constexpr int kOffsetsX[5] = {-24, -12, 0, 12, 24};
  for (int d = 0; d <= b.width + b.height - 2; ++d)
    for (int k = 0; k < b.width; ++k) {
      const int j = d - k;
      if (j < 0 || j >= b.height) continue;
      const int cx = b.cell_x + k, cy = b.cell_y + j;
      int wx = 0, wy = 0;
      cell_to_window(cx, cy, wx, wy);
      for (const int dy : kOffsetsY)
        for (const int dx : kOffsetsX) {
          if (input_.pick_building(wx + dx, wy + dy, input_.mod_touch_) != found) continue;
          if (input_.unit_under(wx + dx, wy + dy) >= 0) continue;
          x = cx + (dx / 30.0 + dy / 15.0) * 0.5;
          y = cy + (dy / 15.0 - dx / 30.0) * 0.5;
          return true;
        }
    }
  return true;
}

bool GameScene::play_find_unit(const std::string& spec, double& x, double& y) const {
  const std::vector<Unit>& units = world_.units();
  const Selection& sel = input_.selection_;
  const auto matches = [&](const Unit& u, const std::string& type) {
    return type == "*" || u.type_name == type || play_unit_id(u) == type;
  };
  const auto answer = [&](const Unit& u) {
    x = u.pos_x + u.offset_x / 256.0;
    y = u.pos_y + u.offset_y / 256.0;
    return true;
  };
  if (finder_near_form(spec)) {
    const std::string rest = spec.substr(0, spec.size() - kFinderNearLen);
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos) return false;
    const std::string head = rest.substr(0, colon);
    const bool enemy = head == "e";
    const int house = enemy ? 0 : play_spec_atoi(head);
    const std::string type = rest.substr(colon + 1);
    const Unit* ref = finder_near_reference(units, sel);
    if (ref == nullptr) return false;
    const Unit* best = nullptr;
    double best_d = kFinderNearReach;
    for (const Unit& u : units) {
      if (!finder_unit_live(u) || !finder_unit_free(u) || u.flier || !matches(u, type)) continue;
      if (enemy ? !world_.is_enemy(ref->house, u.house) : u.house != house) continue;
      const double dx = u.pos_x - ref->pos_x, dy = u.pos_y - ref->pos_y;
      const double d = dx * dx + dy * dy;
      // Among equals the last in table order wins.
      if (d <= best_d) {
        best = &u;
        best_d = d;
      }
    }
    return best != nullptr && answer(*best);
  }
  int house = 0, n = 0;
  std::string type;
  if (!play_parse_spec(spec, house, type, n)) return false;
  // TYPE~ asks for an empty transport.
  const bool empty_only = type.back() == '~';
  if (empty_only) type.pop_back();
  if (type.empty()) return false;
  const auto candidate = [&](const Unit& u) {
    return finder_unit_live(u) && finder_unit_free(u) && u.house == house && (!empty_only || u.cargo.empty()) &&
           matches(u, type);
  };
  if (n < 0) {
    double mx = 0, my = 0;
    if (finder_selection_mean(units, sel, local_house_, mx, my)) {
      const Unit* best = nullptr;
      double best_d = 0;
      for (const Unit& u : units) {
        if (!candidate(u)) continue;
        const double d = std::hypot(u.pos_x - mx, u.pos_y - my);
        if (best == nullptr || d < best_d) {
          best = &u;
          best_d = d;
        }
      }
      return best != nullptr && answer(*best);
    }
    n = 0;  // nothing selected: the first match
  }
  int seen = 0;
  for (const Unit& u : units)
    if (candidate(u) && seen++ == n) return answer(u);
  return false;
}

}  // namespace qv7engine
