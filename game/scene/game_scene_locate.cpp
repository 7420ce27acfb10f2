// The window points a play script clicks in a match that no published rectangle can name in
// advance: map cells, units and buildings by H:TYPE[:N], points of the radar, cameos and their
// tabs, the sidebar's buttons, the network overlay's buttons and the pause panel's Return. And
// the view move that brings a cell into the middle of the canvas before a click there.
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/world/iso_project.h"
#include "game/probe/play_spec.h"
#include "game/scene/game_scene.h"
#include "play/unit_selector.h"

namespace qv7engine {

namespace {

// Cells a script may name lie anywhere, off the map too; this far out the projection's
// arithmetic still fits an int.
constexpr int kLocateCellReach = 1 << 20;

int locate_clamp_cell(int v) { return v < -kLocateCellReach ? -kLocateCellReach : v > kLocateCellReach ? kLocateCellReach : v; }

bool locate_centre(const SbRect& r, int& x, int& y) {
  x = r.x + r.w / 2;
  y = r.y + r.h / 2;
  return true;
}

bool locate_whole_number(const std::string& s, int& v) {
  if (s.empty() || s.size() > 9) return false;
  for (const char c : s)
    if (c < '0' || c > '9') return false;
  v = std::atoi(s.c_str());
  return true;
}

}  // namespace

bool GameScene::locate(const std::string& target, int& x, int& y) {
  const std::size_t colon = target.find(':');
  const std::string kind = target.substr(0, colon);
  const std::string arg = colon == std::string::npos ? std::string() : target.substr(colon + 1);

  if (kind == "cell") {
    int cx = 0, cy = 0;
    if (!play_split_xy(arg, cx, cy)) return false;
    cell_to_window(locate_clamp_cell(cx), locate_clamp_cell(cy), x, y);
    return true;
  }

  if (kind == "unit") {
    const std::vector<Unit>& units = world_.units();
    int index = 0;
    // A bare table index: the unit itself, while its ground point is in view.
    if (locate_whole_number(arg, index)) {
      if (!unit_on_screen(index) || !units[static_cast<std::size_t>(index)].alive) return false;
      unit_to_window(units[static_cast<std::size_t>(index)], x, y);
      return true;
    }
    int house = 0, n = 0;
    std::string type;
    if (!play::parse_unit_selector(arg, house, type, n)) return false;
    int seen = 0;
    for (const Unit& u : units) {
      if (!u.alive_not_dying() || u.carrier >= 0 || u.house != house || u.type_name != type) continue;
      if (seen++ != n) continue;
      const double level = u.height;
      x = static_cast<int>(std::lround((u.pos_x - u.pos_y) * 30.0)) + camera_.x + 30;
      y = static_cast<int>(std::lround((u.pos_x + u.pos_y) * 15.0 - level * 15.0)) + camera_.y + 5;
      if (u.flier && u.altitude > 0) y -= altitude_to_screen_dy(u.altitude);
      return true;
    }
    return false;
  }

  if (kind == "building") {
    const std::vector<Building>& buildings = world_.buildings();
    int index = 0;
    // A bare table index: a cell its footprint covers, while in view.
    if (locate_whole_number(arg, index)) {
      if (!world_.valid_building(index)) return false;
      const Building& b = buildings[static_cast<std::size_t>(index)];
      if (!b.alive || b.state == kBuildingDestroyed) return false;
      int wx = 0, wy = 0;
      cell_to_window(b.cell_x + (b.width - 1) / 2, b.cell_y + (b.height - 1) / 2, wx, wy);
      x = wx;
      y = wy + 15;
      return x >= 0 && x < view_w_ && y >= 0 && y < kWinH;
    }
    int house = 0, n = 0;
    std::string type;
    if (!play::parse_unit_selector(arg, house, type, n)) return false;
    const std::vector<BuildingTypeDef>& types = world_.building_types();
    int seen = 0;
    for (const Building& b : buildings) {
      if (!b.alive || b.state == kBuildingDestroyed || b.house != house) continue;
      if (b.type < 0 || static_cast<std::size_t>(b.type) >= types.size()) continue;
      if (type != "*" && types[static_cast<std::size_t>(b.type)].name != type) continue;
      if (seen++ != n) continue;
      cell_to_window(b.cell_x + b.width / 2, b.cell_y + b.height / 2, x, y);
      return true;
    }
    return false;
  }

  if (kind == "radar") {
    int cx = 0, cy = 0;
    if (!play_split_xy(arg, cx, cy)) return false;
    const SbRect& panel = sidebar_layout_.radar;
    if (panel.h < 1) return false;
    bool any = false;
    long long best = 0;
    for (int py = panel.y; py < panel.y + panel.h; ++py)
      for (int px = panel.x; px < panel.x + panel.w; ++px) {
        int mx = 0, my = 0;
        if (!radar_cell_at(px, py, mx, my)) continue;
        const long long d = std::llabs(static_cast<long long>(mx) - cx) + std::llabs(static_cast<long long>(my) - cy);
        if (any && d >= best) continue;
        any = true;
        best = d;
        x = px;
        y = py;
        // Nothing beats the cell itself, and the first such pixel is the answer.
        if (best == 0) return true;
      }
    return any && best < 3;
  }

  if (kind == "cameo" || kind == "cameotab") {
    for (int t = 0; t < 4; ++t) {
      int entry = -1;
      for (const int i : tab_buildable(t)) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (i < 0) continue;
        const std::string* name = nullptr;
        if (t <= 1 && k < building_assets_.types.size()) name = &building_assets_.types[k].name;
        if (t >= 2 && k < player_roster_.types.size()) name = &player_roster_.types[k].name;
        if (name != nullptr && *name == arg) {
          entry = i;
          break;
        }
      }
      if (entry < 0) continue;
      if (kind == "cameotab") return locate_centre(sidebar_layout_.tabs[static_cast<std::size_t>(t)], x, y);
      if (t != current_tab_) return false;
      for (const CameoSlot& slot : sidebar_layout_.slots)
        if (slot.item == entry) return locate_centre(slot.rect, x, y);
      return false;  // scrolled out of view
    }
    return false;
  }

  if (kind == "button") {
    std::string which = arg;
    for (char& c : which) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (which == "repair") return locate_centre(sidebar_layout_.repair, x, y);
    if (which == "sell") return locate_centre(sidebar_layout_.sell, x, y);
    if (which == "radar") return locate_centre(sidebar_layout_.radar, x, y);
    if (which == "diplomacy") {
      x = sidebar_layout_.diplomacy.x + 8;
      y = sidebar_layout_.diplomacy.y + 4;
      return true;
    }
    if (which == "options") {
      x = sidebar_layout_.options.x + 8;
      y = 24;
      return true;
    }
    return false;
  }

  const bool options = target == "sidebar:options";
  if (options || target == "sidebar:diplomacy") {
    const SbRect r = sidebar_menu_rect(!options);
    if (r.w <= 0 || r.h <= 0) return false;
    return locate_centre(r, x, y);
  }
  // The network overlay's buttons, where the last rendered frame drew them: the wait panel's
  // two and the end dialog's OK.
  const int net_button = target == "net:drop-player" ? 3 : target == "net:quit-game" ? 4 : target == "net:end-ok" ? 5 : -1;
  if (net_button >= 0) {
    const SDL_Rect& r = net_rect(net_button);
    if (r.w <= 0 || r.h <= 0) return false;
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
  }
  if (target == "pause:return") {
    if (!user_paused_) return false;
    const SDL_Rect r = pause_return_rect();
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return true;
  }
  return false;
}

void GameScene::gf_center_cell(int x, int y) {
  x = locate_clamp_cell(x);
  y = locate_clamp_cell(y);
  const int level = map_level_at(x, y);
  const int sx = (x - y) * 30;
  const int sy = (x + y) * 15 - level * 15;
  // Set directly: the view limits would keep a cell near the map's edge off the middle.
  camera_.x = kWinW / 2 - sx - 30;
  camera_.y = kWinH / 2 - sy - 15;
}

}  // namespace qv7engine
